#pragma once

#include <QString>
#include <QStringList>

// How AT-SPI 2's words for controls read in the names the program's drivers use (the roles,
// states and actions of the accessibility interface they were written against).
namespace AtspiRoles {

// What a control counts as for its value.
enum class ValueKind {
    none,    // no value
    checked, // a toggle: 1 when checked or pressed, else 0
    text,    // its text contents (the Text interface)
    name,    // a static text: its name is its text
    number,  // a range (the Value interface's current value)
};

struct Role
{
    QString role;    // "AXButton"
    QString subrole; // "AXToggle", or empty
    ValueKind value = ValueKind::none;
};

// The role of an AT-SPI role name ("push button", "toggle button", "check box", "label"…); an
// unknown or empty name reads "AXUnknown". Case and surrounding spaces do not matter.
Role fromRoleName(const QString &roleName);

// AT-SPI state numbers (bits of GetState's two words).
namespace State {
constexpr int active = 1;
constexpr int checked = 4;
constexpr int enabled = 8;
constexpr int focused = 12;
constexpr int iconified = 15;
constexpr int pressed = 20;
constexpr int selected = 23;
constexpr int sensitive = 24;
constexpr int checkable = 41;
} // namespace State

// Whether bit `state` is set in GetState's words.
bool hasState(const QList<quint32> &words, int state);

// The action a press means, most telling first ("press", "click", "activate"…); lower-case.
const QStringList &pressActions();
// The name the drivers know an AT-SPI action by: a press-like action is "AXPress", a menu
// action "AXShowMenu", anything else keeps its own name.
QString actionName(const QString &atspiAction);

// Text from another program made safe to compare and log: control characters (C0, DEL, C1)
// become spaces when they break lines or tab, and are dropped otherwise.
QString withoutControlCharacters(const QString &text);

} // namespace AtspiRoles
