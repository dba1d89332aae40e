/*
 * Turns stored names, ids and bodies into display text by reading protocol-buffer framing by hand.
 * The varint, key and field-end readers share one cursor `pos` that each advances only on success.
 * protobufText and isProtobufMessage walk the top-level fields, readableText chooses between
 * plain, Base64 and raw protocol-buffer text, and cleanSenderPrefix applies readableText to the
 * part before the first ": ". Nothing keeps state between calls.
 */
#include "Notifications/NotificationText.h"

#include "Support/UnicodeText.h"

#include <QStringDecoder>

namespace {

// A base-128 varint of at most ten bytes, as field values and lengths are written.
bool readValueVarint(const QByteArray &data, qsizetype &pos, quint64 &value)
{
    // Little-endian groups of seven bits: bytes 0x96 0x01 give 0x16 | (0x01 << 7) = 150.
    value = 0;
    for (int i = 0; i < 10; ++i) {
        if (pos >= data.size())
            return false;
        const auto byte = quint8(data[pos++]);
        value |= quint64(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80))
            return true;
    }
    return false; // a tenth byte that still says "more"
}

// A field key; `shiftLimit` is where an over-long key is refused (the two readers differ by one).
bool readKey(const QByteArray &data, qsizetype &pos, quint64 &key, int shiftLimit)
{
    // With a limit of 62, a ninth byte that still says "more" brings `shift` to 63 and fails, so a
    // key has at most nine bytes.
    key = 0;
    int shift = 0;
    for (;;) {
        if (pos >= data.size())
            return false;
        const auto byte = quint8(data[pos++]);
        key |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
        shift += 7;
        if (shift > shiftLimit)
            return false;
    }
}

// Where a field of `length` bytes starting at `pos` ends, or -1 when it runs past the data.
qsizetype fieldEnd(const QByteArray &data, qsizetype pos, quint64 length)
{
    // Compared unsigned against the bytes left, so a huge length cannot overflow `pos + length`;
    // `pos` never exceeds the size here, so the subtraction is never negative.
    if (length > quint64(data.size() - pos))
        return -1;
    return pos + qsizetype(length);
}

// The stateless decoder reports any invalid or truncated sequence through hasError, which turns
// into none instead of replacement characters.
std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isBase64Alphabet(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/'
        || u == '=';
}

} // namespace

// Only varint and length-delimited fields are understood; fixed32 or fixed64 framing makes the
// whole message unreadable. Bytes 0A 03 'A' 'n' 'a' give key 0x0A (field 1, wire type 2), length
// 3, text "Ana".
std::optional<QString> protobufText(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    qsizetype pos = 0;
    while (pos < data.size()) {
        quint64 key = 0;
        if (!readKey(data, pos, key, 62))
            return std::nullopt;
        const quint64 wireType = key & 7;
        if (wireType == 0) {
            quint64 ignored = 0;
            if (!readValueVarint(data, pos, ignored))
                return std::nullopt;
        } else if (wireType == 2) {
            quint64 length = 0;
            if (!readValueVarint(data, pos, length))
                return std::nullopt;
            const qsizetype end = fieldEnd(data, pos, length);
            if (end < 0)
                return std::nullopt;
            // Field 1 with wire type 2 is key 0x0A. The first such field decides: an empty or
            // invalid text returns none without looking at any later field 1.
            if ((key & ~quint64(7)) == 8) {
                const std::optional<QString> text = strictUtf8(data.mid(pos, end - pos));
                if (!text)
                    return std::nullopt;
                const QString trimmed = trimmedText(*text);
                if (trimmed.isEmpty())
                    return std::nullopt;
                return trimmed;
            }
            pos = end;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool isProtobufMessage(const QByteArray &data)
{
    if (data.isEmpty())
        return false;
    qsizetype pos = 0;
    for (;;) {
        quint64 key = 0;
        // A key below 8 is field number 0, which a valid message never has.
        if (!readKey(data, pos, key, 62) || key < 8)
            return false;
        qsizetype end = -1;
        switch (key & 7) {
        case 0: {
            quint64 ignored = 0;
            if (!readValueVarint(data, pos, ignored))
                return false;
            end = pos;
            break;
        }
        case 1:
            end = fieldEnd(data, pos, 8);
            break;
        case 2: {
            quint64 length = 0;
            if (!readValueVarint(data, pos, length))
                return false;
            end = fieldEnd(data, pos, length);
            break;
        }
        case 5:
            end = fieldEnd(data, pos, 4);
            break;
        default:
            return false;
        }
        if (end < 0)
            return false;
        // True only when the last field ends exactly at the end of the data; data that stops
        // inside a field fails through fieldEnd.
        if (end == data.size())
            return true;
        pos = end;
    }
}

std::optional<QString> readableText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // Raw bytes whose first byte is 0x0A begin with the key of field 1, so they are read as a
    // message and never returned as plain text.
    if (!utf8.isEmpty() && utf8.front() == '\n')
        return protobufText(utf8);

    const QString t = trimmedText(text);
    if (t.isEmpty())
        return std::nullopt;

    // Leading "+" and "~" are left out of the Base64 test but kept in the returned `t`.
    qsizetype skip = 0;
    while (skip < t.size() && (t[skip] == u'+' || t[skip] == u'~'))
        ++skip;
    const QString r = t.mid(skip);
    const int length = characterCount(r);

    bool alphabetOnly = true;
    bool hasLetter = false;
    for (QChar c : r) {
        alphabetOnly = alphabetOnly && isBase64Alphabet(c);
        hasLetter = hasLetter || c.isLetter();
    }
    // "+393331234567" leaves twelve digits, a multiple of 4 but without a letter, so it comes back
    // as typed.
    if (length < 8 || length % 4 != 0 || !alphabetOnly || !hasLetter)
        return t; // a name, a phone number, nothing that could be an encoded id

    const auto decoded = QByteArray::fromBase64Encoding(r.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded) {
        if (std::optional<QString> inner = protobufText(*decoded))
            return inner;
    }
    // From here on the Base64 carried no field-1 text: a "+"-prefixed value of 16 or more
    // characters, or a long value that decodes to well-formed framing, counts as an opaque id.
    if (t.startsWith(u'+') && length >= 16)
        return std::nullopt;
    if (length < 16)
        return t;
    if (decoded && isProtobufMessage(*decoded))
        return std::nullopt;
    return t;
}

QString cleanSenderPrefix(const QString &text)
{
    const qsizetype separator = text.indexOf(QLatin1String(": "));
    if (separator < 0)
        return text;
    const QString prefix = text.left(separator);
    // Short prefixes and those with a space are taken to be real names and left alone.
    if (characterCount(prefix) < 16 || prefix.contains(u' '))
        return text;
    const std::optional<QString> readable = readableText(prefix);
    if (!readable)
        return text.mid(separator + 2);
    // `mid(separator)` keeps the ": ", so a decoded name replaces only the id in front of it.
    if (*readable != prefix)
        return *readable + text.mid(separator);
    return text;
}
