#pragma once

#include "Platform/AppCatalog.h"

#include <QMutex>
#include <QStringList>
#include <QWaitCondition>
#include <memory>
#include <thread>

class IconTheme;
struct DesktopEntry;

// The applications the desktop knows: the desktop entries of $XDG_DATA_HOME/applications, of each
// $XDG_DATA_DIRS/applications and of Flatpak's and Snap's exported folders, read as the Desktop
// Entry Specification says (an entry's id is its path under the folder with "/" as "-"; the first
// folder holding an id decides it, a Hidden entry there deletes it), with their icons from the
// icon theme at `iconSize` pixels.
//
// Contract (beyond `AppCatalog`'s):
// - The session's catalog starts reading on a thread of its own when it is made; a lookup made
//   before the first reading ends waits for it. Icons are read on the first lookup that needs one
//   and kept.
// - A lookup first checks whether a folder changed since it was read (inotify tells at the cost of
//   one read; where it can't, only a lookup that finds nothing compares the folders' times) and,
//   if one did, reads again, keeping the entries whose file did not change: an application
//   installed later is found by the next lookup.
class DesktopAppCatalog final : public AppCatalog
{
public:
    static constexpr int iconSize = 128;

    struct Folders
    {
        QStringList applications; // in precedence order
        QStringList icons;        // icon theme base folders, in order
        QStringList pixmaps;      // unthemed icon folders
        QString themeName;        // the user's icon theme; empty for "hicolor"
    };

    // The session's folders: XDG_DATA_HOME and XDG_DATA_DIRS (or their defaults), then Flatpak's
    // and Snap's exports when the data directories don't already name them; the icon theme the
    // desktop chose (Qt's platform theme knows it).
    static Folders sessionFolders();

    // The session's catalog, read in the background.
    DesktopAppCatalog();
    // A catalog of these folders; with `inBackground` false the first lookup reads them.
    explicit DesktopAppCatalog(Folders folders, bool inBackground = false);
    ~DesktopAppCatalog() override;

    std::optional<InstalledApp> application(const QString &bundleIdentifier) const override;
    std::optional<InstalledApp> applicationForExecutable(const QString &path) const override;
    std::optional<InstalledApp> applicationForWindowClass(const QString &windowClass) const override;
    QList<InstalledApp> applications() const override;
    QImage themeIcon(const QString &name) const override;

    // Waits until the catalog has been read once (tests, the benchmark).
    void waitUntilRead() const;
    // Number of entry files parsed so far (tests: unchanged files are not parsed again).
    int parsedFileCount() const;

private:
    struct Snapshot;
    std::shared_ptr<const Snapshot> current() const;
    std::shared_ptr<const Snapshot> fresh() const;
    std::shared_ptr<const Snapshot> rereadIfChanged() const;
    std::shared_ptr<const Snapshot> read(const Snapshot *previous) const;
    std::optional<InstalledApp> withIcon(const Snapshot &snapshot, const InstalledApp *app) const;
    const InstalledApp *find(const Snapshot &snapshot, const QString &identifier) const;

    Folders m_folders;
    mutable QMutex m_mutex;
    mutable QWaitCondition m_readDone;
    mutable bool m_reading = false;
    mutable std::shared_ptr<const Snapshot> m_snapshot;
    mutable int m_parsed = 0;
    std::thread m_reader;
};
