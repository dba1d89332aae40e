#include "Controller/NotchController.h"
#include "Controller/ChatReadChecks.h"
#include "Controller/NotificationTextReader.h"
#include "Controller/WebSessionAnswer.h"

#include "Messaging/TeamsChatDriver.h"
#include "Messaging/WebMessenger.h"
#include "Messaging/WhatsAppClientReply.h"
#include "Notifications/CaptureCard.h"
#include "Notifications/NotificationText.h"

#include <QLoggingCategory>

#include <memory>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcControllerIntake)

// What the web sessions add to the intake (a Telegram text the desktop application does not
// share, WhatsApp's mentions made names), and the wiring of the checks that take a card away
// once its chat was read elsewhere (ChatReadChecks).

namespace {

// Telegram Web learns a message a moment after the desktop application announces it.
constexpr double webTelegramLookupDelays[] = {0.0, 0.25, 0.4, 0.6, 0.9, 1.3};

const QString webWhatsAppBundle = QStringLiteral("net.whatsapp.whatsapp");
const QStringList webTelegramBundles{QStringLiteral("ru.keepcoder.telegram"), QStringLiteral("org.telegram.desktop")};

} // namespace

bool NotchController::waitsForWebSession(const QString &lowerBundle) const
{
    return WebMessenger::waitingBundleIDs({m_sources.whatsAppWeb.get(), m_sources.telegramWeb.get()})
        .contains(lowerBundle);
}

bool NotchController::dropsForWebSession(const QString &bundleIdentifier)
{
    const QString lower = bundleIdentifier.toLower();
    for (const WebMessenger *session : {m_sources.whatsAppWeb.get(), m_sources.telegramWeb.get()}) {
        if (!WebMessenger::waitingBundleIDs({session}).contains(lower))
            continue;
        QString why = QStringLiteral("%1 Web è spento");
        if (m_defaults.platformBool(session->enabledKey())) {
            why = session->status() == WebMessenger::Status::needsPassword
                      ? QStringLiteral("%1 Web attende la password")
                      : QStringLiteral("%1 Web attende il collegamento");
        }
        const QString line = bundleIdentifier + QStringLiteral(" · scartata: ") + why.arg(session->name());
        qCDebug(lcControllerIntake).noquote() << line;
        diary(line);
        ++m_webWaitDrops[session->service() == WebMessenger::Service::whatsApp ? 0 : 1];
        return true;
    }
    return false;
}

void NotchController::attachWhatsAppClientReply(NotchNotification &card) const
{
    card = attachWhatsAppReply(std::move(card), m_sources.whatsAppWeb.get());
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
        auto row = std::make_shared<WebSessionAnswer<QPair<QString, QString>>>();
        co_await awaitWebSessionAnswer<QPair<QString, QString>>(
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
    ChatReadChecks::Hooks hooks;
    hooks.notificationsOn = [this] { return m_realNotificationsEnabled; };
    hooks.textReader = [this]() -> NotificationTextReader & { return *m_textReader; };
    hooks.webSessions = [this] { return QList<WebMessenger *>{m_sources.whatsAppWeb.get(), m_sources.telegramWeb.get()}; };
    hooks.teamsFrontWindowTitle = [this] { return TeamsChatDriver::focusedWindowTitle(replyServices()); };
    hooks.withdraw = [this](const QSet<QString> &keys) { withdrawChatsReadElsewhere(keys); };
    hooks.diary = [this](const QString &line) { diary(line); };
    m_readChecks = std::make_unique<ChatReadChecks>(*m_model, m_scheduler, std::move(hooks));
    connect(this, &NotchController::realNotificationsEnabledChanged, m_readChecks.get(), &ChatReadChecks::resume);
    m_readChecks->start();
}

void NotchController::withdrawChatsReadElsewhere(const QSet<QString> &keys)
{
    m_intake.heldWhileLocked.removeIf([&keys](const NotchNotification &card) { return card.hasChatKey(keys); });
    m_model->withdrawChats(keys);
}
