/*
 * Drives a site's web session through Qt WebEngine: a never-shown page window loads site addresses
 * and runs scripts in them, while a sign-in window is shown to the user and checked on a timer
 * until a sign-in is seen. Every load goes through load(), which keeps one pending waiter with a
 * scheduler time-out. The window's load events reach pageLoadEvent, which matches them to
 * requested loads by normalised URL and settles the waiter through settleLoad. Sign-in state comes
 * from the site's profile cookies, or from a probe script whose success is remembered in
 * m_probedLogin.
 */
#include "AI/Usage/WebEngine/WebEngineAIWebSession.h"

#include "AI/Usage/WebEngine/AILoginWindow.h"
#include "AI/Usage/WebEngine/SiteWebProfiles.h"
#include "Platform/UrlOpener.h"
#include "Platform/WebEngine/PageScriptRunner.h"
#include "Platform/Workspace.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQmlWebChannel>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

Q_LOGGING_CATEGORY(lcWebEngineSession, "quillanthor.ai.usage.websession", QtWarningMsg)

namespace {
const QString passwordsBundle = QStringLiteral("com.apple.Passwords");
const QUrl passwordsSettings(QStringLiteral("x-apple.systempreferences:com.apple.Passwords-Settings.extension"));

// Strips one leading dot, so ".example.com" is compared as "example.com" in isSiteHost; a domain
// without the dot is returned unchanged.
QString cookieHost(const QNetworkCookie &cookie)
{
    QString domain = cookie.domain();
    if (domain.startsWith(QLatin1Char('.')))
        domain.remove(0, 1);
    return domain;
}

QUrl comparable(const QUrl &url)
{
    return url.adjusted(QUrl::StripTrailingSlash | QUrl::NormalizePathSegments | QUrl::RemoveFragment);
}

// Maps the sign-in window's edit shortcut to the QWebEnginePage action passed to the window's
// trigger method; any value outside the listed cases gives NoWebAction.
int webAction(AILoginWindow::EditAction action)
{
    switch (action) {
    case AILoginWindow::EditAction::cut:
        return QWebEnginePage::Cut;
    case AILoginWindow::EditAction::copy:
        return QWebEnginePage::Copy;
    case AILoginWindow::EditAction::paste:
        return QWebEnginePage::Paste;
    case AILoginWindow::EditAction::undo:
        return QWebEnginePage::Undo;
    case AILoginWindow::EditAction::redo:
        return QWebEnginePage::Redo;
    case AILoginWindow::EditAction::selectAll:
        return QWebEnginePage::SelectAll;
    }
    return QWebEnginePage::NoWebAction;
}

// On failure the runner's value is kept as the message of a transport failure.
AIWebSession::TextResult scriptOutcome(const PageScriptRunner::Result &result)
{
    if (result.ok)
        return result.value;
    return AIUsageFailure::transport(result.value);
}
} // namespace

WebEngineAIWebSession::WebEngineAIWebSession(AIWebSessionSite site, Scheduler &scheduler, QObject *parent)
    : AIWebSession(std::move(site), parent),
      m_scheduler(scheduler),
      m_scripts(new PageScriptRunner(this)),
      m_probeScripts(new PageScriptRunner(this))
{
    // Made now, so the cookies on disk are mirrored before the first question about them.
    SiteWebProfiles &profiles = SiteWebProfiles::shared();
    profiles.profile(this->site().domain);
    // The site's profile is about to go (this or another session of the site signs out): its
    // pages and windows go first.
    connect(&profiles, &SiteWebProfiles::forgetting, this, [this](const QString &domain) {
        // Every session hears every domain's forgetting, so each acts only on its own domain.
        if (domain != this->site().domain)
            return;
        dropPageView();
        closeLogin();
    });
}

// The scheduler callbacks capture this and are cancelled first; a still pending load's waiter is
// dropped without being called.
WebEngineAIWebSession::~WebEngineAIWebSession()
{
    if (m_loginWatch)
        m_scheduler.cancel(m_loginWatch);
    if (m_pending && m_pending->timeout)
        m_scheduler.cancel(m_pending->timeout);
    delete m_loginWindow;
    delete m_pageWindow;
}

