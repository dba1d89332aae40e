/*
 * Implements the file rules shared by the tray tools, using Qt file classes and POSIX calls. Types
 * come from the MIME database by extension only. Private folders are made and checked with mkdir,
 * lstat and chmod. A free name is claimed by an exclusive create, so an existing file is never
 * written over. writeBesideSource ties these together: it reserves a name beside the source, else
 * in the work folder, runs the writer, and removes its own reserved file on failure. The only
 * shared mutable state is the test refusal hook, and a mutex guards it.
 */
#include "Tray/TrayFiles.h"

#include "Support/Defaults.h"
#include "Tray/TrayJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString trayFilesWorkFolderName = QStringLiteral("Quillanthor Vassoio");
// 1 << 20 is 1 MiB, which bounds how much copyInto holds in memory for each read.
constexpr qint64 trayFilesCopyChunk = 1 << 20;

// The hook may be set by a test while job workers read it, so every access takes this lock.
QMutex trayFilesRefusalLock;
std::function<bool(const QString &)> trayFilesRefusal;

bool trayFilesFolderRefuses(const QString &folder)
{
    QMutexLocker lock(&trayFilesRefusalLock);
    // The folder is cleaned first, so "a/b/" and "a/b" get the same answer from the hook.
    return trayFilesRefusal && trayFilesRefusal(QDir::cleanPath(folder));
}

// A folder only this user can enter: made 0700 when missing; an existing one must be a real
// folder (no link) that this user owns, and loses any access others had.
bool trayFilesPrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is accepted here; what already exists is then checked just below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    // lstat does not follow links, so a link to a folder fails S_ISDIR and is refused.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // 077 masks the group and other bits: a folder at 0755 leaves 055, so it is chmodded to 0700,
    // while a folder at 0700 is left alone.
    return (info.st_mode & 077) == 0 || ::chmod(native.constData(), 0700) == 0;
}

// Where the work folder may live: the session's runtime folder, else the user's cache. Both are
// the user's own; the shared temporary folder is never used.
QString trayFilesPrivateBase()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    // A relative or empty value is ignored. The runtime folder counts only when it is a real
    // folder, owned by this user, with no group or other access; otherwise the cache is used.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
        struct stat info {};
        if (::lstat(QFile::encodeName(runtime).constData(), &info) == 0 && S_ISDIR(info.st_mode)
            && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0)
            return runtime;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString folder = QDir(cache).filePath(QStringLiteral("Quillanthor"));
    // The cache path is created first, because trayFilesPrivateFolder makes only the last level
    // with mkdir.
    QDir().mkpath(cache);
    return trayFilesPrivateFolder(folder) ? folder : QString();
}

QString trayFilesErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

QString TrayFiles::contentType(const QString &path)
{
    // Folders are checked first, because matching by extension would type a folder named "x.png"
    // as an image.
    if (QFileInfo(path).isDir())
        return QStringLiteral("inode/directory");
    static const QMimeDatabase database;
    // MatchExtension reads no contents, so a file that cannot be opened still gets a type from its
    // name.
    const QMimeType type = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // The default type is the octet-stream fallback, and it is reported as no type at all.
    if (!type.isValid() || type.isDefault())
        return {};
    return type.name();
}

bool TrayFiles::isImageFile(const QUrl &file)
{
    const QString type = contentType(file.toLocalFile());
    if (type.isEmpty())
        return false;
    static const QMimeDatabase database;
    const QMimeType mime = database.mimeTypeForName(type);
    if (type.startsWith(QLatin1String("image/")))
        return true;
    // A type whose name does not start with image/ still counts when any of its ancestors in the
    // MIME hierarchy does.
    const QStringList parents = mime.allAncestors();
    return std::any_of(parents.begin(), parents.end(),
                       [](const QString &parent) { return parent.startsWith(QLatin1String("image/")); });
}

bool TrayFiles::isPDFFile(const QUrl &file)
{
    const QString path = file.toLocalFile();
    const QString type = contentType(path);
    if (type.isEmpty())
        return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    static const QMimeDatabase database;
    return database.mimeTypeForName(type).inherits(QStringLiteral("application/pdf"));
}

std::optional<QString> TrayFiles::trayWorkFolder()
{
    const QString base = trayFilesPrivateBase();
    if (base.isEmpty())
        return std::nullopt;
    const QString folder = QDir(base).filePath(trayFilesWorkFolderName);
    if (!trayFilesPrivateFolder(folder))
        return std::nullopt;
    return folder;
}

