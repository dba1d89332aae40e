/*
 * Shrinks PDFs and builds PDFs from images. reducePDF inspects the source through the probe and
 * then makes candidates in a private temporary folder: a qpdf rewrite with recompressed images, a
 * Ghostscript pass, a second pass with the screen preset when the first results are not small
 * enough, and page pictures for PDFs with little text. It keeps the smallest candidate if it
 * clears the acceptance ratio and copies it beside the source. imagesToPDF draws each readable
 * image as a page of its own size with QPdfWriter. The JPEG encoder, the file-written check and
 * writePicturePages are shared by these paths.
 */
#include "Tray/TrayPdf.h"

#include "Tray/TrayFiles.h"
#include "Tray/TrayImages.h"
#include "Tray/TrayPdfProbe.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUuid>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>

namespace {

// The rewrite's JPEG quality and the longest side it keeps, as a screen needs.
constexpr int trayPdfRewriteQuality = 75;
// Images above this pixel count are not recompressed.
constexpr int trayPdfRewriteMaxSide = 1600;
constexpr qint64 trayPdfMaxImagePixels = qint64(16384) * 16384;
// A page pictured at 150 dpi is capped: a poster-sized page would take gigabytes.
constexpr qint64 trayPdfMaxPicturePixels = qint64(12000) * 12000;

// Removes the private candidate folder however reducePDF ends.
class TrayPdfPrivateFolder
{
public:
    // The name is an uppercase UUID under the temp directory. The folder is made on construction
    // and removed with its contents in the destructor, so candidates disappear whether reducePDF
    // returns or throws.
    TrayPdfPrivateFolder()
        : m_path(QDir(QDir::tempPath()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()))
    {
        QDir().mkpath(m_path);
    }
    ~TrayPdfPrivateFolder() { QDir(m_path).removeRecursively(); }
    QString file(const QString &name) const { return QDir(m_path).filePath(name); }

private:
    QString m_path;
};

// Encodes in memory; an empty array means failure, and callers treat it that way.
QByteArray trayPdfJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

// At least one byte counts as a written output.
bool trayPdfWritten(const QString &path)
{
    return TrayFiles::fileByteSize(path) >= 1;
}

// An 8-bit RGB or gray image without masks or decode arrays, not yet JPEG: re-encoded as one,
// scaled down for the screen, when that is smaller.
void trayPdfRecompressImage(QPDFObjectHandle image)
{
    // Images already JPEG or JPEG 2000 are left alone, as are images with a chained filter array;
    // unfiltered images and images with a single other filter go on.
    QPDFObjectHandle dict = image.getDict();
    QPDFObjectHandle filter = dict.getKey("/Filter");
    if (filter.isName() && (filter.getName() == "/DCTDecode" || filter.getName() == "/JPXDecode"))
        return;
    if (filter.isArray())
        return;
    QPDFObjectHandle space = dict.getKey("/ColorSpace");
    if (!space.isName() || !dict.getKey("/BitsPerComponent").isInteger()
        || dict.getKey("/BitsPerComponent").getIntValue() != 8 || dict.hasKey("/Mask") || dict.hasKey("/Decode")
        || dict.hasKey("/ImageMask"))
        return;
    const bool gray = space.getName() == "/DeviceGray";
    if (!gray && space.getName() != "/DeviceRGB")
        return;
    if (!dict.getKey("/Width").isInteger() || !dict.getKey("/Height").isInteger())
        return;
    const long long width = dict.getKey("/Width").getIntValue();
    const long long height = dict.getKey("/Height").getIntValue();
    // The product is formed in long long before it is compared with the cap.
    if (width < 1 || height < 1 || width * height > trayPdfMaxImagePixels)
        return;
    const std::shared_ptr<Buffer> raw = image.getRawStreamData();
    // The decoded samples must fill exactly width × height × components bytes: a 100×50 RGB image
    // needs 15000. Anything else, such as padded rows, is left untouched.
    const std::shared_ptr<Buffer> data = image.getStreamData(qpdf_dl_generalized);
    const qint64 components = gray ? 1 : 3;
    if (!data || qint64(data->getSize()) != width * height * components)
        return;
    // This QImage only wraps qpdf's buffer; copy() gives an image of its own to scale.
    QImage picture(data->getBuffer(), int(width), int(height), int(width * components),
                   gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    QImage scaled = picture.copy();
    // A 3200×2000 image becomes 1600×1000.
    if (std::max(width, height) > trayPdfRewriteMaxSide)
        scaled = scaled.scaled(trayPdfRewriteMaxSide, trayPdfRewriteMaxSide, Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
    const QByteArray jpeg = trayPdfJpeg(scaled, trayPdfRewriteQuality);
    // The JPEG replaces the image only when it is smaller than the stream's current encoded bytes.
    if (jpeg.isEmpty() || qint64(jpeg.size()) >= qint64(raw->getSize()))
        return;
    // Width, height and DecodeParms must follow the new stream: the old parameters belonged to the
    // old filter, and scaling changed the size.
    image.replaceStreamData(std::string(jpeg.constData(), size_t(jpeg.size())), QPDFObjectHandle::newName("/DCTDecode"),
                            QPDFObjectHandle::newNull());
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(scaled.width()));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(scaled.height()));
    dict.removeKey("/DecodeParms");
}

// gs reads a "%" in the output name as a page-number field.
QString trayPdfGsOutputName(const QString &path)
{
    // "a%b.pdf" becomes "a%%b.pdf".
    QString escaped = path;
    return escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

} // namespace

TrayPdf::Inspection TrayPdf::inspect(const QString &path)
{
    Inspection inspection;
    QPdfDocument document;
    const QPdfDocument::Error error = document.load(path);
    // A password error marks the file locked; any other load error leaves it unopened.
    if (error == QPdfDocument::Error::IncorrectPassword) {
        inspection.locked = true;
        return inspection;
    }
    if (error != QPdfDocument::Error::None)
        return inspection;
    inspection.opened = true;
    inspection.pageCount = document.pageCount();
    QString text;
    for (int page = 0; page < inspection.pageCount; ++page)
        text += document.getAllText(page).text() + QLatin1Char('\n');
    // Page texts joined with newlines; trimming removes only the outer whitespace.
    inspection.textLength = int(text.trimmed().size());
    return inspection;
}

bool TrayPdf::triesScreenSetting(qint64 bestSoFar, qint64 sourceSize)
{
    return double(bestSoFar) > systemFilterThreshold * double(sourceSize);
}

bool TrayPdf::accepts(qint64 best, qint64 sourceSize)
{
    return double(best) < acceptance * double(sourceSize);
}

bool TrayPdf::wantsPagePictures(const Inspection &inspection)
{
    // max(…, 1) keeps a zero-page document from having a threshold of 0.
    return inspection.textLength < textDensityLimit * std::max(inspection.pageCount, 1);
}

void TrayPdf::writePicturePages(const QList<PicturePage> &pages, const QString &destination, bool samplesAreRaw)
{
    // Each page becomes one image XObject drawn by a content stream that scales the unit square to
    // the page's point size, so the MediaBox keeps the original page size.
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper document(pdf);
    for (const PicturePage &page : pages) {
        QPDFObjectHandle image = pdf.newStream(std::string(page.jpeg.constData(), size_t(page.jpeg.size())));
        QPDFObjectHandle imageDict = image.getDict();
        imageDict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        imageDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        imageDict.replaceKey("/Width", QPDFObjectHandle::newInteger(page.pixels.width()));
        imageDict.replaceKey("/Height", QPDFObjectHandle::newInteger(page.pixels.height()));
        imageDict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(page.gray ? "/DeviceGray" : "/DeviceRGB"));
        imageDict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        // Without a filter, the bytes in `jpeg` are read as raw samples.
        if (!samplesAreRaw)
            imageDict.replaceKey("/Filter", QPDFObjectHandle::newName("/DCTDecode"));

        const double w = page.points.width();
        const double h = page.points.height();
        const std::string content = "q " + std::to_string(w) + " 0 0 " + std::to_string(h) + " 0 0 cm /Im0 Do Q\n";
        QPDFObjectHandle contents = pdf.newStream(content);
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        xobjects.replaceKey("/Im0", image);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        QPDFObjectHandle pageDict = QPDFObjectHandle::newDictionary();
        pageDict.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        pageDict.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, w, h)));
        pageDict.replaceKey("/Contents", contents);
        pageDict.replaceKey("/Resources", resources);
        // false appends the page at the end, keeping page order.
        document.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(pageDict)), false);
    }
    const QByteArray native = QFile::encodeName(destination);
    QPDFWriter writer(pdf, native.constData());
    writer.setStreamDataMode(qpdf_s_compress);
    writer.write();
}

