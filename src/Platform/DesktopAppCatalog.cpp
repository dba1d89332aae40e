/*
 * Indexes installed desktop applications from the .desktop files under the XDG data folders into
 * an immutable Snapshot, which answers lookups by desktop id, program path and window class. A
 * snapshot is read once, on a background thread by default or otherwise by the first caller, and
 * is later replaced whole when the folders change. m_mutex, m_reading and m_readDone keep one read
 * running at a time while other callers wait for it. Changes are detected through an inotify
 * descriptor owned by each snapshot, falling back to comparing folder stamps, and a reread reuses
 * entries whose files kept their stamp. Icon images are rendered on demand and cached per
 * snapshot.
 */
#include "Platform/DesktopAppCatalog.h"

#include "Platform/AppAliases.h"
#include "Platform/DesktopEntryReader.h"
#include "Platform/IconTheme.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QThread>
#include <algorithm>
#include <sys/inotify.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDesktopApps, "quillanthor.platform.apps", QtWarningMsg)

namespace {

const QString entrySuffix = QStringLiteral(".desktop");

// Trims, drops a ".desktop" suffix in any case and lower-cases: " Org.Foo.App.Desktop " becomes
// "org.foo.app".
QString lowerId(QString identifier)
{
    identifier = identifier.trimmed();
    if (identifier.endsWith(entrySuffix, Qt::CaseInsensitive))
        identifier.chop(entrySuffix.size());
    return identifier.toLower();
}

// Splits on ':' and keeps only absolute entries, cleaned. If the variable is unset or none of its
// entries qualify, the fallback is used.
QStringList environmentFolders(const char *variable, const QStringList &fallback)
{
    QStringList folders;
    for (const QString &folder : qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders << QDir::cleanPath(folder);
    }
    return folders.isEmpty() ? fallback : folders;
}

// A file's identity for "did it change": modification time and size.
struct FileStamp
{
    // A missing file stamps as {0, -1}; a size below zero is how read and rereadIfChanged
    // recognise a folder that did not exist.
    qint64 modified = 0;
    qint64 size = -1;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QFileInfo &info)
{
    return info.exists() ? FileStamp{info.lastModified().toMSecsSinceEpoch(), info.size()} : FileStamp{};
}

} // namespace

struct DesktopAppCatalog::Snapshot
{
    // Each snapshot owns its inotify descriptor, which closes when the last shared_ptr holder lets
    // it go.
    ~Snapshot()
    {
        if (changes >= 0)
            ::close(changes);
    }

    struct Parsed
    {
        FileStamp stamp;
        std::shared_ptr<const DesktopEntry> entry; // null: not an installed application
    };

    QHash<QString, InstalledApp> apps;        // by lower-cased desktop id
    QHash<QString, QString> iconNames;        // by lower-cased desktop id
    QHash<QString, InstalledApp> byProgram;   // by program file
    QHash<QString, InstalledApp> byClass;     // by lower-cased window class, desktop id or program name
    // Includes missing folders, stamped {0, -1}, so their later creation is noticed.
    QHash<QString, FileStamp> folderStamps;   // every folder read, to tell when to read again
    QHash<QString, Parsed> files;             // every entry file parsed, by path
    std::shared_ptr<IconTheme> icons;
    // Told of every change in the folders read (-1: no inotify; the stamps are compared instead).
    int changes = -1;
    // The snapshot is shared const across threads, while its icon cache fills lazily; the mutex
    // guards iconImages alone.
    mutable QMutex iconMutex;
    mutable QHash<QString, QImage> iconImages; // by lower-cased desktop id
};

