#include "LoopbackHttpsServer.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>

namespace {
QByteArray readFixture(const QString &relative)
{
    QFile file(fixturePath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

QByteArray LoopbackRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool LoopbackRequest::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.cbegin(), headers.cend(),
                       [&](const auto &pair) { return pair.first.compare(name, Qt::CaseInsensitive) == 0; });
}

LoopbackHttpsServer::LoopbackHttpsServer() : m_server(new QSslServer(this))
{
    m_certificates = QSslCertificate::fromData(readFixture(QStringLiteral("ai/tls/loopback.crt")));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(m_certificates.value(0));
    configuration.setPrivateKey(QSslKey(readFixture(QStringLiteral("ai/tls/loopback.key")), QSsl::Rsa));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(configuration);
    // A TLS connection is pending only once its handshake is done.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpsServer::accept);
    m_server->listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpsServer::~LoopbackHttpsServer() = default;

bool LoopbackHttpsServer::isListening() const
{
    return m_server->isListening();
}

QUrl LoopbackHttpsServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server->serverPort());
    url.setPath(QStringLiteral("/"));
    return url;
}

AIUsageEndpoints LoopbackHttpsServer::endpoints() const
{
    AIUsageEndpoints endpoints;
    endpoints.claudeAPI = baseUrl();
    endpoints.chatGPT = baseUrl();
    endpoints.claudeWeb = baseUrl();
    endpoints.extraTrustedCertificates = m_certificates;
    return endpoints;
}

void LoopbackHttpsServer::answer(const QByteArray &path, int status, const QByteArray &body, const HeaderList &headers)
{
    route(path, [=](const LoopbackRequest &) { return LoopbackResponse{status, body, headers, false}; });
}

int LoopbackHttpsServer::count(const QByteArray &path) const
{
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
                             [&](const LoopbackRequest &request) { return request.path == path; }));
}

bool LoopbackHttpsServer::waitForRequests(int total, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return m_requests.size() >= total; }, timeoutMs);
}

void LoopbackHttpsServer::accept()
{
    while (QTcpSocket *pending = m_server->nextPendingConnection()) {
        auto *socket = qobject_cast<QSslSocket *>(pending);
        if (!socket) {
            pending->deleteLater();
            continue;
        }
        socket->setParent(this);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
        read(socket);
    }
}

void LoopbackHttpsServer::read(QSslSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.remove(0, end + 4);
    LoopbackRequest request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1).split('?').value(0);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    m_requests.append(request);
    const auto route = m_routes.constFind(request.path);
    const LoopbackResponse response =
        route != m_routes.constEnd() ? (*route)(request) : LoopbackResponse{404, "{}", {}, false};
    if (!response.silent)
        respond(socket, response);
}

void LoopbackHttpsServer::respond(QSslSocket *socket, const LoopbackResponse &response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    out += "Content-Type: application/json\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n" + response.body;
    socket->write(out);
    socket->disconnectFromHost();
}
