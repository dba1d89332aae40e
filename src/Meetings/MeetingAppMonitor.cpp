/*
 * Follows the meeting held by the application the detection finds, on a tick from start() until
 * stop(). Each poll decides whether a meeting goes on, begins or ends; it keeps a meeting through
 * a quiet grace and Discord's lingering microphone. It then tracks window visibility, the
 * application's own call timer and sharing. Every setter emits only on a real change, and the
 * setters that can change hidesText() compare it before and after. A meeting's start is written to
 * the defaults, so it can resume when the same application is detected again while the record is
 * recent.
 */
#include "Meetings/MeetingAppMonitor.h"

#include "Meetings/DiscordButtons.h"
#include "Meetings/MeetingDiagnostics.h"
#include "Meetings/LabelRules.h"
#include "Platform/AccessibilityHelpers.h"
#include "Platform/MicrophoneUsers.h"
#include "Support/Defaults.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcMeetingMonitor, "quillanthor.meetings.monitor", QtWarningMsg)

namespace {
const QString meetingControlsKey = QStringLiteral("meetingControls");
const QString hideTextKey = QStringLiteral("hideTextWhileSharing");
const QString meetingLastKey = QStringLiteral("meetingLast");
// The start of time as far as "how long ago" is concerned.
constexpr Date distantPast(-63114076800.0);
// Timer candidates are read again only once this many seconds have passed since their scan.
constexpr double timerSettle = 1.0;
// A candidate's clock may differ from the real time passed by at most this many seconds.
constexpr double timerTolerance = 1.5;
// After this many seconds with no candidate that advances correctly, all candidates are dropped.
constexpr double timerCandidateLifetime = 3.0;
// A start time that moves by no more than this many seconds is left as it is, so reading jitter
// does not emit meetingChanged.
constexpr double timerAdoptThreshold = 1.0;

QPointer<MeetingAppMonitor> &currentMonitor()
{
    // A QPointer, so current() returns null once the monitor is destroyed.
    static QPointer<MeetingAppMonitor> monitor;
    return monitor;
}
} // namespace

MeetingAppMonitor::MeetingAppMonitor(const MeetingPlatform &platform, QObject *parent)
    : QObject(parent),
      m_platform(platform),
      m_detection(platform),
      m_lastSaved(distantPast),
      m_hideTextWhileSharing(platform.defaults.boolSwitch(hideTextKey, true)),
      m_sharingCheckedAt(distantPast),
      m_sharingPolledAt(distantPast),
      m_lastHangupScan(-std::numeric_limits<double>::infinity()),
      m_discordShareScannedAt(-std::numeric_limits<double>::infinity()),
      m_discordShareFollowUntil(-std::numeric_limits<double>::infinity())
{
}

MeetingAppMonitor::~MeetingAppMonitor()
{
    // Cancelling the timer and tasks keeps their callbacks from running on a destroyed monitor.
    m_platform.scheduler.cancel(m_timer);
    m_discordToggleTask.cancel();
    m_discordShareFollow.cancel();
}

MeetingAppMonitor *MeetingAppMonitor::current()
{
    return currentMonitor().data();
}

void MeetingAppMonitor::makeCurrent()
{
    currentMonitor() = this;
}

bool MeetingAppMonitor::meetingControlsEnabled(Defaults &defaults)
{
    return defaults.boolSwitch(meetingControlsKey, true);
}

void MeetingAppMonitor::start()
{
    currentMonitor() = this;
    // The old timer is cancelled, so calling start() again does not leave two tick chains running.
    m_platform.scheduler.cancel(m_timer);
    m_timer = 0;
    m_ticking = true;
    m_tickStart = m_platform.scheduler.uptime();
    m_tickCount = 0;
    scheduleTick();
    poll();
}

void MeetingAppMonitor::stop()
{
    m_ticking = false;
    m_platform.scheduler.cancel(m_timer);
    m_timer = 0;
}

