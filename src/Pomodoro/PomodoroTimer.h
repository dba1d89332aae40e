#pragma once

#include "Notch/Core/HoldTime.h"
#include "Platform/HapticFeedback.h"
#include "Pomodoro/SystemSound.h"
#include "Support/Task.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class Defaults;
class QJSEngine;
class QQmlEngine;
class Scheduler;

// What the timer acts through. Null members take the process's own: the shared scheduler and
// defaults; without haptics or sound nothing is felt or heard (create() gives libcanberra and the
// desktop's haptics).
struct PomodoroTimerServices
{
    Scheduler *scheduler = nullptr;
    Defaults *defaults = nullptr;
    std::unique_ptr<HapticFeedback> haptics;
    std::unique_ptr<SystemSound> sound;
};

// The one focus timer: a single session of 1 to 120 whole minutes that is started, paused,
// resumed, restarted and stopped; it announces its last ten seconds, plays the theme's
// "complete" sound when it runs out and keeps a farewell while a stop plays out. It also holds
// the minutes the user is choosing on the setup card (the draft) and remembers the last session's
// length under "pomodoroLastMinutes". It knows nothing of the notch: it reports to its owner
// through four callbacks.
//
// Contract:
// - Main thread only. Countdown and farewell are Tasks on the Scheduler; the end of a session is a
//   wall-clock date, so after a system sleep systemDidWake() re-arms the countdown from it and a
//   session that ran out asleep finishes at the wake-up.
// - A setter notifies only on a real change. Haptics are played only while "hapticFeedback" is on.
// - shared() is the timer the views draw: the one the notch controller installs with setShared(),
//   else a timer of the process's own made on first use.
// - state() is virtual for the controller's tests (ScriptedPomodoroTimer); the real timer's
//   state only changes through its operations.
class PomodoroTimer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The focus timer is reached through PomodoroShared.timer")

    // "idle", "running" or "paused".
    Q_PROPERTY(QString phase READ phaseName NOTIFY stateChanged)
    Q_PROPERTY(bool paused READ isPaused NOTIFY stateChanged)
    // When the timer last went into or out of a pause (seconds since 2001), 0 before: the card's
    // glyph pops from then on.
    Q_PROPERTY(double pauseChangedAt READ pauseChangedAt NOTIFY stateChanged)
    Q_PROPERTY(bool idle READ isIdle NOTIFY stateChanged)
    // Length of the current or last started session, seconds (1500 at launch).
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    // Minutes being chosen on the setup card, 1…120; fractional while dragged or scrolled.
    Q_PROPERTY(double draft READ draft NOTIFY draftChanged)
    // The draft rounded to whole minutes, halves away from zero.
    Q_PROPERTY(int draftMinutes READ draftMinutes NOTIFY draftChanged)
    // The draft before the last snap and when that snap happened (seconds since 2001; 0: no snap
    // since the last live change): the dial glides from one to the other on the snap spring.
    Q_PROPERTY(double snapFrom READ snapFrom NOTIFY draftChanged)
    Q_PROPERTY(double snapAt READ snapAt NOTIFY draftChanged)
    // When the last session ran out (seconds since 2001), 0 when not set.
    Q_PROPERTY(double finishedAt READ finishedAtSeconds NOTIFY finishedAtChanged)
    // The farewell in progress: "" (none), "splat" or "hop", and when it began.
    Q_PROPERTY(QString farewell READ farewellName NOTIFY farewellChanged)
    Q_PROPERTY(double farewellAt READ farewellAt NOTIFY farewellChanged)

