#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// A vendor web site that a tool's web session signs in to. The two sites are process-wide
// constants; their hosts are the vendors' public sites, and every URL below is HTTPS on that host.
struct AIWebSessionSite
{
    QString name;                       // shown in the sign-in window's title
    QString domain;                     // host name; cookies, pages and website data match it by suffix
    QUrl loginURL;                      // the page the sign-in window opens
    QUrl homeURL;                       // loaded in the hidden page before a script runs there
    QStringList sessionCookies;         // names (matched as prefixes) of the cookies of a signed-in session
    QStringList loginPaths;             // path prefixes of the site's own sign-in pages
    QString loginHint;                  // localised hint under the sign-in page
    std::optional<QString> probeScript; // answers "1" when the page's user is signed in

    // An HTTPS address on the site's host.
    QUrl page(const QString &path) const
    {
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        url.setHost(domain);
        url.setPath(path);
        return url;
    }

    static const AIWebSessionSite &claude()
    {
        static const AIWebSessionSite site = [] {
            AIWebSessionSite s;
            s.name = QStringLiteral("Claude");
            s.domain = QStringLiteral("claude.ai");
            s.loginURL = s.page(QStringLiteral("/login"));
            s.homeURL = s.page(QStringLiteral("/"));
            s.sessionCookies = {QStringLiteral("sessionKey")};
            s.loginPaths = {QStringLiteral("/login"), QStringLiteral("/magic-link"), QStringLiteral("/onboarding")};
            s.loginHint = QCoreApplication::translate(
                "AIWebSession", "Non serve la password: inserisci l'email e ti arriva un codice.");
            s.probeScript = QStringLiteral("const r = await fetch('/api/organizations', { credentials: 'include' }); "
                                           "return r.ok ? '1' : '0';");
            return s;
        }();
        return site;
    }

    static const AIWebSessionSite &codex()
    {
        static const AIWebSessionSite site = [] {
            AIWebSessionSite s;
            s.name = QStringLiteral("ChatGPT");
            s.domain = QStringLiteral("chatgpt.com");
            s.loginURL = s.page(QStringLiteral("/auth/login"));
            s.homeURL = s.page(QStringLiteral("/"));
            s.sessionCookies = {QStringLiteral("__Secure-next-auth.session-token")};
            s.loginPaths = {QStringLiteral("/auth")};
            s.loginHint = QCoreApplication::translate(
                "AIWebSession", "Le password salvate non si compilano qui: copiala dall'app Password e incollala.");
            s.probeScript = QStringLiteral(
                "const r = await fetch('/api/auth/session', { credentials: 'include' }); if (!r.ok) return '0'; "
                "const j = await r.json(); return (j && j.accessToken) ? '1' : '0';");
            return s;
        }();
        return site;
    }

    bool operator==(const AIWebSessionSite &) const = default;
};
