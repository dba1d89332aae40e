/*
 * Decodes pictures and converts them into the tray's image formats. decode sends HEIF files to
 * libheif, which SharedLibrary loads on first need, and every other file to QImageReader; both
 * refuse pictures above a pixel limit. convertImages either merges all the images into one PDF or
 * converts each image that is not already in the target format. convertImage decodes, flattens
 * transparency for JPEG, and writes through TrayFiles::writeBesideSource, so each output lands in
 * a reserved free name. writeImageFile uses QImageWriter, and only for WebP falls back to running
 * cwebp when Qt cannot write it.
 */
#include "Tray/TrayImages.h"

#include "Tray/TrayFiles.h"
#include "Tray/TrayPdf.h"

#include "Support/SharedLibrary.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QPainter>

#include <libheif/heif.h>

#include <memory>

Q_LOGGING_CATEGORY(lcTrayHeif, "quillanthor.tray.heif", QtWarningMsg)

namespace {

// libheif, opened the first time a dropped picture may be HEIF: linked at start it brought its
// codecs (x265, libde265, dav1d, aom) into every run for a conversion few runs make.
struct HeifLibrary
{
    decltype(&heif_check_filetype) checkFiletype = nullptr;
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_read_from_file) readFromFile = nullptr;
    decltype(&heif_context_get_primary_image_handle) primaryImageHandle = nullptr;
    decltype(&heif_image_handle_release) handleRelease = nullptr;
    decltype(&heif_image_handle_get_width) handleWidth = nullptr;
    decltype(&heif_image_handle_get_height) handleHeight = nullptr;
    decltype(&heif_image_handle_has_alpha_channel) handleHasAlpha = nullptr;
    decltype(&heif_decode_image) decodeImage = nullptr;
    decltype(&heif_image_release) imageRelease = nullptr;
    decltype(&heif_image_get_plane_readonly) planeReadonly = nullptr;
    decltype(&heif_image_get_width) imageWidth = nullptr;
    decltype(&heif_image_get_height) imageHeight = nullptr;

    static const HeifLibrary *load()
    {
        // A function-local static is initialised once and thread-safely, so the load and its
        // warning happen at most once per run. A null result is kept as well, so a failed load is
        // not retried.
        static const HeifLibrary *loaded = []() -> const HeifLibrary * {
            SharedLibrary heif("libheif.so.1");
            if (!heif.isOpen()) {
                qCWarning(lcTrayHeif) << "libheif not available, HEIF pictures are not converted:" << heif.error();
                return nullptr;
            }
            // Static, so the returned pointer stays valid after load returns.
            static HeifLibrary library;
            heif.resolve(library.checkFiletype, "heif_check_filetype");
            heif.resolve(library.contextAlloc, "heif_context_alloc");
            heif.resolve(library.contextFree, "heif_context_free");
            heif.resolve(library.readFromFile, "heif_context_read_from_file");
            heif.resolve(library.primaryImageHandle, "heif_context_get_primary_image_handle");
            heif.resolve(library.handleRelease, "heif_image_handle_release");
            heif.resolve(library.handleWidth, "heif_image_handle_get_width");
            heif.resolve(library.handleHeight, "heif_image_handle_get_height");
            heif.resolve(library.handleHasAlpha, "heif_image_handle_has_alpha_channel");
            heif.resolve(library.decodeImage, "heif_decode_image");
            heif.resolve(library.imageRelease, "heif_image_release");
            heif.resolve(library.planeReadonly, "heif_image_get_plane_readonly");
            heif.resolve(library.imageWidth, "heif_image_get_width");
            heif.resolve(library.imageHeight, "heif_image_get_height");
            // When the check fails, load gives nullptr, and callers behave as if the library were
            // absent.
            if (!heif.complete()) {
                qCWarning(lcTrayHeif) << "libheif lacks functions we use:" << heif.missing();
                return nullptr;
            }
            return &library;
        }();
        return loaded;
    }
};

// Quality 90 is used for Qt's lossy writers and 85 for cwebp.
constexpr int trayImagesLossyQuality = 90;
constexpr int trayImagesCwebpQuality = 85;
// Larger pictures are refused rather than decoded: 16k × 16k is beyond any photo.
constexpr qint64 trayImagesMaxPixels = qint64(16384) * 16384;

bool trayImagesIsHeif(const QString &path)
{
    // The type from the extension is tried first; the file's bytes are read only when the
    // extension does not claim HEIF.
    const QString type = TrayFiles::contentType(path);
    if (type == QLatin1String("image/heif") || type == QLatin1String("image/heic")
        || type == QLatin1String("image/heic-sequence") || type == QLatin1String("image/heif-sequence"))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the first 12 bytes go to heif_check_filetype. If libheif is missing, the file counts as
    // not HEIF and goes to QImageReader.
    const QByteArray head = file.read(12);
    const HeifLibrary *heif = HeifLibrary::load();
    return heif
        && heif->checkFiletype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()))
        == heif_filetype_yes_supported;
}

