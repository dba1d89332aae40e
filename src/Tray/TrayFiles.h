#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class Defaults;

// The file rules every tray tool shares: telling images and PDFs apart, where an output lands,
// how a free name is found, the tray's work folder and the folders results are saved into.
//
// Contract:
// - Safe on any thread (a job's worker); no model is touched. The work folder is the user's
//   alone: in the session's runtime folder ($XDG_RUNTIME_DIR), else in the user's cache
//   ($XDG_CACHE_HOME/Quillanthor), never in the shared temporary folder.
// - A dropped file is never changed: outputs are new files, created exclusively under a free
//   name, and a failed attempt removes only the file it created itself.
namespace TrayFiles {

// Writes the output into the file at the given path, which already exists (empty, reserved for
// this output); throws on failure. It may write the file partly before it fails.
using Writer = std::function<void(const QString &destinationPath)>;

// The file's type from its name, as the system files it; empty when it has none (no extension,
// or one no type claims).
QString contentType(const QString &path);
// The type is an image type.
bool isImageFile(const QUrl &file);
// The type is PDF; a file with no type counts when its extension is "pdf" in any case.
bool isPDFFile(const QUrl &file);

// "Quillanthor Vassoio" in the user's private place (see above), created 0700 when missing; none
// when it can't be made, or when what is there is a link, not a folder, or another user's.
std::optional<QString> trayWorkFolder();
// The folder plus the name when nothing exists there; else "stem 2.ext", "stem 3.ext", … (the
// extension is what follows the last dot; without one, "name 2").
QUrl uniqueFileURL(const QString &folder, const QString &name);
// The name with the number n before its extension ("a 2.txt", "Notes 2"); the name itself for
// n below 2.
QString numberedName(const QString &name, int n);
// Creates an empty file at a free name in the folder, exclusively; none when the folder refuses.
std::optional<QString> reserveUniqueFile(const QString &folder, const QString &name, QString *error = nullptr);
// The output beside the source, else in the work folder; throws the last failure.
QUrl writeBesideSource(const QUrl &source, const QString &name, const Writer &writer);

// The name without its extension (a leading dot alone is no extension).
QString stem(const QString &name);

// The file's size in bytes; 0 when it can't be read.
qint64 fileByteSize(const QString &path);
// Copies the source into the existing destination file (a reserved one), replacing its bytes.
void copyInto(const QString &source, const QString &destination);

// The folder "trayDownloadFolder" names when it is an existing directory.
std::optional<QString> trayOutputFolder(const Defaults &defaults);
// The user's Downloads folder; none when the system names none.
std::optional<QString> userDownloadsFolder();

// Tests run as root, where no folder refuses a write: a folder for which this answers true
// fails every output written into it after the writer ran. Unset in the application.
void setWriteRefusalForTesting(std::function<bool(const QString &folder)> refuses);

} // namespace TrayFiles
