/*
 * Writes ZIP archives with libarchive from the tray's items. zipFiles and zipEachFile choose the
 * archive names and roots, reserve the output beside the source through
 * TrayFiles::writeBesideSource and hand the reserved path to writeArchive. writeArchive opens that
 * existing file and writes the top folder entry when one is named. It then walks each root on disk
 * and streams every entry under its stored name. Every libarchive failure becomes a TrayToolError
 * carrying libarchive's message.
 */
#include "Tray/TrayZip.h"

#include "Tray/TrayFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A 64 KiB copy buffer, allocated once for each file copied.
constexpr size_t trayZipBlock = 1 << 16;
const QString trayZipTopFolder = QStringLiteral("Archivio");

using TrayZipArchive = std::unique_ptr<archive, int (*)(archive *)>;
using TrayZipEntry = std::unique_ptr<archive_entry, void (*)(archive_entry *)>;

[[noreturn]] void trayZipFail(archive *a, const char *what)
{
    // A null archive or a missing message gives "?" as the detail.
    const char *detail = a ? archive_error_string(a) : nullptr;
    throw TrayToolError(QString::fromUtf8(what) + QStringLiteral(": ") + QString::fromUtf8(detail ? detail : "?"));
}

void trayZipWriteHeader(archive *out, archive_entry *entry)
{
    // Warnings pass; only failed or fatal statuses throw.
    if (archive_write_header(out, entry) < ARCHIVE_WARN)
        trayZipFail(out, "header");
}

void trayZipCopyData(archive *disk, archive *out)
{
    std::unique_ptr<char[]> buffer(new char[trayZipBlock]);
    for (;;) {
        // Reads up to one block. 0 ends the entry and a negative count is an error.
        const la_ssize_t read = archive_read_data(disk, buffer.get(), trayZipBlock);
        if (read == 0)
            return;
        if (read < 0)
            trayZipFail(disk, "read");
        // A short write counts as a failure.
        if (archive_write_data(out, buffer.get(), size_t(read)) != read)
            trayZipFail(out, "write");
    }
}

void trayZipWriteRoot(archive *out, const TrayZip::Root &root, const QString &destination)
{
    TrayZipArchive disk(archive_read_disk_new(), archive_read_free);
    if (!disk)
        throw TrayToolError(QStringLiteral("out of memory"));
    // Physical mode stores links as links instead of following them, and standard lookup fills in
    // user and group names.
    archive_read_disk_set_symlink_physical(disk.get());
    archive_read_disk_set_standard_lookup(disk.get());
    const QString base = QDir::cleanPath(QFileInfo(root.path).absoluteFilePath());
    const QByteArray nativeBase = QFile::encodeName(base);
    if (archive_read_disk_open(disk.get(), nativeBase.constData()) != ARCHIVE_OK)
        trayZipFail(disk.get(), "open");
    const QByteArray nativeDestination = QFile::encodeName(destination);
    TrayZipEntry entry(archive_entry_new(), archive_entry_free);
    for (;;) {
        archive_entry_clear(entry.get());
        const int status = archive_read_next_header2(disk.get(), entry.get());
        if (status == ARCHIVE_EOF)
            break;
        if (status < ARCHIVE_WARN)
            trayZipFail(disk.get(), "walk");
        const QByteArray walked = archive_entry_pathname(entry.get());
        // The walked path is compared with the absolute, cleaned destination, so the archive skips
        // itself when it sits inside a stored folder.
        if (walked == nativeDestination)
            continue; // the archive being written, when it lies inside a stored folder
        // Asks the walk to enter this folder on a later header call; the folder's own entry is
        // still written below.
        if (archive_entry_filetype(entry.get()) == AE_IFDIR)
            archive_read_disk_descend(disk.get());
        // Strips the root's path so the entry is renamed under storedName. For a root /home/u/Docs
        // stored as Archivio/Docs, /home/u/Docs/a.txt becomes Archivio/Docs/a.txt.
        const QByteArray relative = walked.mid(nativeBase.size());
        const QByteArray stored = QFile::encodeName(root.storedName) + relative;
        archive_entry_set_pathname(entry.get(), stored.constData());
        trayZipWriteHeader(out, entry.get());
        // Only regular files with content carry data; folders, links and empty files are written
        // as headers alone.
        if (archive_entry_filetype(entry.get()) == AE_IFREG && archive_entry_size(entry.get()) > 0)
            trayZipCopyData(disk.get(), out);
    }
    archive_read_close(disk.get());
}