// The ticks fall on whole seconds from start(). Without a meeting only every third one polls, and
// the ones between are never scheduled: nothing wakes the process for them.
void MeetingAppMonitor::scheduleTick()
{
    if (!m_ticking)
        return;
    const double elapsed = m_platform.scheduler.uptime() - m_tickStart;
    // The next tick index is past the last tick that ran and past where uptime now stands, so a
    // late tick skips the missed slots. The 1e-9 keeps an elapsed time of exactly 4 intervals,
    // read as 3.9999…, from flooring to 3.
    qint64 next = std::max<qint64>(m_tickCount + 1, qint64(std::floor(elapsed / pollInterval + 1e-9)) + 1);
    if (!m_meeting) {
        // With no meeting, the index rounds up to a multiple of idleTicksPerPoll: if that is 3,
        // index 7 becomes 9.
        while (next % idleTicksPerPoll != 0)
            ++next;
    }
    // The due time is measured from m_tickStart and not from the last tick, so delays do not add
    // up.
    const double due = m_tickStart + double(next) * pollInterval;
    m_platform.scheduler.cancel(m_timer);
    m_timer = m_platform.scheduler.after(std::max(0.0, due - m_platform.scheduler.uptime()), this,
                                         [this, next]() { tick(next); });
}

void MeetingAppMonitor::tick(qint64 count)
{
    // m_timer is cleared before polling, so a tick that poll() already scheduled (through
    // setMeeting when a meeting begins) is not scheduled twice.
    m_timer = 0;
    m_tickCount = count;
    poll();
    if (!m_timer)
        scheduleTick();
}

void MeetingAppMonitor::poll()
{
    // When meeting controls are switched off, the meeting is dropped and a hidden window is
    // revealed, so the owner's card comes down too.
    if (!meetingControlsEnabled(m_platform.defaults)) {
        setMeeting(std::nullopt);
        setStatus(QStringLiteral("spento nelle Impostazioni"));
        revealWindow();
        return;
    }
    // Which processes record sound is the sound server's to say; without one nothing can be told.
    if (!m_platform.microphone.serverReachable()) {
        // Returns with the meeting and all states left as they were.
        setStatus(QStringLiteral("serve un server audio (PulseAudio o PipeWire)"));
        return;
    }
    std::optional<DetectedMeeting> detected = m_detection.detectMeeting();
    // Discord keeps the microphone open for a moment after leaving a call.
    if (detected && detected->service == Service::discord && m_hungUpAt
        && now().secondsSince(*m_hungUpAt) < hangUpGrace)
        detected.reset();

    if (!detected) {
        if (!m_meeting) {
            setStatus(QStringLiteral("nessuna riunione"));
            return;
        }
        // m_quietSince marks the first poll without a detection; the meeting lasts until
        // quietGrace seconds have passed since then.
        if (!m_quietSince)
            m_quietSince = now();
        if (now().secondsSince(*m_quietSince) <= quietGrace)
            return;
        // Only Discord gets a further check; any other service ends once the grace has run out.
        const CallCheck call =
            m_meeting->service == Service::discord ? discordStillInCall(m_meeting->pid) : CallCheck::ended;
        if (call != CallCheck::ended) {
            // Undecided: the look-up runs in the background; the next poll asks again.
            if (call == CallCheck::inCall)
                m_quietSince = now();
            updateWindowVisibility();
            updateFromAppTimer();
            saveMeetingLast(false);
            return;
        }
        // Saves the record instead of forgetting it, so the meeting resumes with its old start if
        // it is detected again soon.
        endMeeting(false);
        return;
    }

    m_quietSince.reset();
    // The same service and bundle count as the same meeting, whatever the pid.
    const bool same = m_meeting && m_meeting->service == detected->service && m_meeting->bundleID == detected->bundleID;
    if (!same) {
        // A fresh record for this bundle gives back the old start; otherwise the meeting starts
        // now.
        const Date since = loadMeetingLast(detected->bundleID).value_or(now());
        setMeeting(Meeting{detected->service, detected->bundleID, detected->pid, since});
        setStatus(QStringLiteral("riunione ") + rawValue(detected->service) + QStringLiteral(" (") + detected->bundleID
                  + QLatin1Char(')'));
        revealWindow();
        // The timer element and the candidates belong to the previous application's tree.
        m_timerElement = AXElement();
        m_timerCandidates.clear();
        readStates();
    }
    if (m_meeting->service == Service::discord)
        refreshDiscordFromCache();
    updateWindowVisibility();
    updateFromAppTimer();
    updateTeamsSharing();
    saveMeetingLast(false);
}

