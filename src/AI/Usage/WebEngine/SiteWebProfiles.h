#pragma once

#include <QHash>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <functional>

class QQmlEngine;
class QQuickWebEngineProfile;
class QQuickWindow;

// The web profiles of the vendor sites: one persistent profile per site domain, each in a folder
// of its own under the web data folder. Qt WebEngine cannot delete one origin's local storage,
// IndexedDB or caches, but it can drop a whole profile: so a profile holds one site, and
// forgetting the site drops its profile with everything in it.
//
// Contract:
// - Main thread. A site's profile is made on first use (its folder and the web data folder are
//   created private, 0700) and lives until the site is forgotten or the application ends; its
//   cookies are mirrored as they change.
// - forget(domain, done) first emits forgetting(domain): every user of the profile lets go of its
//   pages and windows then and there. It then deletes the profile's cookies and HTTP cache, drops
//   the profile and, once the engine has let go of it, deletes its folder; `done` runs after that
//   (on a later turn of the event loop, also when the site had no profile).
// - A profile asked for while its site is being forgotten starts from an emptied folder.
class SiteWebProfiles : public QObject
{
    Q_OBJECT
public:
    static SiteWebProfiles &shared();
    // Where the profiles live; only before the first profile is made (tests).
    static void setFolder(const QString &folder);
    static QString folder();
    // The folder of one site's profile.
    static QString siteFolder(const QString &domain);

    QQuickWebEngineProfile *profile(const QString &domain);
    // Every cookie the site's profile holds now (empty while it has none).
    QList<QNetworkCookie> cookies(const QString &domain) const;
    // A window from one of the web documents (":/QuillanthorWeb/<file>.webqml"); null when it
    // cannot be made.
    QQuickWindow *make(const QString &file, const QVariantMap &properties);
    void forget(const QString &domain, std::function<void()> done);
    int forgetsPending() const { return m_forgetsPending; }

Q_SIGNALS:
    void forgetting(const QString &domain);

private:
    struct Site
    {
        QPointer<QQuickWebEngineProfile> profile;
        QList<QNetworkCookie> cookies;
    };

    SiteWebProfiles();
    void watchCookies(const QString &domain, QQuickWebEngineProfile *profile);

    QQmlEngine *m_engine;
    QHash<QString, Site> m_sites;
    QSet<QString> m_forgotten; // folders to empty again before their next profile
    int m_forgetsPending = 0;
};
