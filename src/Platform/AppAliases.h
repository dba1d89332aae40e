#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The program's tables name applications by the identifiers of their macOS builds
// ("com.spotify.client", "net.whatsapp.WhatsApp"); here the same applications are desktop entries
// with ids of their own, and often several (a native package, a Flatpak, a Snap, a community
// client). This table joins the two, so "is Spotify installed", "open Mail" and "is this
// notification WhatsApp's" are answered for the Linux applications that play those parts.
//
// Identifiers compare lower-cased; desktop ids are written without ".desktop".
namespace AppAliases {

// The desktop ids that stand for `bundleIdentifier`, most preferred first; empty for an
// identifier the table does not know.
QStringList desktopIds(const QString &bundleIdentifier);

// The identifier the program knows a desktop entry by: the first identifier of the table that
// lists `desktopId`, spelled as the table spells it; none for an entry that stands for nothing.
std::optional<QString> bundleIdentifier(const QString &desktopId);

} // namespace AppAliases