std::optional<Date> MeetingAppMonitor::loadMeetingLast(const QString &bundleID) const
{
    const std::optional<QJsonObject> saved = m_platform.defaults.dictionary(meetingLastKey);
    if (!saved)
        return std::nullopt;
    const QJsonValue savedBundle = saved->value(QLatin1String("bundleID"));
    const QJsonValue since = saved->value(QLatin1String("since"));
    const QJsonValue seen = saved->value(QLatin1String("seen"));
    // The record counts only for the same bundle and only with each field of the right type.
    if (!savedBundle.isString() || savedBundle.toString() != bundleID || !since.isDouble() || !seen.isDouble())
        return std::nullopt;
    // Once meetingLastLifetime has passed since the last write, the record is ignored.
    if (now().toUnix() - seen.toDouble() >= meetingLastLifetime)
        return std::nullopt;
    return Date::fromUnix(since.toDouble());
}

void MeetingAppMonitor::saveMeetingLast(bool force)
{
    if (!m_meeting)
        return;
    // Writes at most once per meetingLastInterval unless forced; each write renews "seen", so the
    // lifetime counts from the last write.
    if (!force && now().secondsSince(m_lastSaved) < meetingLastInterval)
        return;
    m_lastSaved = now();
    QJsonObject record;
    record.insert(QStringLiteral("bundleID"), m_meeting->bundleID);
    record.insert(QStringLiteral("since"), m_meeting->since.toUnix());
    record.insert(QStringLiteral("seen"), now().toUnix());
    m_platform.defaults.set(meetingLastKey, record);
}

void MeetingAppMonitor::endMeeting(bool forget)
{
    if (forget)
        m_platform.defaults.remove(meetingLastKey);
    else
        saveMeetingLast(true);
    setMeeting(std::nullopt);
    m_timerElement = AXElement();
    m_timerCandidates.clear();
    setMicMuted(std::nullopt);
    setCameraOn(std::nullopt);
    setSharing(std::nullopt);
    setDeafened(std::nullopt);
    setStatus(QStringLiteral("nessuna riunione"));
    revealWindow();
}

// The owner puts up a card when the window hides and takes it down on onVisible, so every end of
// hiding is announced: also a meeting replaced, ended or switched off while its window was hidden.
void MeetingAppMonitor::revealWindow()
{
    if (!m_windowHidden)
        return;
    setWindowHidden(false);
    if (onVisible)
        onVisible();
}

// Decided from what is known: the cached hang-up button, else the answer of a scan begun in this
// quiet spell. The look-up itself (at most every 30 s) runs in the background; until it answers,
// or while another scan runs, the call is undecided.
MeetingAppMonitor::CallCheck MeetingAppMonitor::discordStillInCall(qint32 pid)
{
    const AXElement cached = m_discordButtonCache.value(Control::hangup);
    // The cached hang-up button counts only for the same pid and only while it still classifies as
    // a hang-up button; otherwise it is removed.
    if (m_discordButtonCachePID == pid && !cached.isNull()
        && DiscordButtons::classifyDiscordButton(cached) == Control::hangup)
        return CallCheck::inCall;
    m_discordButtonCache.remove(Control::hangup);
    const auto answer = [this]() -> std::optional<CallCheck> {
        // A scan's answer is used once, and only if it arrived at or after the start of the
        // current quiet spell; answers from earlier spells are ignored.
        if (!m_discordCallAnswer || !m_quietSince || m_discordCallAnswerFrom < *m_quietSince)
            return std::nullopt;
        return std::exchange(m_discordCallAnswer, std::nullopt) == true ? CallCheck::inCall : CallCheck::ended;
    };
    if (const std::optional<CallCheck> known = answer())
        return *known;
    if (discordScanUnderway())
        return CallCheck::undecided;
    // When a scan ran less than hangupRescanInterval ago and left no usable answer, the call
    // counts as ended.
    if (uptime() - m_lastHangupScan < hangupRescanInterval)
        return CallCheck::ended;
    m_lastHangupScan = uptime();
    scanDiscord(pid, {Control::hangup}, [](const std::optional<DiscordButtonMap> &) {});
    // The answer is checked once more right after the scan starts; with none, the call stays
    // undecided.
    return answer().value_or(CallCheck::undecided);
}

