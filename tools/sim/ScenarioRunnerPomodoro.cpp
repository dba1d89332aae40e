#include "sim/ScenarioRunner.h"

#include "Notch/Core/NotchModel.h"
#include "Platform/HapticFeedback.h"
#include "Pomodoro/PomodoroNotchWiring.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Pomodoro/SystemSound.h"
#include "Support/VirtualScheduler.h"

#include <QJsonValue>

namespace {

// The simulation's taps and sounds become output lines.
class ScenarioPomodoroHaptics final : public HapticFeedback
{
public:
    explicit ScenarioPomodoroHaptics(HapticFeedback *reported) : m_reported(reported) {}
    void perform(Pattern pattern) override { m_reported->perform(pattern); }

private:
    HapticFeedback *m_reported;
};

class ScenarioPomodoroSound final : public SystemSound
{
public:
    explicit ScenarioPomodoroSound(std::function<void(const QString &)> played) : m_played(std::move(played)) {}
    void play(const QString &eventId) override { m_played(eventId); }

private:
    std::function<void(const QString &)> m_played;
};

} // namespace

void ScenarioRunner::installPomodoro()
{
    PomodoroTimer::Services services;
    services.scheduler = m_scheduler.get();
    services.defaults = m_defaults.get();
    services.haptics = std::make_unique<ScenarioPomodoroHaptics>(m_haptics.get());
    services.sound = std::make_unique<ScenarioPomodoroSound>([this](const QString &name) {
        flushPending();
        emitLine({{QStringLiteral("event"), QStringLiteral("sound")},
                  {QStringLiteral("t"), elapsed()},
                  {QStringLiteral("name"), name}});
    });
    m_pomodoro = std::make_unique<PomodoroTimer>(std::move(services));
    PomodoroTimer::setShared(m_pomodoro.get());
    HapticFeedback *haptics = m_haptics.get();
    PomodoroNotchWiring::install(*m_pomodoro, *m_model, *m_scheduler,
                                 [haptics] { haptics->perform(HapticFeedback::Pattern::alignment); });
    m_model->services.pomodoroState = [timer = m_pomodoro.get()] { return timer->state(); };
    QObject::connect(m_pomodoro.get(), &PomodoroTimer::stateChanged, m_pomodoro.get(), [this] {
        flushPending();
        emitLine({{QStringLiteral("event"), QStringLiteral("pomodoro")},
                  {QStringLiteral("t"), elapsed()},
                  {QStringLiteral("state"), m_pomodoro->phaseName()},
                  {QStringLiteral("left"), m_pomodoro->remaining(m_scheduler->now())}});
    });
}

void ScenarioRunner::applyPomodoro(const QString &command)
{
    PomodoroTimer &timer = *m_pomodoro;
    if (command == QLatin1String("pause"))
        timer.pause();
    else if (command == QLatin1String("resume"))
        timer.togglePause();
    else if (command == QLatin1String("stop"))
        timer.stop();
    else if (command == QLatin1String("open"))
        PomodoroNotchWiring::open(timer, *m_model);
    else if (command == QLatin1String("close"))
        timer.closeSetup();
    else if (command.startsWith(QLatin1String("start ")))
        timer.start(command.mid(6).toInt());
    else if (command.startsWith(QLatin1String("draft ")))
        timer.setDraftSnap(command.mid(6).toDouble());
}
