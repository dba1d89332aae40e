/*
 * Wraps one inotify descriptor per watch. watch() records the inode the path names, opens a
 * non-blocking inotify instance with one watch and builds the source. A socket notifier calls
 * readEvents() whenever the descriptor is readable. readEvents() drains every queued event into
 * one Events set and calls the handler once. cancel() closes the descriptor and drops the handler;
 * the destructor calls it again, which then only resets fields.
 */
#include "Support/FileEventSource.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// For a plain file: content, attribute, self-move and self-delete changes, plus the entry changes
// that matter when the path is a folder.
constexpr uint32_t watchedEvents =
    IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// IN_MODIFY and IN_ATTRIB are left out, so writes to files inside the folder raise nothing.
constexpr uint32_t entryEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

// stat follows links, so this is the inode of the link's target; nullopt when the path is missing
// or can't be stat'ed.
std::optional<quint64> inodeOf(const QString &path)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return quint64(info.st_ino);
}

} // namespace

FileEventSource *FileEventSource::watch(const QString &path, Handler handler, QObject *parent)
{
    return watch(path, watchedEvents, std::move(handler), parent);
}

FileEventSource *FileEventSource::watchEntries(const QString &folder, Handler handler, QObject *parent)
{
    return watch(folder, entryEvents, std::move(handler), parent);
}

FileEventSource *FileEventSource::watch(const QString &path, quint32 mask, Handler handler, QObject *parent)
{
    // Taken before the watch exists; readEvents() compares it on IN_ATTRIB to tell whether the
    // path still names the same file.
    const std::optional<quint64> inode = inodeOf(path);
    if (!inode)
        return nullptr;
    // Each source has its own inotify instance, so the descriptor carries only this watch's
    // events. IN_NONBLOCK lets the read loop end at EAGAIN instead of blocking the main thread.
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (inotify_add_watch(fd, QFile::encodeName(path).constData(), mask) < 0) {
        ::close(fd);
        return nullptr;
    }
    return new FileEventSource(path, fd, *inode, std::move(handler), parent);
}

FileEventSource::FileEventSource(const QString &path, int fd, quint64 inode, Handler handler, QObject *parent)
    : QObject(parent), m_path(path), m_fd(fd), m_inode(inode), m_handler(std::move(handler))
{
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FileEventSource::readEvents);
}

FileEventSource::~FileEventSource()
{
    cancel();
}

void FileEventSource::cancel()
{
    if (m_notifier)
        m_notifier->setEnabled(false);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_handler = nullptr;
}

void FileEventSource::readEvents()
{
    Events events;
    // Aligned so the bytes can be read in place as inotify_event records.
    alignas(inotify_event) char buffer[8192];
    while (m_fd >= 0) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break; // EAGAIN: everything queued so far has been read
        // Records vary in length: each is the fixed header plus len bytes of name, and offset
        // steps over both.
        for (ssize_t offset = 0; offset < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
            const uint32_t mask = event->mask;
            if (mask & (IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
                events |= Write;
            // IN_IGNORED comes when the kernel drops the watch, as after the object is deleted, so
            // it also ends the watched object.
            if (mask & (IN_DELETE_SELF | IN_IGNORED))
                events |= Delete;
            if (mask & IN_MOVE_SELF)
                events |= Rename;
            // A mere mode or time change keeps the same inode and adds nothing.
            if (mask & IN_ATTRIB) {
                // The link count dropped: the path now names another file or none.
                const std::optional<quint64> now = inodeOf(m_path);
                if (!now || *now != m_inode)
                    events |= Delete;
            }
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    // A wakeup that yields none of the recognised events, or one after cancel() cleared the
    // handler, calls nothing.
    if (events && m_handler) {
        const Handler handler = m_handler; // the handler may cancel this source
        handler(events);
    }
}