void WebEngineAIWebSession::setProfileFolder(const QString &folder)
{
    SiteWebProfiles::setFolder(folder);
}

bool WebEngineAIWebSession::isSiteHost(const QString &host, const QString &domain)
{
    if (host.isEmpty() || domain.isEmpty())
        return false;
    const QString h = host.toLower();
    const QString d = domain.toLower();
    return h == d || h.endsWith(QLatin1Char('.') + d);
}

QObject *WebEngineAIWebSession::loginView() const
{
    // Both views are read from the QML window's "view" property, and are null while that window
    // does not exist.
    return m_loginWindow ? m_loginWindow->property("view").value<QObject *>() : nullptr;
}

QObject *WebEngineAIWebSession::pageView() const
{
    return m_pageWindow ? m_pageWindow->property("view").value<QObject *>() : nullptr;
}

// ---- cookies and sign-in state

QList<QNetworkCookie> WebEngineAIWebSession::cookiesNow() const
{
    QList<QNetworkCookie> mine;
    // The profile's cookie list is filtered again by host, so only cookies of the domain or its
    // sub-domains are returned.
    for (const QNetworkCookie &cookie : SiteWebProfiles::shared().cookies(site().domain)) {
        if (isSiteHost(cookieHost(cookie), site().domain))
            mine.append(cookie);
    }
    return mine;
}

bool WebEngineAIWebSession::loggedInNow() const
{
    // A sign-in confirmed only by the probe script counts until signOut or forgetProbedLogin
    // clears it.
    if (m_probedLogin)
        return true;
    const QDateTime now = m_scheduler.now().toDateTime();
    for (const QNetworkCookie &cookie : cookiesNow()) {
        const QString name = QString::fromUtf8(cookie.name());
        const bool session = std::any_of(site().sessionCookies.begin(), site().sessionCookies.end(),
                                         [&](const QString &prefix) { return name.startsWith(prefix); });
        // A cookie counts when its name starts with one of the site's session-cookie prefixes and
        // it either has no expiry or expires after the scheduler's now.
        if (session && (cookie.isSessionCookie() || cookie.expirationDate() > now))
            return true;
    }
    return false;
}

void WebEngineAIWebSession::isLoggedIn(std::function<void(bool)> done)
{
    later([this, done = std::move(done)] { done(loggedInNow()); });
}

void WebEngineAIWebSession::siteCookies(std::function<void(const QList<QNetworkCookie> &)> done)
{
    later([this, done = std::move(done)] { done(cookiesNow()); });
}

// ---- the hidden page

QObject *WebEngineAIWebSession::ensurePageView()
{
    // Made on first need, with the site's profile and the page runner's channel; if it cannot be
    // made, null is returned and load reports blocked.
    if (!m_pageWindow) {
        SiteWebProfiles &profiles = SiteWebProfiles::shared();
        m_pageWindow = profiles.make(QStringLiteral("HiddenWebPage"),
                                     {{QStringLiteral("profile"), QVariant::fromValue<QObject *>(profiles.profile(site().domain))},
                                      {QStringLiteral("channel"), QVariant::fromValue<QObject *>(m_scripts->channel())}});
        if (!m_pageWindow)
            return nullptr;
        // The string form of connect resolves loadEvent at run time on the window made from QML.
        connect(m_pageWindow, SIGNAL(loadEvent(int, QUrl, QString)), this, SLOT(onPageLoadEvent(int, QUrl, QString)));
    }
    return pageView();
}

void WebEngineAIWebSession::onPageLoadEvent(int status, const QUrl &url, const QString &error)
{
    pageLoadEvent(status, url, error);
}