DesktopAppCatalog::Folders DesktopAppCatalog::sessionFolders()
{
    const QString home = QDir::homePath();
    // Only the first entry of XDG_DATA_HOME is used; it comes first, so user entries take
    // precedence.
    const QString dataHome = environmentFolders("XDG_DATA_HOME", {home + QStringLiteral("/.local/share")}).first();
    QStringList data{dataHome};
    data += environmentFolders("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    // Flatpak and Snap add their exports to the session's data directories at login; a session
    // started otherwise still has their applications.
    for (const QString &exported : {dataHome + QStringLiteral("/flatpak/exports/share"),
                                    QStringLiteral("/var/lib/flatpak/exports/share"), QStringLiteral("/var/lib/snapd/desktop")}) {
        if (!data.contains(exported))
            data << exported;
    }
    // Duplicates would only repeat work, since a later folder could never win an id an earlier one
    // already decided.
    data.removeDuplicates();

    Folders folders;
    for (const QString &folder : data)
        folders.applications << folder + QStringLiteral("/applications");
    folders.icons = IconTheme::iconFoldersFor(data, home);
    folders.pixmaps = IconTheme::pixmapFoldersFor(data);
    // Only the platform theme knows the desktop's icon theme, and it answers on the main thread.
    if (qGuiApp && QThread::currentThread() == qGuiApp->thread())
        folders.themeName = QIcon::themeName();
    return folders;
}

DesktopAppCatalog::DesktopAppCatalog() : DesktopAppCatalog(sessionFolders(), true)
{
}

DesktopAppCatalog::DesktopAppCatalog(Folders folders, bool inBackground) : m_folders(std::move(folders))
{
    if (!inBackground)
        return;
    // Set before the thread starts, so a current() call made right after construction waits for
    // this read instead of starting its own.
    m_reading = true;
    m_reader = std::thread([this] {
        QElapsedTimer timer;
        timer.start();
        std::shared_ptr<const Snapshot> made = read(nullptr);
        qCDebug(lcDesktopApps) << made->apps.size() << "applications read in" << timer.elapsed() << "ms";
        QMutexLocker lock(&m_mutex);
        m_snapshot = std::move(made);
        m_reading = false;
        // Wakes callers blocked in current() or rereadIfChanged on m_reading.
        m_readDone.wakeAll();
    });
}

DesktopAppCatalog::~DesktopAppCatalog()
{
    // The thread captures this, so the destructor waits for the read to finish before members go
    // away.
    if (m_reader.joinable())
        m_reader.join();
}

std::shared_ptr<const DesktopAppCatalog::Snapshot> DesktopAppCatalog::read(const Snapshot *previous) const
{
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->icons = std::make_shared<IconTheme>(m_folders.icons, m_folders.pixmaps, m_folders.themeName);
    QSet<QString> decided; // ids a folder earlier in precedence has settled
    QHash<QString, bool> programShown;
    ProgramPaths programs;
    int parsed = 0;
    for (const QString &folder : m_folders.applications) {
        const QFileInfo top(folder);
        // The top folder is stamped even when missing or not a directory, so it can appear later
        // and be noticed.
        snapshot->folderStamps.insert(folder, stampOf(top));
        if (!top.isDir())
            continue;
        // Directories are walked as well so that every subfolder gets a stamp and an inotify
        // watch.
        QDirIterator walk(folder, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList entryFiles;
        while (walk.hasNext()) {
            const QString path = walk.next();
            const QFileInfo info = walk.fileInfo();
            if (info.isDir())
                snapshot->folderStamps.insert(path, stampOf(info));
            else if (path.endsWith(entrySuffix))
                entryFiles << path;
        }
        // Sorting gives a fixed parse order within a folder, independent of directory listing
        // order.
        std::sort(entryFiles.begin(), entryFiles.end());
        for (const QString &path : entryFiles) {
            // The path relative to the folder, with '/' turned into '-':
            // "<folder>/kde/foo.desktop" gives the id "kde-foo".
            QString id = path.mid(folder.size() + 1);
            id.chop(entrySuffix.size());
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            const QString key = id.toLower();
            if (decided.contains(key))
                continue;
            const FileStamp stamp = stampOf(QFileInfo(path));
            Snapshot::Parsed file;
            const auto old = previous ? previous->files.constFind(path) : snapshot->files.constEnd();
            // A file whose time and size match the previous snapshot reuses its parsed entry,
            // including a null one, without being read again.
            if (previous && old != previous->files.constEnd() && old->stamp == stamp) {
                file = *old;
            } else {
                file.stamp = stamp;
                if (std::optional<DesktopEntry> entry = DesktopEntry::read(path, id, &programs))
                    file.entry = std::make_shared<const DesktopEntry>(std::move(*entry));
                ++parsed;
            }
            snapshot->files.insert(path, file);
            // A broken copy above does not hide a working one below; a deleted one does.
            if (!file.entry)
                continue;
            decided.insert(key);
            // A hidden entry still settles its id, so copies in lower-precedence folders stay out,
            // but it is not listed.
            if (file.entry->hidden)
                continue;
            const InstalledApp &app = file.entry->app;
            snapshot->apps.insert(key, app);
            snapshot->iconNames.insert(key, file.entry->iconName);
            // Where entries share a program (a settings program's panels), the shown one speaks for it.
            const bool shown = !file.entry->noDisplay;
            // The first entry for a program is kept unless a later shown entry appears while the
            // kept one is not shown. If a NoDisplay panel comes first, a shown entry replaces it;
            // a second shown entry does not.
            if (!app.executable.isEmpty() && (!snapshot->byProgram.contains(app.executable) || (shown && !programShown.value(app.executable)))) {
                snapshot->byProgram.insert(app.executable, app);
                programShown.insert(app.executable, shown);
            }
        }
    }
    // Non-blocking, so draining events in rereadIfChanged never waits. If any watch cannot be
    // added, the descriptor is closed, the loop stops and all checks fall back to stamps.
    snapshot->changes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (auto folder = snapshot->folderStamps.cbegin(); folder != snapshot->folderStamps.cend() && snapshot->changes >= 0; ++folder) {
        if (folder->size < 0)
            continue; // a folder that isn't there yet is checked by its stamp
        constexpr quint32 events = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB
            | IN_DELETE_SELF | IN_MOVE_SELF;
        if (inotify_add_watch(snapshot->changes, QFile::encodeName(folder.key()).constData(), events) < 0) {
            ::close(snapshot->changes);
            snapshot->changes = -1;
        }
    }
    // Window classes: StartupWMClass first, then the names toolkits use when an entry says none.
    for (const InstalledApp &app : std::as_const(snapshot->apps)) {
        // Explicit window classes are filled first so a fallback name can never displace one.
        // Among entries with the same explicit class, whichever the hash visits last wins.
        if (!app.windowClass.isEmpty())
            snapshot->byClass.insert(app.windowClass.toLower(), app);
    }
    for (const InstalledApp &app : std::as_const(snapshot->apps)) {
        if (!app.windowClass.isEmpty())
            continue;
        // The desktop id and the program's file name serve as classes for entries without one; the
        // first entry to claim a name keeps it.
        for (const QString &name : {app.desktopId.toLower(), QFileInfo(app.executable).fileName().toLower()}) {
            if (!name.isEmpty() && !snapshot->byClass.contains(name))
                snapshot->byClass.insert(name, app);
        }
    }
    QMutexLocker lock(&m_mutex);
    // Counts only files actually parsed in this read, not those reused, and is reported by
    // parsedFileCount.
    m_parsed += parsed;
    return snapshot;
}

int DesktopAppCatalog::parsedFileCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_parsed;
}

void DesktopAppCatalog::waitUntilRead() const
{
    current();
}

std::shared_ptr<const DesktopAppCatalog::Snapshot> DesktopAppCatalog::current() const
{
    QMutexLocker lock(&m_mutex);
    // Waits out any read in progress. If there is still no snapshot, as when constructed without
    // the background read, this caller reads it with the lock released; others wait on m_reading
    // instead of the mutex.
    while (m_reading)
        m_readDone.wait(&m_mutex);
    if (m_snapshot)
        return m_snapshot;
    m_reading = true;
    lock.unlock();
    std::shared_ptr<const Snapshot> made = read(nullptr);
    lock.relock();
    m_snapshot = made;
    m_reading = false;
    m_readDone.wakeAll();
    return made;
}

std::shared_ptr<const DesktopAppCatalog::Snapshot> DesktopAppCatalog::fresh() const
{
    std::shared_ptr<const Snapshot> snapshot = current();
    // With inotify, asking whether anything changed costs one read: every lookup asks, so an
    // application removed is gone at once too. Without it only a lookup that misses compares stamps.
    return snapshot->changes >= 0 ? rereadIfChanged() : snapshot;
}

std::shared_ptr<const DesktopAppCatalog::Snapshot> DesktopAppCatalog::rereadIfChanged() const
{
    std::shared_ptr<const Snapshot> snapshot = current();
    bool changed = false;
    // Drains every queued event; any bytes read mean something changed. On an empty queue, the
    // non-blocking read returns -1 and the loop ends.
    if (snapshot->changes >= 0) {
        char events[4096];
        while (::read(snapshot->changes, events, sizeof events) > 0)
            changed = true;
    }
    // With inotify, only folders missing at read time are compared by stamp, since they have no
    // watch; without it, every folder is compared. The loop stops at the first difference.
    for (auto stamp = snapshot->folderStamps.cbegin(); stamp != snapshot->folderStamps.cend() && !changed; ++stamp) {
        if (snapshot->changes < 0 || stamp->size < 0)
            changed = stampOf(QFileInfo(stamp.key())) != stamp.value();
    }
    if (!changed)
        return snapshot;
    QMutexLocker lock(&m_mutex);
    while (m_reading)
        m_readDone.wait(&m_mutex);
    // Comparing pointers catches a replacement made while this thread waited, so the same change
    // is not read twice.
    if (m_snapshot != snapshot)
        return m_snapshot; // another thread read them again meanwhile
    m_reading = true;
    lock.unlock();
    qCDebug(lcDesktopApps) << "an application folder changed: reading the entries again";
    // The old snapshot is passed so unchanged entry files are reused instead of parsed again.
    std::shared_ptr<const Snapshot> made = read(snapshot.get());
    lock.relock();
    m_snapshot = made;
    m_reading = false;
    m_readDone.wakeAll();
    return made;
}

const InstalledApp *DesktopAppCatalog::find(const Snapshot &snapshot, const QString &identifier) const
{
    const QString key = lowerId(identifier);
    if (key.isEmpty())
        return nullptr;
    const auto direct = snapshot.apps.constFind(key);
    if (direct != snapshot.apps.constEnd())
        return &*direct;
    // Ids not found directly are retried through AppAliases' alternative desktop ids, in the order
    // it returns them, and the first installed one is taken.
    for (const QString &alias : AppAliases::desktopIds(key)) {
        const auto found = snapshot.apps.constFind(alias.toLower());
        if (found != snapshot.apps.constEnd())
            return &*found;
    }
    return nullptr;
}

std::optional<InstalledApp> DesktopAppCatalog::withIcon(const Snapshot &snapshot, const InstalledApp *app) const
{
    if (!app)
        return std::nullopt;
    InstalledApp result = *app;
    const QString key = app->desktopId.toLower();
    {
        // The cache lock is held only for the lookup and insert, so rendering runs unlocked. Two
        // threads may render the same icon, and the last insert wins.
        QMutexLocker lock(&snapshot.iconMutex);
        const auto kept = snapshot.iconImages.constFind(key);
        if (kept != snapshot.iconImages.constEnd()) {
            result.icon = *kept;
            return result;
        }
    }
    result.icon = snapshot.icons->image(snapshot.iconNames.value(key), iconSize);
    // An icon still being drawn off the main thread comes null: asked for again next time.
    if (result.icon.isNull())
        return result;
    QMutexLocker lock(&snapshot.iconMutex);
    snapshot.iconImages.insert(key, result.icon);
    return result;
}

std::optional<InstalledApp> DesktopAppCatalog::application(const QString &bundleIdentifier) const
{
    std::shared_ptr<const Snapshot> snapshot = fresh();
    const InstalledApp *app = find(*snapshot, bundleIdentifier);
    // A miss triggers one change check before giving up, but only for an identifier that is not
    // empty after trimming.
    if (!app && !lowerId(bundleIdentifier).isEmpty()) {
        snapshot = rereadIfChanged();
        app = find(*snapshot, bundleIdentifier);
    }
    return withIcon(*snapshot, app);
}

std::optional<InstalledApp> DesktopAppCatalog::applicationForExecutable(const QString &path) const
{
    if (path.isEmpty())
        return std::nullopt;
    std::shared_ptr<const Snapshot> snapshot = fresh();
    auto found = snapshot->byProgram.constFind(path);
    if (found == snapshot->byProgram.constEnd()) {
        snapshot = rereadIfChanged();
        found = snapshot->byProgram.constFind(path);
        if (found == snapshot->byProgram.constEnd())
            return std::nullopt;
    }
    return withIcon(*snapshot, &*found);
}

std::optional<InstalledApp> DesktopAppCatalog::applicationForWindowClass(const QString &windowClass) const
{
    if (windowClass.isEmpty())
        return std::nullopt;
    std::shared_ptr<const Snapshot> snapshot = fresh();
    auto found = snapshot->byClass.constFind(windowClass.toLower());
    if (found == snapshot->byClass.constEnd()) {
        snapshot = rereadIfChanged();
        found = snapshot->byClass.constFind(windowClass.toLower());
        if (found == snapshot->byClass.constEnd())
            return std::nullopt;
    }
    return withIcon(*snapshot, &*found);
}

QList<InstalledApp> DesktopAppCatalog::applications() const
{
    // Always checks for changes, so the full list reflects entries removed since the last read.
    std::shared_ptr<const Snapshot> snapshot = rereadIfChanged();
    QList<InstalledApp> all = snapshot->apps.values();
    // Sorted by bundleIdentifier ignoring case, then by desktopId, so entries with the same
    // identifier keep a fixed order.
    std::sort(all.begin(), all.end(), [](const InstalledApp &a, const InstalledApp &b) {
        return a.bundleIdentifier.toLower() < b.bundleIdentifier.toLower()
            || (a.bundleIdentifier.toLower() == b.bundleIdentifier.toLower() && a.desktopId < b.desktopId);
    });
    return all;
}

QImage DesktopAppCatalog::themeIcon(const QString &name) const
{
    // Uses the current snapshot's icon theme without checking for changes and without the
    // per-application cache.
    return current()->icons->image(name, iconSize);
}
