/*
 * Reads an Action key binding as a key and a Mac-style modifier number. parse() splits the binding
 * at ';'. When the three fields match GTK's layout it takes only the accelerator field; otherwise
 * it tries each field in turn. combination() consumes the leading modifiers in either spelling,
 * and keyOf() turns what is left into one key spelling through the character and named-key tables.
 */
#include "Platform/AtspiKeyBinding.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace AtspiKeyBinding {
namespace {

constexpr int command = 0x100; // held apart from the Mac bits until the end
constexpr int ignored = 0;

// Modifier names of GTK's <…> spelling and the '+' spelling of Qt, Chromium and ARIA, lower-case.
std::optional<int> modifierBit(const QString &name)
{
    // Names are looked up lower-cased, so "<Primary>" and "CTRL+" both match; "release" maps to 0,
    // so it is accepted but adds no bit.
    static const QHash<QString, int> bits = {
        {QStringLiteral("control"), command}, {QStringLiteral("ctrl"), command},
        {QStringLiteral("ctl"), command},     {QStringLiteral("primary"), command},
        {QStringLiteral("shift"), shift},     {QStringLiteral("shft"), shift},
        {QStringLiteral("alt"), option},      {QStringLiteral("mod1"), option},
        {QStringLiteral("super"), control},   {QStringLiteral("meta"), control},
        {QStringLiteral("hyper"), control},   {QStringLiteral("release"), ignored},
    };
    const auto found = bits.constFind(name.toLower());
    if (found == bits.constEnd())
        return std::nullopt;
    return *found;
}

// GTK names a character key by its keysym name; Qt and the Mac by the character.
const QHash<QString, QString> &characterNames()
{
    // The keys are lower-case, and keyOf folds a name before looking it up here, so "Minus" also
    // gives "-".
    static const QHash<QString, QString> names = {
        {QStringLiteral("minus"), QStringLiteral("-")},        {QStringLiteral("plus"), QStringLiteral("+")},
        {QStringLiteral("equal"), QStringLiteral("=")},        {QStringLiteral("comma"), QStringLiteral(",")},
        {QStringLiteral("period"), QStringLiteral(".")},       {QStringLiteral("slash"), QStringLiteral("/")},
        {QStringLiteral("backslash"), QStringLiteral("\\")},   {QStringLiteral("semicolon"), QStringLiteral(";")},
        {QStringLiteral("colon"), QStringLiteral(":")},        {QStringLiteral("apostrophe"), QStringLiteral("'")},
        {QStringLiteral("quotedbl"), QStringLiteral("\"")},    {QStringLiteral("grave"), QStringLiteral("`")},
        {QStringLiteral("asciitilde"), QStringLiteral("~")},   {QStringLiteral("bracketleft"), QStringLiteral("[")},
        {QStringLiteral("bracketright"), QStringLiteral("]")}, {QStringLiteral("braceleft"), QStringLiteral("{")},
        {QStringLiteral("braceright"), QStringLiteral("}")},   {QStringLiteral("parenleft"), QStringLiteral("(")},
        {QStringLiteral("parenright"), QStringLiteral(")")},   {QStringLiteral("less"), QStringLiteral("<")},
        {QStringLiteral("greater"), QStringLiteral(">")},      {QStringLiteral("question"), QStringLiteral("?")},
        {QStringLiteral("exclam"), QStringLiteral("!")},       {QStringLiteral("at"), QStringLiteral("@")},
        {QStringLiteral("numbersign"), QStringLiteral("#")},   {QStringLiteral("dollar"), QStringLiteral("$")},
        {QStringLiteral("percent"), QStringLiteral("%")},      {QStringLiteral("asciicircum"), QStringLiteral("^")},
        {QStringLiteral("ampersand"), QStringLiteral("&")},    {QStringLiteral("asterisk"), QStringLiteral("*")},
        {QStringLiteral("underscore"), QStringLiteral("_")},   {QStringLiteral("bar"), QStringLiteral("|")},
    };
    return names;
}

// The named keys toolkits spell differently, lower-case, in the one spelling given back.
const QHash<QString, QString> &keyNames()
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("delete"), QStringLiteral("Delete")},
        {QStringLiteral("del"), QStringLiteral("Delete")},
        {QStringLiteral("insert"), QStringLiteral("Insert")},
        {QStringLiteral("ins"), QStringLiteral("Insert")},
        {QStringLiteral("escape"), QStringLiteral("Escape")},
        {QStringLiteral("esc"), QStringLiteral("Escape")},
        {QStringLiteral("backspace"), QStringLiteral("Backspace")},
        {QStringLiteral("return"), QStringLiteral("Return")},
        {QStringLiteral("enter"), QStringLiteral("Enter")},
        {QStringLiteral("kp_enter"), QStringLiteral("Enter")},
        {QStringLiteral("tab"), QStringLiteral("Tab")},
        {QStringLiteral("space"), QStringLiteral("Space")},
        {QStringLiteral("home"), QStringLiteral("Home")},
        {QStringLiteral("end"), QStringLiteral("End")},
        {QStringLiteral("page_up"), QStringLiteral("PageUp")},
        {QStringLiteral("prior"), QStringLiteral("PageUp")},
        {QStringLiteral("pgup"), QStringLiteral("PageUp")},
        {QStringLiteral("pageup"), QStringLiteral("PageUp")},
        {QStringLiteral("page_down"), QStringLiteral("PageDown")},
        {QStringLiteral("next"), QStringLiteral("PageDown")},
        {QStringLiteral("pgdown"), QStringLiteral("PageDown")},
        {QStringLiteral("pagedown"), QStringLiteral("PageDown")},
        {QStringLiteral("left"), QStringLiteral("Left")},
        {QStringLiteral("arrowleft"), QStringLiteral("Left")},
        {QStringLiteral("right"), QStringLiteral("Right")},
        {QStringLiteral("arrowright"), QStringLiteral("Right")},
        {QStringLiteral("up"), QStringLiteral("Up")},
        {QStringLiteral("arrowup"), QStringLiteral("Up")},
        {QStringLiteral("down"), QStringLiteral("Down")},
        {QStringLiteral("arrowdown"), QStringLiteral("Down")},
    };
    return names;
}

