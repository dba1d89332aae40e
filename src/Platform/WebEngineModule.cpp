#include "Platform/WebEngineModule.h"

#include "Platform/WebEngineSandbox.h"
#include "Support/InstallLayout.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcWebEngineModule, "quillanthor.platform.webenginemodule", QtInfoMsg)

namespace {

QString &configuredModulePath()
{
    static QString file;
    return file;
}

struct Loaded
{
    bool tried = false;
    std::unique_ptr<QLibrary> library; // set once loaded; never unloaded
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

} // namespace

namespace WebEngineModule {

void prepare()
{
    WebEngineSandbox::markLinked();
    // Chromium draws through an OpenGL context shared with Qt Quick's, which Qt only sets up
    // when asked before the application object exists (QtWebEngineQuick::initialize() does no
    // more than this, and cannot be called from a module loaded later).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QString path()
{
    if (!configuredModulePath().isEmpty())
        return configuredModulePath();
    return InstallLayout::companionFile(QStringLiteral("quillanthor-web.so"));
}

void setPath(const QString &file)
{
    configuredModulePath() = file;
    if (!loaded().library)
        loaded().tried = false;
}

QFunctionPointer entry(const char *name)
{
    Loaded &state = loaded();
    if (!state.tried) {
        state.tried = true;
        auto library = std::make_unique<QLibrary>(path());
        // Every symbol is bound now, so a module that does not fit this program fails here
        // rather than at its first call.
        library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library->load()) {
            qCWarning(lcWebEngineModule).noquote()
                << "Web sessions unavailable: the web engine module did not load:" << library->errorString();
        } else if (const auto version = reinterpret_cast<VersionFunction>(library->resolve(versionName)); !version) {
            qCWarning(lcWebEngineModule).noquote()
                << "Web sessions unavailable:" << library->fileName() << "is not a web engine module";
            library->unload();
        } else if (qstrcmp(version(), QUILLANTHOR_VERSION) != 0) {
            qCWarning(lcWebEngineModule).noquote() << "Web sessions unavailable: the web engine module"
                                                   << library->fileName() << "is of version" << version()
                                                   << "and the application of" << QUILLANTHOR_VERSION;
            library->unload();
        } else {
            qCInfo(lcWebEngineModule).noquote() << "Web engine module loaded from" << library->fileName();
            state.library = std::move(library);
        }
    }
    if (!state.library)
        return nullptr;
    const QFunctionPointer function = state.library->resolve(name);
    if (!function)
        qCWarning(lcWebEngineModule).noquote() << "The web engine module" << state.library->fileName() << "has no" << name;
    return function;
}

bool isLoaded()
{
    return loaded().library != nullptr;
}

} // namespace WebEngineModule
