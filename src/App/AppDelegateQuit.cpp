#include "App/AppDelegate.h"

#include "App/Greeting.h"
#include "App/OnboardingPresenter.h"
#include "Controller/NotchController.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAppDelegate)

AppDelegate::TerminateReply AppDelegate::requestQuit()
{
    if (m_services.onboarding)
        m_services.onboarding->noteDeliberateQuit();
    if (m_isSayingGoodbye || !m_started || skipGoodbye) {
        finishQuit();
        return TerminateReply::now;
    }
    m_isSayingGoodbye = true;
    NotchModel *model = m_controller.model();
    const NotchNotification goodbye =
        greetingNotification(QCoreApplication::translate("Greeting", "Ciao, a presto"), Greeting::goodbyeHold);
    model->replaceAll(goodbye);
    goodbyeWait(QPointer<NotchModel>(model), goodbye.id());
    return TerminateReply::later;
}

Task AppDelegate::goodbyeWait(QPointer<NotchModel> model, QUuid goodbyeId)
{
    Scheduler &clock = scheduler();
    const Date start = clock.now();
    bool seen = false;
    // Interrupted sleeps count as completed: the quit must come whatever happens to the card.
    while (clock.now().secondsSince(start) < goodbyeLimit) {
        co_await sleepFor(goodbyePoll, this, clock);
        if (!model)
            break;
        const bool current = model->current() && model->current()->id() == goodbyeId;
        if (current) {
            if (model->phase() == NotchModel::Phase::retracting) {
                co_await sleepFor(goodbyeAfterRetract, this, clock);
                break;
            }
            seen = true;
            continue;
        }
        if (seen || clock.now().secondsSince(start) > goodbyeNeverShown)
            break;
        seen = false;
    }
    finishQuit();
}

void AppDelegate::finishQuit()
{
    if (m_terminated)
        return;
    m_terminated = true;
    qCDebug(lcAppDelegate) << "quitting";
    if (m_services.terminate)
        m_services.terminate();
}
