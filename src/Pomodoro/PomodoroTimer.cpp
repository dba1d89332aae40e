/*
 * The focus timer's state machine: idle, running toward a wall-clock end, or paused with seconds
 * left. It also holds a farewell animation after a stop and the date of the last finish.
 * Operations change the state through setters that emit only on a real change. m_task holds the
 * countdown coroutine, which announces the countdown before the end and finishes at the end,
 * rechecking after each wait that the timer still runs to the same end. Services can supply the
 * scheduler, defaults, haptics and sound, with the shared scheduler and defaults used when none is
 * given.
 */
#include "Pomodoro/PomodoroTimer.h"

#include "Platform/HapticFeedback.h"
#include "Pomodoro/SystemSound.h"
#include "Support/Defaults.h"
#include "Support/Scheduler.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcPomodoroTimer, "quillanthor.pomodoro.timer")

namespace {

// The haptics switch, read with a default of on.
const QString pomodoroTimerHapticKey = QStringLiteral("hapticFeedback");

// A function-local static, built on first use. The QPointer turns null when the installed timer is
// destroyed, so shared() then falls back to its own timer.
QPointer<PomodoroTimer> &pomodoroTimerInstalled()
{
    static QPointer<PomodoroTimer> installed;
    return installed;
}

} // namespace

PomodoroTimer::PomodoroTimer(Services services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
}

PomodoroTimer::~PomodoroTimer()
{
    m_task.cancel();
}

std::unique_ptr<PomodoroTimer> PomodoroTimer::create()
{
    Services services;
    services.haptics = HapticFeedback::create();
    services.sound = SystemSound::create();
    return std::make_unique<PomodoroTimer>(std::move(services));
}

PomodoroTimer &PomodoroTimer::shared()
{
    // An installed timer wins. Otherwise a timer is created once, released from its unique_ptr,
    // and never deleted here.
    if (PomodoroTimer *installed = pomodoroTimerInstalled())
        return *installed;
    static PomodoroTimer *own = create().release();
    return *own;
}

void PomodoroTimer::setShared(PomodoroTimer *timer)
{
    // Setting the same pointer again emits nothing.
    if (pomodoroTimerInstalled() == timer)
        return;
    pomodoroTimerInstalled() = timer;
    Q_EMIT PomodoroShared::instance().timerChanged();
}

Scheduler &PomodoroTimer::scheduler() const
{
    return m_services.scheduler ? *m_services.scheduler : Scheduler::shared();
}

Defaults &PomodoroTimer::defaults() const
{
    return m_services.defaults ? *m_services.defaults : Defaults::shared();
}

Date PomodoroTimer::now() const
{
    return scheduler().now();
}

// --- Rules ----------------------------------------------------------------------------------------

double PomodoroTimer::roundMinutes(double minutes)
{
    return std::round(minutes); // std::round takes halves away from zero
}

double PomodoroTimer::clampMinutes(double minutes)
{
    if (!(minutes > minMinutes))
        return minMinutes; // NaN too
    return std::min(minutes, maxMinutes);
}

bool PomodoroTimer::sameState(const State &a, const State &b)
{
    // Only the field that matters for the phase is compared: running states compare their end,
    // paused states their left, and two idle states are always equal.
    if (a.phase != b.phase)
        return false;
    switch (a.phase) {
    case State::Phase::running:
        return a.end == b.end;
    case State::Phase::paused:
        return a.left == b.left;
    case State::Phase::idle:
        return true;
    }
    // Reached only by an enum value outside the three cases.
    return true;
}

int PomodoroTimer::draftMinutes() const
{
    return int(roundMinutes(m_draft));
}

// Running gives the seconds until the end, never negative. Paused gives the frozen left. Idle
// gives 0.
double PomodoroTimer::remaining(Date t) const
{
    const State s = state();
    switch (s.phase) {
    case State::Phase::running:
        return std::max(0.0, s.end.secondsSince(t));
    case State::Phase::paused:
        return s.left;
    case State::Phase::idle:
        break;
    }
    return 0;
}

double PomodoroTimer::progress(Date t) const
{
    // The guard avoids dividing by zero. Example: duration 1500 with 375 s remaining gives 0.75.
    if (m_duration <= 0 || state().phase == State::Phase::idle)
        return 0;
    return std::clamp(1 - remaining(t) / m_duration, 0.0, 1.0);
}

QString PomodoroTimer::phaseName() const
{
    switch (state().phase) {
    case State::Phase::running:
        return QStringLiteral("running");
    case State::Phase::paused:
        return QStringLiteral("paused");
    case State::Phase::idle:
        break;
    }
    return QStringLiteral("idle");
}

QString PomodoroTimer::farewellName() const
{
    if (!m_farewell)
        return {};
    return m_farewell->kind == Farewell::Kind::splat ? QStringLiteral("splat") : QStringLiteral("hop");
}

// --- Setters --------------------------------------------------------------------------------------

