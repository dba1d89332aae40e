#include "App/OnboardingControllerPresenter.h"

#include "Controller/NotchController.h"
#include "Controller/NotchScreens.h"
#include "Notch/Core/CardFactories.h"
#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingPanelHost.h"
#include "Settings/PermissionProbes.h"

#include <QGuiApplication>
#include <QPointer>

OnboardingControllerPresenter::OnboardingControllerPresenter(QQmlEngine &engine)
    : m_panel(std::make_unique<QuickOnboardingPanel>(engine))
{
    static std::unique_ptr<HapticFeedback> haptics = HapticFeedback::create();
    OnboardingController::Services services;
    services.panel = m_panel.get();
    services.haptics = haptics.get();
    services.openPrivacySettings = [](const QString &anchor) { return openPrivacySettings(anchor); };
    services.locateScreen = [this]() -> std::optional<OnboardingScreen> {
        if (!m_notch)
            return std::nullopt;
        const std::optional<ScreenDescription> screen =
            NotchScreens::notchScreen(m_notch->screens(ScreenTarget::all));
        if (!screen)
            return std::nullopt;
        return OnboardingScreen{screen->frame, NotchScreens::measure(*screen).notchSize};
    };
    m_controller = std::make_unique<OnboardingController>(std::move(services));
    m_controller->onCompleted = [this] {
        if (onCompleted)
            onCompleted();
    };
    // The session's end is a deliberate quit too.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, m_controller.get(),
                         [this] { m_controller->noteDeliberateQuit(); });
}

OnboardingControllerPresenter::~OnboardingControllerPresenter() = default;

void OnboardingControllerPresenter::show(NotchController &controller, bool)
{
    m_notch = &controller;
    QPointer<NotchController> notch(&controller);
    // The controller hands its completion callback over once; the shell may set a new one later.
    m_controller->onCompleted = [this] {
        if (onCompleted)
            onCompleted();
    };
    m_controller->show([notch] {
        if (notch)
            notch->model()->post(CardFactories::welcome());
    });
}

void OnboardingControllerPresenter::noteDeliberateQuit()
{
    m_controller->noteDeliberateQuit();
}
