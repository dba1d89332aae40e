// Discord's controls: pressing through a cache of found buttons, retries, Discord brought to the
// front as a last resort, a verification with a second click, and the share follow-up.
#include "Meetings/MeetingAppMonitor.h"

#include "Meetings/DiscordButtons.h"
#include "Platform/AccessibilityHelpers.h"
#include "Platform/KeyPoster.h"
#include "Platform/Workspace.h"

namespace {
// Seconds slept before each of the two extra press attempts in runDiscordToggle; once the third
// attempt fails, it turns to pressDiscordInFront.
constexpr double retryWaits[] = {0.4, 0.8};
// Seconds waited after Discord is opened before each of up to three presses in
// pressDiscordInFront; a wait cut short by cancellation ends the loop.
constexpr double inFrontWaits[] = {0.3, 0.5, 0.8};
constexpr double focusReturnDelay = 0.25;
constexpr double discordVerifyDelay = 0.7;
constexpr double finalReadDelay = 0.8;
// retryDiscordHangup sleeps these in turn before each fresh scan, so its last attempt comes about
// 3 s after the first failure, plus the time the scans take.
constexpr double hangupRetryWaits[] = {0.5, 1.0, 1.5};
constexpr double shareStartDelay = 0.35;
// Follow-up window set before startDiscordShare runs, so refreshDiscordFromCache does not rescan
// the share during the start delay and the press; followDiscordShare later replaces it.
constexpr double shareStartLead = 2.0;
constexpr double followMargin = 1.0;
const QList<double> shareStopFollow = {0.8, 1.2, 2.0};
// These waits add up to 30 s, so a start follow-up keeps its window open for 31 s.
const QList<double> shareStartFollow = {1.5, 1.5, 2, 3, 4, 6, 6, 6};
constexpr quint16 keyM = 46;
constexpr quint16 keyD = 2;
constexpr quint64 discordCommandShift = 0x120000;

// Builds the status line from the app name, the control's name and the outcome text.
QString discordStatus(MeetingControl control, const QString &what)
{
    return QStringLiteral("Discord · ") + caseName(control) + QStringLiteral(": ") + what;
}
} // namespace

// Only the mic, camera and deafen have a tracked state; every other control answers nullopt.
std::optional<bool> MeetingAppMonitor::controlState(Control control) const
{
    switch (control) {
    case Control::mic:
        return m_micMuted;
    case Control::camera:
        return m_cameraOn;
    case Control::deafen:
        return m_deafened;
    default:
        return std::nullopt;
    }
}

// Controls without a tracked state are ignored.
void MeetingAppMonitor::setControlState(Control control, bool value)
{
    switch (control) {
    case Control::mic:
        setMicMuted(value);
        break;
    case Control::camera:
        setCameraOn(value);
        break;
    case Control::deafen:
        setDeafened(value);
        setMicMuted(value); // deafening mutes the microphone too
        break;
    default:
        break;
    }
}

// Shared by the scan's callback, the cancellation hook and the monitor's list. `ended` lets only
// the first of scan completion or cancellation take effect.
struct DiscordScanAwaiter::Wait
{
    bool ended = false;
    std::optional<DiscordButtonMap> found;
    std::unique_ptr<task_detail::SuspendedFrame> frame; // set once the task is suspended
    DiscordScanAwaiter *awaiter = nullptr;              // lives in `frame`
    std::shared_ptr<Task::State> state;
};

