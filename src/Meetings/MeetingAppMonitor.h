#pragma once

#include "Meetings/MeetingDetection.h"
#include "Meetings/MeetingMonitor.h"
#include "Meetings/MeetingPlatform.h"
#include "Meetings/MeetingTypes.h"
#include "Support/Scheduler.h"
#include "Support/Task.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

class Defaults;
class MeetingAppMonitor;

// What a monitor's Task awaits while Discord's controls are searched off the main thread: the
// controls found, or nothing when the meeting changed meanwhile or the task was cancelled (then
// it resumes on the next scheduler turn). A task whose monitor goes away is never resumed.
class DiscordScanAwaiter
{
public:
    DiscordScanAwaiter(MeetingAppMonitor &monitor, qint32 pid, QSet<MeetingControl> wanted)
        : m_monitor(monitor), m_pid(pid), m_wanted(std::move(wanted))
    {
    }
    // One control (GCC 12 can't brace a set inside a coroutine).
    DiscordScanAwaiter(MeetingAppMonitor &monitor, qint32 pid, MeetingControl control)
        : DiscordScanAwaiter(monitor, pid, QSet<MeetingControl>{control})
    {
    }
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Task::promise_type> handle);
    std::optional<DiscordButtonMap> await_resume() { return std::move(m_found); }

    struct Wait;

private:
    MeetingAppMonitor &m_monitor;
    qint32 m_pid;
    QSet<MeetingControl> m_wanted;
    std::optional<DiscordButtonMap> m_found;
};

// Follows the online meeting running on this computer: the meeting application that uses the
// microphone (Teams, Zoom, Discord, or Google Meet in a browser), its start (kept across pauses
// and restarts), whether its window can be seen, and its microphone, camera, screen-share and
// deafen states, which it reads from the application's own user interface and presses for the
// meeting card.
//
// Owner's use (the notch controller):
// - construct once; install onHidden/onVisible; call start() (the poll itself honours the
//   "meetingControls" switch). The settings switch calls poll() after changing that key.
// - toggle(control) for a click on a card button; refreshOnHover() when the pointer enters the
//   meeting card; hidesTextNow() before a card is shown, then hidesText() to mask its text (a
//   share state read in background later arrives through hidesTextChanged/onHidesTextChanged);
//   diagnostics() for the report.
// - The card views read the properties below. Unknown states are null (not false).
// Polls every second during a meeting and every 3 s otherwise, all on the main thread through the
// Scheduler; delayed steps of the controls are Tasks that end silently if the monitor goes away.
// Discord's scans of controls (the full read, the share and hang-up look-ups, the searches before a
// press) and Teams', Zoom's and Meet's reads (the full state read with the call-timer scan, the
// share reads, the searches before a press) may run off the main thread
// (AccessibilityTree::readInBackground); their results are applied on the main thread, and dropped
// when the meeting changed meanwhile. A press whose control is searched happens when it is found.
class MeetingAppMonitor : public QObject, public MeetingMonitor
{
    Q_OBJECT
    // True while a meeting is followed; then the next three describe it.
    Q_PROPERTY(bool inMeeting READ inMeeting NOTIFY meetingChanged)
    // "Teams", "Zoom", "Meet" or "Discord"; empty without a meeting.
    Q_PROPERTY(QString service READ serviceName NOTIFY meetingChanged)
    // The meeting application's bundle identifier (the browser's for Meet).
    Q_PROPERTY(QString bundleID READ bundleID NOTIFY meetingChanged)
    // When the meeting started (local time); invalid without a meeting.
    Q_PROPERTY(QDateTime since READ sinceDateTime NOTIFY meetingChanged)
    // Microphone muted / camera on / screen shared / (Discord) deafened: true, false or null.
    Q_PROPERTY(QVariant micMuted READ micMutedValue NOTIFY micMutedChanged)
    Q_PROPERTY(QVariant cameraOn READ cameraOnValue NOTIFY cameraOnChanged)
    Q_PROPERTY(QVariant sharing READ sharingValue NOTIFY sharingChanged)
    Q_PROPERTY(QVariant deafened READ deafenedValue NOTIFY deafenedChanged)
    // One line on what the monitor last saw or did (diagnostics).
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    // Why the last press found no button, when the desktop's accessibility switch explains it
    // ("Accessibilità del desktop spenta"); empty otherwise and once a press succeeds or the
    // meeting changes.
    Q_PROPERTY(QString controlsHint READ controlsHint NOTIFY controlsHintChanged)
    // The meeting window can't be seen (covered, minimised, or Teams' small call window is up).
    Q_PROPERTY(bool windowHidden READ windowHidden NOTIFY windowHiddenChanged)
    // User setting "hideTextWhileSharing" (default on).
    Q_PROPERTY(bool hideTextWhileSharing READ hideTextWhileSharing WRITE setHideTextWhileSharing NOTIFY
                   hideTextWhileSharingChanged)
    // Card text must be masked: the setting is on, meeting controls are on and a share runs.
    Q_PROPERTY(bool hidesText READ hidesText NOTIFY hidesTextChanged)

public:
    using Service = MeetingService;
    // Hides the controller's record: inside the monitor a meeting carries its service's case.
    using Meeting = ::Meeting;
    using Win = MeetingWindow;
    using Control = MeetingControl;

