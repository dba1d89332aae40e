/*
 * Pins the rules that tie notification cards to web messenger sessions. It covers which bundle IDs
 * count as waiting, when a Telegram or WhatsApp card gets a reply target from its title, how
 * arguments are embedded into injected scripts and how answers are read back, and which scripts
 * each service provides. Sessions are RecordingWebMessenger objects whose status the tests set
 * directly, and a service is switched on through the fixture's defaults store.
 */
#include "Messaging/TelegramReply.h"
#include "Messaging/WebMessenger.h"
#include "Messaging/WebMessengerScripts.h"
#include "Messaging/WebMessengerService.h"
#include "Messaging/WhatsAppClientReply.h"
#include "support/TestSupport.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
// Builds a card for any bundle despite its name; only the title and bundle ID are set, so reply,
// pendingKey and kind keep their defaults.
NotchNotification telegramCard(const QString &title, const QString &bundle = QStringLiteral("ru.keepcoder.Telegram"))
{
    NotchNotification card;
    card.title = title;
    card.bundleIdentifier = bundle;
    return card;
}
} // namespace

class WebMessengerRulesTest : public VirtualTimeTest
{
};

TEST_F(WebMessengerRulesTest, WaitingBundleIDsCountSwitchedOffAndWaitingServices)
{
    RecordingWebMessenger whatsApp(WebMessenger::Service::whatsApp);
    RecordingWebMessenger telegram(WebMessenger::Service::telegram);
    // Bundle IDs are held in lower case: one for WhatsApp and three Telegram desktop applications.
    const QSet<QString> all{QStringLiteral("net.whatsapp.whatsapp"), QStringLiteral("ru.keepcoder.telegram"),
                            QStringLiteral("org.telegram.desktop"), QStringLiteral("com.tdesktop.telegram")};
    // Neither service is enabled in the defaults, so every ID is reported.
    EXPECT_EQ(WebMessenger::waitingBundleIDs({&whatsApp, &telegram}), all) << "both switched off";

    // Once enabled, a ready WhatsApp session takes its ID out of the set.
    defaults->set(QStringLiteral("whatsAppWebEnabled"), true);
    whatsApp.currentStatus = WebMessenger::Status::ready;
    EXPECT_EQ(WebMessenger::waitingBundleIDs({&whatsApp, &telegram}), all - QSet<QString>{"net.whatsapp.whatsapp"});

    // needsPassword puts the ID back, just as a disabled service does.
    whatsApp.currentStatus = WebMessenger::Status::needsPassword;
    EXPECT_EQ(WebMessenger::waitingBundleIDs({&whatsApp, &telegram}), all);
    // An enabled session in any of these states also keeps WhatsApp's ID out, so among the
    // statuses tried only needsPassword reports it.
    for (const auto status : {WebMessenger::Status::off, WebMessenger::Status::loading, WebMessenger::Status::failed}) {
        whatsApp.currentStatus = status;
        EXPECT_FALSE(WebMessenger::waitingBundleIDs({&whatsApp, &telegram}).contains("net.whatsapp.whatsapp"));
    }
}

TEST_F(WebMessengerRulesTest, TelegramCardsGetAReplyTargetOnlyWhileTheSessionIsReady)
{
    RecordingWebMessenger telegram(WebMessenger::Service::telegram);
    telegram.currentStatus = WebMessenger::Status::ready;

    // Blanks at both ends are dropped and the inner newline becomes a single space, in the chat
    // name and in the shown title alike.
    const NotchNotification joined = attachTelegramReply(telegramCard(QStringLiteral("  Luca\nRossi  ")), &telegram);
    ASSERT_TRUE(joined.reply.has_value());
    EXPECT_EQ(*joined.reply, (ReplyTarget{ReplyTarget::Telegram{"Luca Rossi"}, "Luca Rossi", false}));

    struct Case
    {
        const char *name;
        NotchNotification card;
        WebMessenger::Status status;
    };
    NotchNotification withTarget = telegramCard(QStringLiteral("Luca"));
    withTarget.reply = ReplyTarget{ReplyTarget::WhatsAppChat{"x"}, "x", false};
    NotchNotification placeholder = telegramCard(QStringLiteral("Luca"));
    placeholder.pendingKey = QStringLiteral("ru.keepcoder.telegram");
    // Each card must come back with its reply unchanged: an invisible-only title, an existing
    // target, a placeholder with pendingKey, a session not ready, and bundles that are not a reply
    // source, including com.tdesktop.Telegram even though it is in the waiting set.
    const QList<Case> unchanged{
        {"invisible title", telegramCard(QStringLiteral("\u200E\u2066\uFE0F")), WebMessenger::Status::ready},
        {"already a target", withTarget, WebMessenger::Status::ready},
        {"placeholder", placeholder, WebMessenger::Status::ready},
        {"session loading", telegramCard(QStringLiteral("Luca")), WebMessenger::Status::loading},
        {"another application", telegramCard(QStringLiteral("Luca"), QStringLiteral("net.whatsapp.WhatsApp")),
         WebMessenger::Status::ready},
        {"Telegram's third application is not a reply source",
         telegramCard(QStringLiteral("Luca"), QStringLiteral("com.tdesktop.Telegram")), WebMessenger::Status::ready},
    };
    for (const Case &c : unchanged) {
        telegram.currentStatus = c.status;
        // Comparing against the card's own reply checks that no target is added and that an
        // existing one is not replaced.
        EXPECT_EQ(attachTelegramReply(c.card, &telegram).reply, c.card.reply) << c.name;
    }
}

