/*
 * Sends the usage backends' HTTPS GET requests and turns each reply into a UsageHttpAnswer. `get`
 * checks the address, builds the network access on first use, sets the request up without cookies
 * or cache, and arms a Scheduler time-out for the reply. `finish` runs on the reply's `finished`
 * signal: it cancels the time-out, sorts the outcome into an HTTP answer, a non-HTTP answer or a
 * transport failure, and calls `done`. The time-out flags the reply with a dynamic property before
 * aborting it, so that `finish` can tell a time-out from other errors.
 */
#include "AI/Usage/UsageHttpClient.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

Q_LOGGING_CATEGORY(lcUsageHttp, "quillanthor.ai.usage.http", QtWarningMsg)

namespace {
// Dynamic property set on a reply only by the time-out; `finish` reads it so that a time-out is
// reported as such and not as the abort's error text.
const char timedOutProperty[] = "quillanthorTimedOut";
}

QByteArray UsageHttpAnswer::header(const QByteArray &name) const
{
    // Scans in the order the server sent; when a header repeats, the first one wins.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

std::optional<AIUsageFailure> UsageHttpAnswer::failureWithoutHttp() const
{
    // `kind` starts as transport, so an answer that was never filled in reads as a transport
    // failure.
    switch (kind) {
    case Kind::transport:
        return AIUsageFailure::transport(transportText);
    case Kind::notHttp:
        return AIUsageFailure::of(AIUsageError::http(0));
    case Kind::http:
        break;
    }
    return std::nullopt;
}

UsageHttpClient::UsageHttpClient(const QList<QSslCertificate> &extraTrustedCertificates, Scheduler &scheduler,
                                 QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_extraTrusted(extraTrustedCertificates)
{
}

// The TLS defaults load the TLS backend and the system's certificates: clients are made at
// launch, before the notch's first frame, and most never send a request.
void UsageHttpClient::prepareTransport()
{
    // Only the first request builds the manager and the TLS set-up; every later call returns here.
    if (m_network)
        return;
    m_ssl = QSslConfiguration::defaultConfiguration();
    // The extra certificates are added to the system's defaults; they do not replace them.
    if (!m_extraTrusted.isEmpty())
        m_ssl->addCaCertificates(m_extraTrusted);
    m_network = new QNetworkAccessManager(this);
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

void UsageHttpClient::get(const QUrl &url, const Headers &headers, double timeoutSeconds,
                          std::function<void(const UsageHttpAnswer &)> done)
{
    // Both checks are needed: "https:" with no host passes the scheme test alone.
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qCWarning(lcUsageHttp) << "refused a request to a non-HTTPS address:"
                               << url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
        UsageHttpAnswer refused;
        refused.transportText = QCoreApplication::translate("UsageHttpClient", "indirizzo non sicuro");
        // Queued even when refused, so `done` always runs on a later turn; with `this` as the
        // context, it does not run once the client is gone.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), refused] { done(refused); }, Qt::QueuedConnection);
        return;
    }
    prepareTransport();
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // `m_ssl` is set at this point, because `prepareTransport` has just run.
    request.setSslConfiguration(*m_ssl);
    // Manual load and save: the manager's cookie jar neither adds cookies to the request nor keeps
    // those of the answer.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Always the network and nothing saved, so an old usage reading is never served from a cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkReply *reply = m_network->get(request);
    // When the time-out passes, it flags the reply and aborts it; the abort emits `finished`, so
    // `finish` also handles the time-out case.
    const TimerId timer = m_scheduler.after(timeoutSeconds, reply, [reply] {
        reply->setProperty(timedOutProperty, true);
        reply->abort();
    });
    // With `this` as the context, `done` cannot run after the client is destroyed.
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, timer, done = std::move(done)] { finish(reply, timer, done); });
}

void UsageHttpClient::finish(QNetworkReply *reply, TimerId timer,
                             const std::function<void(const UsageHttpAnswer &)> &done)
{
    // The time-out is cancelled first, so it cannot fire on a reply that is already finishing;
    // `deleteLater` keeps the reply readable for the rest of this call.
    m_scheduler.cancel(timer);
    reply->deleteLater();
    UsageHttpAnswer answer;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Order matters here. The time-out comes first. Any HTTP status comes next, even with an error
    // set: a 404 sets `error()` but becomes kind http with status 404. An error with no status is
    // a transport failure. Only the rest is notHttp.
    if (reply->property(timedOutProperty).toBool()) {
        answer.transportText = QCoreApplication::translate("UsageHttpClient", "nessuna risposta in tempo");
    } else if (status.isValid()) {
        answer.kind = UsageHttpAnswer::Kind::http;
        answer.status = status.toInt();
        answer.body = reply->readAll();
        answer.headers = reply->rawHeaderPairs();
    } else if (reply->error() != QNetworkReply::NoError) {
        answer.transportText = reply->errorString();
    } else {
        answer.kind = UsageHttpAnswer::Kind::notHttp;
    }
    // Only transport failures are logged, and only the host, so no path or query reaches the log.
    if (answer.kind == UsageHttpAnswer::Kind::transport)
        qCDebug(lcUsageHttp) << "no answer from" << reply->url().host() << ":" << answer.transportText;
    done(answer);
}
