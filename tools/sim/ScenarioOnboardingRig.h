#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

class Defaults;
class OnboardingController;
class Scheduler;
struct PermissionSnapshot;

// The onboarding of a scenario: the real OnboardingController on the scenario's clock and
// defaults, over a recording panel on a 1512 × 982 screen with the scenario's notch, scripted
// permissions, a recording settings opener and a recording process starter (nothing opens or
// starts). It reports every change of the panel as an "onboarding" line.
//
// An "onboarding" step sets any of, in this order: "permissions" (an object of "fullDiskAccess",
// "accessibility" (Bool), "bluetooth" (0-3) and "asked" (names of the asked permissions)),
// "show" (true), "action" (one of actionNames(): "grant:bluetooth", "cancelGuide", "finish",
// "close", "continue", "back", "goTo:permissions", "outsideQuit" …).
class ScenarioOnboardingRig
{
public:
    using Line = std::function<void(QList<QPair<QString, QJsonValue>> fields)>;

    ScenarioOnboardingRig(Scheduler &scheduler, Defaults &defaults, QSizeF notch, Line line);
    ~ScenarioOnboardingRig();

    // Empty when the step's object is well formed, else what is wrong with it.
    static QString check(const QJsonObject &step);
    static const QStringList &actionNames();
    void apply(const QJsonObject &step);

    OnboardingController &controller() const { return *m_controller; }

private:
    void report(const QString &what);
    void act(const QString &action);

    struct Recorder;
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<OnboardingController> m_controller;
    Line m_line;
};
