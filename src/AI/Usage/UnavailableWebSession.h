#pragma once

#include "AI/Usage/AIWebSession.h"

// The web session until this build has a signed-in web page: never signed in, no cookies, and
// every page or script answers that a sign-in is needed. The sign-in window can't open; asking for
// it leaves one log line.
class UnavailableWebSession final : public AIWebSession
{
    Q_OBJECT
public:
    using AIWebSession::AIWebSession;

    void showLogin() override;
    void isLoggedIn(std::function<void(bool)> done) override;
    void siteCookies(std::function<void(const QList<QNetworkCookie> &)> done) override;
    void pageText(const QUrl &url, std::function<void(const TextResult &)> done) override;
    void runScript(const QString &script, std::function<void(const TextResult &)> done) override;
    void signOut(std::function<void()> done) override;
};
