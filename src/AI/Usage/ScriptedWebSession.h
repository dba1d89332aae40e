#pragma once

#include "AI/Usage/AIWebSession.h"

#include <QStringList>

// Tests: a web session that answers from a script. Scripts and pages answer what their handler
// returns (by default: a sign-in is needed); every call is recorded.
class ScriptedWebSession final : public AIWebSession
{
    Q_OBJECT
public:
    using AIWebSession::AIWebSession;

    void setLoggedIn(bool loggedIn) { m_loggedIn = loggedIn; }
    void setCookies(QList<QNetworkCookie> cookies) { m_cookies = std::move(cookies); }
    void setScriptHandler(std::function<TextResult(const QString &script)> handler)
    {
        m_scriptHandler = std::move(handler);
    }
    void setPageHandler(std::function<TextResult(const QUrl &url)> handler) { m_pageHandler = std::move(handler); }
    // The user finishes signing in in the window: the session counts as signed in and reports it.
    void completeLogin();

    const QStringList &scripts() const { return m_scripts; }
    const QList<QUrl> &pages() const { return m_pages; }
    int showLoginCalls() const { return m_showLoginCalls; }
    int signOutCalls() const { return m_signOutCalls; }
    int forgetProbedLoginCalls() const { return m_forgetCalls; }

    void showLogin() override { ++m_showLoginCalls; }
    void isLoggedIn(std::function<void(bool)> done) override;
    void siteCookies(std::function<void(const QList<QNetworkCookie> &)> done) override;
    void pageText(const QUrl &url, std::function<void(const TextResult &)> done) override;
    void runScript(const QString &script, std::function<void(const TextResult &)> done) override;
    void signOut(std::function<void()> done) override;
    void forgetProbedLogin() override { ++m_forgetCalls; }

private:
    bool m_loggedIn = false;
    QList<QNetworkCookie> m_cookies;
    std::function<TextResult(const QString &)> m_scriptHandler;
    std::function<TextResult(const QUrl &)> m_pageHandler;
    QStringList m_scripts;
    QList<QUrl> m_pages;
    int m_showLoginCalls = 0;
    int m_signOutCalls = 0;
    int m_forgetCalls = 0;
};
