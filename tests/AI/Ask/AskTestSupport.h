#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <optional>

// A base port whose five ports were all free a moment ago, so the tests of the port walk never
// meet the application (or another test run) on the real ports.
inline quint16 freePortBase(int count = 5)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        const quint16 base = quint16(QRandomGenerator::global()->bounded(20000, 60000));
        bool allFree = true;
        for (int i = 0; i < count && allFree; ++i) {
            QTcpServer probe;
            allFree = probe.listen(QHostAddress::LocalHost, quint16(base + i));
        }
        if (allFree)
            return base;
    }
    return 0;
}

// A raw loopback HTTP client: writes bytes, collects whatever comes back until the server closes.
class RawClient
{
public:
    explicit RawClient(quint16 port)
    {
        socket = std::make_unique<QTcpSocket>();
        QObject::connect(socket.get(), &QTcpSocket::readyRead, [this] { received += socket->readAll(); });
        QObject::connect(socket.get(), &QTcpSocket::disconnected, [this] { closed = true; });
        socket->connectToHost(QHostAddress::LocalHost, port);
    }

    bool waitConnected()
    {
        return QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    void write(const QByteArray &bytes)
    {
        waitConnected();
        socket->write(bytes);
        socket->flush();
    }
    bool waitRefused()
    {
        return QTest::qWaitFor([&] { return socket->error() == QAbstractSocket::ConnectionRefusedError; }, 5000);
    }
    bool waitClosed(int ms = 5000)
    {
        return QTest::qWaitFor([&] { return closed; }, ms);
    }
    void hangUp() { socket->abort(); }

    // Status and body of the reply, once the server has closed.
    int status() const
    {
        const qsizetype space = received.indexOf(' ');
        return space < 0 ? -1 : received.mid(space + 1, 3).toInt();
    }
    QByteArray body() const
    {
        const qsizetype end = received.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : received.mid(end + 4);
    }
    QByteArray head() const
    {
        const qsizetype end = received.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : received.left(end);
    }

    std::unique_ptr<QTcpSocket> socket;
    QByteArray received;
    bool closed = false;
};

inline QByteArray httpPost(const QByteArray &path, const QByteArray &body,
                           const QByteArray &extraHeaders = "Host: 127.0.0.1\r\n")
{
    return "POST " + path + " HTTP/1.1\r\n" + extraHeaders
        + "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}
