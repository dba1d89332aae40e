#pragma once

#include "Tray/TrayJob.h"

#include <QList>
#include <QString>
#include <QUrl>

// The ZIP tools: one archive of every tray item, or one per item, written by libarchive beside
// the (first) item. Trees are walked without following links (a link is stored as a link, so a
// loop ends), with their modes and times; ZIP64 where sizes need it.
//
// Contract: runs on the job's worker, one archive at a time; items are never changed.
namespace TrayZip {

// The zipAll job: "<name>.zip" for one item; for several, "Archivio.zip" holding the folder
// "Archivio" with every item (a repeated name gets " 2", " 3", …). Throws for no items.
QList<TrayOutput> zipFiles(const QList<QUrl> &items);
// The zipEach job: "<name>.zip" per item, in order; the first failure ends it (earlier
// archives stay).
QList<TrayOutput> zipEachFile(const QList<QUrl> &items);

// One tree to store: the file or folder at `path`, under `storedName` in the archive.
struct Root
{
    QString path;
    QString storedName;
};
// Writes the archive of the roots into the existing file at `destination` (after the folder
// entry `topFolder` when it is not empty); throws when any of it can't be read or written.
void writeArchive(const QString &destination, const QList<Root> &roots, const QString &topFolder = {});

} // namespace TrayZip
