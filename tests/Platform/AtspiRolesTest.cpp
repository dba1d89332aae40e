/*
 * Tests AtspiRoles' translation of AT-SPI role and action names into AX roles, subroles and value
 * kinds, along with its state-bit lookup and its control-character filter.
 */
#include "Platform/AtspiRoles.h"

#include <gtest/gtest.h>

namespace {
using AtspiRoles::ValueKind;

TEST(AtspiRoles, EachToolkitRoleReadsAsTheDriversRole)
{
    struct Row
    {
        const char *atspi;
        const char *role;
        const char *subrole;
        ValueKind value;
    };
    // Names match after trimming and ignoring case. An empty or unknown name, or one holding a
    // control character, gives AXUnknown with no value.
    const Row rows[] = {
        {"push button", "AXButton", "", ValueKind::none},
        {"toggle button", "AXCheckBox", "AXToggle", ValueKind::checked},
        {"check box", "AXCheckBox", "", ValueKind::checked},
        {"menu item", "AXMenuItem", "", ValueKind::none},
        {"check menu item", "AXMenuItem", "", ValueKind::checked},
        {"label", "AXStaticText", "", ValueKind::name},
        {"entry", "AXTextField", "", ValueKind::text},
        {"text", "AXTextArea", "", ValueKind::text},
        {"password text", "AXTextField", "AXSecureTextField", ValueKind::none}, // never read out
        {"frame", "AXWindow", "AXStandardWindow", ValueKind::none},
        {"dialog", "AXWindow", "AXDialog", ValueKind::none},
        {"table row", "AXRow", "", ValueKind::none},
        {"  Push Button ", "AXButton", "", ValueKind::none}, // case and spaces
        {"", "AXUnknown", "", ValueKind::none},
        {"push\u0007button", "AXUnknown", "", ValueKind::none},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.atspi);
        const AtspiRoles::Role role = AtspiRoles::fromRoleName(QString::fromUtf8(row.atspi));
        EXPECT_EQ(role.role, QLatin1String(row.role));
        EXPECT_EQ(role.subrole, QLatin1String(row.subrole));
        EXPECT_EQ(role.value, row.value);
    }
}

TEST(AtspiRoles, ActionsStatesAndTextsFromOtherPrograms)
{
    struct ActionRow
    {
        const char *atspi;
        const char *name;
    };
    // Several names meaning press map to AXPress. Unknown names pass through unchanged apart from
    // losing their control characters.
    const ActionRow actions[] = {
        {"press", "AXPress"},   {"Press", "AXPress"},       {"click", "AXPress"},  {"Toggle", "AXPress"},
        {"activate", "AXPress"}, {"showMenu", "AXShowMenu"}, {"SetFocus", "SetFocus"},
        {"jump\u0001", "jump"}, // control characters never reach a log
    };
    for (const ActionRow &row : actions)
        EXPECT_EQ(AtspiRoles::actionName(QString::fromUtf8(row.atspi)), QLatin1String(row.name)) << row.atspi;

    // States are bits spread across 32-bit words: state n is bit n % 32 of word n / 32. The test
    // therefore expects checkable, which is 32 or more, in the second word.
    const QList<quint32> words{1u << AtspiRoles::State::checked, 1u << (AtspiRoles::State::checkable - 32)};
    EXPECT_TRUE(AtspiRoles::hasState(words, AtspiRoles::State::checked));
    EXPECT_TRUE(AtspiRoles::hasState(words, AtspiRoles::State::checkable));
    EXPECT_FALSE(AtspiRoles::hasState(words, AtspiRoles::State::focused));
    // An empty list has no word for the state, which reads as not set.
    EXPECT_FALSE(AtspiRoles::hasState({}, AtspiRoles::State::checked)) << "a short answer";

    // BEL vanishes without leaving a space, the tab becomes the space in "te now", and the run of
    // CR, LF, C1 and DEL leaves two spaces.
    EXPECT_EQ(AtspiRoles::withoutControlCharacters(QStringLiteral("Mu\u0007te\tnow\r\n\u009b\u007f!")),
              QStringLiteral("Mute now  !"));
    // A typographic apostrophe and an emoji outside the BMP pass through untouched.
    EXPECT_EQ(AtspiRoles::withoutControlCharacters(QStringLiteral("Disattiva l’audio 🎧")),
              QStringLiteral("Disattiva l’audio 🎧"));
}

} // namespace
