#include "OnboardingRender.h"

#include "Notch/Views/ViewSnapshot.h"
#include "Onboarding/FeatureTour.h"
#include "Onboarding/OnboardingModel.h"
#include "Onboarding/OnboardingTicker.h"
#include "Onboarding/OnboardingController.h"
#include "sim/ScenarioOnboardingRig.h"
#include "sim/ScenarioRunner.h"
#include "Support/VirtualScheduler.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>

namespace OnboardingRender {

namespace {

const QStringList kSteps = {QStringLiteral("welcome"), QStringLiteral("features"), QStringLiteral("integrations"),
                            QStringLiteral("permissions"), QStringLiteral("done"), QStringLiteral("guide")};
constexpr double kFrame = 1.0 / 60;

// Runs virtual time in display frames, so every per-frame view sees the moments in between.
void play(VirtualScheduler &scheduler, double seconds)
{
    for (double done = 0; done < seconds; done += kFrame) {
        scheduler.advance(std::min(kFrame, seconds - done));
        OnboardingTicker::shared().refresh();
    }
}

// The onboarding's root view on `model`; null with the errors in `error`.
std::unique_ptr<QObject> createView(QQmlEngine &engine, OnboardingModel &model, QString *error)
{
    QQmlComponent component(&engine);
    component.setData("import Quillanthor\nOnboardingView { live: false }",
                      QUrl(QStringLiteral("qrc:/notch-render/Onboarding.qml")));
    // Qt 6.4 crashes creating a component that failed to compile: report its errors instead.
    if (component.isError()) {
        *error = component.errorString().trimmed();
        return {};
    }
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject *>(&model)}}));
    if (!qobject_cast<QQuickItem *>(object.get())) {
        *error = component.errorString().trimmed();
        return {};
    }
    return object;
}

// The panel's window: the open outline with room for the shoulders and the shadow.
QSize panelSize(const OnboardingModel &model)
{
    return {int(model.openSize().width() + 124), int(model.openSize().height() + 48)};
}

} // namespace

bool knownStep(const QString &step)
{
    return kSteps.contains(step);
}

QImage panel(QQmlEngine &engine, const Request &request, QString *error)
{
    VirtualScheduler scheduler;
    Scheduler::setShared(&scheduler);
    OnboardingTicker::shared().refresh();

    OnboardingModel model;
    model.reset({200, 32});
    model.setDemo(OnboardingDemo::build());
    PermissionSnapshot permissions;
    permissions.fullDiskAccess = true;
    permissions.bluetoothAsked = true;
    permissions.bluetooth = request.allGranted ? PermissionSnapshot::allowedAlways : PermissionSnapshot::denied;
    model.setPermissions(permissions);
    const int step = kSteps.indexOf(request.step);
    const bool guide = request.step == QLatin1String("guide");
    model.setStep(guide ? OnboardingModel::permissions : OnboardingModel::Step(step));
    if (guide) {
        model.setPhase(OnboardingModel::open);
        play(scheduler, 1);
        model.setGuide(request.permission == QLatin1String("fullDiskAccess") ? OnboardingModel::fullDiskAccess
                                                                              : OnboardingModel::bluetooth);
        model.setPhase(OnboardingModel::compact);
    } else {
        model.setPhase(OnboardingModel::open);
    }

    std::unique_ptr<QObject> object = createView(engine, model, error);
    auto *item = qobject_cast<QQuickItem *>(object.get());
    if (!item) {
        Scheduler::setShared(nullptr);
        return {};
    }
    const QSize size = panelSize(model);
    item->setSize(size);
    // The open content appears with the panel's first frames; the click comes once it is there.
    constexpr double kClickAt = 0.05;
    double played = 0;
    if (request.feature >= 0 && request.at >= kClickAt) {
        play(scheduler, kClickAt);
        played = kClickAt;
        for (FeatureTour *tour : item->findChildren<FeatureTour *>())
            tour->click(int(tour->items().indexOf(request.feature)));
    }
    play(scheduler, request.at - played);
    const QImage image = ViewSnapshot::render(item, size, request.scale);
    object.reset();
    Scheduler::setShared(nullptr);
    return image;
}

QImage scenarioPanel(QQmlEngine &engine, ScenarioRunner &runner, double at, double scale, QString *error)
{
    // The scenario runs in display frames; the view is made when the first onboarding step
    // makes the onboarding, so its own reveals and slides play as they would on screen.
    std::unique_ptr<QObject> object;
    QQuickItem *item = nullptr;
    QSize size;
    for (double t = 0;; t = std::min(at, t + kFrame)) {
        runner.runUntil(t);
        if (!object && runner.onboarding()) {
            OnboardingModel &model = runner.onboarding()->controller().model();
            object = createView(engine, model, error);
            item = qobject_cast<QQuickItem *>(object.get());
            if (!item)
                return {};
            size = panelSize(model);
            item->setSize(size);
        }
        OnboardingTicker::shared().refresh();
        if (t >= at)
            break;
    }
    if (!item) {
        *error = QStringLiteral("the scenario has no onboarding step before %1 s").arg(at);
        return {};
    }
    return ViewSnapshot::render(item, size, scale);
}

} // namespace OnboardingRender
