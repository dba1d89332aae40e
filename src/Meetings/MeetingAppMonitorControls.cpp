// Pressing the meeting's controls for the card's buttons (Teams, Zoom, Meet; Discord dispatches
// to MeetingAppMonitorDiscord.cpp), the hover refresh and the demo monitor.
#include "Meetings/MeetingAppMonitor.h"

#include "Meetings/MeetingElementFinders.h"
#include "Platform/AccessibilityHelpers.h"
#include "Platform/AccessibilitySwitch.h"
#include "Platform/AppCatalog.h"
#include "Platform/KeyPoster.h"
#include "Platform/Workspace.h"

#include <QCoreApplication>

namespace {
using namespace MeetingElementFinders;

// After a press the states are read again on the scheduler once this many seconds have passed;
// verifyAfterPress waits it.
constexpr double verifyDelay = 0.6;
constexpr double shortcutDelay = 0.25; // the application comes forward first
constexpr double hoverRescanDelay = 0.9;
constexpr double demoElapsed = 754; // 12:34
// Re-reads after Teams was asked to start a share: its picker takes a while.
constexpr double teamsShareFollowWaits[] = {1.5, 3, 4, 6};
// Modifier flags handed through postShortcut to pressKey: this mask goes with Teams' keys, the
// next with Zoom's.
constexpr quint64 commandShift = 0x120000;
constexpr quint64 option = 0x80000;

// Only mic, camera and share have a Teams key; any other control gives nullopt, so pressTeamsKey
// reports no press.
std::optional<quint16> teamsKey(MeetingControl control)
{
    switch (control) {
    case MeetingControl::mic:
        return 46; // M
    case MeetingControl::camera:
        return 31; // O
    case MeetingControl::share:
        return 14; // E
    default:
        return std::nullopt;
    }
}

// The letter findZoomMenuItem looks for. A control without one, such as hangup or deafen, is
// reported by toggle as not found at once, with no tree walk.
std::optional<QString> zoomLetter(MeetingControl control)
{
    switch (control) {
    case MeetingControl::mic:
        return QStringLiteral("A");
    case MeetingControl::camera:
        return QStringLiteral("V");
    case MeetingControl::share:
        return QStringLiteral("S");
    default:
        return std::nullopt;
    }
}

// Zoom's own shortcuts where it has no menu bar to press (Zoom for Linux): Alt+A, Alt+V, Alt+S.
std::optional<quint16> zoomKey(MeetingControl control)
{
    switch (control) {
    case MeetingControl::mic:
        return 0; // A
    case MeetingControl::camera:
        return 9; // V
    case MeetingControl::share:
        return 1; // S
    default:
        return std::nullopt;
    }
}

// Keeps an unknown state unknown: null stays null, true becomes false, false becomes true.
std::optional<bool> flipped(const std::optional<bool> &value)
{
    return value ? std::optional<bool>(!*value) : std::nullopt;
}
} // namespace

// Discord goes to its own paths, with hang-up kept apart from the toggles. A Teams control without
// prefixes skips the tree and uses the shortcut directly. A Zoom control without a menu letter
// fails at once. Every other case, and all of Meet, searches the tree.
void MeetingAppMonitor::toggle(Control control)
{
    if (!m_meeting)
        return;
    const Meeting meeting = *m_meeting;
    switch (meeting.service) {
    case Service::discord:
        if (control == Control::share) {
            toggleDiscordShare(meeting.pid);
            return;
        }
        if (control != Control::hangup)
            toggleDiscord(control, meeting.pid);
        else
            hangUpDiscord(meeting.pid);
        return;
    case Service::teams:
        if (teamsPrefixes(control).isEmpty()) {
            finishPress(control, pressTeamsKey(control, meeting.pid));
            return;
        }
        break;
    case Service::zoom:
        if (!zoomLetter(control)) {
            finishPress(control, false);
            return;
        }
        break;
    case Service::meet:
        break;
    }
    searchAndPress(control, meeting.service, meeting.pid);
}

// The control is searched for where the tree can keep the walk off the main thread, and pressed
// when found, only if the meeting is still the same; each press searches, even while another
// search runs.
void MeetingAppMonitor::searchAndPress(Control control, Service service, qint32 pid)
{
    // The serial is captured before the walk. If the meeting ends or changes to another
    // application or process meanwhile, the result is dropped: nothing is pressed and finishPress
    // is not called, so status and hint stay as they were.
    const quint64 meeting = m_meetingSerial;
    m_platform.accessibility.readInBackground(
        [control, service, pid, prefixes = teamsPrefixes(control),
         letter = zoomLetter(control).value_or(QString())](AccessibilityTree &reader) -> QList<AXElement> {
            switch (service) {
            case Service::teams:
                return {findTeamsElement(reader, pid, prefixes)};
            case Service::zoom:
                return {findZoomMenuItem(reader, pid, letter, zoomMenuBudget)};
            case Service::meet:
                return {findMeetButton(reader, pid, control)};
            case Service::discord:
                break;
            }
            return {};
        },
        [self = QPointer<MeetingAppMonitor>(this), control, service, pid, meeting](const QList<AXElement> &found) {
            // The QPointer becomes null if the monitor is destroyed during the walk, so the
            // callback then does nothing.
            if (self && self->m_meetingSerial == meeting && self->m_meeting)
                self->pressFound(control, service, pid, found.value(0));
        });
}