TEST_F(WebMessengerRulesTest, WhatsAppClientCardsAnswerTheChatOfTheirTitleOnlyWhileTheSessionIsReady)
{
    RecordingWebMessenger whatsApp(WebMessenger::Service::whatsApp);
    whatsApp.currentStatus = WebMessenger::Status::ready;
    const QString whatsAppBundle = QStringLiteral("net.whatsapp.WhatsApp");

    // The chat name loses the left-to-right mark and its runs of spaces, while the shown title
    // keeps the raw text.
    const NotchNotification joined = attachWhatsAppReply(telegramCard(QStringLiteral(" Calcetto\u200E  del giovedì "), whatsAppBundle), &whatsApp);
    ASSERT_TRUE(joined.reply.has_value());
    EXPECT_EQ(*joined.reply, (ReplyTarget{ReplyTarget::WhatsAppChat{"Calcetto del giovedì"},
                                          " Calcetto\u200E  del giovedì ", false}));

    struct Case
    {
        const char *name;
        NotchNotification card;
        WebMessenger::Status status;
    };
    NotchNotification fromStore = telegramCard(QStringLiteral("Anna"), whatsAppBundle);
    fromStore.reply = ReplyTarget{ReplyTarget::WhatsApp{"393331112222"}, "Anna", false};
    NotchNotification placeholder = telegramCard(QStringLiteral("Anna"), whatsAppBundle);
    placeholder.pendingKey = QStringLiteral("net.whatsapp.whatsapp");
    NotchNotification call = telegramCard(QStringLiteral("Anna"), whatsAppBundle);
    call.kind = NotchNotification::Kind::call;
    // A target already read from the store wins over a title match; calls, placeholders and
    // sessions that are loading or waiting for the link get no target.
    const QList<Case> unchanged{
        {"invisible title", telegramCard(QStringLiteral("\u200E\u2066"), whatsAppBundle), WebMessenger::Status::ready},
        {"a target read from the store stays", fromStore, WebMessenger::Status::ready},
        {"placeholder", placeholder, WebMessenger::Status::ready},
        {"not a message card", call, WebMessenger::Status::ready},
        {"session loading", telegramCard(QStringLiteral("Anna"), whatsAppBundle), WebMessenger::Status::loading},
        {"session waits for the link", telegramCard(QStringLiteral("Anna"), whatsAppBundle), WebMessenger::Status::needsLink},
        {"another application", telegramCard(QStringLiteral("Anna"), QStringLiteral("org.telegram.desktop")),
         WebMessenger::Status::ready},
    };
    for (const Case &c : unchanged) {
        whatsApp.currentStatus = c.status;
        EXPECT_EQ(attachWhatsAppReply(c.card, &whatsApp).reply, c.card.reply) << c.name;
    }
    // A null session means no target is attached.
    EXPECT_FALSE(attachWhatsAppReply(telegramCard(QStringLiteral("Anna"), whatsAppBundle), nullptr).reply)
        << "no session";
}

TEST(WebMessengerScripts, ArgumentsReachTheScriptOnlyAsJsonLiterals)
{
    // The first argument carries a quote, an injected call and U+2028; the second has a name that
    // is not a valid identifier.
    const QString script = WebMessengerScripts::call(QStringLiteral("return name;"),
                                                     {{QStringLiteral("name"), QStringLiteral("a\"); evil(); (\"\u2028")},
                                                      {QStringLiteral("bad name;"), QStringLiteral("x")}});
    // Valid names become parameters of an async function that is called at once.
    EXPECT_TRUE(script.contains(QStringLiteral("(async function (name) {")));
    // The value arrives only inside a JSON string literal with its quotes escaped, so the injected
    // call stays plain text; U+2028 is left as it is.
    EXPECT_TRUE(script.contains(QStringLiteral("})(\"a\\\"); evil(); (\\\"\u2028\");")));
    // An argument whose name is not an identifier is dropped entirely, name and value.
    EXPECT_FALSE(script.contains(QStringLiteral("bad name")));
}

TEST(WebMessengerScripts, AnswersAreReadAsJsonValuesOnly)
{
    // An empty answer reads as no value, while the literal null is a value.
    EXPECT_EQ(WebMessengerScripts::answer(QString()), std::nullopt);
    EXPECT_EQ(WebMessengerScripts::answer(QStringLiteral("null")), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(WebMessengerScripts::answer(QStringLiteral("3")), QJsonValue(3));
    EXPECT_EQ(WebMessengerScripts::answer(QStringLiteral("{\"step\":\"sent\"}"))->toObject().value("step"), "sent");
    // Two values joined by a comma are refused rather than read in part, and a truncated object is
    // refused too.
    EXPECT_EQ(WebMessengerScripts::answer(QStringLiteral("1],[2")), std::nullopt);
    EXPECT_EQ(WebMessengerScripts::answer(QStringLiteral("{")), std::nullopt);
}

TEST(WebMessengerScripts, EveryServiceShipsItsScripts)
{
    // Both services must carry status, send and unread scripts, with the marker words checked
    // here.
    for (const WebMessengerService *service : {&WebMessengerService::whatsApp(), &WebMessengerService::telegram()}) {
        EXPECT_TRUE(service->statusScript.contains(QStringLiteral("state"))) << service->name.toStdString();
        EXPECT_TRUE(service->sendScript.contains(QStringLiteral("draft-present"))) << service->name.toStdString();
        EXPECT_TRUE(service->unreadScript.has_value());
    }
    EXPECT_TRUE(WebMessengerService::whatsApp().reactScript.has_value());
    // Only WhatsApp has a reaction script, and only Telegram has a prime script.
    EXPECT_FALSE(WebMessengerService::telegram().reactScript.has_value());
    EXPECT_TRUE(WebMessengerService::telegram().primeScript.has_value());
    EXPECT_TRUE(WebMessengerService::documentStartScript().contains(QStringLiteral("visibilityState")));
}
