#include "Messaging/ReplyActions.h"

#include "Messaging/MessagesSender.h"
#include "Messaging/ReplyNote.h"
#include "Messaging/WebMessenger.h"
#include "Messaging/WhatsAppChatDriver.h"
#include "Messaging/WhatsAppPhoneSender.h"

#include <QCoreApplication>

namespace {

bool replyActionsReady(const WebMessenger *session)
{
    return session && session->status() == WebMessenger::Status::ready;
}

// How often a task looks whether a callback has answered.
constexpr double replyActionsAnswerPoll = 0.05;

struct WebAnswer
{
    std::optional<WebMessenger::Outcome> outcome;
    QString note;
    double answeredAt = 0; // scheduler uptime of the answer
};

Task replyActionsAskSession(WebMessenger *session, bool reaction, QString text, QString name,
                            std::optional<QString> phone, Scheduler &clock, std::shared_ptr<WebAnswer> out)
{
    if (!session) {
        out->outcome = WebMessenger::Outcome::failed(QStringLiteral("not-ready"));
        out->answeredAt = clock.uptime();
        co_return;
    }
    auto answer = [out, session, &clock](const WebMessenger::Outcome &outcome) {
        if (out->outcome)
            return;
        out->note = session->lastNote();
        out->answeredAt = clock.uptime();
        out->outcome = outcome;
    };
    if (reaction)
        session->react(text, name, phone, answer);
    else
        session->send(text, name, phone, answer);
    while (!out->outcome)
        co_await sleepFor(replyActionsAnswerPoll, nullptr, clock);
}

Task replyActionsMessages(QString text, ReplyTarget::Messages target, ReplyServices services,
                          std::shared_ptr<std::optional<QString>> failure)
{
    auto answered = std::make_shared<bool>(false);
    sendMessagesReply(text, target.chatGUID, target.handle, services.settings(),
                      [failure, answered](const std::optional<QString> &result) {
                          *failure = result;
                          *answered = true;
                      });
    while (!*answered)
        co_await sleepFor(replyActionsAnswerPoll, nullptr, services.clock());
}

Task replyActionsWhatsAppWeb(QString text, QString name, std::optional<QString> phone, ReplyServices services,
                             std::shared_ptr<std::optional<QString>> failure)
{
    Scheduler &clock = services.clock();
    const double start = clock.uptime();
    auto web = std::make_shared<WebAnswer>();
    co_await replyActionsAskSession(services.whatsAppWeb, false, text, name, phone, clock, web);
    switch (web->outcome->kind) {
    case WebMessenger::Outcome::Kind::sent:
        setLastReplyNote(QStringLiteral("WhatsApp Web: inviato in %1 s (%2)")
                             .arg(replyElapsedText(web->answeredAt - start), web->note));
        *failure = std::nullopt;
        break;
    case WebMessenger::Outcome::Kind::uncertain:
        setLastReplyNote(QStringLiteral("WhatsApp Web: incerto (%1)").arg(web->note));
        *failure = web->outcome->text.isEmpty()
                       ? QCoreApplication::translate("Reply", "Controlla su WhatsApp: forse non è partito")
                       : QCoreApplication::translate("Reply", "Controlla su WhatsApp: %1").arg(web->outcome->text);
        break;
    case WebMessenger::Outcome::Kind::failed:
        setLastReplyNote(QStringLiteral("WhatsApp Web: non inviato (%1)").arg(web->note));
        *failure = webFailureText(web->outcome->text, QStringLiteral("WhatsApp"));
        break;
    }
}

Task replyActionsTelegramWeb(QString text, QString chat, ReplyServices services,
                             std::shared_ptr<std::optional<QString>> failure)
{
    auto web = std::make_shared<WebAnswer>();
    co_await replyActionsAskSession(services.telegramWeb, false, text, chat, std::nullopt, services.clock(), web);
    switch (web->outcome->kind) {
    case WebMessenger::Outcome::Kind::sent:
        setLastReplyNote(QStringLiteral("Telegram Web: inviato (%1)").arg(web->note));
        *failure = std::nullopt;
        break;
    case WebMessenger::Outcome::Kind::uncertain:
        setLastReplyNote(QStringLiteral("Telegram Web: incerto (%1)").arg(web->note));
        *failure = web->outcome->text.isEmpty()
                       ? QCoreApplication::translate("Reply", "Controlla su Telegram: forse non è partito")
                       : QCoreApplication::translate("Reply", "Controlla su Telegram: %1").arg(web->outcome->text);
        break;
    case WebMessenger::Outcome::Kind::failed:
        setLastReplyNote(QStringLiteral("Telegram Web: non inviato (%1)").arg(web->note));
        *failure = web->outcome->text == QLatin1String("chat-not-found")
                       ? QCoreApplication::translate("Reply", "Chat non trovata in Telegram Web")
                       : QCoreApplication::translate("Reply", "Telegram Web non ha inviato la risposta");
        break;
    }
}

Task replyActionsByName(QString text, QString name, std::optional<RunningApplication> returnTo,
                        ReplyServices services, std::shared_ptr<std::optional<QString>> failure)
{
    auto result = std::make_shared<WhatsAppChatDriver::ReplyResult>();
    co_await WhatsAppChatDriver::reply(text, name, returnTo, services, result);
    setLastReplyNote(QStringLiteral("WhatsApp (chat per nome): ") + result->detail);
    *failure = result->failure;
}

} // namespace