    static constexpr double pollInterval = 1.0;
    static constexpr qint64 idleTicksPerPoll = 3;
    static constexpr double quietGrace = 6.0;
    static constexpr double hangUpGrace = 8.0;
    static constexpr double meetingLastLifetime = 120.0;
    static constexpr double meetingLastInterval = 5.0;
    static constexpr double hangupRescanInterval = 30.0;
    static constexpr double sharingRecheckInterval = 1.5;
    static constexpr double teamsSharePollInterval = 4.0;
    static constexpr double discordShareRescanInterval = 5.0;
    static constexpr int timerScanBudget = 8000;
    static constexpr int timerScanDepth = 45;
    static constexpr int zoomMenuBudget = 4000;

    explicit MeetingAppMonitor(const MeetingPlatform &platform = MeetingPlatform::system(), QObject *parent = nullptr);
    ~MeetingAppMonitor() override;

    // The monitor started last (null when none is alive).
    static MeetingAppMonitor *current();
    // Makes this the monitor current() answers (start() does it too).
    void makeCurrent();
    // Whether "meetingControls" is on (missing or not a Bool: on).
    static bool meetingControlsEnabled(Defaults &defaults);
    // A monitor that is never started, showing a sample Teams meeting 12:34 long.
    static std::unique_ptr<MeetingAppMonitor> demo(const MeetingPlatform &platform = MeetingPlatform::system());

    void start() override;
    void stop();
    // For tools and demonstrations, on a monitor that is never started: shows this meeting (none:
    // no meeting) with these control states, and makes the monitor the current one.
    void present(std::optional<Meeting> meeting, std::optional<bool> micMuted, std::optional<bool> cameraOn,
                 std::optional<bool> sharing, std::optional<bool> deafened);
    void poll();
    void toggle(Control control);
    void refreshOnHover() override;
    void hidesTextNow() override;
    QString diagnostics();