bool isNameCharacter(QChar c)
{
    // ASCII only: a multi-character key containing anything else, such as "K, Ctrl+C", reads as
    // nothing.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

std::optional<QString> keyOf(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Counted in code points, so a character outside the BMP (two UTF-16 units) is still a single
    // key.
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() == 1) {
        const char32_t c = codePoints.constFirst();
        // U+FFFD stands for bytes that were not text.
        if (!QChar::isPrint(c) || QChar::isSpace(c) || QChar::category(c) == QChar::Other_PrivateUse || c == 0xFFFD)
            return std::nullopt;
        // A single character reads upper-cased: "s" gives "S", and "," stays ",".
        const char32_t upper = QChar::toUpper(c);
        return QString::fromUcs4(&upper, 1);
    }
    // Length is counted in UTF-16 units; a longer name, or one with a character outside letters,
    // digits and '_', reads as nothing.
    if (text.size() > longestKeyName || !std::all_of(text.cbegin(), text.cend(), isNameCharacter))
        return std::nullopt;
    // Folding lets "Page_Up", "PAGEUP" and "pgup" meet the lower-case tables.
    const QString folded = text.toLower();
    if (const auto character = characterNames().constFind(folded); character != characterNames().constEnd())
        return *character;
    if (const auto name = keyNames().constFind(folded); name != keyNames().constEnd())
        return *name;
    // Function keys: "f5" and "f12" give "F5" and "F12". A lone "f" never reaches here, and "f123"
    // (four characters) falls through and is kept as given.
    if (folded.size() <= 3 && folded.startsWith(u'f') && std::all_of(folded.cbegin() + 1, folded.cend(), [](QChar c) {
            return c.isDigit();
        }))
        return folded.toUpper();
    // Any other name keeps the case it was given, not the folded one.
    return text;
}

