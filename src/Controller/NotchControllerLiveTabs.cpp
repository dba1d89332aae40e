#include "Controller/NotchController.h"

#include "Media/SpotifyController.h"
#include "Meetings/MeetingMonitor.h"
#include "Notch/Core/AppPriority.h"
#include "Pomodoro/PomodoroNotchWiring.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Tray/FileTray.h"

#include <QPointer>
#include <cmath>

namespace {

// A trackpad moves the tray row by its points, a wheel by eight points a line.
constexpr double liveTabsTrayWheelScale = 8;
// The meeting monitor is asked again on hover at most this often while the notch is open.
constexpr double liveTabsMeetingReadPause = 3.0;

} // namespace

bool NotchController::routeScroll(const NotchScrollEvent &event)
{
    QPointer<NotchController> self(this);
    if (scrollTrayRow(event))
        return true;
    if (!self)
        return false;
    if (PomodoroNotchWiring::scroll(*m_sources.pomodoro, *m_model, event.forPomodoro()))
        return true;
    return self && handleLiveScroll(event);
}

bool NotchController::scrollTrayRow(const NotchScrollEvent &event)
{
    const std::optional<NotchNotification> &current = m_model->current();
    FileTray &tray = *m_sources.tray;
    if (!current || current->kind != NotchNotification::Kind::tray || !tray.isExpanded() || !m_model->isHoveringCard())
        return false;
    const double d = std::abs(event.dy) <= std::abs(event.dx) ? event.dx : event.dy;
    if (d == 0)
        return true;
    tray.scrollRow(-(d * (event.precise ? 1 : liveTabsTrayWheelScale)));
    return true;
}

bool NotchController::handleLiveScroll(const NotchScrollEvent &event)
{
    const std::optional<NotchNotification> &current = m_model->current();
    if (m_model->phase() != NotchModel::Phase::shown || !current || current->liveTabs.size() < 2
        || !m_model->isHoveringCard())
        return false;
    using Phase = NotchScrollEvent::Phase;
    // A touchpad under X tells no phases: a pause marks where one gesture ends and the next begins.
    const bool phaseless = event.precise && event.phase == Phase::none;
    const bool pausedBefore = phaseless && event.timestamp - m_liveScroll.preciseAt > NotchLiveScroll::phaselessGap;
    if (event.precise)
        m_liveScroll.preciseAt = event.timestamp;
    if (event.phase == Phase::began || event.phase == Phase::mayBegin || pausedBefore) {
        m_liveScroll.x = 0;
        m_liveScroll.fired = false;
    }
    if (event.momentum)
        return true;

    const double dx = event.dx, dy = event.dy;
    if (std::abs(dx) <= std::abs(dy) && dy != 0) {
        if (event.precise) {
            m_liveScroll.x -= dy;
            if (!m_liveScroll.fired && std::abs(m_liveScroll.x) > NotchLiveScroll::threshold) {
                m_liveScroll.fired = true;
                switchLiveTabBy(m_liveScroll.x > 0 ? 1 : -1);
            }
            return true;
        }
        if (event.timestamp - m_liveScroll.wheelFiredAt > NotchLiveScroll::wheelPause) {
            m_liveScroll.wheelFiredAt = event.timestamp;
            switchLiveTabBy(dy < 0 ? 1 : -1);
        }
        return true;
    }

    const double scaled = event.precise ? dx : dx * NotchLiveScroll::wheelScale;
    if (!(std::abs(dy) < std::abs(scaled)))
        return false;
    m_liveScroll.x += scaled;
    if (!m_liveScroll.fired && std::abs(m_liveScroll.x) > NotchLiveScroll::threshold) {
        m_liveScroll.fired = true;
        switchLiveTabBy(m_liveScroll.x < 0 ? 1 : -1);
    }
    if (event.phase == Phase::ended || event.phase == Phase::cancelled
        || (event.phase == Phase::none && !event.precise)) {
        m_liveScroll.x = 0;
        m_liveScroll.fired = false;
    }
    return true;
}

void NotchController::switchLiveTabBy(int step)
{
    const std::optional<NotchNotification> &current = m_model->current();
    if (!current)
        return;
    if (const std::optional<LiveTab> tab = current->liveTab(step))
        m_model->switchLiveTab(*tab);
}

QList<LiveTab> NotchController::hoverLiveTabs() const
{
    QList<LiveTab> tabs;
    const MeetingMonitor &meetings = *m_sources.meetings;
    if (meetings.meeting() && meetings.windowHidden())
        tabs << LiveTab::meeting();
    if (m_sources.pomodoro->state().phase != PomodoroTimer::State::Phase::idle)
        tabs << LiveTab::pomodoro();
    if (m_musicHoverEnabled) {
        SpotifyController &player = *m_sources.spotify;
        // A Spotify track outlives Spotify itself in the player's last report.
        const auto offered = [&player] {
            const std::optional<SpotifyController::Track> track = player.track();
            return track && !(track->source == SpotifyController::spotifyBundleIdentifier && !player.isSpotifyRunning());
        };
        // What a refresh finds is what counts: a track that just ended offers no tab.
        if (offered()) {
            player.refresh(false);
            if (offered())
                tabs << LiveTab::media();
        }
    }
    if (m_aiLiveTabsEnabled) {
        for (AITool tool : {AITool::claude, AITool::codex}) {
            if (m_aiConnected.count(tool))
                tabs << LiveTab::ai(tool);
        }
    }
    return AppPriority::shared().orderedLiveTabs(tabs);
}

void NotchController::showHoverPlayer()
{
    const QList<LiveTab> tabs = hoverLiveTabs();
    if (tabs.isEmpty())
        return;
    const LiveTab first = tabs.first();
    const std::optional<NotchNotification> &current = m_model->current();
    if (first.which() == LiveTab::Case::meeting
        && !(current && current->kind == NotchNotification::Kind::meeting)) {
        const double now = m_scheduler.uptime();
        if (m_model->phase() == NotchModel::Phase::idle || now - m_lastHoverMeetingRead > liveTabsMeetingReadPause) {
            m_lastHoverMeetingRead = now;
            m_sources.meetings->refreshOnHover();
        }
    }
    std::optional<NotchNotification> card = makeLiveCard(first);
    if (!card)
        return;
    card->liveTabs = tabs.size() > 1 ? tabs : QList<LiveTab>();
    if (first.which() == LiveTab::Case::meeting)
        m_model->showMeetingCard(std::move(*card), true);
    else
        m_model->showMediaCard(std::move(*card), false);
}
