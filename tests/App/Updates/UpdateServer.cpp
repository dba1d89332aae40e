#include "UpdateServer.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

UpdateServer::UpdateServer()
{
    QFile certFile(fixturePath(QStringLiteral("feedback/loopback.crt")));
    QFile keyFile(fixturePath(QStringLiteral("feedback/loopback.key")));
    EXPECT_TRUE(certFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(keyFile.open(QIODevice::ReadOnly));
    m_certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(m_certificate);
    ssl.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem));
    ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(ssl);
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (auto *socket = qobject_cast<QSslSocket *>(m_server.nextPendingConnection()))
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    });
}

QUrl UpdateServer::host() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()));
}

QUrl UpdateServer::url(const QByteArray &path) const
{
    QUrl url = host();
    url.setPath(QString::fromUtf8(path));
    return url;
}

void UpdateServer::read(QSslSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.remove(0, headerEnd + 4);
    const QByteArray path = requestLine.size() > 1 ? requestLine[1] : QByteArray();
    m_paths << path;
    const Answer answer = m_answers.value(path, Answer{404, "not here", false});
    if (answer.silent)
        return;
    socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Length: "
                  + QByteArray::number(answer.body.size()) + "\r\nContent-Type: application/octet-stream\r\n\r\n");
    QByteArray body = answer.body;
    if (!m_holdPath.isEmpty() && path == m_holdPath) {
        m_heldRest = body.mid(m_holdBytes);
        body.truncate(m_holdBytes);
        m_heldSocket = socket;
        m_holdPath.clear();
    }
    for (qsizetype at = 0; at < body.size(); at += pieceBytes) {
        socket->write(body.mid(at, pieceBytes));
        socket->flush();
    }
}

void UpdateServer::releaseHeld()
{
    if (!m_heldSocket)
        return;
    m_heldSocket->write(std::exchange(m_heldRest, {}));
    m_heldSocket->flush();
    m_heldSocket = nullptr;
}
