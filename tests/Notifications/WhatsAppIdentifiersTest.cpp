/*
 * Table-driven checks of the free functions that turn WhatsApp identifiers and typed numbers into
 * lookup keys, sender labels, phone numbers and normalized chat names. Each row pairs an input
 * with its expected output and a name streamed into the failure message, so a failing row says
 * which case broke. The key rows fix the rules the address book depends on: a "p:" key keeps the
 * last nine digits of a number of at least eight digits, a "j:" key keeps a JID's user part, and a
 * LID yields only its "j:" key.
 */
#include "Notifications/WhatsAppIdentifiers.h"

#include <gtest/gtest.h>

namespace {

// One row of the key table: the input text and the exact ordered list jidKeys must return, empty
// when the text gives no key.
struct KeysCase
{
    const char *name;
    QString text;
    QStringList keys;
};

struct LabelCase
{
    const char *name;
    QString jid;
    QString label;
};

// phone is nullopt where phoneFromJID must refuse the JID; the rows accept twelve and fifteen
// digits and reject seven and sixteen.
struct PhoneCase
{
    const char *name;
    QString jid;
    std::optional<QString> phone;
};

} // namespace

TEST(WhatsAppIdentifiers, LookupKeysOfNumbersAndJIDs)
{
    // Worked example: "0039.333/111.2222" strips to 00393331112222, whose last nine digits give
    // p:331112222, the same key as the first row, so both spellings reach one contact. A phone JID
    // lists its j: key before its p: key, and that order is part of the expectation.
    const QList<KeysCase> cases{
        {"number with plus, brackets, blanks and a dash", "+39 (333) 111-2222", {"p:331112222"}},
        {"dots and slashes are separators too", "0039.333/111.2222", {"p:331112222"}},
        {"exactly eight digits keep all of them", "12345678", {"p:12345678"}},
        {"five digits with a blank are too few", "12 345", {}},
        {"ten digits followed by a word", "3331112222 casa", {}},
        {"a LID gives its j: key alone", "123456789012345@lid", {"j:123456789012345"}},
        {"a phone JID with a device number", "393331112222:7@s.whatsapp.net", {"j:393331112222", "p:331112222"}},
        {"a user part of four characters has no j: key", "1234@s.whatsapp.net", {}},
        {"blanks around a JID are trimmed", "  393331112222@s.whatsapp.net\n", {"j:393331112222", "p:331112222"}},
        {"a group JID keys its user part and its digits", "3933-1600@g.us", {"j:3933-1600", "p:39331600"}},
        {"digits in another script are no digits", QString::fromUtf8("٣٣٣١١١٢٢٢٢"), {}},
        {"empty", "", {}},
    };
    // The row name is streamed after the check so a failure names its case.
    for (const KeysCase &row : cases)
        EXPECT_EQ(jidKeys(row.text), row.keys) << row.name;
}

TEST(WhatsAppIdentifiers, BareLIDIsKeyedAsAnAccountNotAsANumber)
{
    // What used to go wrong: a bare LID went through the telephone rules ("p:" + nine digits),
    // so a real number ending in the same nine digits was given this contact's name.
    EXPECT_EQ(lidKeys("12331112222"), QStringList{"j:12331112222"});
    // The ":3" device suffix is dropped before keying, so both calls give the same single key;
    // four digits give none.
    EXPECT_EQ(lidKeys("12331112222:3"), QStringList{"j:12331112222"});
    EXPECT_TRUE(lidKeys("1234").isEmpty());
}

// A phone JID or bare number gains a leading "+", a LID keeps its digits bare, and a device suffix
// leaves the text untouched.
TEST(WhatsAppIdentifiers, SenderLabels)
{
    const QList<LabelCase> cases{
        {"a phone JID shows its number with a plus", "393331112222@s.whatsapp.net", "+393331112222"},
        // What used to go wrong: a LID got a "+" too, showing a telephone number that doesn't exist.
        {"a LID shows its digits bare", "123456789012345@lid", "123456789012345"},
        // What used to go wrong (found by fuzzing): a second "@" before "lid" brought the "+" back.
        {"a LID after a second at sign stays bare", "393331112222@s.whatsapp.net@lid", "393331112222"},
        {"bare digits read as a number", "393331112222", "+393331112222"},
        {"a device number keeps the text as it is", "393331112222:4@s.whatsapp.net", "393331112222:4"},
        {"a name-like id stays", "status@broadcast", "status"},
        {"only separators", "@@", "@@"},
        {"empty", "", ""},
    };
    for (const LabelCase &row : cases)
        EXPECT_EQ(jidSenderLabel(row.jid), row.label) << row.name;
}

TEST(WhatsAppIdentifiers, PhoneOfAJID)
{
    const QList<PhoneCase> cases{
        {"phone account", "393331112222@s.whatsapp.net", "393331112222"},
        {"device dropped", "393331112222:12@s.whatsapp.net", "393331112222"},
        {"fifteen digits", "123456789012345@s.whatsapp.net", "123456789012345"},
        {"sixteen digits", "1234567890123456@s.whatsapp.net", std::nullopt},
        {"seven digits", "1234567@s.whatsapp.net", std::nullopt},
        {"a LID is no phone", "393331112222@lid", std::nullopt},
        {"a group", "393331112222-1600000000@g.us", std::nullopt},
        {"no user part", "@s.whatsapp.net", std::nullopt},
        {"a second @", "3933311122@x@s.whatsapp.net", std::nullopt},
        {"letters", "39333111abcd@s.whatsapp.net", std::nullopt},
    };
    for (const PhoneCase &row : cases)
        EXPECT_EQ(phoneFromJID(row.jid), row.phone) << row.name;
}

// looksLikePhoneNumber allows brackets, blanks and dashes but rejects too few digits and letters;
// chatNameKey trims, collapses whitespace and strips direction marks and variation selectors so
// two spellings of one chat name compare equal.
TEST(WhatsAppIdentifiers, NumbersAndChatNames)
{
    EXPECT_TRUE(looksLikePhoneNumber("+39 (333) 111-2222"));
    EXPECT_FALSE(looksLikePhoneNumber("+39.333"));
    EXPECT_FALSE(looksLikePhoneNumber("Anna"));
    EXPECT_FALSE(looksLikePhoneNumber(""));

    EXPECT_EQ(chatNameKey(QString::fromUtf8("  Calcetto\u200e  del\n giovedì ⚽\ufe0f ")),
              QString::fromUtf8("Calcetto del giovedì ⚽"));
    EXPECT_EQ(normalizedChatText(QString::fromUtf8("a\u2066b\u2069c\ufe0e")), "abc");
    EXPECT_EQ(chatNameKey(""), "");
    // jidKind gives the suffix from the "@" for a JID and "numero" for bare digits.
    EXPECT_EQ(jidKind("1234@lid"), "@lid");
    EXPECT_EQ(jidKind("393331112222"), "numero");
}
