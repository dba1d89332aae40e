#pragma once

#include <QString>
#include <Qt>
#include <optional>

// The sign-in window's own edit keys: the window handles Ctrl with V, C, X, A and Z (and
// Ctrl-Shift-Z) itself, so they work in the sign-in page whatever has the focus there.
struct AILoginWindow
{
    enum class EditAction { cut, copy, paste, undo, redo, selectAll };

    // The action of a key with exactly Ctrl, or exactly Ctrl and Shift; none for anything else
    // (Alt or Meta added, another key), which goes to the normal handling.
    static std::optional<EditAction> editAction(Qt::KeyboardModifiers modifiers, int key);
    // The window title: "Accedi a " + the site's name + " · Quillanthor".
    static QString title(const QString &siteName);
};