static std::pair<QString, QString> trayFilesSplitName(const QString &name)
{
    // The split is at the last dot, so "a.tar.gz" becomes "a.tar" and "gz", and ".profile" becomes
    // an empty stem; numbered 2, that gives " 2.profile".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

QString TrayFiles::numberedName(const QString &name, int n)
{
    // n of 1 or less returns the plain name, so the first try in each search is the name itself.
    if (n < 2)
        return name;
    const auto [stem, extension] = trayFilesSplitName(name);
    // For example, "a.txt" with n 3 gives "a 3.txt".
    QString numbered = stem + QLatin1Char(' ') + QString::number(n);
    if (!extension.isEmpty())
        numbered += QLatin1Char('.') + extension;
    return numbered;
}

QUrl TrayFiles::uniqueFileURL(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    // The loop has no limit and ends at the first name where nothing exists; no file is created,
    // so the name only reflects the moment of the check.
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(numberedName(name, n));
        // Existence of anything, a dangling link included.
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
            return QUrl::fromLocalFile(path);
    }
}

std::optional<QString> TrayFiles::reserveUniqueFile(const QString &folder, const QString &name, QString *error)
{
    // Starting from the first free name and creating exclusively, so a name another program
    // takes meanwhile is skipped rather than written over.
    const QDir dir(folder);
    // At most 99999 names are tried before the search gives up with "no free name".
    for (int n = 1; n < 100000; ++n) {
        const QString path = dir.filePath(numberedName(name, n));
        const QByteArray native = QFile::encodeName(path);
        // O_EXCL fails with EEXIST when anything is at the path, and O_NOFOLLOW refuses a link
        // there. The empty file is closed at once, and the writer reopens it by its path.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Any error other than EEXIST, such as a denied permission or a missing folder, ends this
        // folder at once instead of trying further names.
        if (errno != EEXIST) {
            if (error)
                *error = trayFilesErrorText(errno);
            return std::nullopt;
        }
    }
    if (error)
        *error = QStringLiteral("no free name");
    return std::nullopt;
}

QUrl TrayFiles::writeBesideSource(const QUrl &source, const QString &name, const Writer &writer)
{
    // The source's own folder is tried first, and the work folder second, when it can be made.
    QStringList folders{QFileInfo(source.toLocalFile()).absolutePath()};
    if (const std::optional<QString> work = trayWorkFolder())
        folders << *work;
    QString lastError = QStringLiteral("failed");
    for (const QString &folder : folders) {
        QString reserveError;
        const std::optional<QString> destination = reserveUniqueFile(folder, name, &reserveError);
        if (!destination) {
            lastError = reserveError;
            continue;
        }
        try {
            writer(*destination);
            // The test hook is checked after the writer has run, so a refused folder still goes
            // through removing a file that was actually written.
            if (trayFilesFolderRefuses(folder))
                throw TrayToolError(trayFilesErrorText(EACCES));
            return QUrl::fromLocalFile(*destination);
        } catch (const std::exception &failure) {
            // Any std::exception is caught here, including a TrayToolError from the writer; its
            // text is what gets thrown if no later folder succeeds.
            lastError = QString::fromStdString(failure.what());
        }
        // Only the file this attempt created is removed.
        QFile::remove(*destination);
    }
    throw TrayToolError(lastError);
}

QString TrayFiles::stem(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps ".bashrc" whole, while "a.b.c" becomes "a.b".
    return dot > 0 ? name.left(dot) : name;
}

qint64 TrayFiles::fileByteSize(const QString &path)
{
    const QFileInfo info(path);
    // Folders, missing paths and other non-files all count as 0.
    return info.isFile() ? info.size() : 0;
}

void TrayFiles::copyInto(const QString &source, const QString &destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw TrayToolError(in.errorString());
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw TrayToolError(out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(trayFilesCopyChunk);
        // An empty read with no error set just ends the loop at atEnd.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            throw TrayToolError(in.errorString());
        // A short write is treated as a failure.
        if (out.write(chunk) != chunk.size())
            throw TrayToolError(out.errorString());
    }
    // The flush brings write errors out here, instead of losing them when the file closes.
    if (!out.flush())
        throw TrayToolError(out.errorString());
}

std::optional<QString> TrayFiles::trayOutputFolder(const Defaults &defaults)
{
    const std::optional<QString> path = defaults.string(QStringLiteral("trayDownloadFolder"));
    if (!path || path->isEmpty())
        return std::nullopt;
    const QFileInfo info(*path);
    if (!info.exists() || !info.isDir())
        return std::nullopt;
    // A relative setting is resolved against the working directory and returned cleaned.
    return QDir::cleanPath(info.absoluteFilePath());
}

std::optional<QString> TrayFiles::userDownloadsFolder()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::DownloadLocation);
    // Only the first standard location is used.
    if (folders.isEmpty() || folders.first().isEmpty())
        return std::nullopt;
    return folders.first();
}

void TrayFiles::setWriteRefusalForTesting(std::function<bool(const QString &folder)> refuses)
{
    QMutexLocker lock(&trayFilesRefusalLock);
    trayFilesRefusal = std::move(refuses);
}
