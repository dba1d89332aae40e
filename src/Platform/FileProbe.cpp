#include "Platform/FileProbe.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
FileProbe *installedProbe = nullptr;
}

FileProbe &FileProbe::shared()
{
    static PosixFileProbe real;
    return installedProbe ? *installedProbe : real;
}

void FileProbe::setShared(FileProbe *probe)
{
    installedProbe = probe;
}

int PosixFileProbe::openReadOnly(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno ? errno : ENOENT;
    ::close(fd);
    return 0;
}

int PosixFileProbe::checkReadable(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    if (::stat(name.constData(), &info) != 0)
        return errno ? errno : ENOENT;
    if (::access(name.constData(), R_OK) != 0)
        return errno ? errno : EACCES;
    return 0;
}

std::optional<quint64> PosixFileProbe::inode(const QString &path)
{
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return quint64(info.st_ino);
}

int ScriptedFileProbe::openReadOnly(const QString &path)
{
    ++m_openCalls;
    const auto scripted = m_openErrors.constFind(path);
    if (scripted != m_openErrors.constEnd())
        return *scripted;
    return m_real.openReadOnly(path);
}

int ScriptedFileProbe::checkReadable(const QString &path)
{
    const auto scripted = m_openErrors.constFind(path);
    if (scripted != m_openErrors.constEnd())
        return *scripted;
    return m_real.checkReadable(path);
}
