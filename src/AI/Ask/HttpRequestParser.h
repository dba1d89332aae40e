#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

// One HTTP request as the hook server sees it. Header names are lower-cased; a later header of
// the same name replaces an earlier one, and the name is kept in `repeatedHeaders`, so a check can
// refuse a request whose meaning depends on which copy a reader takes.
struct AIAskRequest
{
    QString method;
    QString path;
    QHash<QString, QString> headers;
    QSet<QString> repeatedHeaders;
    QByteArray body;

    QString header(const QString &lowerCaseName) const { return headers.value(lowerCaseName); }
    bool hasHeader(const QString &lowerCaseName) const { return headers.contains(lowerCaseName); }
    bool isRepeated(const QString &lowerCaseName) const { return repeatedHeaders.contains(lowerCaseName); }
};

// Incremental parser of one HTTP/1.1 request per connection. Feed it bytes as they arrive; it
// remembers how far it looked for the end of the head, so a request that trickles in byte by byte
// costs linear time. Once the head is read it only waits for Content-Length bytes of body.
//
// Contract:
// - state() is NeedMore until the head and the whole body are in, then Complete (request() is
//   valid) or Malformed (the connection should be closed without a reply). Both are final.
// - Content-Length counts bytes. A value that is not a number counts as 0; a negative value, one
//   that overflows, or one beyond maxBody is Malformed rather than read. A repeated Content-Length
//   leaves the body unread (empty): the request is complete with its head, for the check to refuse.
// - A request line with fewer than two pieces is Malformed.
// - Bytes beyond the body are ignored.
class HttpRequestParser
{
public:
    enum class State { NeedMore, Complete, Malformed };

    explicit HttpRequestParser(qint64 maxBody = 1'000'000) : m_maxBody(maxBody) {}

    State feed(const QByteArray &data);
    State state() const { return m_state; }
    const AIAskRequest &request() const { return m_request; }
    qint64 bufferedBytes() const { return m_buffer.size(); }

    // The whole buffer parsed in one go (what a parser sees once everything has arrived).
    static State parse(const QByteArray &buffer, AIAskRequest *request, qint64 maxBody = 1'000'000);

    // The body length a Content-Length value announces: 0 for text that is not a number,
    // nullopt for a negative or overflowing number or one beyond maxBody.
    static std::optional<qint64> contentLength(const QString &value, qint64 maxBody);

private:
    bool parseHead(qsizetype headEnd);

    qint64 m_maxBody;
    QByteArray m_buffer;
    qsizetype m_searchFrom = 0;
    qsizetype m_bodyStart = -1;
    qint64 m_bodyLength = 0;
    State m_state = State::NeedMore;
    AIAskRequest m_request;
};
