#include "OnboardingRender.h"

#include "Notch/Views/ViewSnapshot.h"
#include "Onboarding/FeatureTour.h"
#include "Onboarding/OnboardingModel.h"
#include "Onboarding/OnboardingTicker.h"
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

    QQmlComponent component(&engine);
    component.setData("import Quillanthor\nOnboardingView { live: false }",
                      QUrl(QStringLiteral("qrc:/notch-render/Onboarding.qml")));
    // Qt 6.4 crashes creating a component that failed to compile: report its errors instead.
    if (component.isError()) {
        *error = component.errorString().trimmed();
        Scheduler::setShared(nullptr);
        return {};
    }
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject *>(&model)}}));
    auto *item = qobject_cast<QQuickItem *>(object.get());
    if (!item) {
        *error = component.errorString().trimmed();
        Scheduler::setShared(nullptr);
        return {};
    }
    const QSize size(int(model.openSize().width() + 124), int(model.openSize().height() + 48));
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

} // namespace OnboardingRender
