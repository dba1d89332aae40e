/*
 * Table test of messageField, which takes one named field out of a daemon log message and decodes
 * its printed value as text, absent or redacted. The entity helper wraps the field in a realistic
 * record, so matching must skip the neighbouring fields. Each case compares only the kind and the
 * text of the result. Between them, the cases pin the escape rules. Known escapes are decoded,
 * while invalid or unknown ones degrade to their remaining characters or vanish. Octal bytes of
 * multi-byte characters are dropped, invisible format characters are removed, and the result is
 * trimmed.
 */
#include "Notifications/LogMessageFields.h"

#include <gtest/gtest.h>

namespace {

// The daemon prints an entity description such as this one; the field under test sits in the middle.
QString entity(const QString &fields)
{
    return QStringLiteral("Associating AppEntity com.example.chat:9F3C: [UserNotificationEntity(_identifier: "
                          "\"9F3C\", ")
        + fields + QStringLiteral(", _threadIdentifier: Optional(\"t1\"))]");
}

// Builds the expected text from a UTF-8 literal, so the accented and emoji cases read as written.
MessageField text(const char *utf8)
{
    return MessageField::withText(QString::fromUtf8(utf8));
}

} // namespace

TEST(LogMessageFields, DecodesPrintedValues)
{
    struct Case
    {
        const char *name;
        QString message;
        QString field;
        MessageField expected;
    };
    const QString title = QStringLiteral("_title");
    const QString body = QStringLiteral("_body");
    // A field that is missing or nil gives absent, and a value with <private> anywhere in it gives
    // redacted. An unclosed quote or a trailing backslash ends the value at the end of the message
    // instead of failing. A name must match whole, so _title never matches inside _subtitle.
    const std::vector<Case> cases = {
        {"plain text", entity(QStringLiteral("_title: Optional(\"Anna\")")), title, text("Anna")},
        {"nil is absent", entity(QStringLiteral("_title: nil")), title, MessageField::absent()},
        {"missing field is absent", entity(QStringLiteral("_body: Optional(\"x\")")), title, MessageField::absent()},
        {"private value is redacted", entity(QStringLiteral("_title: Optional(<private>)")), title,
         MessageField::redacted()},
        {"private anywhere in the value", entity(QStringLiteral("_title: Optional(\"a\") <private>")), title,
         MessageField::redacted()},
        {"escaped quote and backslash", entity(QStringLiteral("_body: Optional(\"di \\\"sì\\\" e \\\\ no\")")), body,
         text("di \"sì\" e \\ no")},
        {"text containing the field separator", entity(QStringLiteral("_body: Optional(\"uno, _due\")")), body,
         text("uno, _due")},
        {"missing closing quote runs to the end", QStringLiteral("_body: Optional(\"fino alla fine"), body,
         text("fino alla fine")},
        {"carriage return dropped, line feed kept, ends trimmed",
         entity(QStringLiteral("_body: Optional(\"\\n riga\\r\\nseconda \\n\")")), body, text("riga\nseconda")},
        {"tab escape", entity(QStringLiteral("_body: Optional(\"a\\tb\")")), body, text("a\tb")},
        {"apostrophe escape", entity(QStringLiteral("_body: Optional(\"l\\'ora\")")), body, text("l'ora")},
        {"braced emoji escape", entity(QStringLiteral("_body: Optional(\"ok \\u{1F600}\")")), body, text("ok 😀")},
        {"braced surrogate keeps brace and digits", entity(QStringLiteral("_body: Optional(\"x\\u{D800}y\")")), body,
         text("x{D800}y")},
        {"braced escape above the maximum", entity(QStringLiteral("_body: Optional(\"\\u{110000}\")")), body,
         text("{110000}")},
        {"braced escape without digits", entity(QStringLiteral("_body: Optional(\"\\u{}z\")")), body, text("{}z")},
        {"u without a brace", entity(QStringLiteral("_body: Optional(\"\\u0041\")")), body, text("0041")},
        {"octal bytes of a multi-byte character are dropped",
         entity(QStringLiteral("_body: Optional(\"caff\\303\\251!\")")), body, text("caff!")},
        {"octal escape of printable ASCII", entity(QStringLiteral("_body: Optional(\"\\101\\0619\")")), body,
         text("A19")},
        {"a digit that is not octal loses only the backslash", entity(QStringLiteral("_body: Optional(\"\\9x\")")),
         body, text("9x")},
        {"vis meta escape drops three characters", entity(QStringLiteral("_body: Optional(\"a\\M-xb\")")), body,
         text("ab")},
        {"vis control escape drops two characters", entity(QStringLiteral("_body: Optional(\"a\\^Ab\")")), body,
         text("ab")},
        {"unknown escape dropped with its backslash", entity(QStringLiteral("_body: Optional(\"a\\qb\")")), body,
         text("ab")},
        {"zero-width joiner removed", entity(QString::fromUtf8("_body: Optional(\"a\u200Db\u200E\")")), body,
         text("ab")},
        {"only blanks gives an empty text", entity(QStringLiteral("_body: Optional(\"  \")")), body, text("")},
        {"_title does not match _subtitle",
         entity(QStringLiteral("_subtitle: Optional(\"Sotto\"), _title: Optional(\"Sopra\")")), title, text("Sopra")},
        {"_title alone absent next to a subtitle", entity(QStringLiteral("_subtitle: Optional(\"Sotto\")")), title,
         MessageField::absent()},
        {"backslash at the very end", QStringLiteral("_body: Optional(\"abc\\"), body, text("abc")},
    };
    // SCOPED_TRACE tags every failure with the case name. kind is compared as int, which gtest can
    // print.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MessageField got = messageField(c.field, c.message);
        EXPECT_EQ(int(got.kind), int(c.expected.kind));
        EXPECT_EQ(got.text, c.expected.text);
    }
}