QUrl TrayPdf::imagesToPDF(const QList<QUrl> &images)
{
    // An empty list throws. Unreadable images are skipped, and it throws only when none can be
    // read.
    if (images.isEmpty())
        throw TrayToolError();
    QList<QImage> pictures;
    for (const QUrl &url : images) {
        const QImage picture = TrayImages::decode(url.toLocalFile());
        if (!picture.isNull())
            pictures << picture;
    }
    if (pictures.isEmpty())
        throw TrayToolError(QStringLiteral("no readable image"));
    // Several images share one fixed name; a single image keeps its stem. The file goes beside the
    // first image.
    const QString name = images.size() > 1 ? QStringLiteral("Immagini.pdf")
                                           : TrayFiles::stem(QFileInfo(images.first().toLocalFile()).fileName())
            + QStringLiteral(".pdf");
    return TrayFiles::writeBesideSource(images.first(), name, [&](const QString &destination) {
        // A page takes the picture's size, one pixel to the point.
        QPdfWriter writer(destination);
        // At 72 dpi a pixel is a point: an 800×600 picture makes an 800×600 pt page.
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            const QImage &picture = pictures[i];
            writer.setPageSize(QPageSize(QSizeF(picture.size()), QPageSize::Point));
            // The page size is set before begin() or newPage(), so each page takes its own
            // picture's size.
            if (i == 0) {
                if (!painter.begin(&writer))
                    throw TrayToolError(QStringLiteral("can't write the PDF"));
            } else if (!writer.newPage()) {
                throw TrayToolError(QStringLiteral("can't add a page"));
            }
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(picture.size())), picture);
        }
        if (!painter.end() || TrayFiles::fileByteSize(destination) < 1)
            throw TrayToolError(QStringLiteral("can't write the PDF"));
    });
}

