// A release archive as the update installer unpacks it after its signature held (the maker's
// build could still be wrong, and the unpacker must never write outside its folder, nor leave a
// link there that leads out of it).
#include "App/UpdateArchive.h"
#include "FuzzSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <unistd.h>

namespace {

// The link's target as written in it.
QString rawTarget(const QString &link)
{
    char buffer[4096];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(buffer, length));
}

// The real place the deepest reachable part of `path` is at, every link on the way followed.
QString reachedFolder(QString path)
{
    while (!path.isEmpty()) {
        const QString real = QFileInfo(path).canonicalFilePath();
        if (!real.isEmpty())
            return real;
        path = path.left(qMax<qsizetype>(0, path.lastIndexOf(QLatin1Char('/'))));
    }
    return QString();
}

bool isInside(const QString &real, const QString &folder)
{
    return real == folder || real.startsWith(folder + QLatin1Char('/'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Environment &environment = Fuzz::environment();
    const QString root = QDir(environment.folder).filePath(QStringLiteral("archive-fuzz"));
    const QString staging = QDir(root).filePath(QStringLiteral("staging"));
    QDir(root).removeRecursively();
    QDir().mkpath(staging);
    const UpdateArchive::Result result = UpdateArchive::unpack(Fuzz::bytes(data, size), staging);
    // Whatever the archive held, the root holds nothing but the staging folder.
    const QStringList outside = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    FUZZ_CHECK(outside == QStringList{QStringLiteral("staging")}, outside.join(QLatin1Char(',')));
    // An unpacked release leads nowhere else: every link reaches a place inside the folder.
    if (result == UpdateArchive::Result::unpacked) {
        const QString folder = QFileInfo(staging).canonicalFilePath();
        QDirIterator it(staging, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!QFileInfo(path).isSymLink())
                continue;
            const QString target = rawTarget(path);
            const QString reached = reachedFolder(QFileInfo(path).absolutePath() + QLatin1Char('/') + target);
            FUZZ_CHECK(isInside(reached, folder), path + QStringLiteral(" -> ") + target);
        }
    }
    QDir(root).removeRecursively();
    return 0;
}