void WebEngineAIWebSession::dropPageView()
{
    // The pending waiter gets a cancellation failure and running scripts are cancelled before the
    // window goes. The queue and m_startedLoad are reset so that a later page's events are not
    // matched to old ids.
    settleLoad(AIUsageFailure::transport(QStringLiteral("caricamento annullato")));
    m_scripts->cancelAll(QStringLiteral("pagina chiusa"));
    m_requested.clear();
    m_startedLoad = 0;
    if (m_pageWindow)
        m_pageWindow->deleteLater();
    m_pageWindow = nullptr;
}

void WebEngineAIWebSession::load(const QUrl &url, std::function<void(const std::optional<AIUsageFailure> &)> done)
{
    // A newer load supersedes the pending one, whose waiter gets a cancellation failure.
    settleLoad(AIUsageFailure::transport(QStringLiteral("caricamento annullato")));
    QObject *view = ensurePageView();
    if (!view) {
        later([done] { done(AIUsageFailure::of(AIUsageError::Kind::blocked)); });
        return;
    }
    // Ids start at 1, which leaves 0 in m_startedLoad for the page's own navigations.
    const quint64 id = ++m_loadID;
    const TimerId timeout = m_scheduler.after(loadTimeout, this, [this, id] {
        // The id check makes a timer that fires after its load was settled or replaced do nothing.
        if (!m_pending || m_pending->id != id)
            return;
        // Cleared so that settleLoad does not cancel the very timer that is running.
        m_pending->timeout = 0;
        qCDebug(lcWebEngineSession) << site().name << "page load timed out; stopping it";
        if (QObject *page = pageView())
            QMetaObject::invokeMethod(page, "stop");
        settleLoad(AIUsageFailure::of(AIUsageError::Kind::blocked));
    });
    m_pending = PendingLoad{id, std::move(done), timeout, comparable(url)};
    // The load stays queued until the page reports its start; several can queue when newer loads
    // overtake older ones that never started.
    m_requested.append({id, comparable(url)});
    QMetaObject::invokeMethod(m_pageWindow, "go", Q_ARG(QVariant, QVariant(url)));
}

void WebEngineAIWebSession::pageLoadEvent(int status, const QUrl &url, const QString &error)
{
    // On a start, the first queued entry with the same URL becomes m_startedLoad, and that entry
    // and every older one are dropped. E.g. queue [1:/a, 2:/b] and a start at /b leave
    // m_startedLoad 2 and the queue empty; with no match, m_startedLoad stays 0.
    if (status == QWebEngineLoadingInfo::LoadStartedStatus) {
        // A navigation we asked for; anything else is the page's own (a script, a meta refresh).
        m_startedLoad = 0;
        const QUrl started = comparable(url);
        for (qsizetype i = 0; i < m_requested.size(); ++i) {
            if (m_requested.at(i).url == started) {
                m_startedLoad = m_requested.at(i).id;
                m_requested.remove(0, i + 1);
                break;
            }
        }
        return;
    }
    if (!m_pending)
        return;
    // A page of our own address that finished is ours even when its start was reported as part
    // of the navigation it replaced.
    const bool ownFinish =
        status == QWebEngineLoadingInfo::LoadSucceededStatus && comparable(url) == m_pending->url;
    // Finishes of other navigations are ignored, unless the navigation succeeded at the pending
    // URL.
    if (m_pending->id != m_startedLoad && !ownFinish)
        return;
    if (status == QWebEngineLoadingInfo::LoadSucceededStatus)
        settleLoad(std::nullopt);
    else
        settleLoad(AIUsageFailure::transport(error.isEmpty() ? QStringLiteral("caricamento interrotto") : error));
}

void WebEngineAIWebSession::settleLoad(const std::optional<AIUsageFailure> &outcome)
{
    if (!m_pending)
        return;
    // The waiter is moved out and m_pending reset before done is queued, so a done that starts a
    // new load finds no stale waiter.
    PendingLoad pending = std::move(*m_pending);
    m_pending.reset();
    if (pending.timeout)
        m_scheduler.cancel(pending.timeout);
    later([done = std::move(pending.done), outcome] { done(outcome); });
}

