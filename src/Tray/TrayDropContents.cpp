/*
 * Turns a drag that carries raw image or PDF bytes, not a file, into a named file on disk. The
 * first savable format the drag offers sets the type. Its bytes, the type and a name taken from
 * the drag's source address make up a DroppedContents. saveDroppedContents writes these under a
 * name that TrayFiles reserves in the given folder. Names are cleaned from the address's last path
 * segment and carry the type's preferred suffix whenever the MIME database knows one.
 */
#include "Tray/TrayDropContents.h"

#include "Tray/TrayFiles.h"

#include <QFile>
#include <QMimeData>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace {

// Longest name kept from an address, in characters; longer ones are cut before the extension.
constexpr int maximumStem = 120;

bool savable(const QString &type)
{
    return type.startsWith(QLatin1String("image/")) || type == QLatin1String("application/pdf");
}

QString firstSavableType(const QMimeData &data)
{
    // Formats are checked in the order the drag lists them, so the first image or PDF type wins.
    for (const QString &type : data.formats()) {
        if (savable(type))
            return type;
    }
    return {};
}

QString sourceAddress(const QMimeData &data)
{
    // text/x-moz-url is UTF-16 (address, newline, title); text/uri-list is lines of addresses.
    const QByteArray moz = data.data(QStringLiteral("text/x-moz-url"));
    // A payload of odd length cannot be UTF-16, so it falls through to text/uri-list.
    if (!moz.isEmpty() && moz.size() % 2 == 0) {
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(moz.constData()), moz.size() / 2);
        // Only the first line is kept, since it holds the address; the title after it is ignored.
        return text.section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    // Some toolkits hand a browser's UTF-16 address on under text/uri-list unchanged.
    const QByteArray list = data.data(QStringLiteral("text/uri-list"));
    // A NUL byte together with an even length is taken as UTF-16; anything else is read as UTF-8.
    const QString text = list.contains('\0') && list.size() % 2 == 0
        ? QString::fromUtf16(reinterpret_cast<const char16_t *>(list.constData()), list.size() / 2)
        : QString::fromUtf8(list);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Lines that start with # are comments in uri-list, so the first other non-empty line is
        // taken.
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#')))
            return trimmed;
    }
    return {};
}

} // namespace

QString droppedContentsName(const QString &type, const QString &source)
{
    const QString suffix = QMimeDatabase().mimeTypeForName(type).preferredSuffix();
    // Only the last path segment is used; for an address ending in /pics/cat.png?s=1 it is
    // cat.png.
    QString base = QUrl(source).fileName();
    // Only what names a file plainly: no path parts, no hidden or control characters.
    base.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f/\\\\]")));
    base = TrayFiles::stem(base).trimmed();
    // Leading dots are stripped so the saved file is never hidden.
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    if (base.size() > maximumStem)
        base.truncate(maximumStem);
    // When nothing usable is left, a fixed name is chosen by type: one for PDF, one for every
    // image type.
    if (base.isEmpty())
        base = type == QLatin1String("application/pdf") ? QStringLiteral("Documento") : QStringLiteral("Immagine");
    return suffix.isEmpty() ? base : base + QLatin1Char('.') + suffix;
}

bool offersDroppedContents(const QMimeData &data)
{
    return !firstSavableType(data).isEmpty();
}

std::optional<DroppedContents> droppedContents(const QMimeData &data)
{
    const QString type = firstSavableType(data);
    if (type.isEmpty())
        return std::nullopt;
    DroppedContents contents;
    contents.bytes = data.data(type);
    // A savable type that comes with no bytes counts as nothing to save.
    if (contents.bytes.isEmpty())
        return std::nullopt;
    contents.type = type;
    contents.name = droppedContentsName(type, sourceAddress(data));
    return contents;
}

std::optional<QUrl> saveDroppedContents(const DroppedContents &contents, const QString &folder)
{
    const std::optional<QString> path = TrayFiles::reserveUniqueFile(folder, contents.name);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    // A failed open, a short write or a failed flush removes the file, so no partial file is left
    // in the folder.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents.bytes) != contents.bytes.size()
        || !file.flush()) {
        file.remove();
        return std::nullopt;
    }
    return QUrl::fromLocalFile(*path);
}
