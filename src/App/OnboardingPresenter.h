#pragma once

#include <QStringList>
#include <functional>

class Defaults;
class NotchController;

// The first-run onboarding as the application shell drives it: shown for the controller, and a
// callback once the user finished it (after "onboardingCompleted.v1" and
// "fullDiskAccessHintShown" were stored as true).
//
// Contract: main thread; `onCompleted` is set before show() and may run inside show().
class OnboardingPresenter
{
public:
    virtual ~OnboardingPresenter() = default;
    // `fromRelaunch`: the onboarding resumes after the system restarted the application.
    virtual void show(NotchController &controller, bool fromRelaunch) = 0;
    // The quit under way is the user's own (or the session's), not the system's: an onboarding
    // that relaunches after an outside quit must not.
    virtual void noteDeliberateQuit() {}

    std::function<void()> onCompleted;
};

// Until the onboarding panel exists: showing it records setup as complete at once and reports
// completion, so a first run starts the notch instead of waiting for a panel that never comes.
class ImmediateOnboarding final : public OnboardingPresenter
{
public:
    explicit ImmediateOnboarding(Defaults *defaults = nullptr) : m_defaults(defaults) {}
    void show(NotchController &controller, bool fromRelaunch) override;

private:
    Defaults *m_defaults;
};

// Tests: records each showing; complete() stores the flags and reports completion as the real
// onboarding does.
class RecordingOnboarding final : public OnboardingPresenter
{
public:
    // Null: the shared store at the moment of completion.
    explicit RecordingOnboarding(Defaults *defaults = nullptr) : m_defaults(defaults) {}
    void show(NotchController &, bool fromRelaunch) override { shown << fromRelaunch; }
    void complete();

    QList<bool> shown;

private:
    Defaults *m_defaults;
};

namespace Onboarding {
inline const QString completedKey = QStringLiteral("onboardingCompleted.v1");
// Stores the two flags the finished onboarding leaves behind.
void recordCompleted(Defaults &defaults);
} // namespace Onboarding
