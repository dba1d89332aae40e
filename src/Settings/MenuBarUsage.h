#pragma once

#include "Records/AITool.h"
#include "Records/AIUsageSnapshot.h"

#include <QString>
#include <optional>

class Defaults;

// Which usage window the menu-bar gauge shows: a tool and one of its windows.
struct MenuBarUsageChoice
{
    AITool tool = AITool::claude;
    AIUsageLimit::Kind kind = AIUsageLimit::Kind::session;

    bool operator==(const MenuBarUsageChoice &) const = default;

    // The tool's name, "." and the window's ("claude.session", "codex.weekly", …).
    QString key() const;
    // The choice a key names: exactly two non-empty pieces between dots, a tool and a window;
    // none for anything else, an absent key included.
    static std::optional<MenuBarUsageChoice> fromKey(const std::optional<QString> &key);
    // The choice stored under "menuBarUsageChoice", or none.
    static std::optional<MenuBarUsageChoice> saved(const Defaults &defaults);
};

// The gauge's background: a frosted capsule or a dark one.
enum class MenuBarUsageBackground { translucent, dark };
// How the gauge draws the percentage: a row of ticks or a ring.
enum class MenuBarUsageStyle { ticks, ring };

namespace MenuBarUsage {

QString rawValue(MenuBarUsageBackground background);
QString rawValue(MenuBarUsageStyle style);
// "dark" under "menuBarUsageBackground" gives dark; anything else, absent included, translucent.
MenuBarUsageBackground savedBackground(const Defaults &defaults);
// "ring" under "menuBarUsageStyle" gives ring; anything else ticks.
MenuBarUsageStyle savedStyle(const Defaults &defaults);

} // namespace MenuBarUsage
