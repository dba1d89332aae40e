#pragma once

#include "AI/Usage/AIWebSession.h"
#include "Records/AITool.h"

#include <memory>

// A usage monitor's web session in the application, which starts the web engine (loads its
// module, Platform/WebEngineModule) only when first needed: until a site was signed in to (its
// data kept) the sign-in checks answer "no" without it; the sign-in window and the page reads
// load it. When the module does not load it behaves as the unavailable session.
// Built into the application itself, not into the module.
class DeferredAIWebSession final : public AIWebSession
{
    Q_OBJECT
public:
    // The module's maker, `extern "C"`: the tool's real session (nullptr where refused).
    using ModuleMaker = AIWebSession *(*)(AITool);
    static constexpr const char *moduleMakerName = "quillanthorWebEngineUsageSession";

    explicit DeferredAIWebSession(AITool tool, QObject *parent = nullptr);

    // Gives the usage monitors these sessions (none where the engine would be refused).
    static void install();
    static std::unique_ptr<AIWebSession> make(AITool tool);

    void showLogin() override;
    void isLoggedIn(std::function<void(bool)> done) override;
    void siteCookies(std::function<void(const QList<QNetworkCookie> &)> done) override;
    void pageText(const QUrl &url, std::function<void(const TextResult &)> done) override;
    void runScript(const QString &script, std::function<void(const TextResult &)> done) override;
    void signOut(std::function<void()> done) override;
    void forgetProbedLogin() override;

private:
    bool untouched() const;
    AIWebSession &real();

    AITool m_tool;
    AIWebSession *m_real = nullptr;
};
