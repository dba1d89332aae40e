/*
 * Translates AT-SPI role names, state words and action names into the drivers' AX vocabulary. Role
 * names go through a hash built once from a static table; states are bits tested in GetState's
 * words. Action names are folded and matched against fixed sets, and any other name is kept with
 * its control characters handled.
 */
#include "Platform/AtspiRoles.h"

#include <QHash>

namespace AtspiRoles {

namespace {
// One row of the table: the AT-SPI name, the role, the subrole and the value kind, kept as Latin-1
// literals and turned into QString on each lookup.
struct AtspiRoleEntry
{
    // Lower-case, because fromRoleName folds its input before looking it up.
    const char *atspi;
    const char *role;
    // An empty literal means no subrole, and fromRoleName then gives an empty QString.
    const char *subrole;
    ValueKind value;
};

// AT-SPI role names (as GetRoleName gives them) and what each reads as.
constexpr AtspiRoleEntry atspiRoleTable[] = {
    {"push button", "AXButton", "", ValueKind::none},
    {"push button menu", "AXMenuButton", "", ValueKind::none},
    {"toggle button", "AXCheckBox", "AXToggle", ValueKind::checked},
    {"check box", "AXCheckBox", "", ValueKind::checked},
    {"switch", "AXCheckBox", "AXSwitch", ValueKind::checked},
    {"radio button", "AXRadioButton", "", ValueKind::checked},
    {"menu item", "AXMenuItem", "", ValueKind::none},
    {"check menu item", "AXMenuItem", "", ValueKind::checked},
    {"radio menu item", "AXMenuItem", "", ValueKind::checked},
    {"menu", "AXMenu", "", ValueKind::none},
    {"popup menu", "AXMenu", "", ValueKind::none},
    {"menu bar", "AXMenuBar", "", ValueKind::none},
    {"combo box", "AXPopUpButton", "", ValueKind::none},
    {"label", "AXStaticText", "", ValueKind::name},
    {"static", "AXStaticText", "", ValueKind::name},
    {"caption", "AXStaticText", "", ValueKind::name},
    {"timer", "AXStaticText", "AXTimer", ValueKind::name},
    {"heading", "AXHeading", "", ValueKind::name},
    {"text", "AXTextArea", "", ValueKind::text},
    {"entry", "AXTextField", "", ValueKind::text},
    {"password text", "AXTextField", "AXSecureTextField", ValueKind::none},
    {"spin button", "AXIncrementor", "", ValueKind::number},
    {"slider", "AXSlider", "", ValueKind::number},
    {"progress bar", "AXProgressIndicator", "", ValueKind::number},
    {"level bar", "AXLevelIndicator", "", ValueKind::number},
    {"scroll bar", "AXScrollBar", "", ValueKind::number},
    {"link", "AXLink", "", ValueKind::none},
    {"image", "AXImage", "", ValueKind::none},
    {"icon", "AXImage", "", ValueKind::none},
    {"page tab", "AXRadioButton", "AXTabButton", ValueKind::none},
    {"page tab list", "AXTabGroup", "", ValueKind::none},
    {"list", "AXList", "", ValueKind::none},
    {"list box", "AXList", "", ValueKind::none},
    {"list item", "AXGroup", "", ValueKind::none},
    {"table", "AXTable", "", ValueKind::none},
    {"tree table", "AXOutline", "", ValueKind::none},
    {"tree", "AXOutline", "", ValueKind::none},
    {"table row", "AXRow", "", ValueKind::none},
    {"tree item", "AXRow", "", ValueKind::none},
    {"table cell", "AXCell", "", ValueKind::none},
    {"tool bar", "AXToolbar", "", ValueKind::none},
    {"scroll pane", "AXScrollArea", "", ValueKind::none},
    {"tool tip", "AXHelpTag", "", ValueKind::none},
    {"frame", "AXWindow", "AXStandardWindow", ValueKind::none},
    {"window", "AXWindow", "AXStandardWindow", ValueKind::none},
    {"dialog", "AXWindow", "AXDialog", ValueKind::none},
    {"alert", "AXWindow", "AXDialog", ValueKind::none},
    {"file chooser", "AXWindow", "AXDialog", ValueKind::none},
    {"application", "AXApplication", "", ValueKind::none},
    {"document web", "AXWebArea", "", ValueKind::none},
    {"document frame", "AXWebArea", "", ValueKind::none},
    {"panel", "AXGroup", "", ValueKind::none},
    {"filler", "AXGroup", "", ValueKind::none},
    {"section", "AXGroup", "", ValueKind::none},
    {"grouping", "AXGroup", "", ValueKind::none},
    {"paragraph", "AXGroup", "", ValueKind::none},
    {"form", "AXGroup", "", ValueKind::none},
    {"landmark", "AXGroup", "", ValueKind::none},
    {"article", "AXGroup", "", ValueKind::none},
    {"block quote", "AXGroup", "", ValueKind::none},
    {"status bar", "AXGroup", "", ValueKind::none},
    {"notification", "AXGroup", "", ValueKind::none},
    {"separator", "AXSplitter", "", ValueKind::none},
};

const QHash<QString, const AtspiRoleEntry *> &atspiRoleIndex()
{
    // Built on the first call; the pointers are into the static table, so they stay valid for the
    // whole program.
    static const QHash<QString, const AtspiRoleEntry *> index = [] {
        QHash<QString, const AtspiRoleEntry *> built;
        for (const AtspiRoleEntry &entry : atspiRoleTable)
            built.insert(QString::fromLatin1(entry.atspi), &entry);
        return built;
    }();
    return index;
}
} // namespace

Role fromRoleName(const QString &roleName)
{
    // Trimming and folding let " Push Button " match "push button"; value() gives nullptr for a
    // missing or empty name.
    const AtspiRoleEntry *entry = atspiRoleIndex().value(roleName.trimmed().toLower());
    if (!entry)
        return Role{QStringLiteral("AXUnknown"), QString(), ValueKind::none};
    return Role{QString::fromLatin1(entry->role), QString::fromLatin1(entry->subrole), entry->value};
}

bool hasState(const QList<quint32> &words, int state)
{
    // Each word holds 32 states: checkable (41) is bit 9 of word 1. A word that GetState did not
    // return reads as unset.
    const qsizetype word = state / 32;
    return word < words.size() && (words.at(word) >> (state % 32)) & 1u;
}

const QStringList &pressActions()
{
    static const QStringList actions = {QStringLiteral("press"),  QStringLiteral("click"),
                                        QStringLiteral("activate"), QStringLiteral("toggle"),
                                        QStringLiteral("check"),  QStringLiteral("uncheck"),
                                        QStringLiteral("jump"),   QStringLiteral("open")};
    return actions;
}

QString actionName(const QString &atspiAction)
{
    const QString folded = atspiAction.trimmed().toLower();
    // Only membership matters here; the list order is for callers.
    if (pressActions().contains(folded))
        return QStringLiteral("AXPress");
    // Both the joined and the spaced spelling name the menu action.
    if (folded == QLatin1String("showmenu") || folded == QLatin1String("show menu"))
        return QStringLiteral("AXShowMenu");
    if (folded == QLatin1String("increase") || folded == QLatin1String("increment"))
        return QStringLiteral("AXIncrement");
    if (folded == QLatin1String("decrease") || folded == QLatin1String("decrement"))
        return QStringLiteral("AXDecrement");
    // Other names keep their case and spacing: "Expand\t" gives "Expand ", not a folded form.
    return withoutControlCharacters(atspiAction);
}

QString withoutControlCharacters(const QString &text)
{
    QString result;
    // The result is never longer than the input, because each unit adds at most one character.
    result.reserve(text.size());
    for (QChar character : text) {
        const char16_t code = character.unicode();
        // Checked per UTF-16 unit: C0 below 0x20, DEL and C1. Surrogate halves lie above this
        // range, so characters outside the BMP pass through unchanged.
        const bool control = code < 0x20 || (code >= 0x7f && code <= 0x9f);
        // Tab, LF, CR and U+0085 become a space, and the rest are dropped: "a\tb\x01c" gives "a
        // bc".
        if (!control)
            result.append(character);
        else if (code == u'\t' || code == u'\n' || code == u'\r' || code == 0x85)
            result.append(QLatin1Char(' '));
    }
    return result;
}

} // namespace AtspiRoles
