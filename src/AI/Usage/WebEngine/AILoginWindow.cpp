/*
 * Maps key chords to the sign-in window's own edit actions and builds the window's translated
 * title.
 */
#include "AI/Usage/WebEngine/AILoginWindow.h"

#include <QCoreApplication>

std::optional<AILoginWindow::EditAction> AILoginWindow::editAction(Qt::KeyboardModifiers modifiers, int key)
{
    // A key of the number pad carries its own flag; it says nothing about the chord.
    modifiers &= ~Qt::KeypadModifier;
    // The modifiers must match exactly: Ctrl-Alt-V matches neither chord and gives none.
    const bool shifted = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!shifted && modifiers != Qt::ControlModifier)
        return std::nullopt;
    if (shifted)
        return key == Qt::Key_Z ? std::optional(EditAction::redo) : std::nullopt;
    switch (key) {
    case Qt::Key_V:
        return EditAction::paste;
    case Qt::Key_C:
        return EditAction::copy;
    case Qt::Key_X:
        return EditAction::cut;
    case Qt::Key_A:
        return EditAction::selectAll;
    case Qt::Key_Z:
        return EditAction::undo;
    default:
        return std::nullopt;
    }
}

QString AILoginWindow::title(const QString &siteName)
{
    return QCoreApplication::translate("AILoginWindow", "Accedi a %1 · Quillanthor").arg(siteName);
}
