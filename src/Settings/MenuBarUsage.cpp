/*
 * Converts the menu-bar gauge's settings to and from the strings kept in Defaults. A choice is
 * stored as the tool's raw value and a window word joined by a dot; the background and the style
 * are stored as single words. Reading is lenient: an unknown or absent value gives no choice, or
 * the default background and style.
 */
#include "Settings/MenuBarUsage.h"

#include "Support/Defaults.h"

#include <QStringList>

namespace {

// Maps each window kind to the word used in keys; fromKey matches against these same words, so the
// two always agree.
QString kindName(AIUsageLimit::Kind kind)
{
    switch (kind) {
    case AIUsageLimit::Kind::session:
        return QStringLiteral("session");
    case AIUsageLimit::Kind::weekly:
        return QStringLiteral("weekly");
    case AIUsageLimit::Kind::model:
        return QStringLiteral("model");
    }
    // Reached only for a value outside the enumeration; key() then ends in a bare dot.
    return {};
}

} // namespace

QString MenuBarUsageChoice::key() const
{
    return aiToolRawValue(tool) + QLatin1Char('.') + kindName(kind);
}

std::optional<MenuBarUsageChoice> MenuBarUsageChoice::fromKey(const std::optional<QString> &key)
{
    if (!key)
        return std::nullopt;
    // SkipEmptyParts lets "a..b" split into two pieces and be accepted, while ".b" gives one piece
    // and "a.b.c" gives three, and both are rejected.
    const QStringList pieces = key->split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    MenuBarUsageChoice choice;
    // The tool is compared exactly, and case-sensitively, against each known tool's raw value.
    if (pieces[0] == aiToolRawValue(AITool::claude))
        choice.tool = AITool::claude;
    else if (pieces[0] == aiToolRawValue(AITool::codex))
        choice.tool = AITool::codex;
    else
        return std::nullopt;
    // Tries each kind's word in turn; the first match completes the choice.
    for (AIUsageLimit::Kind kind :
         {AIUsageLimit::Kind::session, AIUsageLimit::Kind::weekly, AIUsageLimit::Kind::model}) {
        if (pieces[1] == kindName(kind)) {
            choice.kind = kind;
            return choice;
        }
    }
    return std::nullopt;
}

std::optional<MenuBarUsageChoice> MenuBarUsageChoice::saved(const Defaults &defaults)
{
    // An absent key goes straight through to fromKey, which answers no choice.
    return fromKey(defaults.string(QStringLiteral("menuBarUsageChoice")));
}

namespace MenuBarUsage {

QString rawValue(MenuBarUsageBackground background)
{
    // Any background other than dark is written as "translucent".
    return background == MenuBarUsageBackground::dark ? QStringLiteral("dark") : QStringLiteral("translucent");
}

QString rawValue(MenuBarUsageStyle style)
{
    return style == MenuBarUsageStyle::ring ? QStringLiteral("ring") : QStringLiteral("ticks");
}

MenuBarUsageBackground savedBackground(const Defaults &defaults)
{
    // The comparison is case-sensitive, so "Dark" reads as translucent.
    return defaults.string(QStringLiteral("menuBarUsageBackground")) == QStringLiteral("dark")
        ? MenuBarUsageBackground::dark
        : MenuBarUsageBackground::translucent;
}

MenuBarUsageStyle savedStyle(const Defaults &defaults)
{
    return defaults.string(QStringLiteral("menuBarUsageStyle")) == QStringLiteral("ring") ? MenuBarUsageStyle::ring
                                                                                          : MenuBarUsageStyle::ticks;
}

} // namespace MenuBarUsage
