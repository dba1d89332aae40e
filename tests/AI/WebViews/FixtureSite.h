#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

class QTcpServer;
class QTcpSocket;

// A vendor web site on 127.0.0.1 for the web session's tests, in plain HTTP:
//   /login          the sign-in page
//   /signin         sets "sessionKey" and redirects to "/"
//   /login/code     sets "sessionKey" and stays on a sign-in page
//   /               the home page
//   /json           a page whose text is JSON
//   /api/organizations   200 or 401 as `probeAnswers` says
//   /set-other      sets the cookie "other" (for another host name of this server)
//   /cached         a text the browser may keep for an hour
//   /never          accepts the request and never answers
class FixtureSite : public QObject
{
    Q_OBJECT
public:
    FixtureSite();
    ~FixtureSite() override;

    bool isListening() const;
    quint16 port() const;
    QUrl url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const;
    int count(const QByteArray &path) const { return m_counts.value(path); }

    bool probeAnswers = false;

private:
    void read(QTcpSocket *socket);

    QTcpServer *m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QByteArray, int> m_counts;
};
