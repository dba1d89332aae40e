/*
 * Builds material for the update tests: gzip tar archives written through libarchive into memory,
 * app bundles whose Info.plist has a chosen version, and minisign key pairs and signatures made by
 * running the minisign program. tar() is the base of both release() overloads. makeKeyPair() must
 * run before sign(), which reads the secret key path it returns. A minisign failure is recorded as
 * a non-fatal test failure and gives an empty result instead of stopping the test.
 */
#include "ReleaseFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace ReleaseFixtures {

namespace {
// A libarchive write callback that appends each block to the QByteArray passed as client data and
// reports all of it as written, so the whole archive collects in memory.
la_ssize_t collect(archive *, void *buffer, const void *data, size_t length)
{
    static_cast<QByteArray *>(buffer)->append(static_cast<const char *>(data), qsizetype(length));
    return la_ssize_t(length);
}

bool runMinisign(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("minisign"), arguments);
    // Closing stdin keeps minisign from waiting on input; -W at key generation means no password
    // is asked.
    process.closeWriteChannel();
    // Success needs the process to finish within 20 s, exit normally and return 0; anything else
    // records minisign's stderr as a failure.
    const bool ok = process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (!ok)
        ADD_FAILURE() << "minisign failed: " << process.readAllStandardError().toStdString();
    return ok;
}
} // namespace

QByteArray tar(const QList<Entry> &entries)
{
    QByteArray out;
    archive *writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    archive_write_add_filter_gzip(writer);
    // A last block of one byte leaves the output unpadded after the data.
    archive_write_set_bytes_in_last_block(writer, 1);
    // There are no open or close callbacks and `out` is the client data, so it must live until
    // archive_write_close, which flushes the gzip trailer.
    archive_write_open2(writer, &out, nullptr, collect, nullptr, nullptr);
    for (const Entry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.toUtf8().constData());
        // Only file entries get a size and data; the other types carry metadata only.
        switch (e.type) {
        case Entry::Type::file:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, mode_t(e.mode));
            archive_entry_set_size(entry, e.data.size());
            break;
        case Entry::Type::folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            break;
        case Entry::Type::symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.target.toUtf8().constData());
            break;
        // A hardlink is typed as a regular file that names its target and has no data of its own.
        case Entry::Type::hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, e.target.toUtf8().constData());
            break;
        case Entry::Type::device:
            archive_entry_set_filetype(entry, AE_IFCHR);
            archive_entry_set_rdev(entry, makedev(1, 3));
            break;
        }
        archive_write_header(writer, entry);
        // An empty file is written as a header alone.
        if (e.type == Entry::Type::file && !e.data.isEmpty())
            archive_write_data(writer, e.data.constData(), size_t(e.data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return out;
}

// The plist holds only a bundle identifier and the version string, which is the value the fixtures
// vary.
QByteArray infoPlist(const QString &version)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>CFBundleIdentifier</key><string>app.quillanthor</string>"
                          "<key>CFBundleShortVersionString</key><string>%1</string></dict></plist>\n")
        .arg(version)
        .toUtf8();
}

QByteArray release(const QString &version, qsizetype padding)
{
    QList<Entry> entries{{QStringLiteral("Quillanthor.app/"), {}, Entry::Type::folder},
                         {QStringLiteral("Quillanthor.app/Contents/"), {}, Entry::Type::folder},
                         {QStringLiteral("Quillanthor.app/Contents/Info.plist"), infoPlist(version)}};
    // The noise comes from a generator seeded with 42, so the same padding always yields the same
    // bytes. Random bytes barely compress, so the padding grows the archive by about that many
    // bytes.
    if (padding > 0) {
        QByteArray noise(padding, Qt::Uninitialized);
        QRandomGenerator generator(42);
        for (char &byte : noise)
            byte = char(generator.bounded(256));
        // Uses the Entry defaults: a regular file with mode 0644.
        entries << Entry{QStringLiteral("Quillanthor.app/Contents/Resources.bin"), noise};
    }
    return tar(entries);
}

QByteArray release(const QString &version, const QString &executableName, const QByteArray &executable)
{
    // The executable sits at the bundle's top level beside Contents, with the link target left
    // empty and mode 0755.
    return tar({{QStringLiteral("Quillanthor.app/"), {}, Entry::Type::folder},
                {QStringLiteral("Quillanthor.app/Contents/"), {}, Entry::Type::folder},
                {QStringLiteral("Quillanthor.app/Contents/Info.plist"), infoPlist(version)},
                {QStringLiteral("Quillanthor.app/") + executableName, executable, Entry::Type::file, {}, 0755}});
}

KeyPair makeKeyPair(const QString &folder, const QString &name)
{
    const QString pub = QDir(folder).filePath(name + QStringLiteral(".pub"));
    const QString sec = QDir(folder).filePath(name + QStringLiteral(".key"));
    // -G generates the pair, -W skips the password, and -p and -s give the public and secret key
    // paths.
    runMinisign({QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-p"), pub, QStringLiteral("-s"), sec});
    QFile file(pub);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // In a minisign public key file the first line is a comment and the second is the base64 key;
    // a file with fewer lines gives an empty key line.
    const QList<QByteArray> lines = file.readAll().split('\n');
    return {lines.size() > 1 ? QString::fromLatin1(lines[1]) : QString(), sec};
}

QByteArray sign(const QByteArray &data, const KeyPair &key, const QString &folder)
{
    // A random name lets several signings share one folder without overwriting each other's
    // message or signature.
    const QString path = QDir(folder).filePath(QStringLiteral("signed-%1.bin").arg(QRandomGenerator::global()->generate()));
    QFile file(path);
    // A failed or short write returns empty before minisign runs.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return {};
    file.close();
    if (!runMinisign({QStringLiteral("-S"), QStringLiteral("-s"), key.secretKeyPath, QStringLiteral("-m"), path}))
        return {};
    // minisign writes the signature beside the message with ".minisig" appended; a file that
    // cannot be opened also gives empty bytes.
    QFile signature(path + QStringLiteral(".minisig"));
    return signature.open(QIODevice::ReadOnly) ? signature.readAll() : QByteArray();
}

} // namespace ReleaseFixtures
