#pragma once

#include "AI/Usage/AIUsageFailure.h"
#include "Records/AIWebSessionSite.h"

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <variant>

// A tool's signed-in session on its vendor's web site: the sign-in window, whether the user is
// signed in there, the site's cookies, and a hidden page of the site that loads addresses and runs
// scripts with the user's session.
//
// Contract:
// - Everything runs on the main thread. Every `done` runs later (never inside the call) and never
//   after the session is destroyed.
// - `isLoggedIn` only looks at what the session knows (cookies, a sign-in just finished); it
//   loads nothing.
// - `pageText` and `runScript` fail with an AIUsageFailure (`blocked` when a page never loads;
//   the page's own errors as transport failures).
// - `onLogin` is called once each time a sign-in in the window has completed; the owner sets it.
// - `signOut` forgets the sign-in and every website datum of the site, and never fails.
class AIWebSession : public QObject
{
    Q_OBJECT
public:
    using TextResult = std::variant<QString, AIUsageFailure>;

    explicit AIWebSession(AIWebSessionSite site, QObject *parent = nullptr) : QObject(parent), m_site(std::move(site))
    {
    }

    const AIWebSessionSite &site() const { return m_site; }

    // Opens the sign-in window, or brings the open one forward.
    virtual void showLogin() = 0;
    virtual void isLoggedIn(std::function<void(bool)> done) = 0;
    // The cookies whose domain ends with the site's domain.
    virtual void siteCookies(std::function<void(const QList<QNetworkCookie> &)> done) = 0;
    // Loads `url` in the hidden page and answers the text of its body.
    virtual void pageText(const QUrl &url, std::function<void(const TextResult &)> done) = 0;
    // Runs `script` as the body of an asynchronous function in the hidden page, on the site (its
    // home page is loaded first when the page is elsewhere); answers the script's string result,
    // or an empty text for any other result.
    virtual void runScript(const QString &script, std::function<void(const TextResult &)> done) = 0;
    virtual void signOut(std::function<void()> done) = 0;
    // Drops a sign-in that only the page's probe vouched for (no session cookie was visible), once
    // a read through the web found it no longer signed in; the cookies decide again from then on.
    virtual void forgetProbedLogin() {}

    std::function<void()> onLogin;

protected:
    // Runs `fn` on the next turn of the event loop, unless the session is gone by then.
    void later(std::function<void()> fn) { QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection); }

private:
    AIWebSessionSite m_site;
};
