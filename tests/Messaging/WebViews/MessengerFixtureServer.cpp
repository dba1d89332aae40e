/*
 * A small HTTP/1.1 server for the page tests. It gathers each connection's bytes until the blank
 * line that ends the headers, then takes the path from the request line and answers with a fixture
 * file or a 404. After that it closes the connection. Requests are counted per path with the query
 * removed, and url() builds addresses on whatever port was picked.
 */
#include "MessengerFixtureServer.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

MessengerFixtureServer::MessengerFixtureServer() : m_server(new QTcpServer(this))
{
    // Port 0 lets the system choose a free port. A failed listen is not reported here, so tests
    // check isListening().
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool MessengerFixtureServer::isListening() const
{
    return m_server->isListening();
}

QUrl MessengerFixtureServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(pathAndQuery));
}

void MessengerFixtureServer::read(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    if (!buffer.contains("\r\n\r\n"))
        return;
    // For "GET /k/?x=1 HTTP/1.1" the second space-separated field is "/k/?x=1". A line without a
    // space gives an empty path, which matches no fixture and gets a 404.
    QByteArray path = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
    m_buffers.remove(socket);
    if (path.contains('?'))
        path = path.left(path.indexOf('?'));
    ++m_counts[path];
    QString file;
    if (path == "/whatsapp/")
        file = QStringLiteral("webmessenger/whatsapp.html");
    else if (path == "/k/")
        file = QStringLiteral("webmessenger/telegram.html");
    QByteArray body;
    QByteArray status = "404 Not Found";
    QFile source(fixturePath(file));
    if (!file.isEmpty() && source.open(QIODevice::ReadOnly)) {
        body = source.readAll();
        status = "200 OK";
    }
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                  "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}