bool ReplyActions::goesThroughDesktopWhatsApp(const ReplyTarget &target, const ReplyServices &services)
{
    const bool whatsApp = std::holds_alternative<ReplyTarget::WhatsApp>(target.service)
                          || std::holds_alternative<ReplyTarget::WhatsAppChat>(target.service);
    return whatsApp && !replyActionsReady(services.whatsAppWeb);
}

Task ReplyActions::sendReply(QString text, ReplyTarget target, std::optional<RunningApplication> returnTo,
                             ReplyServices services, std::shared_ptr<std::optional<QString>> failure)
{
    const bool webReady = replyActionsReady(services.whatsAppWeb);
    if (const auto *whatsApp = std::get_if<ReplyTarget::WhatsApp>(&target.service)) {
        if (webReady)
            co_await replyActionsWhatsAppWeb(text, cleanedChatName(target.name), whatsApp->phone, services, failure);
        else
            co_await sendWhatsAppReplyByPhone(text, whatsApp->phone, returnTo, services, failure);
    } else if (const auto *chat = std::get_if<ReplyTarget::WhatsAppChat>(&target.service)) {
        if (webReady)
            co_await replyActionsWhatsAppWeb(text, chat->name, std::nullopt, services, failure);
        else
            co_await replyActionsByName(text, chat->name, returnTo, services, failure);
    } else if (const auto *messages = std::get_if<ReplyTarget::Messages>(&target.service)) {
        co_await replyActionsMessages(text, *messages, services, failure);
    } else {
        co_await replyActionsTelegramWeb(text, std::get<ReplyTarget::Telegram>(target.service).chat, services,
                                         failure);
    }
}

Task ReplyActions::sendReaction(QString emoji, ReplyTarget target, ReplyServices services,
                                std::shared_ptr<ReactionResult> result)
{
    // The reaction goes to the WhatsApp session by chat name: a Messages or Telegram chat of the
    // same name there is another person's chat.
    if (std::holds_alternative<ReplyTarget::Messages>(target.service)
        || std::holds_alternative<ReplyTarget::Telegram>(target.service)) {
        setLastReplyNote(QStringLiteral("reazione %1: non riuscita (non è una chat WhatsApp)").arg(emoji));
        *result = {QCoreApplication::translate("Reply", "Reazione non riuscita"), false};
        co_return;
    }
    QString name;
    std::optional<QString> phone;
    if (const auto *whatsApp = std::get_if<ReplyTarget::WhatsApp>(&target.service)) {
        name = cleanedChatName(target.name);
        phone = whatsApp->phone;
    } else {
        name = std::get<ReplyTarget::WhatsAppChat>(target.service).name;
    }
    auto web = std::make_shared<WebAnswer>();
    co_await replyActionsAskSession(services.whatsAppWeb, true, emoji, name, phone, services.clock(), web);
    switch (web->outcome->kind) {
    case WebMessenger::Outcome::Kind::sent:
        setLastReplyNote(QStringLiteral("reazione %1: inviata (%2)").arg(emoji, web->note));
        *result = {std::nullopt, false};
        break;
    case WebMessenger::Outcome::Kind::uncertain:
        setLastReplyNote(QStringLiteral("reazione %1: incerta (%2)").arg(emoji, web->note));
        *result = {QCoreApplication::translate("Reply", "Controlla su WhatsApp"), true};
        break;
    case WebMessenger::Outcome::Kind::failed: {
        setLastReplyNote(QStringLiteral("reazione %1: non riuscita (%2)").arg(emoji, web->note));
        const QString &step = web->outcome->text;
        const bool named = step == QLatin1String("chat-not-found") || step == QLatin1String("chat-ambiguous");
        *result = {named ? webFailureText(step, QStringLiteral("WhatsApp")) : QCoreApplication::translate("Reply", "Reazione non riuscita"),
                   false};
        break;
    }
    }
}

const ReplyContext &ReplyContext::defaultValue()
{
    static const ReplyContext context = [] {
        ReplyContext c;
        c.actions.start = [] {};
        c.actions.send = [](const QString &) {};
        c.actions.cancel = [] {};
        c.actions.startReactions = [] {};
        c.actions.react = [](const QString &) {};
        c.actions.join = [] {};
        c.actions.dismiss = [] {};
        c.actions.respond = [](InviteResponse) {};
        return c;
    }();
    return context;
}