void PomodoroTimer::setState(const State &state)
{
    if (sameState(m_state, state))
        return;
    const bool wasPaused = m_state.phase == State::Phase::paused;
    m_state = state;
    // The time is recorded only when entering or leaving paused; a change between running and idle
    // keeps the old value.
    if (wasPaused != (state.phase == State::Phase::paused))
        m_pauseChangedAt = now().seconds();
    Q_EMIT stateChanged();
}

void PomodoroTimer::setDraft(double draft, double snapFrom, double snapAt)
{
    // No signal when all three values are unchanged. setDraftLive passes snapFrom equal to the
    // draft and snapAt 0.
    if (m_draft == draft && m_snapFrom == snapFrom && m_snapAt == snapAt)
        return;
    m_draft = draft;
    m_snapFrom = snapFrom;
    m_snapAt = snapAt;
    Q_EMIT draftChanged();
}

void PomodoroTimer::setFinishedAt(std::optional<Date> at)
{
    if (m_finishedAt == at)
        return;
    m_finishedAt = at;
    Q_EMIT finishedAtChanged();
}

void PomodoroTimer::setFarewell(std::optional<Farewell> farewell)
{
    if (m_farewell == farewell)
        return;
    m_farewell = farewell;
    Q_EMIT farewellChanged();
}

void PomodoroTimer::playHaptic(bool alignment)
{
    // Skipped when there is no haptics service or the switch is off. alignment is used on start
    // and stop, generic on draft minute steps.
    if (!m_services.haptics || !defaults().boolSwitch(pomodoroTimerHapticKey, true))
        return;
    m_services.haptics->perform(alignment ? HapticFeedback::Pattern::alignment : HapticFeedback::Pattern::generic);
}

bool PomodoroTimer::runningUntil(Date end) const
{
    // Identity check for the countdown task: after a pause and resume or a restart, the end
    // differs, so a stale task does nothing.
    return m_state.phase == State::Phase::running && m_state.end == end;
}

// --- Operations -----------------------------------------------------------------------------------

void PomodoroTimer::start(int minutes)
{
    // A farewell still playing is abandoned: its task sees the change and does nothing more.
    setFarewell(std::nullopt);
    setFinishedAt(std::nullopt);
    // Stored for loadDraft, which reads it back as the next draft.
    defaults().set(lastMinutesKey, minutes);
    const double seconds = double(minutes) * 60;
    if (m_duration != seconds) {
        m_duration = seconds;
        Q_EMIT durationChanged();
    }
    // The state is already running when onStart runs, so the card it shows matches the state.
    run(seconds);
    playHaptic(true);
    if (onStart)
        onStart();
}

void PomodoroTimer::run(double seconds)
{
    // Cancelling first keeps a single countdown task alive per timer.
    m_task.cancel();
    const Date end = now().addingSeconds(seconds);
    setState({State::Phase::running, end, 0});
    m_task = countdown(end, true);
}

Task PomodoroTimer::countdown(Date end, bool announceLate)
{
    QPointer<PomodoroTimer> self(this);
    Scheduler &clock = scheduler();
    // Waits count uptime; the end is a wall-clock date, so each wait is measured from it anew.
    const double lead = end.secondsSince(clock.now()) - countdownLead;
    if (lead > 0) {
        const bool slept = co_await sleepFor(lead, this, clock);
        (void)slept;
    }
    const bool cancelledBeforeCountdown = co_await taskCancelled();
    if (cancelledBeforeCountdown || !self || !self->runningUntil(end))
        co_return;
    const bool alreadyOver = end.secondsSince(clock.now()) <= 0;
    // The countdown is announced once per end. When resumed after wake (announceLate false), an
    // end already passed skips straight to finishing with no countdown card.
    if (self->m_announcedEnd != end && (announceLate || !alreadyOver)) {
        self->m_announcedEnd = end;
        if (self->onCountdown)
            self->onCountdown();
        // onCountdown can change the timer, so the running check is repeated before the long wait.
        if (!self || !self->runningUntil(end))
            co_return;
    }
    // The last wait is measured from the wall clock again, never shorter than 0.
    const double rest = std::max(0.0, end.secondsSince(clock.now()));
    const bool sleptToEnd = co_await sleepFor(rest, this, clock);
    (void)sleptToEnd;
    const bool cancelledBeforeEnd = co_await taskCancelled();
    if (cancelledBeforeEnd || !self || !self->runningUntil(end))
        co_return;
    // The state goes idle before onFinish, so the wiring's completed card sees an idle timer. The
    // finish date and sound come first.
    self->setState({});
    self->setFinishedAt(clock.now());
    if (self->m_services.sound)
        self->m_services.sound->play(endSound);
    if (self->onFinish)
        self->onFinish();
}

void PomodoroTimer::pause()
{
    if (m_state.phase != State::Phase::running)
        return;
    // Remaining is read while the state is still running; afterwards it would read the paused
    // value.
    setState({State::Phase::paused, Date(), remaining(now())});
    m_task.cancel();
}

