#pragma once

#include "App/OnboardingPresenter.h"

#include <memory>

class OnboardingController;
class OnboardingPanelHost;
class QQmlEngine;

// The real onboarding behind the shell's presenter seam: the onboarding controller with its
// panel on the notch screen of the notch controller it is shown for. A finish posts the welcome
// card on that controller's model, if it still exists.
class OnboardingControllerPresenter final : public OnboardingPresenter
{
public:
    explicit OnboardingControllerPresenter(QQmlEngine &engine);
    ~OnboardingControllerPresenter() override;

    void show(NotchController &controller, bool fromRelaunch) override;
    void noteDeliberateQuit() override;

    OnboardingController &controller() { return *m_controller; }

private:
    std::unique_ptr<OnboardingPanelHost> m_panel;
    std::unique_ptr<OnboardingController> m_controller;
    NotchController *m_notch = nullptr;
};
