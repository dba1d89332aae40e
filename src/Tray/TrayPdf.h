#pragma once

#include "Tray/TrayJob.h"
#include "Tray/TrayProcess.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <optional>

// The PDF tools: images into one PDF, and a smaller copy of a PDF. The reduction writes its
// candidates into a private folder (a rewrite with images as JPEG, Ghostscript's medium and
// screen settings when gs is there, every page as a JPEG picture for scans), keeps the smallest
// when it is clearly smaller than the source, and copies it beside the source as
// "<name> ridotto.pdf".
//
// Contract: runs on the job's worker, one PDF and one candidate at a time; the source is never
// changed and the private folder is gone when reducePDF returns. PDFium opens the source only in
// the PDF probe's child process (TrayPdfProbe), under a time limit.
namespace TrayPdf {

// The best candidate must be below this share of the source's size.
inline constexpr double acceptance = 0.95;
// Ghostscript's screen setting is tried only while the best is above this share.
inline constexpr double systemFilterThreshold = 0.7;
// Fewer characters of text per page than this: the pages are pictures of a scan.
inline constexpr int textDensityLimit = 40;
inline constexpr int pictureDpi = 150;
inline constexpr int pictureQuality = 60;

// What opening a PDF tells.
struct Inspection
{
    bool opened = false;
    bool locked = false; // a password is needed to open it
    int pageCount = 0;
    int textLength = 0; // characters of its text, white space trimmed at both ends
};
// In this process, with PDFium: only for PDFs we wrote ourselves, or inside the PDF probe
// (TrayPdfProbe), since a crafted PDF can keep PDFium spinning.
Inspection inspect(const QString &path);

// One page of a picture PDF: a JPEG drawn over the whole page box (points).
struct PicturePage
{
    QByteArray jpeg;
    QSize pixels;
    QSizeF points;
    bool gray = false;
};
// Writes the pages, each holding its JPEG bytes unchanged (or, with `samplesAreRaw`, plain 8-bit
// samples the writer deflates); throws when it can't.
void writePicturePages(const QList<PicturePage> &pages, const QString &destination, bool samplesAreRaw = false);

// The rules of the reduction over sizes in bytes and what opening the PDF told.
bool triesScreenSetting(qint64 bestSoFar, qint64 sourceSize);
bool accepts(qint64 best, qint64 sourceSize);
bool wantsPagePictures(const Inspection &inspection);

// One page per readable image, beside the first image: "Immagini.pdf" for several, "photo.pdf"
// for one photo.jpg. Throws when no image can be read or the PDF can't be written.
QUrl imagesToPDF(const QList<QUrl> &images);
// The reduced copy beside the source; none when it doesn't shrink or can't be made.
std::optional<QUrl> reducePDF(const QUrl &source, const TrayToolPaths &tools);

// The candidates, each true when a file of at least one byte was written.
bool rewriteWithJpegImages(const QString &source, const QString &destination);
bool ghostscriptReduce(const QString &gs, const QString &source, const QString &destination, bool screen,
                       double timeoutSeconds);
// Every page as a JPEG picture, rendered by PDFium in this process: the PDF probe's work.
bool rasterizePDF(const QString &source, const QString &destination, int dpi);
// The smallest of the files; of equal sizes the earlier. None for an empty list.
std::optional<QString> smallestCandidate(const QStringList &candidates);

} // namespace TrayPdf
