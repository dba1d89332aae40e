#pragma once

#include <QString>
#include <optional>

// A menu item's key combination in the terms the meeting drivers read from a Mac menu: the key
// ("S", ",", "F5", "Delete") and the menu modifier number (Command implied; Shift 1, Option 2,
// Control 4, and 8 when Command is not held).
struct AtspiKeyCombination
{
    QString key;
    int modifiers = 0;

    bool operator==(const AtspiKeyCombination &) const = default;
};

// The key binding AT-SPI's Action interface gives for an action, read as a key combination.
//
// Contract:
// - GTK's "mnemonic;path;accelerator" ("s;<Alt>f:s;<Primary><Shift>s") is read from its third
//   field only: an item with a mnemonic and no accelerator has no combination.
// - Otherwise the binding is one or more combinations joined by ';' (Qt's "Ctrl+Shift+S;Ctrl+S",
//   Chromium's, a bare "<Control>s") and the first that reads is the answer. Alt with a lone
//   letter or digit is skipped there: it is how Qt gives the mnemonic of an item without a
//   shortcut ("Alt+P"), and reads the same as a real Alt+P, which is lost with it.
// - Modifiers in either spelling, any case: <Control>/<Ctrl>/<Ctl>/<Primary> or Ctrl+/Control+ is
//   Command (KeyPoster presses Ctrl for Command), Shift is Shift, Alt/Mod1 is Option, Super, Meta
//   and Hyper are Control; a combination without Ctrl adds 8. <Release> is ignored; any other
//   modifier makes the combination unreadable.
// - The key: one character, upper-cased; GTK's names of character keys as the character
//   ("minus" → "-"); the common named keys in one spelling for every toolkit ("Del" and "Delete"
//   → "Delete", "Page_Up" and "PgUp" → "PageUp", "f5" → "F5"); any other name of letters, digits
//   and '_' (at most `longestKeyName`) as given.
// - Anything else is nothing: an empty binding, no key, control characters or spaces in the
//   combination read, a sequence of several chords ("Ctrl+K, Ctrl+C"), a binding longer than
//   `longestBinding`. Work is bounded by that length.
namespace AtspiKeyBinding {

constexpr int shift = 1;
constexpr int option = 2;
constexpr int control = 4;
constexpr int noCommand = 8;
constexpr qsizetype longestBinding = 512;
constexpr qsizetype longestKeyName = 32;

std::optional<AtspiKeyCombination> parse(const QString &binding);

} // namespace AtspiKeyBinding
