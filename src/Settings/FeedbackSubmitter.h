#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <functional>

class Defaults;
class QNetworkAccessManager;
class QNetworkReply;
class Scheduler;

// Sends one feedback message as a JSON POST to the form service and says whether it was
// accepted. Only the payload and two headers go out: no cookies, no stored credentials. The
// answer is judged on its status line alone (200–299); the body is never read.
//
// Contract: main thread. `done` runs exactly once, on the main thread: false for an endpoint that
// is not https (nothing is sent), a failed transfer, a status outside 200–299, or no answer within
// 20 s (measured on the scheduler).
class FeedbackSubmitter : public QObject
{
    Q_OBJECT
public:
    static constexpr double timeoutSeconds = 20;

    // A null scheduler means the shared one at each use.
    explicit FeedbackSubmitter(Scheduler *scheduler = nullptr, QObject *parent = nullptr);
    ~FeedbackSubmitter() override;

    // The form service's address: "feedbackEndpoint" in the user defaults when it holds a
    // string, else the built-in one.
    static QUrl endpoint(const Defaults &defaults);
    static QUrl defaultEndpoint();

    // Tests trust their own loopback certificate on top of the system's.
    void addTrustedCertificates(const QList<QSslCertificate> &certificates);

    void submit(const QUrl &endpoint, const QMap<QString, QString> &payload, std::function<void(bool)> done);

private:
    Scheduler &scheduler() const;

    Scheduler *m_scheduler;
    QNetworkAccessManager *m_network;
    QList<QSslCertificate> m_trusted;
};
