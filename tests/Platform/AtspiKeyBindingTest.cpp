/*
 * Tests AtspiKeyBinding::parse on binding texts in the GTK three-field form and the Qt
 * ';'-separated form, including malformed, control-character and oversized input. Each result is
 * compared with the expected key and modifier set, or with std::nullopt.
 */
#include "Platform/AtspiKeyBinding.h"

#include <gtest/gtest.h>

// Lets GoogleTest print a combination as its key and modifier bits when an expectation fails.
static void PrintTo(const AtspiKeyCombination &keys, std::ostream *out)
{
    *out << keys.key.toStdString() << " / " << keys.modifiers;
}

namespace {
using namespace AtspiKeyBinding;

TEST(AtspiKeyBinding, EachToolkitsBindingReadsAsTheMacMenuShortcut)
{
    struct Row
    {
        const char *binding;
        std::optional<AtspiKeyCombination> keys;
    };
    // The rows show the mapping. Ctrl or Primary adds no bit, Shift adds shift, Alt or Mod1 adds
    // option, and Meta or Super adds control. A binding without Ctrl gets noCommand. Letters come
    // out upper-case, and named keys such as minus, Page_Up or Del come out as "-", "PageUp" or
    // "Delete".
    const AtspiKeyCombination shiftS{QStringLiteral("S"), shift};
    const Row rows[] = {
        // GTK 3: mnemonic;mnemonic path;accelerator. The accelerator only.
        {"s;<Alt>f:s;<Primary><Shift>s", shiftS},
        {"s;<Alt>f:s;<Control><Shift>s", shiftS},
        {";;<Ctrl><Shift>s", shiftS},
        {"s;;<ctl><SHIFT>S", shiftS},
        {"s;<Alt>f:s;", std::nullopt}, // a mnemonic is not a shortcut
        {"s;;", std::nullopt},
        {"o;<Alt>f:o;<Primary>o", AtspiKeyCombination{QStringLiteral("O"), 0}},
        {"q;<Alt>f:q;<Primary><Alt>q", AtspiKeyCombination{QStringLiteral("Q"), option}},
        {"m;<Alt>v:m;<Primary><Mod1><Shift>m", AtspiKeyCombination{QStringLiteral("M"), shift | option}},
        {"r;<Alt>v:r;F5", AtspiKeyCombination{QStringLiteral("F5"), noCommand}},
        {";;<Super>l", AtspiKeyCombination{QStringLiteral("L"), control | noCommand}},
        {";;<Primary><Meta>f", AtspiKeyCombination{QStringLiteral("F"), control}},
        {";;<Primary>minus", AtspiKeyCombination{QStringLiteral("-"), 0}},
        {";;<Primary>comma", AtspiKeyCombination{QStringLiteral(","), 0}},
        {";;<Primary>Page_Up", AtspiKeyCombination{QStringLiteral("PageUp"), 0}},
        {";;<Release><Primary>z", AtspiKeyCombination{QStringLiteral("Z"), 0}},
        {"<Control><Shift>s", shiftS}, // an accelerator alone
        // Qt and Chromium: combinations joined by ';', the first that reads.
        {"Ctrl+Shift+S", shiftS},
        {"Shift+Ctrl+S", shiftS},
        {"Ctrl+Shift+S;Ctrl+Alt+S", shiftS},
        {"Ctrl+A;Ctrl+B;Ctrl+C", AtspiKeyCombination{QStringLiteral("A"), 0}},
        {"F5;Ctrl+R;Ctrl+Shift+R", AtspiKeyCombination{QStringLiteral("F5"), noCommand}},
        {"Ctrl+K, Ctrl+C;Ctrl+Shift+S", shiftS}, // a two-chord sequence can't be pressed at once
        {"Control+Shift+s", shiftS},
        {"ctrl+shift+s", shiftS},
        {"Ctrl++", AtspiKeyCombination{QStringLiteral("+"), 0}},
        {"Ctrl+;", AtspiKeyCombination{QStringLiteral(";"), 0}},
        {"Ctrl++;Ctrl+S", AtspiKeyCombination{QStringLiteral("+"), 0}},
        {"Ctrl+,", AtspiKeyCombination{QStringLiteral(","), 0}},
        {"Ctrl+<", AtspiKeyCombination{QStringLiteral("<"), 0}},
        {"Meta+Ctrl+Q", AtspiKeyCombination{QStringLiteral("Q"), control}},
        {"Alt+F4", AtspiKeyCombination{QStringLiteral("F4"), option | noCommand}},
        {"Alt+P", std::nullopt}, // Qt's mnemonic of an item without a shortcut
        {"Alt+ö", std::nullopt},
        {"Alt+P;Ctrl+P", AtspiKeyCombination{QStringLiteral("P"), 0}},
        {"Alt+Shift+P", AtspiKeyCombination{QStringLiteral("P"), shift | option | noCommand}},
        {";;<Alt>p", AtspiKeyCombination{QStringLiteral("P"), option | noCommand}}, // GTK's accelerator field
        {"Ctrl+Del", AtspiKeyCombination{QStringLiteral("Delete"), 0}},
        {"Ctrl+Shift+ö", AtspiKeyCombination{QStringLiteral("Ö"), shift}},
        {"Ctrl+Shift+S\n", shiftS}, // surrounding white space
        {"  Ctrl+Shift+S ; ", shiftS},
        {";Ctrl+Shift+S", shiftS},
        // Nothing to read.
        {"", std::nullopt},
        {";", std::nullopt},
        {"   ", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"<Control><Shift>", std::nullopt},
        {"<Control", std::nullopt},
        {"<>s", std::nullopt},
        {"<Mod3>s", std::nullopt},     // a modifier without a counterpart
        {"Ctrl+K, Ctrl+C", std::nullopt},
        {"Ctrl+Shift+S S", std::nullopt},
        {"Ctrl+Shift+key-name", std::nullopt},
        {"Ctrl+ThisNameIsFarTooLongToBeAnyKeyboardsKey", std::nullopt},
        {"\xef\xbf\xbd", std::nullopt}, // what undecodable bytes turn into
        // Control characters.
        {"Ctrl+\x07", std::nullopt},
        {"<Con\x01trol>s", std::nullopt},
        {"Ctrl+\x1b", std::nullopt},
        {"Ctrl+Sh\x7fift+S", std::nullopt},
        {"Ctrl+\xc2\x9b", std::nullopt}, // C1
        {"Ctrl+S\x01", std::nullopt},
    };
    // SCOPED_TRACE puts the binding text into any failure message, since every row goes through
    // the same EXPECT_EQ.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.binding);
        EXPECT_EQ(parse(QString::fromUtf8(row.binding)), row.keys);
    }
    // A NUL inside the text.
    EXPECT_EQ(parse(QStringLiteral("Ctrl+") + QChar(u'\0')), std::nullopt);
    // Like the NUL case, this input is built from QChar because these code units can't come
    // through the UTF-8 rows. 0xD800 is a high surrogate with no low half after it.
    EXPECT_EQ(parse(QStringLiteral("Ctrl+") + QChar(0xD800)), std::nullopt) << "half a surrogate pair";
}

