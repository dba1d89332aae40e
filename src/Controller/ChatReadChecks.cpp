#include "Controller/ChatReadChecks.h"

#include "Controller/NotificationTextReader.h"
#include "Controller/WebSessionAnswer.h"
#include "Messaging/TeamsChatDriver.h"
#include "Messaging/WebMessenger.h"
#include "Notch/Core/NotchModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QString sortedKeys(const QSet<QString> &keys)
{
    QStringList sorted(keys.cbegin(), keys.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(QStringLiteral(", "));
}

} // namespace

ChatReadChecks::ChatReadChecks(NotchModel &model, Scheduler &scheduler, Hooks hooks, QObject *parent)
    : QObject(parent), m_model(model), m_scheduler(scheduler), m_hooks(std::move(hooks))
{
}

void ChatReadChecks::start()
{
    m_epoch = m_scheduler.now();
    // A posted card is queued, or on its way to the screen and counted once it is shown.
    connect(&m_model, &NotchModel::cardsArrived, this, &ChatReadChecks::resume);
    connect(&m_model, &NotchModel::currentChanged, this, &ChatReadChecks::resume);
    resume();
}

void ChatReadChecks::resume()
{
    if (!m_hooks.notificationsOn())
        return;
    if (m_model.hasNonTeamsChatCards()) {
        if (!m_whatsApp.isRunning())
            m_whatsApp = checkWhatsApp();
        if (!m_webSessions.isRunning())
            m_webSessions = checkWebSessions();
    }
    if (!m_teams.isRunning() && !m_model.teamsCards().isEmpty())
        m_teams = checkTeams();
}

double ChatReadChecks::untilNextBeat(double pause) const
{
    // The margin keeps a beat that has just passed from counting as still to come.
    const double elapsed = m_scheduler.now().secondsSince(m_epoch);
    const double beats = std::floor(elapsed / pause + 1e-9) + 1;
    return std::max(0.0, beats * pause - elapsed);
}

bool ChatReadChecks::hasNonTeamsChats() const
{
    return m_hooks.notificationsOn() && m_model.hasNonTeamsChatCards();
}

// Each check sleeps with this object as owner: once it is gone, the check goes with it.
Task ChatReadChecks::checkWhatsApp()
{
    double pause = untilNextBeat(whatsAppPause);
    for (;;) {
        const bool cancelled = co_await taskCancelled();
        if (cancelled)
            co_return;
        co_await sleepFor(std::exchange(pause, whatsAppPause), this, m_scheduler);
        if (!hasNonTeamsChats())
            co_return;
        const QSet<QString> keys = m_hooks.textReader().whatsAppChatsReadElsewhere();
        if (keys.isEmpty())
            continue;
        m_hooks.withdraw(keys);
        m_hooks.diary(QStringLiteral("WhatsApp: chat letta altrove → via dal notch (%1)").arg(keys.size()));
    }
}

Task ChatReadChecks::checkWebSessions()
{
    // Per session, the chats that showed an unread mark in its last list. Forgotten when the
    // check ends, so the next list after a pause is a first one again.
    QHash<QString, QSet<QString>> previous;
    double pause = untilNextBeat(webSessionPause);
    for (;;) {
        const bool cancelled = co_await taskCancelled();
        if (cancelled)
            co_return;
        co_await sleepFor(std::exchange(pause, webSessionPause), this, m_scheduler);
        if (!hasNonTeamsChats())
            co_return;
        QSet<QString> read;
        for (WebMessenger *session : m_hooks.webSessions()) {
            auto unread = std::make_shared<WebSessionAnswer<QSet<QString>>>();
            co_await awaitWebSessionAnswer<QSet<QString>>(
                [session](WebMessenger::UnreadAnswer done) { session->unreadChats(std::move(done)); }, unread, this,
                m_scheduler);
            // No list: the last one seen stays what the next list is compared with.
            if (!unread->value)
                continue;
            read += previous.value(session->name()) - *unread->value;
            previous.insert(session->name(), *unread->value);
        }
        if (read.isEmpty())
            continue;
        m_hooks.withdraw(read);
        m_hooks.diary(QStringLiteral("Chat letta altrove (versione web) → via dal notch: ") + sortedKeys(read));
    }
}

Task ChatReadChecks::checkTeams()
{
    double pause = untilNextBeat(teamsPause);
    for (;;) {
        const bool cancelled = co_await taskCancelled();
        if (cancelled)
            co_return;
        co_await sleepFor(std::exchange(pause, teamsPause), this, m_scheduler);
        if (!m_hooks.notificationsOn())
            co_return;
        const QStringList titles = m_model.teamsCards();
        if (titles.isEmpty())
            co_return;
        const std::optional<QString> window = m_hooks.teamsFrontWindowTitle();
        if (!window)
            continue;
        const QSet<QString> keys = TeamsChatDriver::windowKey(titles, *window);
        if (keys.isEmpty()) {
            if (*window != m_teamsMismatchTitle) {
                m_hooks.diary(QStringLiteral("Teams · finestra «") + *window + QStringLiteral("» non combacia con: ")
                              + titles.join(QStringLiteral(", ")));
                m_teamsMismatchTitle = *window;
            }
            continue;
        }
        m_hooks.withdraw(keys);
        m_hooks.diary(QStringLiteral("Teams · chat aperta in Teams → via dal notch: ") + sortedKeys(keys));
    }
}
