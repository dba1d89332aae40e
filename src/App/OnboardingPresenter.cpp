#include "App/OnboardingPresenter.h"

#include "Support/Defaults.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOnboardingStandIn, "quillanthor.app.onboarding", QtInfoMsg)

void Onboarding::recordCompleted(Defaults &defaults)
{
    defaults.set(completedKey, true);
    defaults.set(QStringLiteral("fullDiskAccessHintShown"), true);
}

void ImmediateOnboarding::show(NotchController &, bool)
{
    qCInfo(lcOnboardingStandIn) << "this build has no onboarding panel: setup counts as complete";
    Onboarding::recordCompleted(m_defaults ? *m_defaults : Defaults::shared());
    if (onCompleted)
        onCompleted();
}

void RecordingOnboarding::complete()
{
    Onboarding::recordCompleted(m_defaults ? *m_defaults : Defaults::shared());
    if (onCompleted)
        onCompleted();
}