TEST(AtspiKeyBinding, HugeBindingsAreTurnedAwayWhole)
{
    // The padding is longestBinding semicolons. Trailing empty alternatives are otherwise skipped,
    // so only the length can make parse refuse.
    const QString padding(longestBinding, QLatin1Char(';'));
    // 12 + longestBinding characters, over the bound, so even the readable start is refused.
    EXPECT_EQ(parse(QStringLiteral("Ctrl+Shift+S") + padding), std::nullopt) << "past the bound";
    // "Ctrl+Shift+S" is 12 characters, so longestBinding − 12 semicolons make exactly
    // longestBinding characters, which still read.
    EXPECT_EQ(parse(QStringLiteral("Ctrl+Shift+S") + padding.left(longestBinding - 12)),
              (AtspiKeyCombination{QStringLiteral("S"), shift}))
        << "right at the bound";
    // 100000 × 5 + 1 = 500001 characters of repeated modifiers, refused as a whole.
    EXPECT_EQ(parse(QStringLiteral("Ctrl+").repeated(100000) + QLatin1Char('S')), std::nullopt);
    // 9 × 56 + 1 = 505 characters, which the test expects to be within the bound. Repeating
    // Control adds no extra bit.
    EXPECT_EQ(parse(QStringLiteral("<Control>").repeated(56) + QLatin1Char('s')),
              (AtspiKeyCombination{QStringLiteral("S"), 0}))
        << "many modifiers within the bound";
    // Runs of one punctuation character at exactly the bound read as nothing, whether they look
    // like unclosed GTK brackets or like Qt separators.
    EXPECT_EQ(parse(QStringLiteral("<").repeated(longestBinding)), std::nullopt);
    EXPECT_EQ(parse(QStringLiteral("+").repeated(longestBinding)), std::nullopt);
}

} // namespace