void MeetingAppMonitor::pressFound(Control control, Service service, qint32 pid, const AXElement &element)
{
    // Fallbacks differ. Teams falls back to its shortcut whenever the press fails, even if the
    // button was found and AXPress returned an error. Zoom falls back only when no menu item was
    // found. Meet has no fallback.
    bool pressed = !element.isNull()
        && m_platform.accessibility.performAction(element, QStringLiteral("AXPress")) == AXError::success;
    if (!pressed && service == Service::teams)
        pressed = pressTeamsKey(control, pid);
    else if (element.isNull() && service == Service::zoom)
        pressed = pressZoomKey(control, pid);
    finishPress(control, pressed);
}

// Teams' own shortcut when its button could not be pressed.
bool MeetingAppMonitor::pressTeamsKey(Control control, qint32 pid)
{
    const std::optional<quint16> key = teamsKey(control);
    // The shortcut needs accessibility trust and the process still running. Otherwise it reports
    // false and posts nothing.
    if (!key || !m_platform.accessibility.isTrusted() || !m_platform.workspace.runningApplication(pid))
        return false;
    postShortcut(pid, *key, commandShift);
    return true;
}

// Zoom's shortcut when the tree has no menu item for the control. Keys need no accessibility.
bool MeetingAppMonitor::pressZoomKey(Control control, qint32 pid)
{
    const std::optional<quint16> key = zoomKey(control);
    // This checks the key poster's availability rather than accessibility trust.
    if (!key || !m_platform.keys.isAvailable() || !m_platform.workspace.runningApplication(pid))
        return false;
    postShortcut(pid, *key, option);
    return true;
}

// The shortcut reaches only the frontmost application: bring it forward, type, give the focus
// back (pressKey). "premuto" is reported at once, although the key is only scheduled.
void MeetingAppMonitor::postShortcut(qint32 pid, quint16 key, quint64 flags)
{
    // The frontmost application is captured before activate, so pressKey can hand the focus back
    // to it after typing.
    const std::optional<RunningApplication> previous = m_platform.workspace.frontmostApplication();
    m_platform.workspace.activate(pid);
    Workspace &workspace = m_platform.workspace;
    KeyPoster &keys = m_platform.keys;
    Scheduler &scheduler = m_platform.scheduler;
    scheduler.after(shortcutDelay, [pid, key, flags, previous, &workspace, &keys, &scheduler]() {
        pressKey(pid, key, flags, previous, workspace, keys, scheduler);
    });
}

void MeetingAppMonitor::finishPress(Control control, bool pressed)
{
    // With the desktop's accessibility off the applications publish no buttons: say so on the card.
    const AccessibilitySwitch *accessibility = m_platform.accessibilitySwitch;
    // An absent switch counts as off. With no switch object the hint is always cleared.
    const bool switchedOff = accessibility
        && (accessibility->state() == AccessibilitySwitch::State::off
            || accessibility->state() == AccessibilitySwitch::State::absent);
    // The hint appears only for a failed press while the switch is off or absent. Any successful
    // press, or a failure with the switch on, clears it.
    setControlsHint(!pressed && switchedOff
                        ? QCoreApplication::translate("MeetingCards", "Accessibilità del desktop spenta")
                        : QString());
    // The status line is the service's raw value, " · ", the control's case name, then the
    // outcome.
    setStatus(rawValue(m_meeting->service) + QStringLiteral(" · ") + caseName(control) + QStringLiteral(": ")
              + (pressed ? QStringLiteral("premuto") : QStringLiteral("pulsante non trovato")));
    // A hang-up gets no optimistic change and does not count as a press. Only a successful one
    // records the time, clears the quiet timer and ends the meeting with forget set.
    if (control == Control::hangup) {
        if (pressed) {
            m_hungUpAt = now();
            m_quietSince.reset();
            endMeeting(true);
        }
        return;
    }
    // Counted before the optimistic change, so a state read begun earlier is judged stale.
    ++m_pressesMade;
    applyOptimisticChange(control);
}

