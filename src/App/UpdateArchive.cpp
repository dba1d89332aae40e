#include "App/UpdateArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

Q_LOGGING_CATEGORY(lcUpdateArchive, "quillanthor.app.updates.archive", QtWarningMsg)

namespace {

struct ArchiveReadCloser
{
    void operator()(archive *a) const { archive_read_free(a); }
};
struct ArchiveWriteCloser
{
    void operator()(archive *a) const { archive_write_free(a); }
};

// Depth of `pieces` below the root, or −1 once it climbs above it.
int updateArchiveDepth(const QStringList &pieces)
{
    int depth = 0;
    for (const QString &piece : pieces) {
        if (piece.isEmpty() || piece == QLatin1String("."))
            continue;
        depth += piece == QLatin1String("..") ? -1 : 1;
        if (depth < 0)
            return -1;
    }
    return depth;
}

} // namespace

namespace UpdateArchive {

bool isContainedPath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))
        || path.contains(QLatin1Char('\\')))
        return false;
    const QStringList pieces = path.split(QLatin1Char('/'));
    return !pieces.contains(QStringLiteral("..")) && updateArchiveDepth(pieces) > 0;
}

bool isContainedLink(const QString &entryPath, const QString &target)
{
    if (!isContainedPath(entryPath) || target.isEmpty() || target.startsWith(QLatin1Char('/'))
        || target.contains(QChar(0)) || target.contains(QLatin1Char('\\')))
        return false;
    // The link's own folders are real ones (nothing is written through a link), so climbing them
    // is what the text says. Past the first name a piece may itself be a link, and a ".." there
    // would climb from wherever that link leads: the text can't tell, so it is refused.
    const int folderDepth = updateArchiveDepth(entryPath.split(QLatin1Char('/'))) - 1;
    int climbs = 0;
    bool named = false;
    for (const QString &piece : target.split(QLatin1Char('/'))) {
        if (piece.isEmpty() || piece == QLatin1String("."))
            continue;
        if (piece == QLatin1String("..")) {
            if (named)
                return false;
            ++climbs;
            continue;
        }
        named = true;
    }
    return climbs <= folderDepth;
}

Result unpack(const QByteArray &bytes, const QString &folder)
{
    std::unique_ptr<archive, ArchiveReadCloser> reader(archive_read_new());
    archive_read_support_format_all(reader.get());
    archive_read_support_filter_all(reader.get());
    if (archive_read_open_memory(reader.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK)
        return Result::badPackage;

    std::unique_ptr<archive, ArchiveWriteCloser> writer(archive_write_disk_new());
    archive_write_disk_set_options(writer.get(),
                                   ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                       | ARCHIVE_EXTRACT_NO_OVERWRITE | ARCHIVE_EXTRACT_TIME);
    // Entries are checked to be relative above and written under the folder's real path (no link
    // in it, so the link check below it holds for every piece).
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return Result::failed;
    const QString root = canonical + QLatin1Char('/');

    qint64 total = 0;
    int entries = 0;
    archive_entry *entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return Result::badPackage;
        if (++entries > maxEntries)
            return Result::badPackage;
        const char *rawPath = archive_entry_pathname(entry);
        const QString path = rawPath ? QString::fromUtf8(rawPath) : QString();
        const mode_t type = archive_entry_filetype(entry);
        // "./", as `tar -C folder .` writes it, is the folder itself.
        if (type == AE_IFDIR && !path.isEmpty() && !path.startsWith(QLatin1Char('/'))
            && updateArchiveDepth(path.split(QLatin1Char('/'))) == 0 && !path.contains(QStringLiteral(".."))) {
            archive_read_data_skip(reader.get());
            continue;
        }
        if (!isContainedPath(path)) {
            qCWarning(lcUpdateArchive) << "refused an entry outside the release folder:" << path;
            return Result::badPackage;
        }
        if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) {
            qCWarning(lcUpdateArchive) << "refused a special file in the release:" << path;
            return Result::badPackage;
        }
        if (archive_entry_hardlink(entry)) {
            qCWarning(lcUpdateArchive) << "refused a hard link in the release:" << path;
            return Result::badPackage;
        }
        if (type == AE_IFLNK) {
            const char *target = archive_entry_symlink(entry);
            if (!target || !isContainedLink(path, QString::fromUtf8(target))) {
                qCWarning(lcUpdateArchive) << "refused a link out of the release:" << path;
                return Result::badPackage;
            }
        }
        const la_int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        if (size < 0 || size > maxUnpackedBytes - total)
            return Result::badPackage;
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
        archive_entry_set_pathname(entry, (root + path).toUtf8().constData());
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) {
            qCWarning(lcUpdateArchive) << "could not unpack" << path << archive_error_string(writer.get());
            return Result::badPackage;
        }
        if (type == AE_IFREG) {
            const void *block = nullptr;
            size_t length = 0;
            la_int64_t offset = 0;
            for (;;) {
                const int read = archive_read_data_block(reader.get(), &block, &length, &offset);
                if (read == ARCHIVE_EOF)
                    break;
                if (read != ARCHIVE_OK && read != ARCHIVE_WARN)
                    return Result::badPackage;
                // The header's size can lie: the bytes actually written count.
                total += qint64(length);
                if (total > maxUnpackedBytes || offset < 0 || offset > maxUnpackedBytes)
                    return Result::badPackage;
                if (archive_write_data_block(writer.get(), block, length, offset) != ARCHIVE_OK)
                    return Result::failed;
            }
        }
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return Result::failed;
    }
    return archive_write_close(writer.get()) == ARCHIVE_OK ? Result::unpacked : Result::failed;
}

} // namespace UpdateArchive