// The scan's callback holds the wait only weakly: the frame belongs to the monitor, so it is
// destroyed on the main thread, with the monitor at the latest, whatever becomes of the scan.
bool DiscordScanAwaiter::await_suspend(std::coroutine_handle<Task::promise_type> handle)
{
    const std::shared_ptr<Task::State> state = handle.promise().state;
    // Returning false resumes at once without starting a scan.
    if (state->cancelled)
        return false;
    auto wait = std::make_shared<Wait>();
    wait->state = state;
    MeetingAppMonitor &monitor = m_monitor;
    // The monitor's list holds the only strong reference, so the wait and its frame die with the
    // monitor even if the scan never answers.
    monitor.m_discordScanWaits.append(wait);
    const std::weak_ptr<Wait> weak = wait;
    // The frame is moved out before the wait leaves the list, so dropping the last strong
    // reference cannot destroy the frame about to be resumed. wakeEarly is cleared so a later
    // cancel finds nothing to do.
    const auto resume = [&monitor](const std::shared_ptr<Wait> &ending) {
        std::unique_ptr<task_detail::SuspendedFrame> frame = std::move(ending->frame);
        ending->state->wakeEarly = nullptr;
        ending->awaiter->m_found = std::move(ending->found);
        monitor.m_discordScanWaits.removeOne(ending);
        frame->resume();
    };
    // The callback may run before scanDiscord returns. With no frame yet, it only records the
    // result, and the check below consumes it.
    monitor.scanDiscord(m_pid, m_wanted, [weak, resume](const std::optional<DiscordButtonMap> &found) {
        const std::shared_ptr<Wait> ending = weak.lock();
        if (!ending || ending->ended)
            return;
        ending->ended = true;
        ending->found = found;
        if (ending->frame)
            resume(ending);
    });
    if (wait->ended) {
        // The tree read at once: go on without suspending.
        m_found = std::move(wait->found);
        monitor.m_discordScanWaits.removeOne(wait);
        return false;
    }
    // The frame is stored only after the synchronous check, so the callback resumes the coroutine
    // only once it is really suspended.
    wait->frame = std::make_unique<task_detail::SuspendedFrame>(handle);
    wait->awaiter = this;
    // Cancelled: resume on the next turn with nothing found, as a cancelled sleep does.
    state->wakeEarly = [weak, resume, &monitor] {
        const std::shared_ptr<Wait> ending = weak.lock();
        if (!ending || ending->ended)
            return;
        ending->ended = true;
        ending->state->wakeEarly = nullptr;
        // The resume is deferred to the next scheduler turn rather than run inside whoever
        // triggered the cancel. `found` stays empty, so the awaiter yields nullopt, and a scan
        // answering later sees `ended` and is dropped.
        monitor.m_platform.scheduler.after(0, &monitor, [weak, resume] {
            if (const std::shared_ptr<Wait> cancelled = weak.lock(); cancelled && cancelled->frame)
                resume(cancelled);
        });
    };
    return true;
}

// The cached element, when it still is the control; reads a few attributes of one element.
bool MeetingAppMonitor::pressCachedDiscordButton(Control control, qint32 pid)
{
    const AXElement cached = m_discordButtonCache.value(control);
    // The cache is used only for the same process and while the element still classifies as this
    // control. Any failure, including a rejected press, drops the entry so the next call scans.
    if (m_discordButtonCachePID == pid && !cached.isNull() && DiscordButtons::classifyDiscordButton(cached) == control
        && m_platform.accessibility.performAction(cached, QStringLiteral("AXPress")) == AXError::success)
        return true;
    m_discordButtonCache.remove(control);
    return false;
}

// Else the button is searched for off the main thread and pressed when found, if the meeting is
// still the same.
Task MeetingAppMonitor::pressDiscordButton(Control control, qint32 pid, std::shared_ptr<bool> result)
{
    *result = pressCachedDiscordButton(control, pid);
    if (*result)
        co_return;
    // Scans for this one control; nullopt means the meeting changed or the wait was cancelled.
    const std::optional<DiscordButtonMap> found = co_await DiscordScanAwaiter(*this, pid, control);
    if (!found || !sameMeeting(pid))
        co_return;
    const AXElement button = found->value(control);
    if (button.isNull())
        co_return;
    *result = m_platform.accessibility.performAction(button, QStringLiteral("AXPress")) == AXError::success;
    if (*result)
        cacheDiscordButton(control, pid, button);
}