void WebEngineAIWebSession::runInPage(const QString &script, std::function<void(const TextResult &)> done)
{
    m_scripts->run(pageView(), script,
                   [done = std::move(done)](const PageScriptRunner::Result &result) { done(scriptOutcome(result)); });
}

void WebEngineAIWebSession::pageText(const QUrl &url, std::function<void(const TextResult &)> done)
{
    load(url, [this, done = std::move(done)](const std::optional<AIUsageFailure> &failure) {
        if (failure)
            return done(*failure);
        // Gives the body's innerText, or empty text when the document has no body.
        runInPage(QStringLiteral("return document.body ? document.body.innerText : '';"), done);
    });
}

void WebEngineAIWebSession::runScript(const QString &script, std::function<void(const TextResult &)> done)
{
    QObject *view = ensurePageView();
    const QUrl current = view ? view->property("url").toUrl() : QUrl();
    // Reuses the hidden page when it already shows a page of the site; otherwise it loads the home
    // URL first so that the script runs on a site page.
    if (view && isSiteHost(current.host(), site().domain))
        return runInPage(script, std::move(done));
    load(site().homeURL, [this, script, done = std::move(done)](const std::optional<AIUsageFailure> &failure) {
        if (failure)
            return done(*failure);
        runInPage(script, done);
    });
}

// ---- signing out

void WebEngineAIWebSession::signOut(std::function<void()> done)
{
    // Cleared at once, so a probe-only sign-in stops counting before the profile is gone.
    m_probedLogin = false;
    // The site's whole profile goes: cookies, local storage, IndexedDB and caches (the hidden page
    // and an open sign-in window go with it, on `forgetting`).
    QPointer<WebEngineAIWebSession> self(this);
    // done is skipped when this session was destroyed before the profile finished forgetting.
    SiteWebProfiles::shared().forget(site().domain, [self, done = std::move(done)] {
        if (self)
            done();
    });
}

// ---- the sign-in window

void WebEngineAIWebSession::showLogin()
{
    // An open window is brought forward rather than a second one being made.
    if (m_loginWindow) {
        m_loginWindow->show();
        m_loginWindow->raise();
        m_loginWindow->requestActivate();
        return;
    }
    SiteWebProfiles &profiles = SiteWebProfiles::shared();
    m_loginWindow = profiles.make(QStringLiteral("AILoginWindow"),
                                  {{QStringLiteral("profile"), QVariant::fromValue<QObject *>(profiles.profile(site().domain))},
                                 {QStringLiteral("channel"), QVariant::fromValue<QObject *>(m_probeScripts->channel())},
                                 {QStringLiteral("loginUrl"), site().loginURL},
                                 {QStringLiteral("hint"), site().loginHint}});
    if (!m_loginWindow)
        return;
    ++m_loginWindowsMade;
    m_loginWindow->setTitle(AILoginWindow::title(site().name));
    // Lets eventFilter turn edit shortcuts into web actions for the page.
    m_loginWindow->installEventFilter(this);
    connect(m_loginWindow, SIGNAL(passwordsRequested()), this, SLOT(onPasswordsRequested()));
    // Hiding the window, which includes the user closing it, ends the watch without onLogin.
    connect(m_loginWindow, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            loginClosedByUser();
    });
    m_loginWindow->show();
    m_loginWindow->raise();
    m_loginWindow->requestActivate();
    // The count restarts with each new window; watchTick then runs every watchInterval seconds
    // until closeLogin cancels it.
    m_watchCount = 0;
    m_loginWatch = m_scheduler.every(watchInterval, this, [this] { watchTick(); });
}

void WebEngineAIWebSession::onPasswordsRequested()
{
    Workspace &workspace = Workspace::shared();
    // Opens the passwords application when the workspace knows it, otherwise its settings pane.
    if (workspace.knowsApplication(passwordsBundle))
        workspace.openApplication(passwordsBundle);
    else
        UrlOpener::shared().open(passwordsSettings);
}

