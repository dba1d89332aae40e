#include "Platform/FileProbe.h"

#include <QFile>
#include <dirent.h>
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
    // O_NONBLOCK: a FIFO at a probed path would otherwise wait for a writer for ever.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno ? errno : ENOENT;
    ::close(fd);
    return 0;
}

bool PosixFileProbe::canListDirectory(const QString &path)
{
    DIR *directory = ::opendir(QFile::encodeName(path).constData());
    if (!directory)
        return false;
    errno = 0;
    while (::readdir(directory)) {
    }
    const bool listed = errno == 0;
    ::closedir(directory);
    return listed;
}

int PosixFileProbe::checkReadable(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {};
    if (::stat(name.constData(), &info) != 0)
        return errno ? errno : ENOENT;
    if (::access(name.constData(), R_OK) != 0)
        return errno ? errno : EACCES;
    return 0;
}

std::optional<quint64> PosixFileProbe::inode(const QString &path)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return quint64(info.st_ino);
}

int ScriptedFileProbe::openReadOnly(const QString &path)
{
    ++m_openCalls;
    m_probed << path;
    const auto scripted = m_openErrors.constFind(path);
    if (scripted != m_openErrors.constEnd())
        return *scripted;
    return m_real.openReadOnly(path);
}

bool ScriptedFileProbe::canListDirectory(const QString &path)
{
    m_probed << path;
    if (m_openErrors.contains(path))
        return false;
    return m_real.canListDirectory(path);
}

int ScriptedFileProbe::checkReadable(const QString &path)
{
    const auto scripted = m_openErrors.constFind(path);
    if (scripted != m_openErrors.constEnd())
        return *scripted;
    return m_real.checkReadable(path);
}
