/*
 * Gives each convert format its toolbar label, file extension and MIME type, and each job kind the
 * title shown while it runs. fromRawValue inverts rawValue by trying every format, and extension
 * is derived from the label.
 */
#include "Tray/TrayJob.h"

QString TrayImageFormats::rawValue(TrayImageFormat format)
{
    switch (format) {
    case TrayImageFormat::jpg:
        return QStringLiteral("JPG");
    case TrayImageFormat::png:
        return QStringLiteral("PNG");
    case TrayImageFormat::webp:
        return QStringLiteral("WEBP");
    case TrayImageFormat::pdf:
        return QStringLiteral("PDF");
    }
    // Reached only for a value outside the enum; the result is an empty string.
    return {};
}

std::optional<TrayImageFormat> TrayImageFormats::fromRawValue(const QString &raw)
{
    // Compares against the exact labels, so "webp" or "Jpg" yields nullopt.
    for (TrayImageFormat format : all) {
        if (rawValue(format) == raw)
            return format;
    }
    return std::nullopt;
}

QString TrayImageFormats::extension(TrayImageFormat format)
{
    // For example WEBP becomes "webp".
    return rawValue(format).toLower();
}

QString TrayImageFormats::mimeType(TrayImageFormat format)
{
    switch (format) {
    case TrayImageFormat::jpg:
        return QStringLiteral("image/jpeg");
    case TrayImageFormat::png:
        return QStringLiteral("image/png");
    case TrayImageFormat::webp:
        return QStringLiteral("image/webp");
    case TrayImageFormat::pdf:
        return QStringLiteral("application/pdf");
    }
    return {};
}

QString TrayJob::title() const
{
    switch (kind) {
    case Kind::zipAll:
    case Kind::zipEach:
        // Both ZIP kinds share one title.
        return tr("Creo lo ZIP…");
    case Kind::shrinkPDF:
        return tr("Riduco il PDF…");
    case Kind::convert:
        return tr("Converto…");
    }
    return {};
}