// Like pressDiscordButton, but a found element is not cached. For hang-up, a failed scan press
// hands over to retryDiscordHangup, and `result` stays false here.
Task MeetingAppMonitor::pressDiscordOrRetry(Control control, qint32 pid, std::shared_ptr<bool> result)
{
    *result = pressCachedDiscordButton(control, pid);
    if (*result)
        co_return;
    const std::optional<DiscordButtonMap> found = co_await DiscordScanAwaiter(*this, pid, control);
    if (!found || !sameMeeting(pid))
        co_return;
    const AXElement button = found->value(control);
    if (!button.isNull()
        && m_platform.accessibility.performAction(button, QStringLiteral("AXPress")) == AXError::success) {
        *result = true;
        co_return;
    }
    if (control == Control::hangup)
        retryDiscordHangup(pid);
}

Task MeetingAppMonitor::hangUpDiscord(qint32 pid)
{
    auto pressed = std::make_shared<bool>(false);
    co_await pressDiscordOrRetry(Control::hangup, pid, pressed);
    // Re-checked after the await, because the meeting may have ended while the press ran.
    if (!sameMeeting(pid))
        co_return;
    setStatus(
        discordStatus(Control::hangup, *pressed ? QStringLiteral("premuto") : QStringLiteral("pulsante non trovato")));
    if (!*pressed)
        co_return;
    // Stamps the hang-up time and clears the quiet tracking before ending the meeting.
    m_hungUpAt = now();
    m_quietSince.reset();
    endMeeting(true);
}

Task MeetingAppMonitor::retryDiscordHangup(qint32 pid)
{
    // Each retry scans afresh instead of trusting the cache. After three misses nothing is
    // reported.
    for (double wait : hangupRetryWaits) {
        co_await sleepFor(wait, this, m_platform.scheduler);
        if (!sameMeeting(pid))
            co_return;
        const std::optional<DiscordButtonMap> found = co_await DiscordScanAwaiter(*this, pid, Control::hangup);
        if (!found || !sameMeeting(pid))
            co_return;
        const AXElement button = found->value(Control::hangup);
        if (button.isNull()
            || m_platform.accessibility.performAction(button, QStringLiteral("AXPress")) != AXError::success)
            continue;
        setStatus(discordStatus(Control::hangup, QStringLiteral("premuto (nuovo tentativo)")));
        m_hungUpAt = now();
        m_quietSince.reset();
        endMeeting(true);
        co_return;
    }
}

void MeetingAppMonitor::toggleDiscord(Control control, qint32 pid)
{
    // Read before the old toggle is cancelled; an unknown state counts as "off", since nullopt
    // never equals true.
    const bool was = controlState(control) == true;
    // Cancelling the previous run keeps only one toggle acting on Discord at a time.
    m_discordToggleTask.cancel();
    m_discordToggleTask = runDiscordToggle(control, pid, was);
}

