/*
 * Pulls one named field out of a printed log message and unescapes its quoted text. messageField
 * finds the field and tells a hidden value from a missing one. It then hands the whole message, as
 * code points, to decodeQuoted, starting just after the opening quote. decodeQuoted copies
 * characters up to an unescaped quote and resolves each escape, and the result is stripped of
 * format characters and trimmed.
 */
#include "Notifications/LogMessageFields.h"

#include "Support/UnicodeText.h"

#include <QChar>
#include <string>

namespace {

bool isHexDigit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned hexValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    return unsigned(c - 'A' + 10);
}

bool isOctalDigit(char32_t c)
{
    return c >= '0' && c <= '7';
}

// Surrogate halves and values above U+10FFFF are no UTF-32 scalars, so they are refused before
// conversion.
bool isValidScalar(quint64 value)
{
    return value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
}

// Decodes the printed text from `start` (just after the opening quote) through the end of the
// message: the log's escapes are a mix of C, Swift and vis(3) styles.
QString decodeQuoted(const std::u32string &s, qsizetype start)
{
    std::u32string out;
    qsizetype i = start;
    const auto n = qsizetype(s.size());
    while (i < n) {
        const char32_t c = s[i];
        if (c == '"')
            break;
        if (c != '\\') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break; // a lone backslash at the very end
        const char32_t e = s[i + 1];
        switch (e) {
        case 'n':
            out.push_back('\n');
            i += 2;
            continue;
        case 't':
            out.push_back('\t');
            i += 2;
            continue;
        // A carriage return is dropped, so a \r\n pair yields a single newline.
        case 'r':
            i += 2;
            continue;
        case '"':
        case '\\':
        case '\'':
            out.push_back(e);
            i += 2;
            continue;
        case 'u': {
            qsizetype j = i + 2;
            if (j < n && s[j] == '{') {
                qsizetype k = j + 1;
                quint64 value = 0;
                bool overflow = false;
                // Accumulation stops once the value passes 0x10FFFF so it cannot wrap, but the
                // remaining digits are still skipped so the brace check looks at the right place.
                while (k < n && isHexDigit(s[k])) {
                    if (!overflow) {
                        value = value * 16 + hexValue(s[k]);
                        overflow = value > 0x10FFFF;
                    }
                    ++k;
                }
                if (k > j + 1 && k < n && s[k] == '}' && !overflow && isValidScalar(value)) {
                    out.push_back(char32_t(value));
                    i = k + 1;
                    continue;
                }
            }
            i += 2; // drop "\u"; reading goes on at what followed it
            continue;
        }
        // The backslash, the M and up to two following characters are all dropped.
        case 'M': {
            i += 2;
            for (int dropped = 0; dropped < 2 && i < n; ++dropped)
                ++i;
            continue;
        }
        case '^':
        case '-':
            i = std::min(n, i + 3);
            continue;
        default:
            break;
        }
        // Up to three octal digits starting at the escape character; only printable ASCII is kept,
        // so \101 gives "A" while \012 disappears entirely.
        if (isOctalDigit(e)) {
            qsizetype j = i + 1;
            unsigned value = 0;
            int digits = 0;
            while (j < n && digits < 3 && isOctalDigit(s[j])) {
                value = value * 8 + unsigned(s[j] - '0');
                ++j;
                ++digits;
            }
            if (value >= 0x20 && value <= 0x7E)
                out.push_back(char32_t(value));
            i = j;
            continue;
        }
        if (QChar::isNumber(e)) {
            ++i; // the backslash goes; the number is copied as an ordinary character next
            continue;
        }
        i += 2; // unknown escape: dropped together with its backslash
    }
    return QString::fromUcs4(out.data(), qsizetype(out.size()));
}

} // namespace

MessageField messageField(const QString &name, const QString &message)
{
    const QString needle = name + QLatin1String(": ");
    const qsizetype found = message.indexOf(needle);
    if (found < 0)
        return MessageField::absent();

    const qsizetype valueStart = found + needle.size();
    // The value ends where the next field's ", _" begins, or at the message end.
    qsizetype valueEnd = message.indexOf(QLatin1String(", _"), valueStart);
    if (valueEnd < 0)
        valueEnd = message.size();
    const QString value = message.mid(valueStart, valueEnd - valueStart);

    // A "<private>" anywhere in the value wins over any text it may also hold.
    if (value.contains(QLatin1String("<private>")))
        return MessageField::redacted();
    const QLatin1String opening("Optional(\"");
    const qsizetype openingAt = value.indexOf(opening);
    // A value without an optional string, such as nil, counts as absent.
    if (openingAt < 0)
        return MessageField::absent();

    // The quoted text may itself contain ", _", so decoding reads on through the whole message.
    const qsizetype textStart = valueStart + openingAt + opening.size();
    // The start is counted in code points by converting the prefix, because a QString index counts
    // UTF-16 units and differs after any character outside the Basic Multilingual Plane.
    const std::u32string before = message.left(textStart).toStdU32String();
    const QString decoded = decodeQuoted(message.toStdU32String(), qsizetype(before.size()));
    return MessageField::withText(trimmedText(stripFormatCharacters(decoded)));
}
