#pragma once

#include "Settings/MenuBarUsage.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// The rules of the appearance pane's menu-bar group.
namespace AppearanceRules {

// The five choices the menu offers, in order (the Codex model window is not offered).
QList<MenuBarUsageChoice> offeredChoices();
// "Claude – Sessione corrente" and the others.
QString choiceTitle(const MenuBarUsageChoice &choice);
// The menu's title: the choice's title, or "Nessuno".
QString menuTitle(const std::optional<MenuBarUsageChoice> &choice);
// The menu as {value, title} pairs: "Nessuno" tagged "", then the offered choices by key.
QVariantList menuOptions();
// A picked tag back to a choice: "" is none, anything else a key.
std::optional<MenuBarUsageChoice> choiceFromTag(const QString &tag);
// The connect hint: shown when the chosen tool is not connected.
bool connectHintShown(const std::optional<MenuBarUsageChoice> &choice, bool toolConnected);
// "Collega <tool> per vedere la percentuale."
QString connectHintText(AITool tool);
// The style and background menus work only with a choice; otherwise drawn at 0.45.
double menusOpacity(const std::optional<MenuBarUsageChoice> &choice);
QString styleTitle(MenuBarUsageStyle style);
QString backgroundTitle(MenuBarUsageBackground background);
// The group's footer while the system's own reduce-motion option is on, else "".
QString motionFooter(bool systemReduce);

} // namespace AppearanceRules