bool TrayPdf::rewriteWithJpegImages(const QString &source, const QString &destination)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        const QByteArray native = QFile::encodeName(source);
        pdf.processFile(native.constData());
        // A failure on one image is swallowed; the other images are still recompressed.
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            for (auto &[key, image] : page.getImages()) {
                try {
                    trayPdfRecompressImage(image);
                } catch (const std::exception &) {
                    // An image that can't be decoded stays as it was.
                }
            }
        }
        const QByteArray out = QFile::encodeName(destination);
        QPDFWriter writer(pdf, out.constData());
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.setStreamDataMode(qpdf_s_compress);
        writer.setRecompressFlate(true);
        writer.write();
    } catch (const std::exception &) {
        return false;
    }
    return trayPdfWritten(destination);
}

bool TrayPdf::ghostscriptReduce(const QString &gs, const QString &source, const QString &destination, bool screen,
                                double timeoutSeconds)
{
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                          QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pdfwrite"),
                          QStringLiteral("-dCompatibilityLevel=1.5")};
    if (screen) {
        arguments << QStringLiteral("-dPDFSETTINGS=/screen");
    } else {
        // JPEG at half quality, pictures down to what a screen shows.
        arguments << QStringLiteral("-dAutoFilterColorImages=false") << QStringLiteral("-dColorImageFilter=/DCTEncode")
                  << QStringLiteral("-dAutoFilterGrayImages=false") << QStringLiteral("-dGrayImageFilter=/DCTEncode")
                  << QStringLiteral("-dJPEGQ=50") << QStringLiteral("-dDownsampleColorImages=true")
                  << QStringLiteral("-dColorImageResolution=150") << QStringLiteral("-dDownsampleGrayImages=true")
                  << QStringLiteral("-dGrayImageResolution=150");
    }
    // -f ends the options, so the source path is read as the input file.
    arguments << QStringLiteral("-sOutputFile=") + trayPdfGsOutputName(QFileInfo(destination).absoluteFilePath())
              << QStringLiteral("-f") << QFileInfo(source).absoluteFilePath();
    try {
        // A nonzero exit or a process error counts as no candidate.
        if (TrayProcess::run(gs, arguments, timeoutSeconds) != 0)
            return false;
    } catch (const std::exception &) {
        return false;
    }
    return trayPdfWritten(destination);
}

