#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

class QMimeData;

// What a drag carries when it offers a file's contents instead of the file: an image dragged out
// of a web page, say. The drop saves it as a new file, which the tray then holds like any other.
struct DroppedContents
{
    QByteArray bytes;
    QString type; // MIME type
    QString name; // file name, with the type's extension
};

// Contents of a kind a drop can save: the first image or PDF type the drag offers, with bytes.
// Its name comes from the page address the drag names (text/x-moz-url, else the first line of
// text/uri-list) when that ends in a usable name, else "Immagine"/"Documento"; the extension is
// always the type's.
std::optional<DroppedContents> droppedContents(const QMimeData &data);
// Whether the drag offers such a type (its bytes are not read: a source sends them on request).
bool offersDroppedContents(const QMimeData &data);
// The file name for contents of `type` whose drag names `source` (may be empty).
QString droppedContentsName(const QString &type, const QString &source);
// Writes the contents to a free name in `folder` ("Immagine 2.png" beside an "Immagine.png");
// none when the folder refuses.
std::optional<QUrl> saveDroppedContents(const DroppedContents &contents, const QString &folder);
