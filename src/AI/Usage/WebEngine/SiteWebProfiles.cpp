/*
 * Keeps one persistent Qt WebEngine profile per site domain, each in a private folder of its own,
 * keeps a per-domain copy of each profile's cookies, and builds the web windows from QML documents
 * in the resources with one shared QQmlEngine. `profile` makes a profile on first use and starts
 * watching its cookies. `forget` emits `forgetting`, clears the cookies and the cache, deletes the
 * profile and removes its folder once the profile object is destroyed. `m_forgotten` lets a
 * profile asked for during or after a forget start from an emptied folder.
 */
#include "AI/Usage/WebEngine/SiteWebProfiles.h"

#include "AI/Usage/WebEngine/WebEngineAIWebSession.h"
#include "Support/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QWebEngineCookieStore>

Q_LOGGING_CATEGORY(lcSiteProfiles, "quillanthor.ai.usage.webprofiles", QtWarningMsg)

namespace {

QString &configuredFolder()
{
    // Empty means the default folder under the app data location.
    static QString folder;
    return folder;
}

// A folder name for a host name: letters, digits, dots and dashes stay, anything else is "_".
QString folderName(const QString &domain)
{
    // "Claude.AI" becomes "claude.ai"; a non-ASCII letter such as "é" becomes "_", because only
    // ASCII letters and digits stay.
    QString name = domain.toLower();
    for (QChar &c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-')
            c = u'_';
    }
    // The "_" prefix keeps a name from being empty or starting with a dot: ".." becomes "_.." and
    // "" becomes "_".
    return name.isEmpty() || name.startsWith(u'.') ? QStringLiteral("_") + name : name;
}

} // namespace

// Parented to the application, so it is deleted at exit; the QML engine is its child.
SiteWebProfiles::SiteWebProfiles() : QObject(QCoreApplication::instance()), m_engine(new QQmlEngine(this)) {}

SiteWebProfiles &SiteWebProfiles::shared()
{
    // Owned by the application, so that no profile outlives the web engine at exit.
    static QPointer<SiteWebProfiles> shared;
    // The QPointer reads null once the application has deleted the object, so a fresh one is made
    // instead of a dangling one being returned.
    if (!shared)
        shared = new SiteWebProfiles;
    return *shared;
}

void SiteWebProfiles::setFolder(const QString &folder)
{
    configuredFolder() = folder;
}

QString SiteWebProfiles::folder()
{
    if (!configuredFolder().isEmpty())
        return configuredFolder();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/web");
}

QString SiteWebProfiles::siteFolder(const QString &domain)
{
    return folder() + QLatin1Char('/') + folderName(domain);
}

QQuickWebEngineProfile *SiteWebProfiles::profile(const QString &domain)
{
    // `operator[]` inserts an empty Site on the first request for a domain.
    Site &site = m_sites[domain];
    // The QPointer reads null for a profile that has been destroyed, so a new one is made.
    if (site.profile)
        return site.profile;
    const QString path = siteFolder(domain);
    // What the engine wrote while it let go of the forgotten profile goes too.
    if (m_forgotten.remove(domain))
        QDir(path).removeRecursively();
    // Sign-ins live here: the user's eyes only.
    PrivateFiles::makeFolder(path);
    auto *made = new QQuickWebEngineProfile(this);
    made->setStorageName(QStringLiteral("Quillanthor-") + folderName(domain));
    made->setOffTheRecord(false);
    made->setPersistentStoragePath(path);
    made->setCachePath(path + QStringLiteral("/cache"));
    made->setPersistentCookiesPolicy(QQuickWebEngineProfile::ForcePersistentCookies);
    made->setHttpUserAgent(WebEngineAIWebSession::userAgent);
    site.profile = made;
    // The copy is emptied before watching, because `loadAllCookies` adds every stored cookie
    // again.
    site.cookies.clear();
    watchCookies(domain, made);
    return made;
}

void SiteWebProfiles::watchCookies(const QString &domain, QQuickWebEngineProfile *profile)
{
    QWebEngineCookieStore *store = profile->cookieStore();
    // Matches on the identifier (name, domain and path), not on the value.
    auto forget = [this, domain](const QNetworkCookie &cookie) {
        const auto site = m_sites.find(domain);
        if (site != m_sites.end())
            site->cookies.removeIf([&](const QNetworkCookie &kept) { return kept.hasSameIdentifier(cookie); });
    };
    connect(store, &QWebEngineCookieStore::cookieAdded, this, [this, domain, forget](const QNetworkCookie &cookie) {
        // An added cookie first drops any kept one with the same identifier, so an update replaces
        // the old cookie and no duplicate remains.
        forget(cookie);
        const auto site = m_sites.find(domain);
        if (site != m_sites.end())
            site->cookies.append(cookie);
    });
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, forget);
    // Makes the store emit `cookieAdded` for the cookies already stored, which fills the copy.
    store->loadAllCookies();
}

QList<QNetworkCookie> SiteWebProfiles::cookies(const QString &domain) const
{
    // `value` on a missing domain gives an empty Site without inserting one.
    return m_sites.value(domain).cookies;
}

QQuickWindow *SiteWebProfiles::make(const QString &file, const QVariantMap &properties)
{
    // When the file is missing, the component gets no data, creation fails, and the warning below
    // logs the error.
    QFile source(QStringLiteral(":/QuillanthorWeb/") + file + QStringLiteral(".webqml"));
    QQmlComponent component(m_engine);
    if (source.open(QIODevice::ReadOnly))
        component.setData(source.readAll(), QUrl(QStringLiteral("qrc:/QuillanthorWeb/") + file + QStringLiteral(".qml")));
    QObject *made = component.createWithInitialProperties(properties);
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        qCWarning(lcSiteProfiles) << "the web window" << file << "could not be made:" << component.errorString();
        // An object that was made but is not a window is deleted; deleting null does nothing.
        delete made;
    }
    return window;
}

void SiteWebProfiles::forget(const QString &domain, std::function<void()> done)
{
    // Emitted first, so every user lets go of its pages before the profile goes.
    Q_EMIT forgetting(domain);
    // `take` removes the entry now, so `cookies` answers empty at once and a later `profile`
    // starts a new Site.
    QPointer<QQuickWebEngineProfile> profile = m_sites.take(domain).profile;
    if (!profile) {
        // Queued even without a profile, so `done` always runs on a later turn.
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return;
    }
    QWebEngineCookieStore *store = profile->cookieStore();
    // The cookie relays are cut before `deleteAllCookies`, so its removals do not reach the copy.
    disconnect(store, nullptr, this, nullptr);
    store->deleteAllCookies();
    profile->clearHttpCache();
    // Local storage, IndexedDB and the rest go with the folder, once the engine has let go of it
    // (its pages went first: they were handed back on `forgetting`).
    const QString path = siteFolder(domain);
    // Marks the folder to be wiped again if a profile is asked for before or after the removal
    // below.
    m_forgotten.insert(domain);
    ++m_forgetsPending;
    // The folder is removed only after `deleteLater` has destroyed the profile; `done` is then
    // queued once more.
    connect(profile, &QObject::destroyed, this, [this, path, done = std::move(done)] {
        QDir(path).removeRecursively();
        --m_forgetsPending;
        QMetaObject::invokeMethod(this, done, Qt::QueuedConnection);
    });
    profile->deleteLater();
}
