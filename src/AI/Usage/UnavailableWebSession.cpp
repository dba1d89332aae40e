/*
 * A web session that answers every request as if no one were signed in: no sign-in, no cookies,
 * needsLogin for pages and scripts. Sign-out simply completes. Answers go through later, so
 * callbacks run after the call returns. showLogin only logs a warning.
 */
#include "AI/Usage/UnavailableWebSession.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebSession, "quillanthor.ai.usage.web", QtWarningMsg)

void UnavailableWebSession::showLogin()
{
    qCWarning(lcWebSession) << "signing in to" << site().name << "on the web is not available in this build";
}

void UnavailableWebSession::isLoggedIn(std::function<void(bool)> done)
{
    later([done = std::move(done)] { done(false); });
}

void UnavailableWebSession::siteCookies(std::function<void(const QList<QNetworkCookie> &)> done)
{
    // An empty cookie list together with false from isLoggedIn makes the Claude web fetch stop
    // with needsLogin.
    later([done = std::move(done)] { done({}); });
}

void UnavailableWebSession::pageText(const QUrl &, std::function<void(const TextResult &)> done)
{
    later([done = std::move(done)] { done(AIUsageFailure::of(AIUsageError::Kind::needsLogin)); });
}

void UnavailableWebSession::runScript(const QString &, std::function<void(const TextResult &)> done)
{
    later([done = std::move(done)] { done(AIUsageFailure::of(AIUsageError::Kind::needsLogin)); });
}

void UnavailableWebSession::signOut(std::function<void()> done)
{
    later(std::move(done));
}
