#include "Controller/NotchController.h"
#include "Controller/NotificationTextReader.h"

#include "Messaging/TeamsChatDriver.h"
#include "Messaging/WebMessenger.h"
#include "Notifications/CaptureCard.h"
#include "Notifications/NotificationText.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

// What the web sessions add to the intake (a Telegram text the desktop application does not
// share, WhatsApp's mentions made names) and the three checks that take a card away once its
// chat was read elsewhere: in WhatsApp, in a web session, or open in Teams' front window.

namespace {

// Telegram Web learns a message a moment after the desktop application announces it.
constexpr double webTelegramLookupDelays[] = {0.0, 0.25, 0.4, 0.6, 0.9, 1.3};
constexpr double webWhatsAppReadPause = 2.0;
constexpr double webSessionReadPause = 2.0;
constexpr double webTeamsReadPause = 1.5;
// A page that never answers must not stop a check: after this long its answer counts as none.
constexpr double webAnswerStep = 0.05;
constexpr double webAnswerLimit = 10.0;

const QString webWhatsAppBundle = QStringLiteral("net.whatsapp.whatsapp");
const QStringList webTelegramBundles{QStringLiteral("ru.keepcoder.telegram"), QStringLiteral("org.telegram.desktop")};

template <typename Value> struct WebAnswer
{
    bool answered = false;
    std::optional<Value> value;
};

// Asks a session and waits for its one answer; a late answer lands in a slot nobody reads.
template <typename Value, typename Ask>
Task webAwaitAnswer(Ask ask, std::shared_ptr<WebAnswer<Value>> slot, QObject *owner, Scheduler &scheduler)
{
    ask([slot](const std::optional<Value> &value) {
        if (slot->answered)
            return;
        slot->answered = true;
        slot->value = value;
    });
    for (double waited = 0; !slot->answered && waited < webAnswerLimit; waited += webAnswerStep) {
        const bool slept = co_await sleepFor(webAnswerStep, owner, scheduler);
        if (!slept)
            break;
    }
}

QString webSortedKeys(const QSet<QString> &keys)
{
    QStringList sorted(keys.cbegin(), keys.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(QStringLiteral(", "));
}

} // namespace

bool NotchController::waitsForWebSession(const QString &lowerBundle) const
{
    return WebMessenger::waitingBundleIDs({m_sources.whatsAppWeb.get(), m_sources.telegramWeb.get()})
        .contains(lowerBundle);
}

void NotchController::resolveWhatsAppMentions(NotchNotification &card)
{
    if (card.bundleIdentifier.value_or(QString()).toLower() != webWhatsAppBundle)
        return;
    if (card.body.contains(QLatin1Char('@')))
        card.body = m_textReader->resolveWhatsAppMentions(card.body);
}

void NotchController::lookUpTelegramText(const QString &bundleIdentifier)
{
    if (webTelegramBundles.contains(bundleIdentifier.toLower())
        && m_sources.telegramWeb->status() == WebMessenger::Status::ready)
        telegramTextLookup(bundleIdentifier);
}

Task NotchController::telegramTextLookup(QString bundleIdentifier)
{
    WebMessenger *telegram = m_sources.telegramWeb.get();
    for (double delay : webTelegramLookupDelays) {
        if (delay > 0)
            co_await sleepFor(delay, this, m_scheduler);
        auto row = std::make_shared<WebAnswer<QPair<QString, QString>>>();
        co_await webAwaitAnswer<QPair<QString, QString>>(
            [telegram](WebMessenger::IncomingAnswer done) { telegram->incoming(std::move(done)); }, row, this,
            m_scheduler);
        if (!row->value)
            continue;
        const auto &[title, text] = *row->value;
        NotchNotification card = makeCaptureCard(bundleIdentifier, title, QString(), cleanSenderPrefix(text),
                                                 m_scheduler.now());
        rememberShown(bundleIdentifier, {text});
        diary(QStringLiteral("Telegram · testo da Telegram Web"));
        deliver(std::move(card));
        co_return;
    }
    diary(QStringLiteral("Telegram · Telegram Web non ha ancora il messaggio: resta il pallino"));
}

void NotchController::startReadChecks()
{
    m_readChecksEpoch = m_scheduler.now();
    // A posted card is queued, or on its way to the screen and counted once it is shown.
    connect(m_model.get(), &NotchModel::cardsArrived, this, &NotchController::resumeReadChecks);
    connect(m_model.get(), &NotchModel::currentChanged, this, &NotchController::resumeReadChecks);
    connect(this, &NotchController::realNotificationsEnabledChanged, this, &NotchController::resumeReadChecks);
    resumeReadChecks();
}

// A check runs only while there is something for it to read, so an idle notch wakes for none; a
// restarted one keeps the beat it had from the start.
void NotchController::resumeReadChecks()
{
    if (!m_realNotificationsEnabled)
        return;
    if (m_model->hasNonTeamsChatCards()) {
        if (!m_readSyncTask.isRunning())
            m_readSyncTask = whatsAppReadSync();
        if (!m_webReadSyncTask.isRunning())
            m_webReadSyncTask = webReadSync();
    }
    if (!m_teamsReadTask.isRunning() && !m_model->teamsCards().isEmpty())
        m_teamsReadTask = teamsReadSync();
}

double NotchController::untilNextReadBeat(double pause) const
{
    // The margin keeps a beat that has just passed from counting as still to come.
    const double elapsed = m_scheduler.now().secondsSince(m_readChecksEpoch);
    const double beats = std::floor(elapsed / pause + 1e-9) + 1;
    return std::max(0.0, beats * pause - elapsed);
}

void NotchController::withdrawChatsReadElsewhere(const QSet<QString> &keys)
{
    m_intake.heldWhileLocked.removeIf([&keys](const NotchNotification &card) { return card.hasChatKey(keys); });
    m_model->withdrawChats(keys);
}

// Each check sleeps with the controller as owner: once it is gone, the check goes with it. A check
// that finds nothing to read ends; the next card of its kind starts it again.
Task NotchController::whatsAppReadSync()
{
    double pause = untilNextReadBeat(webWhatsAppReadPause);
    for (;;) {
        const bool cancelled = co_await taskCancelled();
        if (cancelled)
            co_return;
        co_await sleepFor(std::exchange(pause, webWhatsAppReadPause), this, m_scheduler);
        if (!m_realNotificationsEnabled || !m_model->hasNonTeamsChatCards())
            co_return;
        const QSet<QString> keys = m_textReader->whatsAppChatsReadElsewhere();
        if (keys.isEmpty())
            continue;
        withdrawChatsReadElsewhere(keys);
        diary(QStringLiteral("WhatsApp: chat letta altrove → via dal notch (%1)").arg(keys.size()));
    }
}

Task NotchController::webReadSync()
{
    // Per session, the chats that showed an unread mark in its last list.
    // Forgotten when the check ends, so the next list after a pause is a first one again.
    QHash<QString, QSet<QString>> previous;
    double pause = untilNextReadBeat(webSessionReadPause);
    for (;;) {
        const bool cancelled = co_await taskCancelled();
        if (cancelled)
            co_return;
        co_await sleepFor(std::exchange(pause, webSessionReadPause), this, m_scheduler);
        if (!m_realNotificationsEnabled || !m_model->hasNonTeamsChatCards())
            co_return;
        QSet<QString> read;
        for (WebMessenger *session : {m_sources.whatsAppWeb.get(), m_sources.telegramWeb.get()}) {
            auto unread = std::make_shared<WebAnswer<QSet<QString>>>();
            co_await webAwaitAnswer<QSet<QString>>(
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
        withdrawChatsReadElsewhere(read);
        diary(QStringLiteral("Chat letta altrove (versione web) → via dal notch: ") + webSortedKeys(read));
    }
}

Task NotchController::teamsReadSync()
{
    // The window title of the last mismatch line, so a window that stays is reported once.
    QString lastTitle;
    double pause = untilNextReadBeat(webTeamsReadPause);
    for (;;) {
        const bool cancelled = co_await taskCancelled();
        if (cancelled)
            co_return;
        co_await sleepFor(std::exchange(pause, webTeamsReadPause), this, m_scheduler);
        if (!m_realNotificationsEnabled)
            co_return;
        const QStringList titles = m_model->teamsCards();
        if (titles.isEmpty())
            co_return;
        const std::optional<QString> window = TeamsChatDriver::focusedWindowTitle(replyServices());
        if (!window)
            continue;
        const QSet<QString> keys = TeamsChatDriver::windowKey(titles, *window);
        if (keys.isEmpty()) {
            if (*window != lastTitle) {
                diary(QStringLiteral("Teams · finestra «") + *window + QStringLiteral("» non combacia con: ")
                      + titles.join(QStringLiteral(", ")));
                lastTitle = *window;
            }
            continue;
        }
        withdrawChatsReadElsewhere(keys);
        diary(QStringLiteral("Teams · chat aperta in Teams → via dal notch: ") + webSortedKeys(keys));
    }
}
