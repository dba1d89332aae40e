/*
 * Implements the loopback server. Each accepted socket waits until its request head is complete,
 * records the target, and then answers from the silent, endless and bodies lists, checked in that
 * order.
 */
#include "LoopbackHttp.h"

#include <QTcpSocket>

LoopbackHttp::LoopbackHttp()
{
    // Listens on a port the system picks; base reads that port back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // peek leaves the bytes queued, so a partial head is examined again on the next
                // readyRead.
                const QByteArray head = socket->peek(socket->bytesAvailable());
                if (!head.contains("\r\n\r\n"))
                    return;
                socket->readAll();
                // The target is the second space-separated word of the request line, so GET /a?b
                // HTTP/1.1 gives /a?b.
                const QString target = QString::fromLatin1(head.split(' ').value(1));
                requests << target;
                if (silent.contains(target))
                    return;
                if (endless.contains(target)) {
                    const QByteArray chunk(64 * 1024, 'x');
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n" + chunk);
                    // Each time data drains and less than one chunk is still waiting, another 64
                    // KiB chunk is queued, so the body keeps coming until the client closes.
                    connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
                        if (socket->bytesToWrite() < chunk.size())
                            socket->write(chunk);
                    });
                    return;
                }
                const auto found = bodies.constFind(target);
                const QByteArray body = found == bodies.constEnd() ? QByteArray("missing") : *found;
                const QByteArray status = found == bodies.constEnd() ? "404 Not Found" : "200 OK";
                socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
                              + "\r\nConnection: close\r\n\r\n" + body);
                // The connection is closed after the reply is queued, and the disconnected signal
                // then deletes the socket.
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl LoopbackHttp::base() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}
