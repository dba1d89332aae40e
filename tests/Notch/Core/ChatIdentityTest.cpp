/*
 * Checks the chat identity helpers. normalizedChatName lowercases a title, turns each run of
 * whitespace into one space, trims the ends and strips direction marks, embeddings, isolates and
 * variation selectors. chatKey builds a key from a service name and that normalized title, and
 * chatService maps an application bundle identifier to one of three chat service names.
 * Parameterized tables cover each rule, and the ChatKey tests show that titles differing only in
 * what normalization removes share one key.
 */
#include "Notch/Core/ChatIdentity.h"

#include <gtest/gtest.h>

namespace {

// Builds a QString from a null-terminated UTF-16 literal, so table entries can hold accented
// letters and Unicode escapes as written.
QString u(const char16_t *text)
{
    return QString::fromUtf16(text);
}

struct NameCase
{
    const char *name;
    QString input;
    QString expected;
};

// GoogleTest finds this through argument-dependent lookup, so a failing row is printed by its name
// instead of as raw bytes.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}

class NormalizedChatName : public ::testing::TestWithParam<NameCase>
{};

TEST_P(NormalizedChatName, Normalizes)
{
    EXPECT_EQ(normalizedChatName(GetParam().input), GetParam().expected);
}

// The rows show the order of steps: in markBetweenBlanksLeavesOneBlank the mark is removed first,
// and the two blanks left then collapse into one. A zero-width joiner is not among the removed
// characters, and a character outside the BMP survives lowercasing whole. A title made only of
// marks and blanks normalizes to an empty string, like the empty input.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizedChatName,
    ::testing::Values(NameCase{"plain", u(u"mario rossi"), u(u"mario rossi")},
                      NameCase{"upperCase", u(u"Mario ROSSI"), u(u"mario rossi")},
                      NameCase{"accentedCapitals", u(u"ÈLISA Àlfa"), u(u"èlisa àlfa")},
                      NameCase{"leadingAndTrailingBlanks", u(u"   Mario Rossi  "), u(u"mario rossi")},
                      NameCase{"innerRunOfBlanks", u(u"Mario     Rossi"), u(u"mario rossi")},
                      NameCase{"tabsAndLineBreaks", u(u"Mario\t\n\r\nRossi\n"), u(u"mario rossi")},
                      NameCase{"noBreakAndIdeographicSpaces", u(u"Mario\u00A0\u3000Rossi"), u(u"mario rossi")},
                      NameCase{"lineAndParagraphSeparators", u(u"Mario\u2028Rossi\u2029"), u(u"mario rossi")},
                      NameCase{"directionMarks", u(u"\u200EMario\u200F Rossi"), u(u"mario rossi")},
                      NameCase{"embeddingsAndOverrides", u(u"\u202AMa\u202Brio\u202C \u202DRo\u202Essi"),
                               u(u"mario rossi")},
                      NameCase{"isolates", u(u"\u2066Mario\u2067 \u2068Rossi\u2069"), u(u"mario rossi")},
                      NameCase{"variationSelectors", u(u"Famiglia \u2764\uFE0F\uFE0E"), u(u"famiglia \u2764")},
                      NameCase{"markBetweenBlanksLeavesOneBlank", u(u"Mario \u200E Rossi"), u(u"mario rossi")},
                      NameCase{"otherInvisiblesStay", u(u"Mario\u200DRossi"), u(u"mario\u200Drossi")},
                      NameCase{"emojiOutsideBmpStays", u(u"Squadra \U0001F680"), u(u"squadra \U0001F680")},
                      NameCase{"onlyMarksAndBlanks", u(u" \u200E\u2066 \u2069\n\uFE0F "), QString()},
                      NameCase{"empty", QString(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChatKey, TitlesThatDifferOnlyInCaseBlanksOrMarksShareOneKey)
{
    const std::optional<QString> reference = chatKey(QStringLiteral("whatsapp"), QStringLiteral("Calcetto Giovedì"));
    // The key joins a fixed prefix, the service and the normalized title with colons.
    ASSERT_EQ(reference, QStringLiteral("wt:whatsapp:calcetto giovedì"));

    const QString variants[] = {
        u(u"calcetto giovedì"),
        u(u"CALCETTO GIOVEDÌ"),
        u(u"  Calcetto   Giovedì "),
        u(u"Calcetto\nGiovedì"),
        u(u"\u2068Calcetto Giovedì\u2069"),
        u(u"\u200ECalcetto\u200F Giovedì\uFE0F"),
    };
    for (const QString &variant : variants)
        EXPECT_EQ(chatKey(QStringLiteral("whatsapp"), variant), reference) << variant.toStdString();
}

TEST(ChatKey, NameMadeOnlyOfMarksAndBlanksHasNoKey)
{
    // An empty normalized title yields no key rather than a key ending in a colon.
    EXPECT_EQ(chatKey(QStringLiteral("telegram"), u(u"\u200E \u200F\t\u2066\u2069 ")), std::nullopt);
    EXPECT_EQ(chatKey(QStringLiteral("telegram"), QString()), std::nullopt);
}

TEST(ChatKey, ServiceIsPartOfTheKey)
{
    EXPECT_EQ(chatKey(QStringLiteral("teams"), QStringLiteral("Progetto")), QStringLiteral("wt:teams:progetto"));
    EXPECT_NE(chatKey(QStringLiteral("teams"), QStringLiteral("Progetto")),
              chatKey(QStringLiteral("telegram"), QStringLiteral("Progetto")));
}

struct ServiceCase
{
    const char *name;
    std::optional<QString> bundle;
    std::optional<QString> service;
};

void PrintTo(const ServiceCase &c, std::ostream *os)
{
    *os << c.name;
}

class ChatService : public ::testing::TestWithParam<ServiceCase>
{};

TEST_P(ChatService, MapsBundleIdentifier)
{
    EXPECT_EQ(chatService(GetParam().bundle), GetParam().service);
}

// Empty optional, used for rows where no service is expected.
const std::optional<QString> none;
const QString teams = QStringLiteral("teams");
const QString whatsapp = QStringLiteral("whatsapp");
const QString telegram = QStringLiteral("telegram");

// An empty bundle gives no service, like a missing one. One service matches by case-insensitive
// prefix, so a longer identifier still matches but a shorter one does not. The others need the
// exact identifier, so an extension suffix fails.
INSTANTIATE_TEST_SUITE_P(
    Table, ChatService,
    ::testing::Values(ServiceCase{"noBundle", none, none}, ServiceCase{"emptyBundle", QString(), none},
                      ServiceCase{"teamsClassic", QStringLiteral("com.microsoft.teams"), teams},
                      ServiceCase{"teamsNewByPrefix", QStringLiteral("com.microsoft.teams2"), teams},
                      ServiceCase{"teamsMixedCase", QStringLiteral("COM.Microsoft.Teams2"), teams},
                      ServiceCase{"notQuiteTeams", QStringLiteral("com.microsoft.team"), none},
                      ServiceCase{"outlookIsNoChat", QStringLiteral("com.microsoft.Outlook"), none},
                      ServiceCase{"whatsAppNative", QStringLiteral("net.whatsapp.WhatsApp"), whatsapp},
                      ServiceCase{"whatsAppDesktop", QStringLiteral("desktop.WhatsApp"), whatsapp},
                      ServiceCase{"whatsAppNeedsExactMatch", QStringLiteral("net.whatsapp.WhatsApp.ShareExtension"),
                                  none},
                      ServiceCase{"telegramMacOS", QStringLiteral("ru.keepcoder.Telegram"), telegram},
                      ServiceCase{"telegramDesktop", QStringLiteral("org.telegram.desktop"), telegram},
                      ServiceCase{"telegramTdesktop", QStringLiteral("com.tdesktop.Telegram"), telegram},
                      ServiceCase{"messagesIsNoChatService", QStringLiteral("com.apple.MobileSMS"), none}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