bool WebEngineAIWebSession::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses that map to an edit action are sent to the window's trigger and consumed; all
    // other events go to the base filter.
    if (watched == m_loginWindow && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (const std::optional<AILoginWindow::EditAction> action = AILoginWindow::editAction(key->modifiers(), key->key())) {
            QMetaObject::invokeMethod(m_loginWindow, "trigger", Q_ARG(QVariant, webAction(*action)));
            return true;
        }
    }
    return AIWebSession::eventFilter(watched, event);
}

void WebEngineAIWebSession::watchTick()
{
    QObject *view = loginView();
    // A window or view that went away without closeLogin ends the watch here.
    if (!m_loginWindow || !view) {
        closeLogin();
        return;
    }
    // A probe is still running, so no second one is started.
    if (m_tickRunning)
        return;
    const QUrl address = view->property("url").toUrl();
    const bool onSite = isSiteHost(address.host(), site().domain);
    // An empty path is matched as "/" against the sign-in path prefixes.
    const QString path = address.path().isEmpty() ? QStringLiteral("/") : address.path();
    const bool signInPage = std::any_of(site().loginPaths.begin(), site().loginPaths.end(),
                                        [&](const QString &prefix) { return path.startsWith(prefix); });
    const bool sitePage = onSite && !signInPage;
    if (loggedInNow()) {
        // Valid session cookies on a site page that is not a sign-in page finish at once.
        // Elsewhere they must hold for ticksOnSignInPage ticks in a row, e.g. 3 ticks at 1 s, so
        // about three seconds.
        if (sitePage || ++m_watchCount >= ticksOnSignInPage)
            finishLogin();
        return;
    }
    m_watchCount = 0;
    // The probe script runs only on a site page that is not a sign-in page.
    if (!sitePage)
        return;
    m_tickRunning = true;
    QPointer<WebEngineAIWebSession> self(this);
    probeLogin([self](bool signedIn) {
        if (!self)
            return;
        self->m_tickRunning = false;
        // The window may have closed while the probe was running.
        if (signedIn && self->m_loginWindow)
            self->finishLogin();
    });
}

void WebEngineAIWebSession::probeLogin(std::function<void(bool)> done)
{
    // No probe script or no view counts as not signed in; otherwise only an exact "1" from the
    // script counts.
    if (!site().probeScript || !loginView())
        return done(false);
    m_probeScripts->run(loginView(), *site().probeScript, [done = std::move(done)](const PageScriptRunner::Result &r) {
        done(r.ok && r.value == QStringLiteral("1"));
    });
}

void WebEngineAIWebSession::finishLogin()
{
    const QList<QNetworkCookie> cookies = cookiesNow();
    const bool cookieSeen = std::any_of(cookies.begin(), cookies.end(), [&](const QNetworkCookie &cookie) {
        const QString name = QString::fromUtf8(cookie.name());
        return std::any_of(site().sessionCookies.begin(), site().sessionCookies.end(),
                           [&](const QString &prefix) { return name.startsWith(prefix); });
    });
    // Without a session cookie the sign-in rests only on the probe, so it is remembered for
    // loggedInNow.
    if (!cookieSeen)
        m_probedLogin = true;
    // Closed before onLogin, so a handler that calls showLogin gets a new window.
    closeLogin();
    if (onLogin)
        onLogin();
}

void WebEngineAIWebSession::closeLogin()
{
    // Can be called again with no window, in which case it only resets the watch and the probes.
    if (m_loginWatch)
        m_scheduler.cancel(m_loginWatch);
    m_loginWatch = 0;
    m_tickRunning = false;
    m_probeScripts->cancelAll(QStringLiteral("finestra chiusa"));
    if (QWindow *window = m_loginWindow) {
        // The member is cleared first; deleteLater is used rather than delete because this can run
        // from the window's own visibleChanged signal.
        m_loginWindow = nullptr;
        window->removeEventFilter(this);
        disconnect(window, nullptr, this, nullptr);
        window->close();
        window->deleteLater();
    }
}

void WebEngineAIWebSession::loginClosedByUser()
{
    // Closed by the user: no onLogin; the next showLogin makes a new window.
    closeLogin();
}