void MeetingAppMonitor::applyOptimisticChange(Control control)
{
    // Teams guesses even from unknown states. The mic goes null→muted, false→muted, true→unmuted.
    // The camera goes null→off, false→on, true→off.
    const Service service = m_meeting->service;
    if (service == Service::teams) {
        switch (control) {
        case Control::mic:
            setMicMuted(m_micMuted != true);
            break;
        case Control::camera:
            setCameraOn(m_cameraOn == false);
            break;
        case Control::share:
            // When no share is known to run, Teams is brought forward and no sharing state is
            // guessed. The states are re-read 1.5, 4.5, 8.5 and 14.5 s after the press, and the
            // 0.6 s verify is skipped.
            if (m_sharing != true) {
                m_platform.workspace.activate(m_meeting->pid);
                followTeamsShareStart();
                return;
            }
            setSharing(false);
            break;
        default:
            break;
        }
    } else {
        // Other services keep unknown states unknown through flipped.
        switch (control) {
        case Control::mic:
            setMicMuted(flipped(m_micMuted));
            break;
        case Control::camera:
            setCameraOn(flipped(m_cameraOn));
            break;
        case Control::share:
            setSharing(flipped(m_sharing));
            break;
        case Control::deafen:
            if (m_deafened) {
                setDeafened(!*m_deafened);
                // m_deafened already holds the new value here. Deafening (false→true) therefore
                // also marks the mic muted, and undeafening unmutes it. With deafen unknown
                // nothing changes, but the verify still runs.
                setMicMuted(m_deafened);
            }
            break;
        default:
            break;
        }
    }
    verifyAfterPress();
}

Task MeetingAppMonitor::verifyAfterPress()
{
    // The wait is tied to the monitor, so the task ends without reading if the monitor goes away.
    co_await sleepFor(verifyDelay, this, m_platform.scheduler);
    readStates();
}

Task MeetingAppMonitor::followTeamsShareStart()
{
    for (double wait : teamsShareFollowWaits) {
        co_await sleepFor(wait, this, m_platform.scheduler);
        readStates();
    }
}

void MeetingAppMonitor::refreshOnHover()
{
    // Without a meeting, a hover still reads the states at once.
    if (!m_meeting) {
        readStates();
        return;
    }
    const qint32 pid = m_meeting->pid;
    // For Discord with cached buttons for this process, the states come from the cache with no
    // scan.
    if (m_meeting->service == Service::discord && m_discordButtonCachePID == pid && !m_discordButtonCache.isEmpty()) {
        refreshDiscordFromCache();
        // A share rescan starts only when sharing isn't known to be on, no share follow is
        // running, and the last share scan began more than 5 s ago. The stamp is set before the
        // 0.9 s delay, so repeated hovers within 5 s start no more rescans.
        if (m_sharing != true && m_discordShareFollowUntil < uptime()
            && uptime() - m_discordShareScannedAt > discordShareRescanInterval) {
            m_discordShareScannedAt = uptime();
            rescanShareAfterHover(pid);
        }
        return;
    }
    readStates();
}

Task MeetingAppMonitor::rescanShareAfterHover(qint32 pid)
{
    co_await sleepFor(hoverRescanDelay, this, m_platform.scheduler);
    // The meeting may have ended or changed during the delay.
    if (sameMeeting(pid))
        rescanDiscordShare(pid);
}

void MeetingAppMonitor::present(std::optional<Meeting> meeting, std::optional<bool> micMuted,
                                std::optional<bool> cameraOn, std::optional<bool> sharing, std::optional<bool> deafened)
{
    // The meeting is set before the control states.
    setMeeting(std::move(meeting));
    setMicMuted(micMuted);
    setCameraOn(cameraOn);
    setSharing(sharing);
    setDeafened(deafened);
    makeCurrent();
}

std::unique_ptr<MeetingAppMonitor> MeetingAppMonitor::demo(const MeetingPlatform &platform)
{
    auto monitor = std::make_unique<MeetingAppMonitor>(platform);
    // This stays the bundle when neither candidate is installed. Otherwise the first installed
    // candidate in list order wins.
    QString bundle = QStringLiteral("com.microsoft.teams2");
    for (const QString &candidate : {QStringLiteral("com.microsoft.teams2"), QStringLiteral("com.microsoft.teams")}) {
        if (platform.catalog.isInstalled(candidate)) {
            bundle = candidate;
            break;
        }
    }
    // A pid of 0, and a start 754 s before the scheduler's current time.
    monitor->setMeeting(Meeting{Service::teams, bundle, 0, monitor->now().addingSeconds(-demoElapsed)});
    monitor->setMicMuted(false);
    monitor->setCameraOn(true);
    monitor->setSharing(false);
    return monitor;
}
