#pragma once

#include <QByteArray>
#include <QString>

// Unpacks a verified release archive into a staging folder with libarchive (any format it
// reads: tar with its compressions, zip, …).
//
// Nothing is written outside `folder`: an entry whose path is absolute or holds a ".." piece, a
// link (symbolic or hard) that points outside the folder, a device, pipe or socket, more than
// `maxEntries` entries, or more than `maxUnpackedBytes` in all makes the whole archive bad, and
// what was unpacked so far is left for the caller to remove. Permissions keep their execute
// bits but never set-id bits.
namespace UpdateArchive {

inline constexpr qint64 maxUnpackedBytes = qint64(2) * 1024 * 1024 * 1024;
inline constexpr int maxEntries = 100'000;

enum class Result { unpacked, badPackage, failed };

// `folder` must exist. `failed` is a write error of our own (a full disk).
Result unpack(const QByteArray &archive, const QString &folder);

// True when `path` (an entry's path, '/'-separated) is relative and stays inside its root.
bool isContainedPath(const QString &path);
// True when a symbolic link at `entryPath` pointing to `target` stays inside the root whatever
// other links the archive holds: a relative target whose ".." pieces all come first and climb no
// higher than the root ("../lib/libx.so", "Versions/Current"). A ".." after a name is refused,
// since that name may be a link leading elsewhere ("x/.." with x -> "../..").
bool isContainedLink(const QString &entryPath, const QString &target);

} // namespace UpdateArchive