void MeetingAppMonitor::cacheDiscordButton(Control control, qint32 pid, const AXElement &element)
{
    // The cache holds one pid's buttons; a new pid clears all of them.
    if (m_discordButtonCachePID != pid) {
        m_discordButtonCache.clear();
        m_discordButtonCachePID = pid;
    }
    m_discordButtonCache.insert(control, element);
}

void MeetingAppMonitor::updateWindowVisibility()
{
    if (!m_meeting)
        return;
    const bool hidden = !m_detection.meetingWindowVisible(*m_meeting);
    if (hidden == m_windowHidden)
        return;
    setWindowHidden(hidden);
    setStatus(QStringLiteral("riunione ") + rawValue(m_meeting->service) + QStringLiteral(" · finestra ")
              + (hidden ? QStringLiteral("nascosta") : QStringLiteral("visibile")));
    if (hidden) {
        // States are read before onHidden, so the owner's card shows them as they are now.
        readStates();
        if (onHidden)
            onHidden();
    } else if (onVisible) {
        onVisible();
    }
}

void MeetingAppMonitor::updateFromAppTimer()
{
    if (!m_meeting)
        return;
    if (!m_timerElement.isNull()) {
        // A known timer is read at each poll and may only move the start earlier; once it stops
        // parsing it is dropped, and a later scan's candidates must be waited for.
        const std::optional<QString> text = axTimerText(m_timerElement);
        const std::optional<int> shown = text ? parseDuration(*text) : std::nullopt;
        if (shown)
            adoptTimerStart(now().addingSeconds(-*shown), true);
        else
            m_timerElement = AXElement();
        return;
    }
    if (m_timerCandidates.isEmpty())
        return;
    const double sinceScan = now().secondsSince(m_timerCandidates.first().at);
    if (sinceScan < timerSettle)
        return;
    for (const TimerCandidate &candidate : std::as_const(m_timerCandidates)) {
        const std::optional<QString> text = axTimerText(candidate.element);
        const std::optional<int> shown = text ? parseDuration(*text) : std::nullopt;
        if (!shown)
            continue;
        // A candidate is adopted when its clock advanced by at least 1 s and by about the real
        // time passed: 65 at the scan and 67 after 2.2 s gives 2, within 1.5 of 2.2, so the start
        // becomes now − 67 s.
        const int advance = *shown - candidate.seconds;
        const double elapsed = now().secondsSince(candidate.at);
        if (advance < 1 || std::abs(advance - elapsed) > timerTolerance)
            continue;
        m_timerElement = candidate.element;
        adoptTimerStart(now().addingSeconds(-*shown), false);
        setStatus(QStringLiteral("riunione ") + rawValue(m_meeting->service)
                  + QStringLiteral(" · durata dal timer dell'app"));
        m_timerCandidates.clear();
        return;
    }
    if (sinceScan > timerCandidateLifetime)
        m_timerCandidates.clear();
}

void MeetingAppMonitor::adoptTimerStart(Date since, bool onlyEarlier)
{
    // With onlyEarlier, a start of now − 118 s against a stored now − 120 s is refused, and now −
    // 125 s is taken.
    if (!m_meeting || std::abs(since.secondsSince(m_meeting->since)) <= timerAdoptThreshold)
        return;
    if (onlyEarlier && since > m_meeting->since)
        return;
    Meeting updated = *m_meeting;
    updated.since = since;
    setMeeting(updated);
}

