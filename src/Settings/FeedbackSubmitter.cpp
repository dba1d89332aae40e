/*
 * Posts a string map as one compact JSON object to an https endpoint and reports the outcome
 * through a callback that is consumed on its first call. A non-https or hostless address is
 * refused before any request, and false is handed to the scheduler rather than to `done` directly.
 * Otherwise the request carries no cookies, reused credentials or automatic redirects, and may
 * trust extra CA certificates. A scheduler time-out races the reply's finished signal, and the
 * finished handler cancels that time-out and judges the status.
 */
#include "Settings/FeedbackSubmitter.h"

#include "Support/Defaults.h"
#include "Support/Scheduler.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <memory>

Q_LOGGING_CATEGORY(lcFeedbackSubmitter, "quillanthor.settings.feedback", QtWarningMsg)

FeedbackSubmitter::FeedbackSubmitter(Scheduler *scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_network(new QNetworkAccessManager(this))
{
    // Nothing of earlier sessions rides along.
    m_network->setCookieJar(nullptr);
}

FeedbackSubmitter::~FeedbackSubmitter() = default;

Scheduler &FeedbackSubmitter::scheduler() const
{
    // A null scheduler pointer is resolved to the shared scheduler on every call, not once at
    // construction.
    return m_scheduler ? *m_scheduler : Scheduler::shared();
}

QUrl FeedbackSubmitter::defaultEndpoint()
{
    return QUrl(QStringLiteral("https://forms.quillanthor.app/f/qzvtkrwo"));
}

QUrl FeedbackSubmitter::endpoint(const Defaults &defaults)
{
    const std::optional<QString> stored = defaults.string(QStringLiteral("feedbackEndpoint"));
    // An empty stored string counts as absent, so it falls back to the built-in address rather
    // than an empty QUrl.
    if (stored && !stored->isEmpty())
        return QUrl(*stored);
    return defaultEndpoint();
}

void FeedbackSubmitter::addTrustedCertificates(const QList<QSslCertificate> &certificates)
{
    // Certificates accumulate across calls; the same certificate added twice is appended twice.
    m_trusted += certificates;
}

void FeedbackSubmitter::submit(const QUrl &endpoint, const QMap<QString, QString> &payload,
                               std::function<void(bool)> done)
{
    if (endpoint.scheme() != QLatin1String("https") || endpoint.host().isEmpty()) {
        qCWarning(lcFeedbackSubmitter) << "feedback not sent: the endpoint is not an https address";
        // Failure goes through the scheduler with zero delay instead of a direct call to `done`.
        scheduler().after(0, this, [done = std::move(done)] { done(false); });
        return;
    }
    QNetworkRequest request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // Redirects are not followed, so a 3xx answer keeps its own status and fails the 200–299 check
    // below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!m_trusted.isEmpty()) {
        // Extra certificates are added on top of the default CA set, not in place of it.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_trusted);
        request.setSslConfiguration(ssl);
    }
    QJsonObject body;
    for (auto it = payload.begin(); it != payload.end(); ++it)
        body.insert(it.key(), it.value());

    QNetworkReply *reply = m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Shared so the finished handler can empty it after the single call it makes.
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    // The time-out is cancelled on the scheduler it was set on.
    Scheduler *clock = &scheduler();
    // The time-out only aborts the reply; abort makes it emit finished, so the failure is reported
    // by the handler below.
    const TimerId timeout = clock->after(timeoutSeconds, reply, [reply] {
        qCWarning(lcFeedbackSubmitter) << "feedback not sent: no answer within" << timeoutSeconds << "s";
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [clock, reply, finish, timeout] {
        clock->cancel(timeout);
        // deleteLater keeps the reply readable for the rest of this handler.
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A transport error, a missing status or any code outside 200–299 fails: 204 passes, while
        // 302 and 404 do not.
        const bool ok = reply->error() == QNetworkReply::NoError && status.isValid() && status.toInt() >= 200
            && status.toInt() <= 299;
        if (!ok)
            qCWarning(lcFeedbackSubmitter) << "feedback not sent:" << reply->error() << status.toInt();
        if (*finish) {
            // Moved out and nulled before the call, so a second finished signal finds nothing to
            // run.
            auto callback = std::move(*finish);
            *finish = nullptr;
            callback(ok);
        }
    });
}
