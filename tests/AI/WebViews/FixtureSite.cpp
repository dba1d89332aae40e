/*
 * Serves canned HTTP/1.1 answers on a local port for the web session tests. The constructor
 * listens on a port the system picks and, for each accepted socket, sends readyRead to read() and
 * deletes the socket once it disconnects. read() buffers bytes per socket until the header block
 * ends, takes the path from the request line without its query, counts it, then writes one fixed
 * answer and closes, except for /never, which gets no answer. The per-path counts let tests see
 * how many requests reached a path, for example whether a repeated fetch was answered from the
 * browser cache.
 */
#include "FixtureSite.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {
QByteArray fixtureAnswer(int status, const QByteArray &body, const QList<QByteArray> &headers = {})
{
    // Only the status codes used below get their own reason phrase; any other code is labelled Not
    // Found.
    QByteArray reason = status == 200 ? "OK" : status == 302 ? "Found" : status == 401 ? "Unauthorized" : "Not Found";
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    for (const QByteArray &header : headers)
        answer += header + "\r\n";
    // Content-Length marks where the body ends, and Connection: close matches the disconnect that
    // follows each answer.
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return answer;
}

QByteArray fixturePage(const QByteArray &text)
{
    return "<!doctype html><html><head><title>fixture</title></head><body>" + text + "</body></html>";
}
} // namespace

FixtureSite::FixtureSite() : m_server(new QTcpServer(this))
{
    // Port 0 lets the system choose a free port; port() and url() read it back.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Takes every pending connection in turn, since one newConnection signal may cover
        // several.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

FixtureSite::~FixtureSite() = default;

bool FixtureSite::isListening() const
{
    return m_server->isListening();
}

quint16 FixtureSite::port() const
{
    return m_server->serverPort();
}

QUrl FixtureSite::url(const QString &path, const QString &host) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(port());
    url.setPath(path);
    return url;
}

void FixtureSite::read(QTcpSocket *socket)
{
    // A request may arrive in several chunks, so bytes are kept per socket until the blank line
    // that ends the headers; a request body is never read.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    if (!buffer.contains("\r\n\r\n"))
        return;
    const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
    // The buffer is dropped once the headers are complete, so any later data on the socket starts
    // a fresh buffer.
    m_buffers.remove(socket);
    QByteArray path = requestLine.split(' ').value(1);
    // The query string is cut off, so /json?x=1 is counted and routed as /json.
    path = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
    // The count is taken before routing, so /never and unknown paths are counted too.
    ++m_counts[path];

    const QByteArray sessionCookie = "Set-Cookie: sessionKey=sk-fixture; Path=/; Max-Age=86400";
    QByteArray answer;
    // With no reply, the client's own load time-out is what ends this request.
    if (path == "/never")
        return; // held open, never answered
    if (path == "/login")
        answer = fixtureAnswer(200, fixturePage("<form><input id='email'></form>"));
    else if (path == "/signin")
        answer = fixtureAnswer(302, "", {sessionCookie, "Location: /"});
    else if (path == "/login/code")
        answer = fixtureAnswer(200, fixturePage("code sent"), {sessionCookie});
    else if (path == "/")
        answer = fixtureAnswer(200, fixturePage("Home"));
    else if (path == "/json")
        answer = fixtureAnswer(200, fixturePage("\n\n{\"five_hour\": {\"utilization\": 12}}"));
    else if (path == "/api/organizations")
        answer = probeAnswers ? fixtureAnswer(200, "[]", {"Content-Type: application/json"}) : fixtureAnswer(401, "{}");
    else if (path == "/cached")
        answer = fixtureAnswer(200, "quill-cached-body", {"Content-Type: text/plain", "Cache-Control: max-age=3600"});
    else if (path == "/set-other")
        answer = fixtureAnswer(200, fixturePage("other"), {"Set-Cookie: other=1; Path=/; Max-Age=86400"});
    else
        answer = fixtureAnswer(404, fixturePage("missing"));
    socket->write(answer);
    // Closing after each answer means one request per connection.
    socket->disconnectFromHost();
}