bool TrayPdf::rasterizePDF(const QString &source, const QString &destination, int dpi)
{
    QPdfDocument document;
    if (document.load(source) != QPdfDocument::Error::None)
        return false;
    const int count = document.pageCount();
    QList<PicturePage> pages;
    for (int index = 0; index < count; ++index) {
        // The page's size as shown: a turned page comes with its sides swapped.
        const QSizeF points = document.pagePointSize(index);
        // At 150 dpi an A4 page of 595×842 pt becomes 1240×1754 pixels.
        const QSize pixels(int(std::lround(points.width() * dpi / 72.0)), int(std::lround(points.height() * dpi / 72.0)));
        if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > trayPdfMaxPicturePixels)
            continue;
        QImage picture = document.render(index, pixels);
        if (picture.isNull())
            continue;
        if (picture.hasAlphaChannel())
            picture = TrayImages::flattenOnWhite(picture);
        // Alpha is flattened onto white and the picture made RGB888 for the JPEG; every page is
        // written as RGB.
        picture = picture.convertToFormat(QImage::Format_RGB888);
        const QByteArray jpeg = trayPdfJpeg(picture, pictureQuality);
        if (jpeg.isEmpty())
            continue;
        pages << PicturePage{jpeg, picture.size(), points, false};
    }
    // One skipped page fails the whole rasterization, so no output loses pages.
    if (pages.isEmpty() || pages.size() != count)
        return false;
    try {
        writePicturePages(pages, destination);
    } catch (const std::exception &) {
        return false;
    }
    return trayPdfWritten(destination);
}

std::optional<QString> TrayPdf::smallestCandidate(const QStringList &candidates)
{
    // Sizes are compared strictly, so a tie keeps the earlier candidate.
    if (candidates.isEmpty())
        return std::nullopt;
    QString best = candidates.first();
    qint64 bestSize = TrayFiles::fileByteSize(best);
    for (qsizetype i = 1; i < candidates.size(); ++i) {
        const qint64 size = TrayFiles::fileByteSize(candidates[i]);
        if (size < bestSize) {
            best = candidates[i];
            bestSize = size;
        }
    }
    return best;
}

std::optional<QUrl> TrayPdf::reducePDF(const QUrl &source, const TrayToolPaths &tools)
{
    const QString path = source.toLocalFile();
    const Inspection inspection = TrayPdfProbe::inspect(tools.pdfProbe, path, tools.pdfInspectionSeconds);
    if (!inspection.opened || inspection.locked)
        return std::nullopt;
    const qint64 sourceSize = TrayFiles::fileByteSize(path);
    if (sourceSize < 1)
        return std::nullopt;

    const TrayPdfPrivateFolder folder;
    QStringList candidates;
    // Names follow the candidate count, so a failed attempt's name is reused by the next one.
    auto next = [&] { return folder.file(QString::number(candidates.size()) + QStringLiteral(".pdf")); };

    if (const QString file = next(); rewriteWithJpegImages(path, file))
        candidates << file;
    if (const QString file = next(); ghostscriptReduce(tools.ghostscript, path, file, false, tools.timeoutSeconds))
        candidates << file;
    const std::optional<QString> soFar = smallestCandidate(candidates);
    // Without a candidate, the source size stands in, and triesScreenSetting compares the source
    // with itself.
    const qint64 bestSoFar = soFar ? TrayFiles::fileByteSize(*soFar) : sourceSize;
    if (triesScreenSetting(bestSoFar, sourceSize)) {
        if (const QString file = next(); ghostscriptReduce(tools.ghostscript, path, file, true, tools.timeoutSeconds))
            candidates << file;
    }
    if (wantsPagePictures(inspection)) {
        // Has a fixed name of its own, so it never overwrites a numbered candidate.
        if (const QString file = folder.file(QStringLiteral("raster.pdf")); TrayPdfProbe::rasterize(tools.pdfProbe, path, file, pictureDpi, tools.timeoutSeconds))
            candidates << file;
    }

    const std::optional<QString> best = smallestCandidate(candidates);
    if (!best || !accepts(TrayFiles::fileByteSize(*best), sourceSize))
        return std::nullopt;
    // The copy is made before the folder is removed, when this function returns.
    const QString name = TrayFiles::stem(QFileInfo(path).fileName()) + QStringLiteral(" ridotto.pdf");
    try {
        return TrayFiles::writeBesideSource(source, name,
                                            [&](const QString &destination) { TrayFiles::copyInto(*best, destination); });
    } catch (const std::exception &) {
        // A failed write gives no output instead of an error, so shrinkPDF does not fail as a
        // whole.
        return std::nullopt;
    }
}
