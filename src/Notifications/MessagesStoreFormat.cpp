/*
 * Reads raw values from a message store. typedstreamText finds the first string class name, reads
 * a length marker a fixed number of bytes later and decodes that many bytes as UTF-8.
 * attachmentKind classifies one attachment, and attachmentPlaceholder turns the kinds of all
 * attachments into card text. Every bound is checked before bytes are read, so any input gives a
 * value or none.
 */
#include "Notifications/MessagesStoreFormat.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>

namespace {

constexpr char stringClassName[] = "NSString";
// The version and type bytes the archiver writes between the class name and the string's length.
constexpr qsizetype bytesAfterClassName = 5;
constexpr quint8 twoByteLength = 0x81;
constexpr quint8 fourByteLength = 0x82;

// A little-endian length of `width` bytes at `pos`; none when those bytes run past the data.
std::optional<quint64> littleEndian(const QByteArray &data, qsizetype pos, int width)
{
    if (pos < 0 || data.size() - pos < width)
        return std::nullopt;
    quint64 value = 0;
    // Bytes are combined from the highest position down, so the bytes 0x34 0x12 give 0x1234.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(data[pos + i]);
    return value;
}

bool isOneOf(const QString &value, std::initializer_list<const char *> options)
{
    return std::any_of(options.begin(), options.end(),
                       [&](const char *option) { return value == QLatin1String(option); });
}

bool isPicture(std::optional<MessageMediaKind> kind)
{
    return kind == MessageMediaKind::photo || kind == MessageMediaKind::gif;
}

} // namespace

std::optional<QString> typedstreamText(const QByteArray &data)
{
    const qsizetype name = data.indexOf(stringClassName);
    if (name < 0)
        return std::nullopt;
    // sizeof counts the terminating zero, hence the minus one; p is the position of the length
    // marker.
    const qsizetype p = name + qsizetype(sizeof(stringClassName) - 1) + bytesAfterClassName;
    if (p >= data.size())
        return std::nullopt;

    const auto marker = quint8(data[p]);
    std::optional<quint64> length;
    qsizetype start = 0;
    // Example: marker 0x81 followed by 0x2C 0x01 means 300 bytes of text starting three bytes
    // after the marker; any other marker byte is itself the length, e.g. 0x05 for five bytes.
    if (marker == twoByteLength) {
        length = littleEndian(data, p + 1, 2);
        start = p + 3;
    } else if (marker == fourByteLength) {
        length = littleEndian(data, p + 1, 4);
        start = p + 5;
    } else {
        length = marker;
        start = p + 1;
    }
    if (!length || *length == 0)
        return std::nullopt;
    // start never exceeds the data size here, and comparing against the bytes left rather than
    // adding start and length keeps a 32-bit length from overflowing.
    if (*length > quint64(data.size() - start))
        return std::nullopt;

    // Stateless, so a multibyte sequence cut off at the end counts as an error instead of being
    // held back; hasError then turns malformed text into none.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(data).sliced(start, qsizetype(*length)));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<MessageMediaKind> attachmentKind(const QString &mimeType, const QString &uti, const QString &extension,
                                               bool isSticker)
{
    // Checks run in a fixed order: the sticker flag wins over everything, and a GIF is caught
    // before the generic image/ test would call it a photo.
    if (isSticker)
        return MessageMediaKind::sticker;
    if (mimeType == QLatin1String("image/gif") || uti == QLatin1String("com.compuserve.gif")
        || extension == QLatin1String("gif"))
        return MessageMediaKind::gif;
    if (mimeType.startsWith(QLatin1String("image/")))
        return MessageMediaKind::photo;
    if (isOneOf(uti, {"public.jpeg", "public.heic", "public.heif", "public.png"})
        || isOneOf(extension, {"heic", "heif", "jpg", "jpeg", "png", "webp", "tif", "tiff"}))
        return MessageMediaKind::photo;
    if (mimeType.startsWith(QLatin1String("video/")) || isOneOf(uti, {"com.apple.quicktime-movie", "public.mpeg-4"})
        || isOneOf(extension, {"mov", "mp4", "m4v"}))
        return MessageMediaKind::video;
    if (mimeType.startsWith(QLatin1String("audio/")) || uti == QLatin1String("com.apple.coreaudio-format"))
        return MessageMediaKind::voice;
    if (isOneOf(extension, {"caf", "amr", "m4a", "mp3", "aac", "opus"}))
        return MessageMediaKind::voice;
    return std::nullopt;
}

QString attachmentPlaceholder(const QList<std::optional<MessageMediaKind>> &kinds)
{
    if (kinds.isEmpty())
        return QCoreApplication::translate("AppMessageReader", "Nuovo messaggio");
    // One unknown file among the attachments makes the whole message read as a generic attachment,
    // whatever the others are.
    if (kinds.contains(std::nullopt))
        return QCoreApplication::translate("AppMessageReader", "📎 Allegato");
    // kinds is non-empty and holds no empty optional here, so the first may be dereferenced; a
    // video, sticker or voice first decides the text.
    switch (*kinds.first()) {
    case MessageMediaKind::video:
        return QCoreApplication::translate("AppMessageReader", "🎥 Video");
    case MessageMediaKind::sticker:
        return QCoreApplication::translate("AppMessageReader", "Adesivo");
    case MessageMediaKind::voice:
        return QCoreApplication::translate("AppMessageReader", "🎤 Messaggio vocale");
    case MessageMediaKind::photo:
    case MessageMediaKind::gif:
        break;
    }
    // Pictures are counted over all attachments: [photo, video, gif] gives "📷 2 foto", [photo,
    // video] gives "📷 Foto" and [gif] alone gives "GIF".
    const qsizetype pictures = std::count_if(kinds.begin(), kinds.end(), isPicture);
    if (pictures >= 2)
        return QCoreApplication::translate("AppMessageReader", "📷 %1 foto").arg(pictures);
    return kinds.first() == MessageMediaKind::gif ? QStringLiteral("GIF") : QCoreApplication::translate("AppMessageReader", "📷 Foto");
}
