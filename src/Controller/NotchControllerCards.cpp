#include "Controller/NotchController.h"

#include "AI/Ask/AIAskCenter.h"
#include "AI/Usage/AIUsageCardFactory.h"
#include "AI/Usage/AIUsageFeed.h"
#include "Media/BrowserTabLocator.h"
#include "Media/SpotifyController.h"
#include "Meetings/MeetingMonitor.h"
#include "Messaging/CallWatcher.h"
#include "Notch/Core/CardFactories.h"
#include "Notifications/NotificationSourceOpener.h"
#include "Notifications/NotificationWatcher.h"
#include "Platform/HapticFeedback.h"
#include "Platform/Workspace.h"
#include "Pomodoro/PomodoroCards.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Support/Defaults.h"

#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcController)

namespace {

const QUrl updateCardURL(QStringLiteral("quillanthor-app:aggiornamento"));
const QString fullDiskAccessHintKey = QStringLiteral("fullDiskAccessHintShown");

} // namespace

NotchNotification NotchController::usageCard(AITool tool)
{
    AIUsageFeed &usage = usageFeed(tool);
    usage.refreshIfStale(60);
    AIUsageCardInfo info;
    info.tool = tool;
    info.snapshot = usage.snapshot();
    return AIUsageCards::card(info);
}

std::optional<NotchNotification> NotchController::makeLiveCard(const LiveTab &tab)
{
    switch (tab.which()) {
    case LiveTab::Case::ai:
        return usageCard(tab.tool());
    case LiveTab::Case::meeting:
        if (const std::optional<MeetingMonitor::Meeting> meeting = m_sources.meetings->meeting())
            return CardFactories::meeting(meeting->bundleID);
        return std::nullopt;
    case LiveTab::Case::pomodoro:
        if (m_sources.pomodoro->state().phase == PomodoroTimer::State::Phase::idle)
            return std::nullopt;
        return PomodoroCards::pomodoro(false);
    case LiveTab::Case::media: {
        const std::optional<SpotifyController::Track> track = m_sources.spotify->track();
        if (!track)
            return std::nullopt;
        // A Spotify track outlives Spotify itself in the player's last report.
        if (track->source == SpotifyController::spotifyBundleIdentifier && !m_sources.spotify->isSpotifyRunning())
            return std::nullopt;
        return CardFactories::media(false);
    }
    }
    return std::nullopt;
}

void NotchController::showAIUsageCard(std::optional<AITool> tool)
{
    QList<AITool> tools;
    if (tool)
        tools << *tool;
    else
        tools = QList<AITool>(m_aiConnected.begin(), m_aiConnected.end());
    if (tools.isEmpty()) {
        if (showSettingsWindow)
            showSettingsWindow(SettingsSection::aiTools);
        return;
    }
    for (AITool each : tools)
        m_model->post(usageCard(each));
}

void NotchController::showFullDiskAccessHint()
{
    if (!m_realNotificationsEnabled)
        return;
    // A database folder that does not exist means no Notification Center here, not a missing
    // permission: only a database that exists and can't be read asks for the permission.
    if (m_sources.watcher->status().kind != NotificationWatcher::Status::Kind::needsFullDiskAccess)
        return;
    if (m_defaults.platformBool(fullDiskAccessHintKey))
        return;
    m_defaults.set(fullDiskAccessHintKey, true);
    m_model->post(CardFactories::fullDiskAccessHint());
}

void NotchController::resignReplyFocus(bool reactivate)
{
    if (m_panels)
        m_panels->releaseKeyFocus(reactivate);
}

void NotchController::aiUsageAlert(const AIUsageAlert &alert)
{
    const AITool tool = alert.snapshot.tool;
    if (!m_aiConnected.count(tool) || m_aiAlertsOff.count(tool))
        return;
    AIUsageCardInfo info;
    info.tool = tool;
    info.snapshot = alert.snapshot;
    info.event = alert.event;
    if (alert.event == AIUsageAlert::Event::reset)
        info.resetKind = alert.limit.kind;
    m_model->post(AIUsageCards::card(info));
}

void NotchController::activateCard(const NotchNotification &card)
{
    if (m_isScreenLocked)
        return;
    if (m_defaults.boolSwitch(QStringLiteral("hapticFeedback"), true))
        m_sources.haptics->perform(HapticFeedback::Pattern::generic);

    Workspace &workspace = *m_sources.workspace;
    switch (card.kind) {
    case NotchNotification::Kind::media:
        if (const std::optional<SpotifyController::Track> track = m_sources.spotify->track()) {
            const QString source = track->source.toLower();
            // The player itself, when it can come forward: a browser started again would answer
            // with a new window rather than the one playing.
            if (m_sources.spotify->raiseSource())
                return;
            if (m_sources.browserTabs->knowsBrowser(source)) {
                m_sources.browserTabs->focus(source, track->name);
                return;
            }
            // Else its application is started.
            if (workspace.knowsApplication(track->source)) {
                workspace.openApplication(track->source);
                return;
            }
        }
        break;
    case NotchNotification::Kind::aiUsage:
        if (card.aiUsage) {
            const AITool tool = card.aiUsage->tool;
            if (card.aiUsage->snapshot || usageFeed(tool).snapshot())
                workspace.openUrl(AIUsageCards::usagePageURL(tool));
            else if (showSettingsWindow)
                showSettingsWindow(SettingsSection::aiTools);
            return;
        }
        break;
    case NotchNotification::Kind::call:
        activateCallCard(card);
        return;
    default:
        break;
    }

    if (card.url == updateCardURL) {
        if (showSettingsWindow)
            showSettingsWindow(SettingsSection::feedback);
        return;
    }
    if (card.url) {
        workspace.openUrl(*card.url);
        return;
    }
    QPointer<NotchController> self(this);
    // The entry that sent it, where it named one: the identifier may stand for several.
    const std::optional<QString> bundleIdentifier = card.desktopEntry ? card.desktopEntry : card.bundleIdentifier;
    m_sources.sourceOpener->open(card, [self, bundleIdentifier](bool handled) {
        if (!self || handled || !bundleIdentifier)
            return;
        Workspace &workspace = *self->m_sources.workspace;
        if (workspace.knowsApplication(*bundleIdentifier))
            workspace.openApplication(*bundleIdentifier);
    });
}

void NotchController::activateCallCard(const NotchNotification &card)
{
    if (!card.call || !card.call->ask) {
        m_sources.callWatcher->raiseWhatsApp();
        return;
    }
    AIAskCenter &ask = *m_sources.aiAsk;
    const QUuid id = card.call->id;
    switch (card.call->ask->kind) {
    case AIAskInfo::Kind::info:
        // A notice is only dismissed: its "Apri" button is the way to the terminal.
        ask.dismiss(id);
        break;
    case AIAskInfo::Kind::question:
        ask.setExpanded(id, true);
        break;
    case AIAskInfo::Kind::permission:
        ask.focusAgentTerminal(id);
        break;
    }
}
