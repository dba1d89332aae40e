#pragma once

#include "sim/Scenario.h"

#include <QByteArray>
#include <QJsonValue>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class AppCatalog;
class AppLookup;
class AppPriority;
class Defaults;
class NotchModel;
class NotchNotification;
class PomodoroTimer;
class Scheduler;
class VirtualScheduler;
struct NotchRenderState;
class ScenarioMissedList;
class ScenarioMediaRig;
class ScenarioTrayRig;
class ScenarioOnboardingRig;
class ScenarioControllerRig;
struct NotchGeometry;
class HapticFeedback;
class MeetingAppMonitor;
class Workspace;

// Drives the real NotchModel through a Scenario on a virtual clock and reports what happens as
// JSON lines (the format is in Scenario::formatHelp()). While it exists it installs its own
// scheduler, a throw-away user-defaults store and priority list, the scenario's application
// catalog (or an empty one, never the machine's) with a fresh application lookup as the shared
// ones, and the scenario's reduced-motion and hidden-text flags. Its destructor puts back the
// scheduler, the catalog, the lookup and the two flags it found, and the application's own
// defaults and priority list. One runner at a time; main thread only.
//
// The notch-sim tool prints the lines; notch-render runs a scenario to a time and draws
// `model()` at `modelTime(t)`; tests check the lines.
class ScenarioRunner
{
public:
    explicit ScenarioRunner(Scenario scenario);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner &) = delete;
    ScenarioRunner &operator=(const ScenarioRunner &) = delete;

    // Called with each output line (compact JSON, no line break), in time order.
    std::function<void(const QByteArray &line)> onLine;

    const Scenario &scenario() const { return m_scenario; }
    NotchModel &model() const { return *m_model; }
    // The meeting monitor the scenario's meeting steps set; null before the first.
    MeetingAppMonitor *meetingMonitor() const { return m_meetings.get(); }
    // The onboarding the scenario's onboarding steps drive; null before the first.
    ScenarioOnboardingRig *onboarding() const { return m_onboarding.get(); }
    VirtualScheduler &scheduler() const { return *m_scheduler; }

    // Seconds since the scenario started.
    double elapsed() const;
    // The model's time (seconds since 2001) at scenario time `t`.
    double modelTime(double t) const;

    // Runs every step and render request up to and including scenario time `t`.
    void runUntil(double t);
    // Runs the whole scenario: to "until", or until the notch is idle with nothing queued after
    // the last step (at most `idleWait` seconds later), then reports the end.
    void run();

    static constexpr double idleWait = 600;

    // The lines' pieces, also useful to other tools.
    static QJsonValue cardJson(const std::optional<NotchNotification> &card);
    static QJsonValue renderStateJson(const NotchRenderState &state);

private:
    void build();
    void apply(const ScenarioStep &step);
    // The steps of the stacks, placeholders, withdrawal, lock glyph and live tabs.
    void applyStacksAndLive(const ScenarioStep &step);
    // The meeting monitor's state and the meeting-soon watcher's announcements.
    void applyMeetings(const ScenarioStep &step);
    // The steps that go through the notch controller.
    void applyController(const ScenarioStep &step);
    void makeController(std::unique_ptr<ScenarioMissedList> missed, const NotchGeometry &geometry,
                        std::function<void(QList<QPair<QString, QJsonValue>>)> report);
    // The live cards a live-tab switch asks for: media, meeting and Pomodoro.
    void installLiveCards();
    // The focus timer the Pomodoro steps drive, wired to the model as the controller wires its own.
    void installPomodoro();
    void applyPomodoro(const QString &command);
    NotchNotification makeCard(const ScenarioCard &wanted) const;
    // A call's id from the scenario's text, the same for the same text.
    static QUuid callUuid(const QString &text);
    void advanceTo(double t);
    void phaseChanged();
    void currentChanged();
    void emitLine(const QList<QPair<QString, QJsonValue>> &fields);
    void flushPending();
    void emitRender();
    void hudPhaseChanged();
    QList<QPair<QString, QJsonValue>> stateFields(const QString &event) const;

    Scenario m_scenario;
    QTemporaryDir m_home;
    Scheduler *m_previousScheduler = nullptr;
    std::unique_ptr<VirtualScheduler> m_scheduler;
    std::unique_ptr<Defaults> m_defaults;
    std::unique_ptr<AppPriority> m_priority;
    std::unique_ptr<AppCatalog> m_catalog;
    std::unique_ptr<AppLookup> m_lookup;
    AppCatalog *m_previousCatalog = nullptr;
    AppLookup *m_previousLookup = nullptr;
    std::unique_ptr<HapticFeedback> m_haptics;
    std::unique_ptr<Workspace> m_workspace;
    // Without controller steps the runner owns the model; with them, the controller's.
    std::unique_ptr<NotchModel> m_ownModel;
    std::unique_ptr<ScenarioControllerRig> m_controller;
    NotchModel *m_model = nullptr;
    std::unique_ptr<ScenarioMediaRig> m_media;
    std::unique_ptr<PomodoroTimer> m_pomodoro;
    std::unique_ptr<ScenarioTrayRig> m_tray;
    std::unique_ptr<ScenarioOnboardingRig> m_onboarding; // made by the first onboarding step
    std::unique_ptr<MeetingAppMonitor> m_meetings;
    ScenarioMissedList *m_missed = nullptr;
    bool m_previousReduced = false;
    bool m_previousTextHidden = false;
    double m_start = 0;
    size_t m_nextStep = 0;
    size_t m_nextRender = 0;
    bool m_ended = false;

    // The state line of the current instant, held back so that a card that arrives at the
    // moment its phase begins is written into that phase's line.
    std::optional<QList<QPair<QString, QJsonValue>>> m_pending;
    double m_pendingTime = -1;
    QString m_lastPhase;
    QJsonValue m_lastCard;
};