public:
    using State = HoldTime::PomodoroState;

    struct Farewell
    {
        enum class Kind { splat, hop };
        Kind kind = Kind::hop;
        Date began;
        bool operator==(const Farewell &) const = default;
    };

    using Services = PomodoroTimerServices;

    static constexpr double defaultDuration = 1500;
    static constexpr double defaultDraft = 25;
    static constexpr double minMinutes = 1;
    static constexpr double maxMinutes = 120;
    static constexpr double countdownLead = 10;
    static constexpr double splatSeconds = 0.75;
    static constexpr double hopSeconds = 0.55;
    static constexpr double farewellLinger = 0.8;
    static inline const QString lastMinutesKey = QStringLiteral("pomodoroLastMinutes");
    static inline const QString endSound = QStringLiteral("complete");

    explicit PomodoroTimer(Services services = {}, QObject *parent = nullptr);
    ~PomodoroTimer() override;

    // The real timer over the process's services (the controller's default source).
    static std::unique_ptr<PomodoroTimer> create();
    static PomodoroTimer &shared();
    // The timer shared() answers from now on (held weakly); null: the process's own.
    static void setShared(PomodoroTimer *timer);

    // --- Owner callbacks ------------------------------------------------------------------------
    std::function<void()> onStart;
    std::function<void()> onFinish;
    std::function<void()> onCountdown;
    std::function<void()> onStop;

    // --- Observed state ---------------------------------------------------------------------------
    virtual State state() const { return m_state; }
    double duration() const { return m_duration; }
    double pauseChangedAt() const { return m_pauseChangedAt; }
    double draft() const { return m_draft; }
    int draftMinutes() const;
    std::optional<Date> finishedAt() const { return m_finishedAt; }
    std::optional<Farewell> farewell() const { return m_farewell; }

    // Seconds left at `t`: to the end while running (never below 0), the paused seconds, 0 idle.
    double remaining(Date t) const;
    // The elapsed fraction of the session at `t`, 0…1; 0 when idle or without a duration.
    double progress(Date t) const;
    Q_INVOKABLE double remainingAt(double t) const { return remaining(Date(t)); }
    Q_INVOKABLE double progressAt(double t) const { return progress(Date(t)); }

    // --- Operations -------------------------------------------------------------------------------
    Q_INVOKABLE void start(int minutes);
    void run(double seconds);
    void pause();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void setDraftLive(double minutes);
    void setDraftSnap(std::optional<double> minutes = std::nullopt);
    Q_INVOKABLE void snapDraft(double minutes) { setDraftSnap(minutes); }
    void loadDraft();
    // "Ricomincia": a new session of the last one's whole minutes, at least 1.
    Q_INVOKABLE void restart();
    // The setup card's close: the owner's onStop, the timer untouched.
    Q_INVOKABLE void closeSetup();
    // The machine woke: a running countdown is re-armed from its wall-clock end.
    void systemDidWake();

    // --- QML-facing readers -----------------------------------------------------------------------
    QString phaseName() const;
    bool isPaused() const { return state().phase == State::Phase::paused; }
    bool isIdle() const { return state().phase == State::Phase::idle; }
    double snapFrom() const { return m_snapFrom; }
    double snapAt() const { return m_snapAt; }
    double finishedAtSeconds() const { return m_finishedAt ? m_finishedAt->seconds() : 0; }
    QString farewellName() const;
    double farewellAt() const { return m_farewell ? m_farewell->began.seconds() : 0; }

    // Halves away from zero, as every whole-minute rule of the timer rounds.
    static double roundMinutes(double minutes);
    static double clampMinutes(double minutes);
    static bool sameState(const State &a, const State &b);

Q_SIGNALS:
    void stateChanged();
    void durationChanged();
    void draftChanged();
    void finishedAtChanged();
    void farewellChanged();

private:
    Scheduler &scheduler() const;
    Defaults &defaults() const;
    Date now() const;
    void setState(const State &state);
    void setDraft(double draft, double snapFrom, double snapAt);
    void setFinishedAt(std::optional<Date> at);
    void setFarewell(std::optional<Farewell> farewell);
    void playHaptic(bool alignment);
    bool runningUntil(Date end) const;
    Task countdown(Date end, bool announceLate);
    Task farewellSequence(Farewell farewell);

    Services m_services;
    State m_state;
    double m_duration = defaultDuration;
    double m_pauseChangedAt = 0;
    double m_draft = defaultDraft;
    double m_snapFrom = defaultDraft;
    double m_snapAt = 0;
    std::optional<Date> m_finishedAt;
    std::optional<Farewell> m_farewell;
    Task m_task;
    // The end whose last ten seconds were announced, so a re-arm does not announce them twice.
    std::optional<Date> m_announcedEnd;
};

// A remaining time as the cards write it: whole seconds rounded up, "MM:SS" under an hour,
// "H:MM:SS" from an hour on.
QString formatPomodoroTime(double seconds);

// The controller's tests: a timer whose state is whatever the test sets.
class ScriptedPomodoroTimer final : public PomodoroTimer
{
public:
    State state() const override { return current; }
    State current;
};

// What the QML views reach: the shared timer of the moment (it changes when the controller or the
// notch simulator installs its own).
class PomodoroShared : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(PomodoroTimer *timer READ timer NOTIFY timerChanged)

public:
    static PomodoroShared &instance();
    static PomodoroShared *create(QQmlEngine *, QJSEngine *);
    PomodoroTimer *timer() const { return &PomodoroTimer::shared(); }

Q_SIGNALS:
    void timerChanged();

private:
    PomodoroShared() = default;
};
