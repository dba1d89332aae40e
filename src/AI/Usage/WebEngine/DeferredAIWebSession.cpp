/*
 * Stands in for a tool's web session and loads the web engine module only when a call needs it.
 * `real()` makes the module's session once through its exported maker, falls back to
 * UnavailableWebSession, owns the result as a Qt child and relays its `onLogin`. While untouched,
 * the sign-in check, cookies and sign-out answer "no" or empty on a later turn; page reads,
 * scripts and the sign-in window always go through `real()`.
 */
#include "AI/Usage/WebEngine/DeferredAIWebSession.h"

#include "AI/Usage/AIUsageMonitor.h"
#include "AI/Usage/UnavailableWebSession.h"
#include "Platform/WebEngineModule.h"
#include "Platform/WebEngineSandbox.h"

#include <QDir>
#include <QStandardPaths>

namespace {
// A site's sign-in leaves its profile folder behind (the module's SiteWebProfiles); none at all
// means no web session was ever switched on, so there is nothing the engine could tell.
bool keptSiteData()
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/web"));
    // Hidden entries count too, so a folder holding only dot-files still means data was kept.
    return folder.exists() && !folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}
} // namespace

DeferredAIWebSession::DeferredAIWebSession(AITool tool, QObject *parent)
    : AIWebSession(aiToolSite(tool), parent),
      m_tool(tool)
{
}

void DeferredAIWebSession::install()
{
    AIUsageMonitor::setWebSessionMaker(make);
}

std::unique_ptr<AIWebSession> DeferredAIWebSession::make(AITool tool)
{
    // Where the engine is refused, monitors get nullptr instead of a session.
    if (WebEngineSandbox::refusal())
        return nullptr;
    return std::make_unique<DeferredAIWebSession>(tool);
}

bool DeferredAIWebSession::untouched() const
{
    // All three must hold: no session made here, the module not loaded by anyone, and no site data
    // on disk.
    return !m_real && !WebEngineModule::isLoaded() && !keptSiteData();
}

AIWebSession &DeferredAIWebSession::real()
{
    if (!m_real) {
        std::unique_ptr<AIWebSession> made;
        // The maker is looked up by name; there is none when the module or its symbol is missing,
        // and the maker itself may return nullptr.
        if (const auto maker = reinterpret_cast<ModuleMaker>(WebEngineModule::entry(moduleMakerName)))
            made.reset(maker(m_tool));
        if (!made)
            made = std::make_unique<UnavailableWebSession>(site());
        // Ownership passes from the unique_ptr to the Qt parent, so the real session is deleted
        // with this one.
        m_real = made.release();
        m_real->setParent(this);
        // The relay reads `onLogin` when the login happens, so a handler set after `real()` still
        // receives it.
        m_real->onLogin = [this] {
            if (onLogin)
                onLogin();
        };
    }
    return *m_real;
}

void DeferredAIWebSession::showLogin()
{
    real().showLogin();
}

void DeferredAIWebSession::isLoggedIn(std::function<void(bool)> done)
{
    if (untouched())
        later([done = std::move(done)] { done(false); });
    else
        real().isLoggedIn(std::move(done));
}

void DeferredAIWebSession::siteCookies(std::function<void(const QList<QNetworkCookie> &)> done)
{
    if (untouched())
        later([done = std::move(done)] { done({}); });
    else
        real().siteCookies(std::move(done));
}

void DeferredAIWebSession::pageText(const QUrl &url, std::function<void(const TextResult &)> done)
{
    real().pageText(url, std::move(done));
}

void DeferredAIWebSession::runScript(const QString &script, std::function<void(const TextResult &)> done)
{
    real().runScript(script, std::move(done));
}

void DeferredAIWebSession::signOut(std::function<void()> done)
{
    if (untouched())
        later(std::move(done));
    else
        real().signOut(std::move(done));
}

void DeferredAIWebSession::forgetProbedLogin()
{
    // Before a real session exists nothing has been probed, and this does not load the module.
    if (m_real)
        m_real->forgetProbedLogin();
}
