/*
 * Turns one incoming Notify D-Bus method call into a DesktopNotification. fromNotifyCall checks
 * the whole signature first, then walks the arguments in order with a libdbus iterator and cuts
 * each string to a size limit. The body goes through plainText, which drops tags and decodes a
 * small set of entities. The hints dictionary goes through desktopNotificationHints, which keeps
 * only the desktop entry, the image path and image data. Image data becomes a QImage only when its
 * declared sizes fit the bytes actually sent, and it is deep-copied out of the message.
 */
#include "Platform/DesktopNotification.h"

#include <QLoggingCategory>
#include <dbus/dbus.h>

// Defaults to warnings, the level every message in this file is logged at.
Q_LOGGING_CATEGORY(lcDesktopNotification, "quillanthor.platform.desktopnotification", QtWarningMsg)

// Notify(s app_name, u replaces_id, s app_icon, s summary, s body, as actions, a{sv} hints,
// i expire_timeout): the types are checked one by one, since any client may call it.

namespace {

// Reads the current basic string argument, so the caller must already know the type is a string. A
// null result reads as an empty string.
QString desktopNotificationString(DBusMessageIter *iter)
{
    const char *text = nullptr;
    dbus_message_iter_get_basic(iter, &text);
    return QString::fromUtf8(text ? text : "");
}

// Keeps at most limit UTF-16 units: with a limit of 4096, a 5000-unit text keeps its first 4096
// units, and shorter text is returned as it is.
QString desktopNotificationCut(QString text, qsizetype limit)
{
    if (text.size() > limit)
        text.truncate(limit);
    return text;
}

// The (iiibiiay) image of the "image-data" hint; null when its sizes don't match its bytes.
QImage desktopNotificationImage(DBusMessageIter *variant, const QString &sender)
{
    // The variant must hold a structure. Anything else, such as a plain string, yields a null
    // image and the caller moves on to the next hint.
    if (dbus_message_iter_get_arg_type(variant) != DBUS_TYPE_STRUCT) {
        qCWarning(lcDesktopNotification) << "image-data from" << sender << "is no structure: image dropped";
        return {};
    }
    DBusMessageIter field;
    dbus_message_iter_recurse(variant, &field);
    // The fields in order are width, height, rowstride, has-alpha, bits per sample and channels.
    // The boolean is stored in the same array as 0 or 1, so all six can be checked together below.
    const int expected[] = {DBUS_TYPE_INT32, DBUS_TYPE_INT32, DBUS_TYPE_INT32, DBUS_TYPE_BOOLEAN,
                            DBUS_TYPE_INT32, DBUS_TYPE_INT32};
    dbus_int32_t numbers[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (dbus_message_iter_get_arg_type(&field) != expected[i]) {
            qCWarning(lcDesktopNotification) << "image-data from" << sender << "has wrong field types: image dropped";
            return {};
        }
        if (expected[i] == DBUS_TYPE_BOOLEAN) {
            dbus_bool_t flag = false;
            dbus_message_iter_get_basic(&field, &flag);
            numbers[i] = flag ? 1 : 0;
        } else {
            dbus_message_iter_get_basic(&field, &numbers[i]);
        }
        dbus_message_iter_next(&field);
    }
    // After the six numbers, the seventh field must be a byte array. Its fixed-array view points
    // into the message rather than a copy.
    if (dbus_message_iter_get_arg_type(&field) != DBUS_TYPE_ARRAY
        || dbus_message_iter_get_element_type(&field) != DBUS_TYPE_BYTE) {
        qCWarning(lcDesktopNotification) << "image-data from" << sender << "has no bytes: image dropped";
        return {};
    }
    DBusMessageIter bytes;
    dbus_message_iter_recurse(&field, &bytes);
    const uchar *data = nullptr;
    int length = 0;
    dbus_message_iter_get_fixed_array(&bytes, &data, &length);

    // Widened to 64 bits so the stride and row products below are computed without int overflow.
    const qint64 width = numbers[0], height = numbers[1], stride = numbers[2];
    const bool alpha = numbers[3] != 0;
    const qint64 bitsPerSample = numbers[4], channels = numbers[5];
    // Example: a 48×48 RGBA image needs 8 bits per sample and 4 channels. Its stride must lie
    // between 192 and 256, and with a stride of 192 it needs at least 192*47 + 192 = 9216 bytes.
    // The last row needs only width*channels bytes, not a full stride.
    const bool sane = width > 0 && height > 0 && width <= DesktopNotification::maxImageSide
        && height <= DesktopNotification::maxImageSide && bitsPerSample == 8 && channels == (alpha ? 4 : 3)
        && stride >= width * channels && stride <= width * channels + 64
        && qint64(length) >= stride * (height - 1) + width * channels;
    if (!sane) {
        qCWarning(lcDesktopNotification) << "image-data from" << sender << "does not match its sizes: image dropped";
        return {};
    }
    // Wraps the bytes with the checked stride. RGB888 matches 3 channels and RGBA8888 matches 4.
    const QImage view(data, int(width), int(height), int(stride),
                      alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    return view.copy(); // the bytes belong to the message
}

// Walks the a{sv} entries. Each one is a key string followed by a variant, which is recursed into
// to see the type it really holds. Unknown keys are skipped without a message.
void desktopNotificationHints(DBusMessageIter *array, DesktopNotification &note)
{
    DBusMessageIter entry;
    dbus_message_iter_recurse(array, &entry);
    while (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter pair;
        dbus_message_iter_recurse(&entry, &pair);
        const QString key = desktopNotificationString(&pair);
        dbus_message_iter_next(&pair);
        DBusMessageIter variant;
        dbus_message_iter_recurse(&pair, &variant);
        const int type = dbus_message_iter_get_arg_type(&variant);
        if (key == QLatin1String("desktop-entry") && type == DBUS_TYPE_STRING) {
            note.desktopEntry = desktopNotificationCut(desktopNotificationString(&variant), 256);
        } else if ((key == QLatin1String("image-path") || key == QLatin1String("image_path")) && type == DBUS_TYPE_STRING) {
            note.imagePath = desktopNotificationCut(desktopNotificationString(&variant), 4096);
        } else if (key == QLatin1String("image-data") || key == QLatin1String("image_data")
                   || key == QLatin1String("icon_data")) {
            // The first image hint that yields an image wins, under any of its three spellings. A
            // hint that fails leaves the image null, so a later spelling can still fill it.
            if (note.image.isNull())
                note.image = desktopNotificationImage(&variant, note.sender);
        } else if (key == QLatin1String("desktop-entry") || key == QLatin1String("image-path")) {
            qCWarning(lcDesktopNotification) << "hint" << key << "from" << note.sender << "is no string: ignored";
        }
        dbus_message_iter_next(&entry);
    }
}

// Decodes one entity name, the text between '&' and ';'. An unknown name returns empty, so the
// caller keeps the '&' as text. Both "#65" and "#x41" give 'A'. Zero, values above 0x10FFFF and
// surrogates are refused, because they are not Unicode scalar values.
QString desktopNotificationEntity(QStringView name)
{
    if (name == u"amp")
        return QStringLiteral("&");
    if (name == u"lt")
        return QStringLiteral("<");
    if (name == u"gt")
        return QStringLiteral(">");
    if (name == u"quot")
        return QStringLiteral("\"");
    if (name == u"apos")
        return QStringLiteral("'");
    if (name == u"nbsp")
        return QString(QChar(0x00A0));
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X')
            ? name.mid(2).toUInt(&ok, 16)
            : name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t scalar = code;
            return QString::fromUcs4(&scalar, 1);
        }
    }
    return {};
}

} // namespace