void PomodoroTimer::togglePause()
{
    // Resuming starts a fresh run of the left seconds with a new end. From idle, pause() does
    // nothing.
    if (m_state.phase == State::Phase::paused)
        run(m_state.left);
    else
        pause();
}

void PomodoroTimer::stop()
{
    // A second stop while a farewell plays is ignored.
    if (m_farewell)
        return;
    m_task.cancel();
    Farewell farewell{Farewell::Kind::hop, now()};
    // A running or paused session splats, with its time frozen and a haptic. An idle timer only
    // hops, silently.
    if (m_state.phase != State::Phase::idle) {
        // The shown time freezes while the splat plays.
        setState({State::Phase::paused, Date(), remaining(now())});
        farewell.kind = Farewell::Kind::splat;
        setFarewell(farewell);
        playHaptic(true);
    } else {
        setFarewell(farewell);
    }
    farewellSequence(farewell);
}

// The sequence plays the farewell, then goes idle and calls onStop, then lingers before clearing
// the farewell. After each wait it goes on only if the same farewell is still set; start() clears
// it, which stops the sequence.
Task PomodoroTimer::farewellSequence(Farewell farewell)
{
    QPointer<PomodoroTimer> self(this);
    Scheduler &clock = scheduler();
    const double play = farewell.kind == Farewell::Kind::splat ? splatSeconds : hopSeconds;
    const bool played = co_await sleepFor(play, this, clock);
    (void)played;
    if (!self || self->m_farewell != farewell)
        co_return;
    self->setState({});
    if (self->onStop)
        self->onStop();
    const bool lingered = co_await sleepFor(farewellLinger, this, clock);
    (void)lingered;
    if (self && self->m_farewell == farewell)
        self->setFarewell(std::nullopt);
}

void PomodoroTimer::setDraftLive(double minutes)
{
    // A haptic ticks each time the rounded minute changes: moving from 24.4 to 24.6 crosses from
    // 24 to 25. The value is kept fractional, with no glide.
    const double c = clampMinutes(minutes);
    if (roundMinutes(c) != roundMinutes(m_draft))
        playHaptic(false);
    setDraft(c, c, 0);
}

void PomodoroTimer::setDraftSnap(std::optional<double> minutes)
{
    // Without an argument, the current draft snaps to the nearest whole minute in range. Example:
    // 24.6 becomes 25, gliding from 24.6 starting now.
    const double x = minutes.value_or(m_draft);
    const double c = clampMinutes(roundMinutes(x));
    if (c != roundMinutes(m_draft))
        playHaptic(false);
    // The views glide from the old draft to the new one on the snap spring.
    setDraft(c, m_draft, c == m_draft ? m_snapAt : now().seconds());
}

void PomodoroTimer::loadDraft()
{
    // Only a whole number above 0 counts; anything else stored there reads as 25.
    const std::optional<double> stored = defaults().number(lastMinutesKey);
    double minutes = defaultDraft;
    if (stored && *stored > 0 && std::isfinite(*stored) && *stored == std::floor(*stored))
        minutes = *stored;
    else if (stored)
        qCDebug(lcPomodoroTimer) << "stored last minutes" << *stored << "ignored";
    setDraft(minutes, minutes, 0);
}

void PomodoroTimer::restart()
{
    // Uses the last duration in whole minutes, truncated, and at least 1 minute when the duration
    // is 0.
    start(std::max(1, int(m_duration / 60)));
}

void PomodoroTimer::closeSetup()
{
    // Reuses onStop; with the wiring installed, that dismisses the Pomodoro cards.
    if (onStop)
        onStop();
}

void PomodoroTimer::systemDidWake()
{
    // Only a running timer needs its wait redone. The countdown is restarted toward the same end
    // with announceLate false, so an end passed during sleep finishes without a countdown card.
    if (m_state.phase != State::Phase::running)
        return;
    m_task.cancel();
    m_task = countdown(m_state.end, false);
}

QString formatPomodoroTime(double seconds)
{
    // Seconds are rounded up, and non-finite or non-positive values read as 0: 59.2 shows "01:00",
    // and 3725 shows "1:02:05" with unpadded hours.
    const qint64 n = std::isfinite(seconds) && seconds > 0 ? qint64(std::ceil(seconds)) : 0;
    const QLatin1Char zero('0');
    if (n < 3600)
        return QStringLiteral("%1:%2").arg(n / 60, 2, 10, zero).arg(n % 60, 2, 10, zero);
    return QStringLiteral("%1:%2:%3").arg(n / 3600).arg(n / 60 % 60, 2, 10, zero).arg(n % 60, 2, 10, zero);
}

PomodoroShared &PomodoroShared::instance()
{
    // Created once and never deleted.
    static PomodoroShared *one = new PomodoroShared;
    return *one;
}

PomodoroShared *PomodoroShared::create(QQmlEngine *, QJSEngine *)
{
    PomodoroShared *one = &instance();
    // C++ ownership keeps the QML engine from deleting the shared instance it is handed.
    QQmlEngine::setObjectOwnership(one, QQmlEngine::CppOwnership);
    return one;
}
