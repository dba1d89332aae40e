/*
 * Reports changes near a path by watching the entries of the nearest existing folder above it and
 * moving that watch whenever an event arrives. The constructor cleans the path and watches at
 * once; each event from the source re-runs rewatch() before the owner's callback, so the owner
 * always sees a watch that already fits the current folders.
 */
#include "Support/PathWatch.h"

#include "Support/FileEventSource.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path's nearest folder that exists: its own folder, else that folder's, up to the root.
QString deepestExistingFolder(const QString &path)
{
    // Starts from the path's parent, so a path that is itself an existing folder is watched
    // through the folder above it; for /a/b/c with only /a present, /a/b fails and /a is returned.
    QString folder = QFileInfo(path).absolutePath();
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        // At the root the parent is the folder itself, so a root that is no folder gives an empty
        // result instead of looping.
        if (parent == folder)
            return {};
        folder = parent;
    }
    return folder;
}

} // namespace

PathWatch::PathWatch(QString path, std::function<void()> onChange, QObject *parent)
    : QObject(parent), m_path(QDir::cleanPath(std::move(path))), m_onChange(std::move(onChange))
{
    rewatch();
}

PathWatch::~PathWatch()
{
    if (m_source)
        m_source->cancel();
    delete m_source;
}

void PathWatch::rewatch()
{
    if (QDir::isRelativePath(m_path))
        return;
    const QString folder = deepestExistingFolder(m_path);
    // Same folder with a live source: nothing to move, and the running source is kept.
    if (folder == m_folder && m_source && m_source->isActive())
        return;
    if (m_source) {
        m_source->cancel();
        // The old source may be the one whose callback is running rewatch() now, so it is deleted
        // later rather than at once.
        m_source->deleteLater();
    }
    m_folder = folder;
    // An empty folder leaves no source, so no event will come until a new PathWatch is made.
    if (folder.isEmpty())
        return;
    m_source = FileEventSource::watchEntries(
        folder,
        [this](FileEventSource::Events) {
            // Moves the watch first, so a folder that just appeared is watched before the owner
            // checks the path.
            rewatch();
            if (m_onChange)
                m_onChange();
        },
        this);
}
