#pragma once

#include <QFlags>
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

// Watches one file or folder for writes, deletion and renaming, like a kernel event source on an
// open descriptor: it follows the object the path named when the watch began, so a new file put
// at the same path later needs a new watch.
//
// Contract:
// - watch() answers nullptr when the path can't be watched (missing, no permission); the caller
//   then relies on its own polling.
// - The handler runs on the main thread with every event read in one go (a burst of writes
//   arrives as one or a few calls, never one per byte written).
// - For a folder, "write" means an entry was added, removed or renamed inside it.
// - The file being unlinked or replaced by a rename over its path counts as "delete" at once,
//   even while someone (our own database connection, for one) still holds it open.
// - cancel() stops all further calls; the owner then deletes the object (deleteLater() when
//   inside the handler).
class FileEventSource : public QObject
{
    Q_OBJECT
public:
    enum Event { Write = 0x1, Delete = 0x2, Rename = 0x4 };
    Q_DECLARE_FLAGS(Events, Event)

    using Handler = std::function<void(Events)>;

    static FileEventSource *watch(const QString &path, Handler handler, QObject *parent = nullptr);
    // A folder's entries only: one added, removed or renamed inside it is a "write"; writes to the
    // files inside are not reported (a busy folder's files would wake the watcher for nothing).
    static FileEventSource *watchEntries(const QString &folder, Handler handler, QObject *parent = nullptr);
    ~FileEventSource() override;

    QString path() const { return m_path; }
    void cancel();
    bool isActive() const { return m_fd >= 0; }

private:
    static FileEventSource *watch(const QString &path, quint32 mask, Handler handler, QObject *parent);
    FileEventSource(const QString &path, int fd, quint64 inode, Handler handler, QObject *parent);
    void readEvents();

    QString m_path;
    int m_fd = -1;
    quint64 m_inode = 0;
    Handler m_handler;
    QSocketNotifier *m_notifier = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FileEventSource::Events)
