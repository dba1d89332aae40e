#pragma once

#include "Records/AIWebSessionSite.h"

#include <QList>
#include <QSslCertificate>
#include <QUrl>

// Where the usage backends send their requests. The defaults are the vendors' own HTTPS hosts;
// tests point them at a loopback HTTPS server whose certificate only they trust.
struct AIUsageEndpoints
{
    QUrl claudeAPI; // serves "/api/oauth/usage" and "/api/oauth/profile"
    QUrl chatGPT;   // serves "/backend-api/wham/usage"
    QUrl claudeWeb; // the Claude web site: "/api/organizations" and the usage of each organisation
    // Roots trusted besides the system's (empty in the application).
    QList<QSslCertificate> extraTrustedCertificates;

    static AIUsageEndpoints standard()
    {
        AIUsageEndpoints endpoints;
        endpoints.claudeAPI = QUrl(QStringLiteral("https://api.anthropic.com"));
        endpoints.chatGPT = AIWebSessionSite::codex().page(QStringLiteral("/"));
        endpoints.claudeWeb = AIWebSessionSite::claude().page(QStringLiteral("/"));
        return endpoints;
    }

    // `path` on `base`, keeping the base's scheme, host and port.
    static QUrl on(const QUrl &base, const QString &path)
    {
        QUrl url = base;
        url.setPath(path);
        url.setQuery(QString());
        url.setFragment(QString());
        return url;
    }
};
