#include "App/UpdateEndpoints.h"

#include "Support/Defaults.h"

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