QString MeetingAppMonitor::diagnostics()
{
    return MeetingDiagnostics(*this).report();
}

bool MeetingAppMonitor::hidesText() const
{
    // Sharing must be known and true; an unknown sharing state does not hide text.
    return m_hideTextWhileSharing && meetingControlsEnabled(m_platform.defaults) && m_meeting && m_sharing == true;
}

void MeetingAppMonitor::hidesTextNow()
{
    // Checks again only after sharingRecheckInterval has passed since the last check.
    if (m_hideTextWhileSharing && meetingControlsEnabled(m_platform.defaults) && m_meeting
        && now().secondsSince(m_sharingCheckedAt) >= sharingRecheckInterval)
        refreshSharing();
}

void MeetingAppMonitor::setHideTextWhileSharing(bool hide)
{
    const bool before = hidesText();
    if (m_hideTextWhileSharing != hide) {
        m_hideTextWhileSharing = hide;
        Q_EMIT hideTextWhileSharingChanged();
    }
    // The setting is stored even when it is unchanged, and the check time is reset, so the next
    // hidesTextNow() checks sharing again.
    m_platform.defaults.set(hideTextKey, hide);
    m_sharingCheckedAt = distantPast;
    announceHidesText(before);
    if (hide)
        refreshSharing();
}

void MeetingAppMonitor::announceHidesText(bool before)
{
    if (hidesText() == before)
        return;
    Q_EMIT hidesTextChanged();
    if (onHidesTextChanged)
        onHidesTextChanged();
}

std::optional<MeetingMonitor::Meeting> MeetingAppMonitor::meeting() const
{
    if (!m_meeting)
        return std::nullopt;
    return MeetingMonitor::Meeting{rawValue(m_meeting->service), m_meeting->bundleID, m_meeting->pid, m_meeting->since};
}

void MeetingAppMonitor::setMeeting(std::optional<Meeting> meeting)
{
    if (m_meeting == meeting)
        return;
    const bool before = hidesText();
    const bool began = !m_meeting && meeting;
    // The serial counts changes of identity (service, bundle or pid); a new start time from
    // adoptTimerStart keeps it.
    if (!m_meeting || !meeting || m_meeting->service != meeting->service || m_meeting->bundleID != meeting->bundleID
        || m_meeting->pid != meeting->pid)
        ++m_meetingSerial;
    m_meeting = std::move(meeting);
    // The hint is cleared on every change, a new start time included.
    setControlsHint({});
    // A meeting is followed every second from the next whole second on.
    if (began)
        scheduleTick();
    Q_EMIT meetingChanged();
    announceHidesText(before);
}

void MeetingAppMonitor::setMicMuted(std::optional<bool> value)
{
    if (m_micMuted == value)
        return;
    m_micMuted = value;
    Q_EMIT micMutedChanged();
}

void MeetingAppMonitor::setCameraOn(std::optional<bool> value)
{
    if (m_cameraOn == value)
        return;
    m_cameraOn = value;
    Q_EMIT cameraOnChanged();
}

void MeetingAppMonitor::setSharing(std::optional<bool> value)
{
    if (m_sharing == value)
        return;
    const bool before = hidesText();
    m_sharing = value;
    Q_EMIT sharingChanged();
    announceHidesText(before);
}

void MeetingAppMonitor::setDeafened(std::optional<bool> value)
{
    if (m_deafened == value)
        return;
    m_deafened = value;
    Q_EMIT deafenedChanged();
}

void MeetingAppMonitor::setControlsHint(const QString &hint)
{
    if (m_controlsHint == hint)
        return;
    m_controlsHint = hint;
    Q_EMIT controlsHintChanged();
}

void MeetingAppMonitor::setStatus(const QString &status)
{
    if (m_status == status)
        return;
    m_status = status;
    qCDebug(lcMeetingMonitor).noquote() << status;
    Q_EMIT statusChanged();
}

void MeetingAppMonitor::setWindowHidden(bool hidden)
{
    if (m_windowHidden == hidden)
        return;
    m_windowHidden = hidden;
    Q_EMIT windowHiddenChanged();
}