QImage trayImagesDecodeHeif(const QString &path)
{
    const HeifLibrary *heif = HeifLibrary::load();
    if (!heif)
        return {};
    // The library's own free functions act as deleters, so every early return releases what was
    // allocated before it.
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif->contextAlloc(), heif->contextFree);
    if (!context)
        return {};
    const QByteArray native = QFile::encodeName(path);
    if (heif->readFromFile(context.get(), native.constData(), nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle *rawHandle = nullptr;
    if (heif->primaryImageHandle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle,
                                                                                     heif->handleRelease);
    // The product is taken in qint64 to avoid int overflow: 20000 × 20000 is 400,000,000, which is
    // over the limit and refused before decoding.
    const qint64 pixels = qint64(heif->handleWidth(handle.get())) * heif->handleHeight(handle.get());
    if (pixels <= 0 || pixels > trayImagesMaxPixels)
        return {};
    heif_image *rawImage = nullptr;
    // The decoder applies the picture's rotation and mirroring.
    if (heif->decodeImage(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
        != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, heif->imageRelease);
    int stride = 0;
    const uint8_t *plane = heif->planeReadonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif->imageWidth(image.get(), heif_channel_interleaved);
    const int height = heif->imageHeight(image.get(), heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0)
        return {};
    // view wraps libheif's plane without copying. The copy is taken before image releases that
    // plane on return.
    QImage view(plane, width, height, stride, QImage::Format_RGBA8888);
    QImage copy = view.copy();
    // Without alpha the result becomes RGB32, so hasAlphaChannel is false and a JPEG conversion
    // skips flattening.
    if (!heif->handleHasAlpha(handle.get()))
        copy = copy.convertToFormat(QImage::Format_RGB32);
    return copy;
}

const char *trayImagesWriterFormat(TrayImageFormat format)
{
    switch (format) {
    case TrayImageFormat::jpg:
        return "jpeg";
    case TrayImageFormat::png:
        return "png";
    case TrayImageFormat::webp:
        return "webp";
    case TrayImageFormat::pdf:
        return "pdf";
    }
    // This is reached only by a value outside the enumerators.
    return "";
}

} // namespace

QImage TrayImages::decode(const QString &path)
{
    if (trayImagesIsHeif(path))
        return trayImagesDecodeHeif(path);
    QImageReader reader(path);
    // Applies the orientation stored in the file's metadata.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size is read from the header before decoding. An unknown size lets read go ahead.
    if (size.isValid() && qint64(size.width()) * size.height() > trayImagesMaxPixels)
        return {};
    return reader.read();
}

bool TrayImages::hasFormat(const QString &path, TrayImageFormat format)
{
    const QString type = TrayFiles::contentType(path);
    // An empty type never matches, so a file with no type is always converted.
    return !type.isEmpty() && type == TrayImageFormats::mimeType(format);
}

QList<TrayOutput> TrayImages::convertImages(const QList<QUrl> &images, TrayImageFormat format,
                                            const TrayToolPaths &tools)
{
    if (format == TrayImageFormat::pdf) {
        if (images.isEmpty())
            return {};
        // Every image goes into one PDF. The output names a source only when there is a single
        // image; otherwise the source URL is empty.
        return {TrayOutput{TrayPdf::imagesToPDF(images), images.size() == 1 ? images.first() : QUrl()}};
    }
    QList<TrayOutput> outputs;
    for (const QUrl &image : images) {
        // Images already in the target format are skipped, so three PNGs converted to PNG give no
        // outputs. A throw from convertImage leaves the loop and passes to the caller.
        if (hasFormat(image.toLocalFile(), format))
            continue;
        outputs << TrayOutput{convertImage(image, format, tools), image};
    }
    return outputs;
}

QUrl TrayImages::convertImage(const QUrl &image, TrayImageFormat format, const TrayToolPaths &tools)
{
    const QString source = image.toLocalFile();
    QImage picture = decode(source);
    if (picture.isNull())
        throw TrayToolError(QStringLiteral("unreadable image"));
    // JPEG stores no alpha, so transparent areas become white. If flattening fails, the picture is
    // kept as it is.
    if (format == TrayImageFormat::jpg && picture.hasAlphaChannel()) {
        const QImage flat = flattenOnWhite(picture);
        if (!flat.isNull())
            picture = flat;
    }
    // For example, "photo.heic" converted to PNG is named "photo.png", or a numbered variant when
    // that name is taken.
    const QString outputName = TrayFiles::stem(QFileInfo(source).fileName()) + QLatin1Char('.') + TrayImageFormats::extension(format);
    // The lambda captures by reference. That holds because writeBesideSource runs the writer
    // before it returns.
    return TrayFiles::writeBesideSource(image, outputName, [&](const QString &destination) {
        writeImageFile(destination, format, picture, source, tools);
    });
}

QImage TrayImages::flattenOnWhite(const QImage &image)
{
    // flat is null when the allocation fails, and the caller then keeps the original.
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return {};
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

void TrayImages::writeImageFile(const QString &destination, TrayImageFormat format, const QImage &image,
                                const QString &source, const TrayToolPaths &tools)
{
    QImageWriter writer(destination, trayImagesWriterFormat(format));
    // PNG gets no quality setting, since it is lossless.
    if (format != TrayImageFormat::png)
        writer.setQuality(trayImagesLossyQuality);
    if (writer.write(image))
        return;
    // Any other format's failure throws the writer's error, and writeBesideSource then removes the
    // reserved file.
    if (format != TrayImageFormat::webp)
        throw TrayToolError(writer.errorString());
    // cwebp reads the source file from disk again rather than the decoded picture.
    runCwebp(tools.cwebp, source, destination, tools.timeoutSeconds);
}

void TrayImages::runCwebp(const QString &cwebp, const QString &source, const QString &destination,
                          double timeoutSeconds)
{
    // Both paths are absolute, so no name can pass for an option.
    const QStringList arguments{QStringLiteral("-quiet"), QStringLiteral("-q"),
                                QString::number(trayImagesCwebpQuality), QFileInfo(source).absoluteFilePath(),
                                QStringLiteral("-o"), QFileInfo(destination).absoluteFilePath()};
    const int status = TrayProcess::run(cwebp, arguments, timeoutSeconds);
    // A nonzero status and an empty output both count as failure, so status 0 with a 0-byte file
    // still throws.
    if (status != 0 || TrayFiles::fileByteSize(destination) < 1)
        throw TrayToolError(QStringLiteral("cwebp failed"));
}
