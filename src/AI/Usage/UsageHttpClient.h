#pragma once

#include "AI/Usage/AIUsageFailure.h"
#include "Support/Scheduler.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// One answer of a vendor endpoint.
struct UsageHttpAnswer
{
    enum class Kind {
        http,      // the server answered; `status`, `body` and `headers` hold it
        notHttp,   // something answered that is not an HTTP answer
        transport, // no answer: `transportText` says why (no network, time-out, certificate)
    };

    Kind kind = Kind::transport;
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QString transportText;

    // The value of a response header, matched without regard to case; empty when absent.
    QByteArray header(const QByteArray &name) const;
    // Why there is no HTTP answer to read: the transport's failure, or `http(0)` for an answer that
    // is not HTTP. None for an HTTP answer.
    std::optional<AIUsageFailure> failureWithoutHttp() const;
};

// Sends the usage backends' GET requests.
//
// Contract:
// - Only HTTPS addresses are contacted (credentials travel in the headers); any other address
//   answers a transport failure without a request.
// - `done` runs once, later, on the main thread, and never after the client is destroyed.
// - The time-out runs on the Scheduler; when it passes, the request is aborted and answers a
//   transport failure.
// - Redirects are followed only within the same origin, so a header never reaches another host;
//   no cookie is stored or sent except those a caller puts in the headers.
// - The network access and its TLS set-up are made at the first request, not with the client.
class UsageHttpClient : public QObject
{
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    explicit UsageHttpClient(const QList<QSslCertificate> &extraTrustedCertificates = {},
                             Scheduler &scheduler = Scheduler::shared(), QObject *parent = nullptr);

    // Headers are sent in the order given.
    void get(const QUrl &url, const Headers &headers, double timeoutSeconds,
             std::function<void(const UsageHttpAnswer &)> done);

private:
    void finish(QNetworkReply *reply, TimerId timer, const std::function<void(const UsageHttpAnswer &)> &done);
    void prepareTransport();

    Scheduler &m_scheduler;
    QList<QSslCertificate> m_extraTrusted;
    QNetworkAccessManager *m_network = nullptr;
    std::optional<QSslConfiguration> m_ssl;
};