    // The followed meeting as the controller reads it.
    std::optional<MeetingMonitor::Meeting> meeting() const override;
    const std::optional<Meeting> &followedMeeting() const { return m_meeting; }
    bool inMeeting() const { return m_meeting.has_value(); }
    QString serviceName() const { return m_meeting ? rawValue(m_meeting->service) : QString(); }
    QString bundleID() const { return m_meeting ? m_meeting->bundleID : QString(); }
    QDateTime sinceDateTime() const { return m_meeting ? m_meeting->since.toLocalDateTime() : QDateTime(); }
    std::optional<bool> micMuted() const { return m_micMuted; }
    std::optional<bool> cameraOn() const { return m_cameraOn; }
    std::optional<bool> sharing() const { return m_sharing; }
    std::optional<bool> deafened() const { return m_deafened; }
    QVariant micMutedValue() const { return variant(m_micMuted); }
    QVariant cameraOnValue() const { return variant(m_cameraOn); }
    QVariant sharingValue() const { return variant(m_sharing); }
    QVariant deafenedValue() const { return variant(m_deafened); }
    QString status() const { return m_status; }
    QString controlsHint() const { return m_controlsHint; }
    bool windowHidden() const override { return m_windowHidden; }
    bool hideTextWhileSharing() const { return m_hideTextWhileSharing; }
    void setHideTextWhileSharing(bool hide) override;
    bool hidesText() const override;

Q_SIGNALS:
    void meetingChanged();
    void micMutedChanged();
    void cameraOnChanged();
    void sharingChanged();
    void deafenedChanged();
    void statusChanged();
    void controlsHintChanged();
    void windowHiddenChanged();
    void hideTextWhileSharingChanged();
    void hidesTextChanged();

private:
    friend class MeetingAppMonitorProbe; // tests
    friend class MeetingDiagnostics;
    friend class DiscordScanAwaiter;

    // What the quiet-grace check learns of Discord's call.
    enum class CallCheck { inCall, ended, undecided };

    static QVariant variant(const std::optional<bool> &value) { return value ? QVariant(*value) : QVariant(); }
    Date now() const { return m_platform.scheduler.now(); }
    double uptime() const { return m_platform.scheduler.uptime(); }

    // Setters: observers hear only of real changes; hidesText follows its inputs.
    void setMeeting(std::optional<Meeting> meeting);
    void setMicMuted(std::optional<bool> value);
    void setCameraOn(std::optional<bool> value);
    void setSharing(std::optional<bool> value);
    void setDeafened(std::optional<bool> value);
    void setStatus(const QString &status);
    void setControlsHint(const QString &hint);
    void setWindowHidden(bool hidden);
    void revealWindow();
    void announceHidesText(bool before);

    // Poll and meeting lifetime (MeetingAppMonitor.cpp).
    void scheduleTick();
    void tick(qint64 count);
    std::optional<Date> loadMeetingLast(const QString &bundleID) const;
    void saveMeetingLast(bool force);
    void endMeeting(bool forget);
    CallCheck discordStillInCall(qint32 pid);
    void updateWindowVisibility();
    void updateFromAppTimer();
    void adoptTimerStart(Date since, bool onlyEarlier);
    bool sameMeeting(const qint32 pid) const { return m_meeting && m_meeting->pid == pid; }

    // Reading the states from the application (MeetingAppMonitorReading.cpp).
    struct TimerScan;
    void readStates();
    void readStatesInBackground();
    void applyStates(Service service, qint32 pid, const QList<AXElement> &found, const TimerScan &timers,
                     Date scannedAt, bool pressedMeanwhile);
    void readDiscordStates(qint32 pid);
    void applyDiscordScan(qint32 pid, const DiscordButtonMap &found);
    void scanDiscord(qint32 pid, const QSet<Control> &wanted,
                     std::function<void(const std::optional<DiscordButtonMap> &found)> done);
    bool discordScanUnderway() const { return m_discordScansUnderway > 0; }
    void refreshDiscordFromCache();
    void updateTeamsSharing();
    void refreshSharing();
    void readSharingInBackground();
    std::optional<bool> sharingFrom(Service service, qint32 pid, const QList<AXElement> &found) const;
    Task rescanDiscordShare(qint32 pid, bool keepInCache = true);
    QSet<Control> shareLookUp() const;
    QString describeReadSource(const AXElement &element) const;
    std::optional<bool> discordToggleState(const AXElement &element, bool labelFirst) const;

