#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Readers of the two Focus state files (the active assertion and the mode configurations).
namespace FocusFiles {

// The identifier of the first record that keeps a mode active; nullopt when the file's root
// is no object (`readable` false) or no record names a mode.
std::optional<QString> activeModeIdentifier(const QByteArray &assertionsJson, bool *readable);

struct ModeLook
{
    QString name;   // empty: not configured
    QString symbol; // empty: not configured
};
// The configured name and symbol of `identifier`; empty fields where nothing usable is set.
ModeLook modeLook(const QByteArray &configurationsJson, const QString &identifier);

} // namespace FocusFiles