// Scans the text one character at a time: text is kept, tags are dropped and entities are decoded.
// The input is first capped at maxMarkupLength so the scan stays bounded, and the result is
// trimmed and cut to maxTextLength.
QString DesktopNotification::plainText(const QString &markup)
{
    const QString input = markup.left(maxMarkupLength);
    QString out;
    out.reserve(input.size());
    qsizetype i = 0;
    while (i < input.size()) {
        const QChar c = input.at(i);
        if (c == u'<') {
            const qsizetype close = input.indexOf(u'>', i + 1);
            const qsizetype nextOpen = input.indexOf(u'<', i + 1);
            // A '<' that opens no tag is text ("a < b").
            const bool tag = close > i + 1 && (nextOpen < 0 || nextOpen > close)
                && (input.at(i + 1).isLetter() || input.at(i + 1) == u'/' || input.at(i + 1) == u'!');
            if (!tag) {
                out += c;
                ++i;
                continue;
            }
            const QStringView inside = QStringView(input).mid(i + 1, close - i - 1).trimmed();
            // After trimming the inside, only br and br/ in any case become a line break. Every
            // other tag is dropped together with its attributes.
            if (inside.compare(u"br", Qt::CaseInsensitive) == 0 || inside.compare(u"br/", Qt::CaseInsensitive) == 0)
                out += u'\n';
            i = close + 1;
        } else if (c == u'&') {
            const qsizetype semicolon = input.indexOf(u';', i + 1);
            // The ';' must come within 10 characters of the '&'. In "&#x10FFFF;" it is 9 ahead and
            // just fits. A longer or unknown name leaves the '&' as text, and scanning resumes
            // right after it.
            if (semicolon > i + 1 && semicolon - i <= 10) {
                const QString decoded = desktopNotificationEntity(QStringView(input).mid(i + 1, semicolon - i - 1));
                if (!decoded.isEmpty()) {
                    out += decoded;
                    i = semicolon + 1;
                    continue;
                }
            }
            out += c;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return desktopNotificationCut(out.trimmed(), maxTextLength);
}

std::optional<DesktopNotification> DesktopNotification::fromNotifyCall(DBusMessage *message)
{
    DesktopNotification note;
    note.sender = QString::fromUtf8(dbus_message_get_sender(message) ? dbus_message_get_sender(message) : "");
    // Checking the whole signature first means every get_basic call below reads the type it
    // expects. The arguments are then read strictly in signature order.
    if (!dbus_message_has_signature(message, "susssasa{sv}i")) {
        qCWarning(lcDesktopNotification) << "Notify from" << note.sender << "with the signature"
                                         << dbus_message_get_signature(message) << ": skipped";
        return std::nullopt;
    }
    DBusMessageIter args;
    dbus_message_iter_init(message, &args);
    note.appName = desktopNotificationCut(desktopNotificationString(&args), 256);
    dbus_message_iter_next(&args);
    dbus_uint32_t replaces = 0;
    dbus_message_iter_get_basic(&args, &replaces);
    note.replacesId = replaces;
    dbus_message_iter_next(&args);
    note.iconName = desktopNotificationCut(desktopNotificationString(&args), 4096);
    dbus_message_iter_next(&args);
    // The summary is only trimmed and cut; markup is stripped from the body alone.
    note.summary = desktopNotificationCut(desktopNotificationString(&args).trimmed(), maxTextLength);
    dbus_message_iter_next(&args);
    note.body = plainText(desktopNotificationString(&args));
    dbus_message_iter_next(&args); // actions: nothing the notch offers
    // Steps past the actions array to the hints dictionary. expire_timeout, which comes after the
    // hints, is never read.
    dbus_message_iter_next(&args);
    desktopNotificationHints(&args, note);
    return note;
}