// Runs in this order: up to three direct presses, then a press with Discord in front, then an
// optimistic state flip, a two-read verification, a second click if nothing changed, and a final
// read.
Task MeetingAppMonitor::runDiscordToggle(Control control, qint32 pid, bool was)
{
    Scheduler &scheduler = m_platform.scheduler;
    auto attempt = std::make_shared<bool>(false);
    co_await pressDiscordButton(control, pid, attempt);
    bool pressed = *attempt;
    for (double wait : retryWaits) {
        if (pressed)
            break;
        co_await sleepFor(wait, this, scheduler); // an interrupted wait is judged by the check below
        // Checked after every await, since toggleDiscord may have cancelled this run or the
        // meeting may have changed.
        const bool cancelled = co_await taskCancelled();
        if (cancelled || !sameMeeting(pid))
            co_return;
        co_await pressDiscordButton(control, pid, attempt);
        pressed = *attempt;
    }
    if (!pressed) {
        const bool cancelled = co_await taskCancelled();
        if (cancelled || !sameMeeting(pid))
            co_return;
        auto inFront = std::make_shared<bool>(false);
        co_await pressDiscordInFront(control, pid, inFront);
        const bool cancelledInFront = co_await taskCancelled();
        if (cancelledInFront || !sameMeeting(pid))
            co_return;
        pressed = *inFront;
        if (!pressed) {
            setStatus(discordStatus(control, QStringLiteral("pulsante non trovato, lo stato resta quello vero")));
            // The state is re-read so the shown state matches Discord's.
            readStates();
            co_return;
        }
    }
    {
        const bool cancelled = co_await taskCancelled();
        if (cancelled || !sameMeeting(pid))
            co_return;
    }
    setStatus(discordStatus(control, QStringLiteral("premuto")));
    // Flipped before the verification; for example, a mic that was muted shows unmuted at once.
    setControlState(control, !was);

    // Verification: the press may have hit a button that did nothing; look twice, then click again.
    for (int check = 0; check < 2; ++check) {
        co_await sleepFor(discordVerifyDelay, this, scheduler);
        const bool cancelled = co_await taskCancelled();
        if (cancelled || !sameMeeting(pid))
            co_return;
        readStates();
        const std::optional<bool> state = controlState(control);
        // A read that shows the new state, or no state, ends the run. Only two reads 0.7 s apart,
        // both still showing `was`, lead on to the second click.
        if (!state || *state != was)
            co_return;
    }
    // Dropped so the scan returns a fresh element instead of the one that seemed not to work.
    m_discordButtonCache.remove(control);
    const std::optional<DiscordButtonMap> again = co_await DiscordScanAwaiter(*this, pid, control);
    {
        const bool cancelled = co_await taskCancelled();
        if (cancelled || !again || !sameMeeting(pid))
            co_return;
    }
    const AXElement found = again->value(control);
    if (!found.isNull()
        && m_platform.accessibility.performAction(found, QStringLiteral("AXPress")) == AXError::success) {
        cacheDiscordButton(control, pid, found);
        setStatus(discordStatus(control, QStringLiteral("non cambiato, secondo clic")));
    } else {
        auto inFront = std::make_shared<bool>(false);
        co_await pressDiscordInFront(control, pid, inFront);
        const bool cancelled = co_await taskCancelled();
        if (cancelled || !sameMeeting(pid))
            co_return;
        setStatus(discordStatus(control,
                                *inFront ? QStringLiteral("non cambiato, secondo clic")
                                         : QStringLiteral("non cambiato, pulsante non trovato")));
    }
    // One last read 0.8 s after the second click, to show whatever Discord settled on.
    co_await sleepFor(finalReadDelay, this, scheduler);
    const bool cancelled = co_await taskCancelled();
    if (cancelled || !sameMeeting(pid))
        co_return;
    readStates();
}

Task MeetingAppMonitor::pressDiscordInFront(Control control, qint32 pid, std::shared_ptr<bool> result)
{
    *result = false;
    Workspace &workspace = m_platform.workspace;
    // Without trusted accessibility, or without a bundle identifier to open Discord by, nothing is
    // tried and `result` stays false.
    if (!m_platform.accessibility.isTrusted())
        co_return;
    const std::optional<RunningApplication> discord = workspace.runningApplication(pid);
    if (!discord || discord->bundleIdentifier.isEmpty())
        co_return;
    const std::optional<RunningApplication> previous = workspace.frontmostApplication();
    // Counted before Discord is opened; an unreadable window list also counts as 0, so Discord is
    // hidden again afterwards.
    const qsizetype windowsBefore = axElements(m_platform.accessibility.application(pid), QStringLiteral("AXWindows"))
                                        .value_or(QList<AXElement>())
                                        .size();
    workspace.openApplication(discord->bundleIdentifier);

    bool pressed = false;
    for (double wait : inFrontWaits) {
        // When the calling toggle was cancelled the waits end early; the focus is still given back.
        const bool waited = co_await sleepFor(wait, this, m_platform.scheduler);
        if (!waited)
            break;
        // Each attempt drops the cached element and scans the tree again, now that Discord has
        // come to the front.
        m_discordButtonCache.remove(control);
        auto attempt = std::make_shared<bool>(false);
        co_await pressDiscordButton(control, pid, attempt);
        pressed = *attempt;
        if (pressed)
            break;
    }
    const bool cancelled = co_await taskCancelled();
    if (!pressed && !cancelled) {
        const std::optional<RunningApplication> front = workspace.frontmostApplication();
        // Discord's own shortcuts; the camera has none. A poster that can't post is no press.
        if (front && front->pid == pid && control == Control::mic)
            pressed = m_platform.keys.postKeyPress(keyM, discordCommandShift);
        else if (front && front->pid == pid && control == Control::deafen)
            pressed = m_platform.keys.postKeyPress(keyD, discordCommandShift);
    }
    // Gives the press time to land before focus goes back; skipped when cancelled.
    if (!cancelled)
        co_await sleepFor(focusReturnDelay, this, m_platform.scheduler);
    // Focus is handed back only when another app was in front before.
    if (previous && previous->pid != pid)
        workspace.activate(previous->pid);
    if (windowsBefore == 0)
        workspace.hide(pid);
    *result = pressed;
}

