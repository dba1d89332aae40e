/*
 * Checks the text helpers through table-driven cases. protobufText pulls the length-delimited
 * field 1 out of protocol-buffer bytes, and isProtobufMessage judges whether the whole buffer is
 * framed correctly. readableText turns a stored name, a Base64 message or a raw message into
 * display text or nothing. cleanSenderPrefix drops or decodes what comes before ": ". The first
 * two are checked on the same bytes, so a case can pass one and fail the other, as the trailing
 * garbage case does.
 */
#include "Notifications/NotificationText.h"

#include <gtest/gtest.h>

namespace {

// Each int is cut to a char, so values from 0x80 to 0xFF give those raw bytes, as the invalid
// UTF-8 and varint cases need.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A protocol-buffer message whose field 1 is `text`, Base64-encoded.
QString base64Message(const QByteArray &text)
{
    QByteArray message;
    // Key 0x0A is field 1 with wire type 2 (1 << 3 | 2). The length is written as a single byte,
    // so this only encodes texts shorter than 128 bytes. "Giulia Bianchi" gives 16 bytes and 24
    // Base64 characters.
    message.append(char(0x0A)).append(char(text.size())).append(text);
    return QString::fromLatin1(message.toBase64());
}

struct ProtobufCase
{
    const char *name;
    QByteArray data;
    // Expected protobufText result; nullopt where no field 1 text is returned.
    std::optional<QString> text;
    bool wellFormed;
};

} // namespace

TEST(ProtobufText, ReadsFieldOneAndJudgesFraming)
{
    // Keys are field << 3 | wire type: 0x08 is field 1 varint, 0x0D is field 1 fixed32 with four
    // bytes after it, 0x0B is field 1 group, 0x02 is field 0, and 0x11 is field 2 fixed64. The
    // varint after 0x08 in the eleven-byte case has ten bytes, each with the high bit set, so it
    // would run to an eleventh.
    const std::vector<ProtobufCase> cases = {
        {"field 1 alone", bytes({0x0A, 0x03, 'A', 'n', 'a'}), QStringLiteral("Ana"), true},
        {"varint field before field 1", bytes({0x08, 0x01, 0x0A, 0x02, 'O', 'k'}), QStringLiteral("Ok"), true},
        {"field 2 only", bytes({0x12, 0x02, 'h', 'i'}), std::nullopt, true},
        {"wire type 5 is no text but well formed", bytes({0x0D, 1, 2, 3, 4}), std::nullopt, true},
        {"empty data", QByteArray(), std::nullopt, false},
        {"length past the end", bytes({0x0A, 0x05, 'a', 'b'}), std::nullopt, false},
        {"key without a length", bytes({0x0A}), std::nullopt, false},
        {"field 1 of blanks trims to nothing", bytes({0x0A, 0x02, ' ', '\n'}), std::nullopt, true},
        {"invalid UTF-8", bytes({0x0A, 0x02, 0xC3, 0x28}), std::nullopt, true},
        {"group wire type", bytes({0x0B, 0x0C}), std::nullopt, false},
        {"field number 0", bytes({0x02, 0x00}), std::nullopt, false},
        {"eleven-byte varint", bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x81}), std::nullopt,
         false},
        {"fixed64 then field 1", bytes({0x11, 1, 2, 3, 4, 5, 6, 7, 8, 0x0A, 0x01, 'x'}), std::nullopt, true},
        {"trailing garbage", bytes({0x0A, 0x01, 'x', 0xFF}), QStringLiteral("x"), false},
    };
    for (const auto &c : cases) {
        // Names the failing case in gtest's output, since every case shares one test.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(protobufText(c.data), c.text);
        EXPECT_EQ(isProtobufMessage(c.data), c.wellFormed);
    }
}

TEST(ReadableText, TurnsStoredNamesIntoDisplayText)
{
    // A plus sign before the Base64 of an 18-byte message holding only field 2 (16 bytes of 'z'),
    // which makes 24 characters with no padding.
    const QString opaqueId =
        QStringLiteral("+") + QString::fromLatin1(bytes({0x12, 0x10}).append(QByteArray(16, 'z')).toBase64());
    struct Case
    {
        const char *name;
        QString input;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases = {
        {"two-word name of eleven characters", QStringLiteral("Maria Rossi"), QStringLiteral("Maria Rossi")},
        {"plus sign and twelve digits", QStringLiteral("+393471234567"), QStringLiteral("+393471234567")},
        {"Base64 message naming a person", base64Message("Giulia Bianchi"), QStringLiteral("Giulia Bianchi")},
        {"Base64 id behind a plus sign without field 1", opaqueId, std::nullopt},
        {"raw protocol-buffer bytes start with a line feed",
         QString::fromLatin1(bytes({0x0A, 0x04, 'L', 'u', 'c', 'a'})), QStringLiteral("Luca")},
        {"blank text", QStringLiteral("  \n "), std::nullopt},
        {"surrounding blanks trimmed", QStringLiteral("  Anna  "), QStringLiteral("Anna")},
        {"short Base64-looking word stays", QStringLiteral("Abcdefgh"), QStringLiteral("Abcdefgh")},
        {"long text outside the alphabet stays", QStringLiteral("Riunione-di-lunedi!!"),
         QStringLiteral("Riunione-di-lunedi!!")},
        {"long opaque Base64 that is a message",
         QString::fromLatin1(bytes({0x12, 0x0A}).append(QByteArray(10, 'q')).toBase64()), std::nullopt},
        {"long Base64 that is no message stays", QStringLiteral("QUJDREVGR0hJSktMTU5PUA=="),
         QStringLiteral("QUJDREVGR0hJSktMTU5PUA==")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readableText(c.input), c.expected);
    }
}

TEST(CleanSenderPrefix, DropsOrDecodesRawSenderIds)
{
    const QString encodedName = base64Message("Paolo Verdi"); // 20 characters, decodes to a name
    struct Case
    {
        const char *name;
        QString input;
        QString expected;
    };
    // The opaque id is 20 letters after the plus sign, and both it and the separator are dropped.
    const std::vector<Case> cases = {
        {"short first name", QStringLiteral("Anna: ci vediamo"), QStringLiteral("Anna: ci vediamo")},
        {"long prefix with a space", QStringLiteral("Gruppo del calcetto: domani"),
         QStringLiteral("Gruppo del calcetto: domani")},
        {"opaque 20-character id", QStringLiteral("+AbCdEfGhIjKlMnOpQrSt: ciao a tutti"),
         QStringLiteral("ciao a tutti")},
        {"encoded name becomes the name", encodedName + QStringLiteral(": arrivo"),
         QStringLiteral("Paolo Verdi: arrivo")},
        {"no separator", QStringLiteral("solo testo"), QStringLiteral("solo testo")},
        {"long readable prefix stays", QStringLiteral("Riunione-di-lunedi!!: ok"),
         QStringLiteral("Riunione-di-lunedi!!: ok")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cleanSenderPrefix(c.input), c.expected);
    }
}
