#include "Controller/NotchController.h"

#include "AI/Ask/AIAskCenter.h"
#include "AI/Usage/AIUsageFeed.h"
#include "Support/Defaults.h"

#include <QPointer>

namespace {

QString connectedKey(AITool tool)
{
    return QStringLiteral("aiUsageEnabled.") + aiToolRawValue(tool);
}

QString alertsOffKey(AITool tool)
{
    return QStringLiteral("aiUsageAlertsOff.") + aiToolRawValue(tool);
}

const QString menuBarChoiceKey = QStringLiteral("menuBarUsageChoice");

} // namespace

void NotchController::connectAITool(AITool tool)
{
    std::set<AITool> connected = m_aiConnected;
    connected.insert(tool);
    storeAIConnected(std::move(connected));
    writeBool(connectedKey(tool), true);
    AIUsageFeed &usage = usageFeed(tool);
    usage.start();
    if (usage.cliFound())
        return;
    // Without the tool's own sign-in the usage can only come from the vendor's web site.
    QPointer<NotchController> self(this);
    usage.checkWebSignIn([self, &usage](bool signedIn) {
        if (self && !signedIn)
            usage.showWebSignIn();
    });
}

void NotchController::disconnectAITool(AITool tool)
{
    std::set<AITool> connected = m_aiConnected;
    connected.erase(tool);
    storeAIConnected(std::move(connected));
    writeBool(connectedKey(tool), false);
    // The ask centre serves the Claude tool's agent and goes with it.
    if (tool == AITool::claude)
        m_sources.aiAsk->setEnabled(false);
    if (m_menuBarUsage && m_menuBarUsage->tool == tool) {
        storeMenuBarUsage(std::nullopt);
        m_defaults.remove(menuBarChoiceKey);
    }
    AIUsageFeed &usage = usageFeed(tool);
    usage.stop();
    usage.signOut();
}

void NotchController::setAIAlerts(AITool tool, bool enabled)
{
    std::set<AITool> off = m_aiAlertsOff;
    if (enabled)
        off.erase(tool);
    else
        off.insert(tool);
    storeAIAlertsOff(std::move(off));
    writeBool(alertsOffKey(tool), !enabled);
}

void NotchController::refreshAIUsage(AITool tool, std::function<void()> done)
{
    usageFeed(tool).refresh(done ? std::move(done) : [] {});
}

void NotchController::setMenuBarUsage(std::optional<MenuBarUsageChoice> choice)
{
    storeMenuBarUsage(choice);
    if (choice)
        m_defaults.set(menuBarChoiceKey, choice->key());
    else
        m_defaults.remove(menuBarChoiceKey);
}

void NotchController::setMenuBarUsageBackground(MenuBarUsageBackground background)
{
    storeMenuBarUsageBackground(background);
    m_defaults.set(QStringLiteral("menuBarUsageBackground"), MenuBarUsage::rawValue(background));
}

void NotchController::setMenuBarUsageStyle(MenuBarUsageStyle style)
{
    storeMenuBarUsageStyle(style);
    m_defaults.set(QStringLiteral("menuBarUsageStyle"), MenuBarUsage::rawValue(style));
}