// One combination: modifiers in <…> or "Name+" spelling, then the key.
std::optional<AtspiKeyCombination> combination(const QString &text)
{
    // held collects the modifier bits; at ends where the key starts once the modifiers are
    // consumed.
    int held = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        // A '<' as the last character is no opener: it falls through and becomes the key "<".
        if (text.at(at) == u'<' && at + 1 < text.size()) {
            const qsizetype end = text.indexOf(u'>', at + 1);
            if (end < 0)
                return std::nullopt;
            // Trace "<Primary><Shift>s": "Primary" gives command, "Shift" gives shift, and at
            // stops on "s".
            const std::optional<int> bit = modifierBit(text.mid(at + 1, end - at - 1));
            // Unlike the '+' spelling, an unknown name in <…> makes the whole combination
            // unreadable.
            if (!bit)
                return std::nullopt;
            held |= *bit;
            at = end + 1;
            continue;
        }
        // "Ctrl++" is Ctrl with the plus key: a '+' right where a name would start is the key.
        const qsizetype plus = text.indexOf(u'+', at);
        // No '+' left (-1), or one right at at, means the rest is the key: in "Ctrl++" at is 5,
        // the '+' is at 5, and the key is "+".
        if (plus <= at)
            break;
        const std::optional<int> bit = modifierBit(text.mid(at, plus - at));
        // An unknown name ends the modifiers, and the rest, '+' included, then fails keyOf, as
        // "Ctrl+K, Ctrl+C" does.
        if (!bit)
            break;
        held |= *bit;
        at = plus + 1;
    }
    // An empty rest, as for "<Control>" alone, has no key and fails.
    const std::optional<QString> key = keyOf(text.mid(at));
    if (!key)
        return std::nullopt;
    // Command never appears in the number, only as the absence of noCommand: "Ctrl+Shift+S" gives
    // 1, "Shift+S" gives 9 and "Alt+P" gives 10.
    const int modifiers = (held & (shift | option | control)) | ((held & command) ? 0 : noCommand);
    return AtspiKeyCombination{*key, modifiers};
}

// Qt gives an item with no shortcut its mnemonic instead, as Alt and the letter ("&Plain" is
// "Alt+P"); outside GTK's layout, where the mnemonic has a field of its own, that is no shortcut.
bool isMnemonic(const AtspiKeyCombination &keys)
{
    const QList<uint> codePoints = keys.key.toUcs4();
    // Exactly Alt without Ctrl, plus one letter or digit: "Alt+Shift+P" (11) and "Alt+F5" still
    // count as shortcuts.
    return keys.modifiers == (option | noCommand) && codePoints.size() == 1
        && QChar::isLetterOrNumber(char32_t(codePoints.constFirst()));
}

// The binding's fields at ';', except a ';' that is itself the key ("Ctrl+;").
QStringList fields(const QString &binding)
{
    QStringList split;
    QString current;
    for (qsizetype i = 0; i < binding.size(); ++i) {
        const QChar c = binding.at(i);
        // A ';' right after a single '+' is the key ("Ctrl+;"). After "++" the second '+' was the
        // key, so in "Ctrl++;Alt+X" the ';' splits.
        const bool isKey = i >= 1 && binding.at(i - 1) == u'+' && (i < 2 || binding.at(i - 2) != u'+');
        if (c == u';' && !isKey) {
            split.append(current.trimmed());
            current.clear();
        } else {
            current.append(c);
        }
    }
    // The last field is always added, so a binding without ';' is one field and an empty binding
    // is one empty field.
    split.append(current.trimmed());
    return split;
}

// GTK's three fields: a bare mnemonic, then the mnemonic path ("<Alt>f:s", or empty).
bool isMnemonicLayout(const QStringList &split)
{
    if (split.size() != 3)
        return false;
    const QString &mnemonic = split.at(0);
    const QString &path = split.at(1);
    // A first field with a modifier in it is a shortcut, not GTK's bare mnemonic.
    if (mnemonic.contains(u'+') || mnemonic.contains(u'<'))
        return false;
    // Trace "s;<Alt>f:s;<Primary><Shift>s": three fields, a bare "s", and a path with ':', so this
    // is GTK's layout.
    return path.isEmpty() || path.contains(u':') || path.startsWith(u'<');
}

} // namespace

std::optional<AtspiKeyCombination> parse(const QString &binding)
{
    // Checked before splitting, so every loop below is bounded by longestBinding.
    if (binding.size() > longestBinding)
        return std::nullopt;
    const QStringList each = fields(binding);
    // An empty accelerator field ("s;<Alt>f:s;") means no shortcut; the other fields are not
    // tried.
    if (isMnemonicLayout(each))
        return each.at(2).isEmpty() ? std::nullopt : combination(each.at(2));
    for (const QString &field : each) {
        // Empty fields, such as those from ";;" or a trailing ';', are skipped.
        if (field.isEmpty())
            continue;
        const std::optional<AtspiKeyCombination> found = combination(field);
        // A readable mnemonic is skipped rather than ending the search: "Alt+P;Ctrl+P" gives
        // Ctrl+P with modifiers 0.
        if (found && !isMnemonic(*found))
            return found;
    }
    return std::nullopt;
}

} // namespace AtspiKeyBinding
