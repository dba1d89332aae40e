/*
 * Tests StackMessage's JSON form: an object with string title and body and a numeric date in
 * seconds. Encoding is checked key by key and by round-tripping through compact text, fractional
 * and negative dates included. fromJson returns nullopt for a missing key, a wrong type or a
 * non-object, and fills an error that quotes the key. Equality and the hash used by QSet must take
 * all three fields into account.
 */
#include "Notch/Core/StackMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// A text parse error fails the test here, so any rejection the tests count comes from fromJson.
// document.object() yields an empty object when the text is not an object.
std::optional<StackMessage> decodeText(const QByteArray &text, QString *error = nullptr)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    EXPECT_EQ(parseError.error, QJsonParseError::NoError) << text.toStdString();
    return StackMessage::fromJson(document.object(), error);
}

TEST(StackMessage, EncodesTitleBodyAndDateAsSecondsSince2001)
{
    const StackMessage message{QStringLiteral("Anna"), QStringLiteral("Ci sei?"), Date(723456789.25)};
    const QJsonObject json = message.toJson();
    // QJsonObject keeps its keys sorted, so the order is alphabetical, not the order they were
    // written in.
    EXPECT_EQ(json.keys(), (QStringList{"body", "date", "title"}));
    EXPECT_EQ(json.value("title").toString(), "Anna");
    EXPECT_EQ(json.value("body").toString(), "Ci sei?");
    ASSERT_TRUE(json.value("date").isDouble());
    EXPECT_EQ(json.value("date").toDouble(), 723456789.25);
}

TEST(StackMessage, RoundTripsThroughJsonText)
{
    // The cases are emoji and escaped quotes, empty strings with a negative date, and a 1/3
    // fraction that must survive the text form.
    const StackMessage messages[] = {
        {QStringLiteral("Anna"), QStringLiteral("Ci sei?"), Date(723456789.123456)},
        {QStringLiteral("Gruppo \u2764\uFE0F"), QStringLiteral("riga 1\nriga \"2\""), Date(0.1)},
        {QString(), QString(), Date(-86400.5)}, // before 2001
        {QStringLiteral("x"), QStringLiteral("y"), Date(1e9 + 1.0 / 3.0)},
    };
    for (const StackMessage &message : messages) {
        const QByteArray text = QJsonDocument(message.toJson()).toJson(QJsonDocument::Compact);
        const std::optional<StackMessage> decoded = decodeText(text);
        ASSERT_TRUE(decoded.has_value()) << text.toStdString();
        EXPECT_EQ(*decoded, message) << text.toStdString();
        // The raw seconds are compared exactly to show the double comes back unchanged, not just
        // equal under Date's comparison.
        EXPECT_EQ(decoded->date.seconds(), message.date.seconds()) << text.toStdString();
    }
}

TEST(StackMessage, DecodesStoredFormIncludingWholeNumberDates)
{
    // A date written without a fraction is still read as a number.
    const auto decoded = decodeText(R"({"title":"Luca","body":"A dopo","date":700000000})");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, (StackMessage{QStringLiteral("Luca"), QStringLiteral("A dopo"), Date(700000000)}));
}

TEST(StackMessage, IgnoresUnknownKeys)
{
    const auto decoded = decodeText(R"({"title":"Luca","extra":{"nested":[1,2]},"body":"A dopo","date":1.5,"id":"x"})");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, (StackMessage{QStringLiteral("Luca"), QStringLiteral("A dopo"), Date(1.5)}));
}

struct BadCase
{
    const char *name;
    QByteArray json;
    const char *errorMentions;
};

// Lets gtest print a case by its name rather than by the bytes of the struct.
void PrintTo(const BadCase &c, std::ostream *os)
{
    *os << c.name;
}

class StackMessageRejects : public ::testing::TestWithParam<BadCase>
{};

TEST_P(StackMessageRejects, WithAnErrorNamingTheKey)
{
    QString error;
    EXPECT_EQ(decodeText(GetParam().json, &error), std::nullopt);
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().errorMentions))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, StackMessageRejects,
    ::testing::Values(BadCase{"missingTitle", R"({"body":"b","date":1})", "\"title\""},
                      BadCase{"missingBody", R"({"title":"t","date":1})", "\"body\""},
                      BadCase{"missingDate", R"({"title":"t","body":"b"})", "\"date\""},
                      BadCase{"emptyObject", "{}", "\"title\""},
                      BadCase{"nullTitle", R"({"title":null,"body":"b","date":1})", "\"title\""},
                      BadCase{"numericBody", R"({"title":"t","body":5,"date":1})", "\"body\""},
                      BadCase{"dateAsText", R"({"title":"t","body":"b","date":"2024-01-01T00:00:00Z"})", "\"date\""},
                      BadCase{"nullDate", R"({"title":"t","body":"b","date":null})", "\"date\""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StackMessage, RejectsAValueThatIsNoObject)
{
    QString error;
    // An array is refused with an error, and the call also works without an error pointer.
    EXPECT_EQ(StackMessage::fromJson(QJsonArray{"t", "b", 1}, &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(StackMessage::fromJson(QJsonValue()), std::nullopt);
}

TEST(StackMessage, EqualityAndHashUseAllThreeFields)
{
    const StackMessage a{QStringLiteral("t"), QStringLiteral("b"), Date(1)};
    EXPECT_EQ(a, (StackMessage{QStringLiteral("t"), QStringLiteral("b"), Date(1)}));
    EXPECT_NE(a, (StackMessage{QStringLiteral("t"), QStringLiteral("b"), Date(2)}));
    EXPECT_NE(a, (StackMessage{QStringLiteral("T"), QStringLiteral("b"), Date(1)}));
    EXPECT_NE(a, (StackMessage{QStringLiteral("t"), QStringLiteral("B"), Date(1)}));

    // The duplicate a collapses, leaving two entries that differ only in date.
    const QSet<StackMessage> set{a, a, {QStringLiteral("t"), QStringLiteral("b"), Date(2)}};
    EXPECT_EQ(set.size(), 2);
    EXPECT_TRUE(set.contains(StackMessage{QStringLiteral("t"), QStringLiteral("b"), Date(1)}));
}

} // namespace