    // Presses (MeetingAppMonitorControls.cpp, MeetingAppMonitorDiscord.cpp).
    void searchAndPress(Control control, Service service, qint32 pid);
    void pressFound(Control control, Service service, qint32 pid, const AXElement &element);
    bool pressTeamsKey(Control control, qint32 pid);
    bool pressZoomKey(Control control, qint32 pid);
    void postShortcut(qint32 pid, quint16 key, quint64 flags);
    void finishPress(Control control, bool pressed);
    void applyOptimisticChange(Control control);
    Task verifyAfterPress();
    Task followTeamsShareStart();
    Task rescanShareAfterHover(qint32 pid);
    void toggleDiscord(Control control, qint32 pid);
    void toggleDiscordShare(qint32 pid);
    Task pressDiscordOrRetry(Control control, qint32 pid, std::shared_ptr<bool> result);
    bool pressCachedDiscordButton(Control control, qint32 pid);
    Task pressDiscordButton(Control control, qint32 pid, std::shared_ptr<bool> result);
    Task hangUpDiscord(qint32 pid);
    Task stopDiscordShare(qint32 pid);
    Task pressDiscordInFront(Control control, qint32 pid, std::shared_ptr<bool> result);
    Task runDiscordToggle(Control control, qint32 pid, bool was);
    Task retryDiscordHangup(qint32 pid);
    Task startDiscordShare(qint32 pid);
    void followDiscordShare(qint32 pid, QList<double> waits, bool expected);
    Task runDiscordShareFollow(qint32 pid, QList<double> waits, bool expected);
    void cacheDiscordButton(Control control, qint32 pid, const AXElement &element);
    std::optional<bool> controlState(Control control) const;
    void setControlState(Control control, bool value);

    MeetingPlatform m_platform;
    MeetingDetection m_detection;

    std::optional<Meeting> m_meeting;
    std::optional<bool> m_micMuted;
    std::optional<bool> m_cameraOn;
    std::optional<bool> m_sharing;
    std::optional<bool> m_deafened;
    QString m_status = QStringLiteral("spento");
    QString m_controlsHint;
    bool m_windowHidden = false;
    TimerId m_timer = 0;
    std::optional<Date> m_quietSince;
    std::optional<Date> m_hungUpAt;
    Date m_lastSaved;
    bool m_hideTextWhileSharing = true;
    Date m_sharingCheckedAt;
    qint64 m_tickCount = 0;
    double m_tickStart = 0;
    bool m_ticking = false;
    Date m_sharingPolledAt;
    // A share read of Teams, Zoom or Meet is underway (one at a time).
    bool m_shareReadUnderway = false;
    // Likewise a full state read, and whether one more was asked for meanwhile.
    bool m_stateReadUnderway = false;
    bool m_stateReadAgain = false;
    // Presses of Teams', Zoom's or Meet's controls, so a state read begun before one is not
    // applied over its state.
    quint64 m_pressesMade = 0;
    DiscordButtonMap m_discordButtonCache;
    qint32 m_discordButtonCachePID = 0;
    // Scans started and not yet ended (presses search even while another runs; the polls don't).
    int m_discordScansUnderway = 0;
    // A waiting task's hold on its frame, so one never outlives the monitor.
    QList<std::shared_ptr<DiscordScanAwaiter::Wait>> m_discordScanWaits;
    // Whether the last scan that looked for the hang-up button found it, and when it began.
    std::optional<bool> m_discordCallAnswer;
    Date m_discordCallAnswerFrom;
    // Counts the meetings followed (a new application or process, or none), so a scan's result
    // can tell whether it still belongs to the meeting it was started for.
    quint64 m_meetingSerial = 0;
    Task m_discordToggleTask;
    double m_lastHangupScan;
    Task m_discordShareFollow;
    double m_discordShareScannedAt;
    double m_discordShareFollowUntil;
    QList<TimerCandidate> m_timerCandidates;
    AXElement m_timerElement; // null until a call timer is confirmed
};