void trayZipWriteFolderEntry(archive *out, const QString &name)
{
    TrayZipEntry entry(archive_entry_new(), archive_entry_free);
    const QByteArray stored = QFile::encodeName(name + QLatin1Char('/'));
    archive_entry_set_pathname(entry.get(), stored.constData());
    archive_entry_set_filetype(entry.get(), AE_IFDIR);
    archive_entry_set_perm(entry.get(), 0755);
    // The folder entry has no source on disk, so it gets the current time and mode 0755.
    archive_entry_set_mtime(entry.get(), time(nullptr), 0);
    trayZipWriteHeader(out, entry.get());
}

QString trayZipItemName(const QUrl &item)
{
    return QFileInfo(QDir::cleanPath(item.toLocalFile())).fileName();
}

QUrl trayZipOne(const QUrl &item)
{
    const QString path = item.toLocalFile();
    const QString name = trayZipItemName(item);
    return TrayFiles::writeBesideSource(item, name + QStringLiteral(".zip"), [&](const QString &destination) {
        TrayZip::writeArchive(destination, {{path, name}});
    });
}

} // namespace

void TrayZip::writeArchive(const QString &destination, const QList<Root> &roots, const QString &topFolder)
{
    // Written into the reserved file itself: no temporary name is renamed over anything.
    const QByteArray native = QFile::encodeName(destination);
    // Without O_CREAT the file must already exist, and O_NOFOLLOW refuses a link at that path.
    const int fd = ::open(native.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        throw TrayToolError(QString::fromLocal8Bit(strerror(errno)));
    TrayZipArchive out(archive_write_new(), archive_write_free);
    if (!out) {
        ::close(fd);
        throw TrayToolError(QStringLiteral("out of memory"));
    }
    try {
        if (archive_write_set_format_zip(out.get()) != ARCHIVE_OK || archive_write_zip_set_compression_deflate(out.get()) != ARCHIVE_OK
            || archive_write_open_fd(out.get(), fd) != ARCHIVE_OK)
            trayZipFail(out.get(), "create");
        if (!topFolder.isEmpty())
            trayZipWriteFolderEntry(out.get(), topFolder);
        for (const Root &root : roots)
            trayZipWriteRoot(out.get(), root, QDir::cleanPath(QFileInfo(destination).absoluteFilePath()));
        if (archive_write_close(out.get()) != ARCHIVE_OK)
            trayZipFail(out.get(), "finish");
    } catch (...) {
        ::close(fd);
        throw;
    }
    // A failed close is reported too, since it can mean that written data did not reach the file.
    if (::close(fd) != 0)
        throw TrayToolError(QString::fromLocal8Bit(strerror(errno)));
}

QList<TrayOutput> TrayZip::zipFiles(const QList<QUrl> &items)
{
    // No items throws a TrayToolError with no message.
    if (items.isEmpty())
        throw TrayToolError();
    // A single item gets no top folder: it is zipped as its name plus .zip, and its source is kept
    // in the output.
    if (items.size() == 1)
        return {TrayOutput{trayZipOne(items.first()), items.first()}};
    QList<Root> roots;
    QSet<QString> taken;
    for (const QUrl &item : items) {
        const QString name = trayZipItemName(item);
        QString free = name;
        // A repeated name is passed to TrayFiles::numberedName with n counting up from 2 until the
        // result is unused, so a second a.txt gets numberedName(a.txt, 2).
        for (int n = 2; taken.contains(free); ++n)
            free = TrayFiles::numberedName(name, n);
        taken.insert(free);
        const QString path = item.toLocalFile();
        // A dangling link still counts as present, because it is stored as a link.
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
            throw TrayToolError(QStringLiteral("%1 is gone").arg(name));
        roots << Root{path, trayZipTopFolder + QLatin1Char('/') + free};
    }
    const QUrl archive = TrayFiles::writeBesideSource(items.first(), trayZipTopFolder + QStringLiteral(".zip"),
                                                      [&](const QString &destination) {
                                                          writeArchive(destination, roots, trayZipTopFolder);
                                                      });
    // The combined archive has no single source, so the second field is an empty URL.
    return {TrayOutput{archive, QUrl()}};
}

QList<TrayOutput> TrayZip::zipEachFile(const QList<QUrl> &items)
{
    QList<TrayOutput> archives;
    // A failure throws out of the loop, and the archives already written stay on disk.
    for (const QUrl &item : items)
        archives << TrayOutput{trayZipOne(item), item};
    return archives;
}
