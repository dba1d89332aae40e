/*
 * Checks ReplyTarget's JSON form. toJson writes isGroup, name, and a service object holding
 * exactly one case key with that case's fields. fromJson returns an optional and fills an error
 * text when it refuses input. Each test sends targets through compact JSON text and back, or feeds
 * hand-written documents that break one rule each.
 */
#include "Records/ReplyTarget.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// A parse error fails the test, but decoding still runs on the empty object that document.object()
// then returns.
std::optional<ReplyTarget> decodeTarget(const QByteArray &text, QString *error = nullptr)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    EXPECT_EQ(parseError.error, QJsonParseError::NoError) << text.toStdString();
    return ReplyTarget::fromJson(document.object(), error);
}

ReplyTarget throughText(const ReplyTarget &target)
{
    // Goes through compact text rather than only a QJsonObject, so the encoding must survive
    // serialization. A failed decode yields a default ReplyTarget, which will not equal the input.
    const QByteArray text = QJsonDocument(target.toJson()).toJson(QJsonDocument::Compact);
    const std::optional<ReplyTarget> back = decodeTarget(text);
    EXPECT_TRUE(back.has_value()) << text.toStdString();
    return back.value_or(ReplyTarget{});
}

TEST(ReplyTargetJson, EveryServiceRoundTrips)
{
    // One target per service case, including a Messages handle given as an empty QString and a
    // chat name with an emoji and a variation selector.
    const QList<ReplyTarget> targets{
        {ReplyTarget::Messages{"iMessage;-;+393331112222", QStringLiteral("+393331112222")}, "Anna", false},
        {ReplyTarget::Messages{"chat1234", QString()}, "Gruppo", true},
        {ReplyTarget::WhatsApp{"393331112222"}, "Sara", false},
        {ReplyTarget::WhatsAppChat{QStringLiteral("Calcetto \u26BD\uFE0F")}, "Calcetto", true},
        {ReplyTarget::Telegram{"Luca"}, "Luca", false},
    };
    for (const ReplyTarget &target : targets)
        EXPECT_EQ(throughText(target), target) << target.name.toStdString();
}

TEST(ReplyTargetJson, WritesTheServiceAsOneCaseKeyWithItsPayload)
{
    const ReplyTarget target{ReplyTarget::WhatsApp{"393331112222"}, "Sara", true};
    const QJsonObject json = target.toJson();
    // Exactly three top-level keys, in the sorted order QJsonObject keeps.
    EXPECT_EQ(json.keys(), (QStringList{"isGroup", "name", "service"}));
    // The service object's single key names the case and holds that case's fields.
    EXPECT_EQ(json.value("service").toObject(),
              (QJsonObject{{"whatsApp", QJsonObject{{"phone", "393331112222"}}}}));
    EXPECT_EQ(json.value("isGroup"), QJsonValue(true));
}

TEST(ReplyTargetJson, AHandleLessMessagesTargetLeavesTheHandleOut)
{
    const ReplyTarget target{ReplyTarget::Messages{"chat9", std::nullopt}, "Anna", false};
    const QJsonObject payload = target.toJson().value("service").toObject().value("messages").toObject();
    // With no handle the payload holds only chatGUID: the handle key is absent, not null.
    EXPECT_EQ(payload, (QJsonObject{{"chatGUID", "chat9"}}));
    const ReplyTarget back = throughText(target);
    EXPECT_FALSE(std::get<ReplyTarget::Messages>(back.service).handle.has_value());
    // An empty handle is a handle: it survives and differs from none.
    const ReplyTarget empty{ReplyTarget::Messages{"chat9", QString("")}, "Anna", false};
    EXPECT_NE(empty, target);
    EXPECT_EQ(throughText(empty), empty);
}

TEST(ReplyTargetJson, AServiceMustHoldExactlyOneKnownCase)
{
    struct Case
    {
        const char *name;
        QByteArray service;
    };
    // Two known cases, no key, or only an unknown key all give the same error text.
    const QList<Case> cases{
        {"two cases", R"({"whatsApp":{"phone":"1"},"telegram":{"chat":"x"}})"},
        {"no key", R"({})"},
        {"only an unknown key", R"({"signal":{"phone":"1"}})"},
    };
    for (const Case &c : cases) {
        QString error;
        const QByteArray text = R"({"service":)" + c.service + R"(,"name":"A","isGroup":false})";
        EXPECT_FALSE(decodeTarget(text, &error).has_value()) << c.name;
        EXPECT_EQ(error, "Invalid number of keys found, expected one.") << c.name;
    }
    // One known case beside an unknown key decodes; so does an unknown top-level key.
    const std::optional<ReplyTarget> target =
        decodeTarget(R"({"service":{"telegram":{"chat":"Luca"},"extra":1},"name":"Luca","isGroup":false,"x":2})");
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->service, ReplyTarget::Service(ReplyTarget::Telegram{"Luca"}));
}

TEST(ReplyTargetJson, MalformedStoredTargetsAreRefusedNotDefaulted)
{
    struct Case
    {
        const char *name;
        QByteArray text;
    };
    // Each case breaks one rule: a missing field, a wrong JSON type, or a payload without its
    // required key.
    const QList<Case> cases{
        {"no isGroup", R"({"service":{"whatsApp":{"phone":"1"}},"name":"A"})"},
        {"no name", R"({"service":{"whatsApp":{"phone":"1"}},"isGroup":false})"},
        {"no service", R"({"name":"A","isGroup":false})"},
        {"isGroup as text", R"({"service":{"whatsApp":{"phone":"1"}},"name":"A","isGroup":"yes"})"},
        {"name as number", R"({"service":{"whatsApp":{"phone":"1"}},"name":3,"isGroup":false})"},
        {"service as text", R"({"service":"whatsApp","name":"A","isGroup":false})"},
        {"payload as text", R"({"service":{"whatsApp":"1"},"name":"A","isGroup":false})"},
        {"payload without phone", R"({"service":{"whatsApp":{}},"name":"A","isGroup":false})"},
        {"messages without chatGUID", R"({"service":{"messages":{"handle":"x"}},"name":"A","isGroup":false})"},
        {"handle as number", R"({"service":{"messages":{"chatGUID":"c","handle":5}},"name":"A","isGroup":false})"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(decodeTarget(c.text, &error).has_value()) << c.name;
        // Each refusal must fill the error text.
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    // A bare number is refused, and fromJson here runs with no error pointer.
    EXPECT_FALSE(ReplyTarget::fromJson(QJsonValue(3)).has_value());
}

} // namespace
