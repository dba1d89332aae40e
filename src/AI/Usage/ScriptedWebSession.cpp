/*
 * A test session whose state comes from setters and whose answers are delivered through later, so
 * callbacks run after the call returns. pageText and runScript record each request and compute the
 * answer from their handler at the time of the call.
 */
#include "AI/Usage/ScriptedWebSession.h"

namespace {
AIWebSession::TextResult needsLogin()
{
    return AIUsageFailure::of(AIUsageError::Kind::needsLogin);
}
} // namespace

void ScriptedWebSession::completeLogin()
{
    m_loggedIn = true;
    if (onLogin)
        onLogin();
}

void ScriptedWebSession::isLoggedIn(std::function<void(bool)> done)
{
    later([this, done = std::move(done)] { done(m_loggedIn); });
}

void ScriptedWebSession::siteCookies(std::function<void(const QList<QNetworkCookie> &)> done)
{
    later([this, done = std::move(done)] { done(m_cookies); });
}

void ScriptedWebSession::pageText(const QUrl &url, std::function<void(const TextResult &)> done)
{
    m_pages.append(url);
    // The handler runs at request time, not when the answer is delivered, so changing it
    // afterwards does not affect a pending answer.
    const TextResult result = m_pageHandler ? m_pageHandler(url) : needsLogin();
    later([done = std::move(done), result] { done(result); });
}

void ScriptedWebSession::runScript(const QString &script, std::function<void(const TextResult &)> done)
{
    m_scripts.append(script);
    const TextResult result = m_scriptHandler ? m_scriptHandler(script) : needsLogin();
    later([done = std::move(done), result] { done(result); });
}

void ScriptedWebSession::signOut(std::function<void()> done)
{
    // Sign-out clears both the sign-in flag and the cookies, so Claude's session-cookie check
    // fails afterwards as well.
    ++m_signOutCalls;
    m_loggedIn = false;
    m_cookies.clear();
    later(std::move(done));
}
