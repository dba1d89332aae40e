#include "Platform/WebEngineModule.h"

#include "AI/Usage/AIUsageMonitor.h"
#include "AI/Usage/UnavailableWebSession.h"
#include "Messaging/MessengerPage.h"
#include "Messaging/PageWebMessenger.h"
#include "Messaging/WebMessengerService.h"
#include "Platform/WebEngineSandbox.h"
#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcWebEngineModule, "quillanthor.platform.webenginemodule", QtInfoMsg)

namespace {

QString &configuredPath()
{
    static QString file;
    return file;
}

struct Loaded
{
    bool tried = false;
    bool ok = false;
    WebEngineModule::Makers makers;
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

// A site's sign-in leaves its profile folder behind (the module's SiteWebProfiles); none at all
// means no web session was ever switched on, so there is nothing the engine could tell.
bool keptWebData()
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/web"));
    return folder.exists() && !folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A usage monitor's web session that starts the engine only when it is first needed: until a site
// was signed in to, the sign-in checks answer "no" without it.
class DeferredAIWebSession final : public AIWebSession
{
public:
    explicit DeferredAIWebSession(AITool tool) : AIWebSession(aiToolSite(tool)), m_tool(tool) {}

    void showLogin() override { real().showLogin(); }
    void isLoggedIn(std::function<void(bool)> done) override
    {
        if (untouched())
            later([done = std::move(done)] { done(false); });
        else
            real().isLoggedIn(std::move(done));
    }
    void siteCookies(std::function<void(const QList<QNetworkCookie> &)> done) override
    {
        if (untouched())
            later([done = std::move(done)] { done({}); });
        else
            real().siteCookies(std::move(done));
    }
    void pageText(const QUrl &url, std::function<void(const TextResult &)> done) override
    {
        real().pageText(url, std::move(done));
    }
    void runScript(const QString &script, std::function<void(const TextResult &)> done) override
    {
        real().runScript(script, std::move(done));
    }
    void signOut(std::function<void()> done) override
    {
        if (untouched())
            later(std::move(done));
        else
            real().signOut(std::move(done));
    }
    void forgetProbedLogin() override
    {
        if (m_real)
            m_real->forgetProbedLogin();
    }

private:
    bool untouched() const { return !m_real && !WebEngineModule::isLoaded() && !keptWebData(); }

    AIWebSession &real()
    {
        if (!m_real) {
            std::unique_ptr<AIWebSession> made;
            if (const WebEngineModule::Makers *makers = WebEngineModule::load(); makers && makers->aiSession)
                made = makers->aiSession(m_tool);
            if (!made)
                made = std::make_unique<UnavailableWebSession>(site());
            m_real = made.release();
            m_real->setParent(this);
            m_real->onLogin = [this] {
                if (onLogin)
                    onLogin();
            };
        }
        return *m_real;
    }

    AITool m_tool;
    AIWebSession *m_real = nullptr;
};

// The messenger pages' maker until the module's is needed: a session's first page loads it.
class DeferredPageMaker final : public MessengerPageMaker
{
public:
    std::unique_ptr<MessengerPage> make(const WebMessengerService &service) override
    {
        MessengerPageMaker *maker = real();
        return maker ? maker->make(service) : nullptr;
    }
    void forgetData(const WebMessengerService &service) override
    {
        if (MessengerPageMaker *maker = real())
            maker->forgetData(service);
    }

private:
    MessengerPageMaker *real()
    {
        if (!m_real) {
            if (const WebEngineModule::Makers *makers = WebEngineModule::load(); makers && makers->messengerPages)
                m_real = makers->messengerPages();
        }
        return m_real;
    }

    MessengerPageMaker *m_real = nullptr;
};

} // namespace

namespace WebEngineModule {

void prepare()
{
    WebEngineSandbox::markLinked();
    // Chromium draws through an OpenGL context shared with Qt Quick's, which Qt only sets up
    // when asked before the application object exists (QtWebEngineQuick::initialize() does no
    // more than this, and cannot be called from a module loaded later).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    installMakers();
}

void installMakers()
{
    AIUsageMonitor::setWebSessionMaker(makeAISession);
    WebMessenger::setMaker([](WebMessenger::Service kind) -> std::unique_ptr<WebMessenger> {
        if (WebEngineSandbox::refusal())
            return nullptr;
        static DeferredPageMaker *pages = new DeferredPageMaker;
        const WebMessengerService &service =
            kind == WebMessenger::Service::whatsApp ? WebMessengerService::whatsApp() : WebMessengerService::telegram();
        return std::make_unique<PageWebMessenger>(kind, service, *pages, Defaults::shared());
    });
}

std::unique_ptr<AIWebSession> makeAISession(AITool tool)
{
    if (WebEngineSandbox::refusal())
        return nullptr;
    return std::make_unique<DeferredAIWebSession>(tool);
}

QString path()
{
    if (!configuredPath().isEmpty())
        return configuredPath();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quillanthor-web.so");
}

void setPath(const QString &file)
{
    configuredPath() = file;
    if (!loaded().ok)
        loaded().tried = false;
}

const Makers *load()
{
    Loaded &state = loaded();
    if (!state.tried) {
        state.tried = true;
        QLibrary library(path());
        // Every symbol is bound now, so a module that does not fit this program fails here
        // rather than at its first call.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            qCWarning(lcWebEngineModule).noquote()
                << "Web sessions unavailable: the web engine module did not load:" << library.errorString();
        } else if (const auto entry = reinterpret_cast<Entry>(library.resolve(entryName))) {
            entry(state.makers);
            state.ok = true;
            qCInfo(lcWebEngineModule).noquote() << "Web engine module loaded from" << library.fileName();
        } else {
            qCWarning(lcWebEngineModule).noquote()
                << "Web sessions unavailable: the web engine module" << library.fileName() << "has no entry point";
        }
    }
    return state.ok ? &state.makers : nullptr;
}

bool isLoaded()
{
    return loaded().ok;
}

} // namespace WebEngineModule
