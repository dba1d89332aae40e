#include "Support/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {
constexpr QFile::Permissions privateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions privateFile = QFile::ReadOwner | QFile::WriteOwner;
} // namespace

namespace PrivateFiles {

bool makeFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return true;
    // From the top down, so each folder made here is private from the moment it exists.
    const QStringList pieces = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder;
    for (const QString &piece : pieces) {
        folder += QLatin1Char('/') + piece;
        if (QFileInfo(folder).isDir())
            continue;
        // Another process may make it meanwhile: what counts is that it is a folder afterwards.
        if (!QDir().mkdir(folder, privateFolder) && !QFileInfo(folder).isDir())
            return false;
    }
    return true;
}

bool open(QSaveFile &file)
{
    const bool existed = QFileInfo::exists(file.fileName());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!existed && !file.setPermissions(privateFile)) {
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace PrivateFiles