void MeetingAppMonitor::toggleDiscordShare(qint32 pid)
{
    // An unknown sharing state starts a share rather than stopping one.
    if (m_sharing == true) {
        m_discordShareFollow.cancel();
        m_discordShareFollow = stopDiscordShare(pid);
        return;
    }
    // Discord is brought forward before starting, and the 2 s lead covers the start delay.
    m_platform.workspace.activate(pid);
    m_discordShareFollowUntil = uptime() + shareStartLead;
    m_discordShareFollow.cancel();
    m_discordShareFollow = startDiscordShare(pid);
}

Task MeetingAppMonitor::stopDiscordShare(qint32 pid)
{
    auto pressed = std::make_shared<bool>(false);
    co_await pressDiscordOrRetry(Control::share, pid, pressed);
    const bool cancelled = co_await taskCancelled();
    if (cancelled || !sameMeeting(pid))
        co_return;
    setStatus(QStringLiteral("Discord · schermo (interrompi): ")
              + (*pressed ? QStringLiteral("premuto") : QStringLiteral("pulsante non trovato")));
    // Marked stopped only on a successful press; the follow-up then confirms against a rescan.
    if (*pressed)
        setSharing(false);
    followDiscordShare(pid, shareStopFollow, false);
}

Task MeetingAppMonitor::startDiscordShare(qint32 pid)
{
    co_await sleepFor(shareStartDelay, this, m_platform.scheduler);
    const bool cancelled = co_await taskCancelled();
    if (cancelled || !sameMeeting(pid))
        co_return;
    auto pressed = std::make_shared<bool>(false);
    co_await pressDiscordOrRetry(Control::share, pid, pressed);
    const bool cancelledPressing = co_await taskCancelled();
    if (cancelledPressing || !sameMeeting(pid))
        co_return;
    setStatus(QStringLiteral("Discord · schermo (avvia): ")
              + (*pressed ? QStringLiteral("premuto") : QStringLiteral("pulsante non trovato")));
    followDiscordShare(pid, shareStartFollow, true);
}

void MeetingAppMonitor::followDiscordShare(qint32 pid, QList<double> waits, bool expected)
{
    m_discordShareFollow.cancel();
    // Sums the waits to find when the follow-up ends; for example, a start follow-up ends at 30 +
    // 1 = 31 s from now.
    double total = 0;
    for (double wait : std::as_const(waits))
        total += wait;
    m_discordShareFollowUntil = uptime() + total + followMargin;
    m_discordShareFollow = runDiscordShareFollow(pid, std::move(waits), expected);
}

// Rescans the share after each wait and stops as soon as the read state equals `expected`.
Task MeetingAppMonitor::runDiscordShareFollow(qint32 pid, QList<double> waits, bool expected)
{
    for (double wait : std::as_const(waits)) {
        co_await sleepFor(wait, this, m_platform.scheduler);
        const bool cancelled = co_await taskCancelled();
        if (cancelled || !sameMeeting(pid))
            co_return;
        // A rescan skips when another scan is underway, so a round may bring no new state.
        co_await rescanDiscordShare(pid);
        const bool cancelledScanning = co_await taskCancelled();
        if (cancelledScanning || !sameMeeting(pid))
            co_return;
        if (m_sharing == expected)
            co_return;
    }
}
