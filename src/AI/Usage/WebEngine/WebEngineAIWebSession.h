#pragma once

#include "AI/Usage/AIWebSession.h"
#include "Support/Scheduler.h"

#include <QList>
#include <QPointer>
#include <optional>

class PageScriptRunner;
class QQmlEngine;
#include <QQuickWindow>
class QQuickWebEngineProfile;

// The vendor web session on Qt WebEngine.
//
// Each site has one persistent profile of its own (SiteWebProfiles), shared by every sign-in window
// and hidden page of that site. Its cookies are mirrored as they change, so cookie questions
// answer at once. Signing out drops the site's whole profile: cookies, local storage, IndexedDB
// and caches (Qt WebEngine deletes none of these per origin); the hidden page and an open sign-in
// window of the site close with it.
//
// Contract, besides AIWebSession's:
// - The hidden page is a web view in a window that is never shown and never frozen; it is made on
//   first use and dropped by `signOut`.
// - Each hidden-page load has its own waiter: it is settled by its own navigation's finish or
//   failure, by a newer load (a cancellation failure), or after 20 s by the time-out, which also
//   stops that navigation (`blocked`).
// - Pages, cookies and website data belong to the site when their host (a cookie's domain without
//   its leading dot) is the site's domain or ends with "." and the domain.
// - The sign-in window is watched once a second while it is open; a completed sign-in closes it
//   and calls `onLogin` once.
class WebEngineAIWebSession final : public AIWebSession
{
    Q_OBJECT
public:
    static constexpr double loadTimeout = 20;
    static constexpr double watchInterval = 1;
    static constexpr int ticksOnSignInPage = 3;
    static inline const QString userAgent =
        QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
                       "Version/18.0 Safari/605.1.15");

    explicit WebEngineAIWebSession(AIWebSessionSite site, Scheduler &scheduler = Scheduler::shared(),
                                   QObject *parent = nullptr);
    ~WebEngineAIWebSession() override;

    // Where the sites' profiles keep their data; only before the first session exists (tests).
    static void setProfileFolder(const QString &folder);
    // Whether `host` is `domain` or one of its sub-domains.
    static bool isSiteHost(const QString &host, const QString &domain);

    void showLogin() override;
    void isLoggedIn(std::function<void(bool)> done) override;
    void siteCookies(std::function<void(const QList<QNetworkCookie> &)> done) override;
    void pageText(const QUrl &url, std::function<void(const TextResult &)> done) override;
    void runScript(const QString &script, std::function<void(const TextResult &)> done) override;
    void signOut(std::function<void()> done) override;
    void forgetProbedLogin() override { m_probedLogin = false; }

    // For tests and diagnostics.
    QQuickWindow *loginWindow() const { return qobject_cast<QQuickWindow *>(m_loginWindow.data()); }
    QObject *loginView() const;
    QObject *pageView() const;
    bool probedLogin() const { return m_probedLogin; }
    int loginWindowsMade() const { return m_loginWindowsMade; }

private Q_SLOTS:
    void onPageLoadEvent(int status, const QUrl &url, const QString &error);
    void onPasswordsRequested();

private:
    struct PendingLoad
    {
        quint64 id = 0;
        std::function<void(const std::optional<AIUsageFailure> &)> done;
        TimerId timeout = 0;
        QUrl url;
    };
    struct RequestedLoad
    {
        quint64 id = 0;
        QUrl url;
    };

    QList<QNetworkCookie> cookiesNow() const;
    bool loggedInNow() const;
    QObject *ensurePageView();
    void dropPageView();
    void load(const QUrl &url, std::function<void(const std::optional<AIUsageFailure> &)> done);
    void pageLoadEvent(int status, const QUrl &url, const QString &error);
    void settleLoad(const std::optional<AIUsageFailure> &outcome);
    void runInPage(const QString &script, std::function<void(const TextResult &)> done);
    void watchTick();
    void finishLogin();
    void closeLogin();
    void loginClosedByUser();
    void probeLogin(std::function<void(bool)> done);
    bool eventFilter(QObject *watched, QEvent *event) override;

    Scheduler &m_scheduler;
    PageScriptRunner *m_scripts;
    PageScriptRunner *m_probeScripts;
    // A QWindow pointer: the window's own destructor reports it hidden, when it is no longer a
    // QQuickWindow.
    QPointer<QWindow> m_loginWindow;
    QPointer<QQuickWindow> m_pageWindow;
    TimerId m_loginWatch = 0;
    int m_watchCount = 0;
    bool m_tickRunning = false;
    std::optional<PendingLoad> m_pending;
    QList<RequestedLoad> m_requested; // loads asked of the page whose navigation has not started
    quint64 m_startedLoad = 0;        // the load whose navigation the page runs now (0: its own)
    quint64 m_loadID = 0;
    bool m_probedLogin = false;
    int m_loginWindowsMade = 0;
};
