/*
 * Builds the update addresses from one host and prepares the requests that fetch them.
 * fromDefaults starts from the built-in host. It takes a stored host only when that host parses in
 * strict mode with an https scheme and a non-empty host name. Each address keeps that host's
 * scheme, host and port and swaps in its own path.
 */
#include "App/UpdateEndpoints.h"

#include "Support/Defaults.h"

#include <QSslConfiguration>

namespace {
QUrl updateEndpointsPath(const QUrl &host, const QString &path)
{
    QUrl url = host;
    url.setPath(path);
    return url;
}
} // namespace

QUrl UpdateEndpoints::defaultHost()
{
    return QUrl(QStringLiteral("https://quillanthor.app"));
}

UpdateEndpoints UpdateEndpoints::fromDefaults(const Defaults &defaults)
{
    UpdateEndpoints endpoints;
    endpoints.host = defaultHost();
    if (const std::optional<QString> stored = defaults.string(QStringLiteral("updateHost"))) {
        const QUrl host(*stored, QUrl::StrictMode);
        if (host.scheme() == QLatin1String("https") && !host.host().isEmpty())
            endpoints.host = host;
    }
    return endpoints;
}

QUrl UpdateEndpoints::releaseFeedURL() const
{
    return updateEndpointsPath(host, QStringLiteral("/versione.json"));
}

QUrl UpdateEndpoints::downloadPageURL() const
{
    return updateEndpointsPath(host, QStringLiteral("/scarica"));
}

QUrl UpdateEndpoints::releaseImageURL() const
{
    return updateEndpointsPath(host, QStringLiteral("/download/Quillanthor.dmg"));
}

QNetworkRequest UpdateEndpoints::request(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // With no extra certificates the request keeps the default TLS configuration. Otherwise the
    // default one plus the extra roots is set on this request alone.
    if (!trusted.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(trusted);
        request.setSslConfiguration(ssl);
    }
    return request;
}
