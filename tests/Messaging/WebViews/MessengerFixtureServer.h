#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// Serves the messenger fixture pages (tests/fixtures/webmessenger) on 127.0.0.1 in plain HTTP:
// "/whatsapp/" → whatsapp.html, "/k/" → telegram.html; anything else is 404.
class MessengerFixtureServer : public QObject
{
    Q_OBJECT
public:
    MessengerFixtureServer();
    bool isListening() const;
    QUrl url(const QString &pathAndQuery) const;
    int count(const QByteArray &path) const { return m_counts.value(path); }

private:
    void read(QTcpSocket *socket);

    QTcpServer *m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QByteArray, int> m_counts;
};
