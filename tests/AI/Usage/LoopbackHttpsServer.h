#pragma once

#include "AI/Usage/AIUsageEndpoints.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QUrl>
#include <functional>

class QSslServer;
class QSslSocket;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct LoopbackRequest
{
    QByteArray method;
    QByteArray path;
    HeaderList headers; // in the order the client sent them

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

struct LoopbackResponse
{
    int status = 200;
    QByteArray body;
    HeaderList headers;
    bool silent = false; // keep the connection open and never answer
};

// A real HTTPS server on 127.0.0.1 with a certificate that only the tests trust. Each path answers
// through its route (404 when it has none); every request is recorded.
class LoopbackHttpsServer : public QObject
{
    Q_OBJECT
public:
    using Route = std::function<LoopbackResponse(const LoopbackRequest &)>;

    LoopbackHttpsServer();
    ~LoopbackHttpsServer() override;

    bool isListening() const;
    QUrl baseUrl() const;
    // Both vendors' hosts on this server, trusting its certificate.
    AIUsageEndpoints endpoints() const;

    void route(const QByteArray &path, Route answer) { m_routes.insert(path, std::move(answer)); }
    // A fixed answer for a path.
    void answer(const QByteArray &path, int status, const QByteArray &body, const HeaderList &headers = {});

    const QList<LoopbackRequest> &requests() const { return m_requests; }
    int count(const QByteArray &path) const;
    bool waitForRequests(int total, int timeoutMs = 10000) const;

private:
    void accept();
    void read(QSslSocket *socket);
    void respond(QSslSocket *socket, const LoopbackResponse &response);

    QSslServer *m_server;
    QList<QSslCertificate> m_certificates;
    QHash<QByteArray, Route> m_routes;
    QHash<QSslSocket *, QByteArray> m_buffers;
    QList<LoopbackRequest> m_requests;
};
