/*
 * Holds per-tool facts for the AI usage card: the display name, the desktop bundle IDs, the
 * fallback symbol and the usage page. `card` builds the notification, using the first installed
 * application's icon or else the tool's symbol in orange. `demoSnapshot` builds made-up windows
 * for onboarding.
 */
#include "AI/Usage/AIUsageCardFactory.h"

#include "Notch/Core/CardFactories.h"

#include <QCoreApplication>

namespace AIUsageCards {

QString displayName(AITool tool)
{
    // Every tool other than claude gets the ChatGPT branch here and in the other two-way choices
    // below.
    return tool == AITool::claude ? QStringLiteral("Claude") : QStringLiteral("ChatGPT");
}

QStringList desktopApplications(AITool tool)
{
    if (tool == AITool::claude)
        return {QStringLiteral("com.anthropic.claudefordesktop")};
    // The order matters because the first installed application wins, so the Codex application
    // comes before the chat application.
    return {QStringLiteral("com.openai.codex"), QStringLiteral("com.openai.chat")};
}

std::optional<QString> installedAppBundleID(AITool tool)
{
    for (const QString &bundleIdentifier : desktopApplications(tool)) {
        // Here "installed" means the lookup returned a name for the bundle ID. This is not the
        // AppCatalog check that AIToolIcons uses.
        if (AppLookup::shared().appIconAndName(bundleIdentifier).name)
            return bundleIdentifier;
    }
    return std::nullopt;
}

QString toolSymbol(AITool tool)
{
    return tool == AITool::claude ? QStringLiteral("sparkle")
                                  : QStringLiteral("chevron.left.forwardslash.chevron.right");
}

QUrl usagePageURL(AITool tool)
{
    return tool == AITool::claude ? QUrl(QStringLiteral("https://claude.ai/settings/usage"))
                                  : QUrl(QStringLiteral("https://chatgpt.com/codex/settings/usage"));
}

NotchNotification card(const AIUsageCardInfo &info)
{
    static const QColor orange(255, 149, 0);
    const std::optional<QString> bundleIdentifier = installedAppBundleID(info.tool);
    // With no installed application, the lookup is asked for none. Any missing icon falls back to
    // the orange symbol.
    std::optional<QImage> image = AppLookup::shared().appIconAndName(bundleIdentifier).icon;
    NotchNotification::Icon icon =
        image ? NotchNotification::Icon::image(*image) : NotchNotification::Icon::symbol(toolSymbol(info.tool), orange);
    NotchNotification result(displayName(info.tool), QCoreApplication::translate("AIUsageCards", "Consumi"), QString(),
                             std::move(icon));
    result.bundleIdentifier = bundleIdentifier;
    result.kind = NotchNotification::Kind::aiUsage;
    result.aiUsage = info;
    return result;
}

} // namespace AIUsageCards

AIUsageSnapshot AIUsageCards::demoSnapshot(AITool tool, const std::array<std::optional<double>, 3> &percents,
                                           double sessionResetMinutes, Date now)
{
    constexpr double longReset = 273600; // 3 days 4 hours
    // A missing share leaves its window out. For example, percents {50, none, 20} on Claude gives
    // a session window and a model window only.
    auto window = [](AIUsageLimit::Kind kind, const QString &key, const QString &name, std::optional<double> percent,
                     Date resetsAt) -> std::optional<AIUsageLimit> {
        if (!percent)
            return std::nullopt;
        return AIUsageLimit{kind, key, name, *percent, resetsAt};
    };
    AIUsageSnapshot snapshot;
    snapshot.tool = tool;
    snapshot.session = window(AIUsageLimit::Kind::session, QStringLiteral("five_hour"),
                              QCoreApplication::translate("AIUsageCard", "Corrente"), percents[0],
                              now.addingSeconds(sessionResetMinutes * 60));
    snapshot.weekly = window(AIUsageLimit::Kind::weekly, QStringLiteral("seven_day"),
                             QCoreApplication::translate("AIUsageCard", "Settimanale"), percents[1],
                             now.addingSeconds(longReset));
    // Only Claude gets a model window, so for Codex `percents[2]` is ignored.
    if (tool == AITool::claude)
        snapshot.model = window(AIUsageLimit::Kind::model, QStringLiteral("seven_day_fable"), QStringLiteral("Fable"),
                                percents[2], now.addingSeconds(longReset));
    snapshot.fetchedAt = now;
    snapshot.source = AIUsageSource::demo;
    if (tool == AITool::claude)
        snapshot.plan = QStringLiteral("Max 5x");
    return snapshot;
}
