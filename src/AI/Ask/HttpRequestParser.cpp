/*
 * Parses one HTTP request incrementally into an AIAskRequest. feed appends to m_buffer and, until
 * the head is found, searches for the blank line from m_searchFrom; parseHead then fills method,
 * path and headers and fixes m_bodyStart and m_bodyLength, after which feed only waits for that
 * many bytes. contentLength checks the length text character by character before trusting it, and
 * parse runs a fresh parser over a whole buffer.
 */
#include "AI/Ask/HttpRequestParser.h"

#include <QStringList>
#include <limits>

namespace {

const QByteArray headSeparator = QByteArrayLiteral("\r\n\r\n");

} // namespace

std::optional<qint64> HttpRequestParser::contentLength(const QString &value, qint64 maxBody)
{
    // Only an optionally signed run of digits is a number; anything else reads as 0, as before.
    qsizetype i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) {
        negative = value[i] == u'-';
        ++i;
    }
    // An empty value or a lone sign reads as 0; a missing header arrives here empty, so such a
    // request completes at the end of its head.
    if (i == value.size())
        return 0;
    // Examples: "12a" and " 12" give 0, "+7" gives 7, "-0" gives 0, "-5" is refused.
    for (qsizetype j = i; j < value.size(); ++j) {
        if (value[j] < u'0' || value[j] > u'9')
            return 0;
    }
    qint64 length = 0;
    for (; i < value.size(); ++i) {
        const int digit = value[i].unicode() - u'0';
        // Checking before multiplying keeps length * 10 + digit inside qint64; a value such as
        // 99999999999999999999 is refused.
        if (length > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt; // overflow: never trust a wrapped length
        length = length * 10 + digit;
    }
    if (negative && length != 0)
        return std::nullopt;
    if (length > maxBody)
        return std::nullopt;
    return length;
}

HttpRequestParser::State HttpRequestParser::feed(const QByteArray &data)
{
    // A final state returns without appending, so bytes after completion are never buffered.
    if (m_state != State::NeedMore)
        return m_state;
    m_buffer.append(data);

    if (m_bodyStart < 0) {
        const qsizetype headEnd = m_buffer.indexOf(headSeparator, m_searchFrom);
        if (headEnd < 0) {
            // The separator may straddle two reads: look again from its longest possible prefix.
            m_searchFrom = qMax<qsizetype>(0, m_buffer.size() - (headSeparator.size() - 1));
            return m_state;
        }
        if (!parseHead(headEnd)) {
            m_state = State::Malformed;
            return m_state;
        }
    }

    // Example: a head ending at 100 gives body start 104; with length 20 the request completes
    // once 124 bytes are buffered, and mid cuts off anything after.
    if (m_buffer.size() - m_bodyStart < m_bodyLength)
        return m_state;
    m_request.body = m_buffer.mid(m_bodyStart, m_bodyLength);
    m_state = State::Complete;
    return m_state;
}

bool HttpRequestParser::parseHead(qsizetype headEnd)
{
    // Only the head is decoded as UTF-8; the body stays raw bytes.
    const QString head = QString::fromUtf8(m_buffer.constData(), headEnd);
    const QStringList lines = head.split(QStringLiteral("\r\n"));

    // Empty parts are skipped, so repeated spaces are tolerated; anything after the path is
    // ignored.
    const QStringList requestLine = lines.value(0).split(u' ', Qt::SkipEmptyParts);
    if (requestLine.size() < 2)
        return false;
    m_request.method = requestLine[0];
    m_request.path = requestLine[1];

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const qsizetype colon = line.indexOf(u':');
        // A header line without a colon is skipped rather than refused.
        if (colon < 0)
            continue;
        QString value = line.mid(colon + 1);
        qsizetype start = 0;
        qsizetype end = value.size();
        while (start < end && (value[start] == u' ' || value[start] == u'\t'))
            ++start;
        while (end > start && (value[end - 1] == u' ' || value[end - 1] == u'\t'))
            --end;
        const QString name = line.left(colon).toLower();
        if (m_request.headers.contains(name))
            m_request.repeatedHeaders.insert(name);
        m_request.headers.insert(name, value.mid(start, end - start));
    }

    const QString lengthName = QStringLiteral("content-length");
    if (m_request.isRepeated(lengthName)) {
        // Two lengths are two readings of where the body ends; none of them is read.
        m_bodyLength = 0;
    } else {
        const std::optional<qint64> length = contentLength(m_request.headers.value(lengthName), m_maxBody);
        // An invalid length makes feed report Malformed.
        if (!length)
            return false;
        m_bodyLength = *length;
    }
    m_bodyStart = headEnd + headSeparator.size();
    return true;
}

HttpRequestParser::State HttpRequestParser::parse(const QByteArray &buffer, AIAskRequest *request, qint64 maxBody)
{
    HttpRequestParser parser(maxBody);
    const State state = parser.feed(buffer);
    // The request is copied out only when complete; otherwise *request is left as it was.
    if (state == State::Complete && request)
        *request = parser.request();
    return state;
}
