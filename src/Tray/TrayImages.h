#pragma once

#include "Tray/TrayJob.h"
#include "Tray/TrayProcess.h"

#include <QImage>
#include <QList>
#include <QUrl>

// The convert tool: images written again, beside themselves, as JPEG, PNG or WebP (or all into
// one PDF). Decoding applies the picture's orientation and keeps no metadata; HEIC goes through
// libheif. When WebP can't be written here, cwebp makes it from the source file.
//
// Contract: runs on the job's worker, one image at a time; sources are never changed. Every
// error throws and ends the job (outputs of earlier images stay).
namespace TrayImages {

// The first picture of the file, upright; null when it can't be read.
QImage decode(const QString &path);
// The file's type already is the target's.
bool hasFormat(const QString &path, TrayImageFormat format);
QList<TrayOutput> convertImages(const QList<QUrl> &images, TrayImageFormat format, const TrayToolPaths &tools);
QUrl convertImage(const QUrl &image, TrayImageFormat format, const TrayToolPaths &tools);
// The picture over opaque white, without alpha.
QImage flattenOnWhite(const QImage &image);
// Writes the picture as the format into the existing file at `destination` (quality 0.9 for the
// lossy ones); WebP falls back to cwebp from `source`.
void writeImageFile(const QString &destination, TrayImageFormat format, const QImage &image, const QString &source,
                    const TrayToolPaths &tools);
// cwebp -q 85 source -o destination; throws unless it ends with 0 and leaves a file.
void runCwebp(const QString &cwebp, const QString &source, const QString &destination, double timeoutSeconds);

} // namespace TrayImages
