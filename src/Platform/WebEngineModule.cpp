#include "Platform/WebEngineModule.h"

#include "Platform/WebEngineSandbox.h"
#include "Support/InstallLayout.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcWebEngineModule, "quillanthor.platform.webenginemodule", QtInfoMsg)

// Qt's own record of the context every later OpenGL context shares (exported without a public
// header; QOpenGLContext::globalShareContext() reads it).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();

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

// Chromium draws through an OpenGL context that the windows showing its pages share.
// QtWebEngineQuick::initialize() has Qt make it in the application object's constructor and keep
// it for the whole run, web sessions on or not (some 3 MB on software GL). Every page lives in a
// window of the module's own, made after the module, so the context is made here, just before the
// module loads. Windows made earlier (the notch's) never show a page and need not share it.
QOpenGLContext *&sharedContext()
{
    static QOpenGLContext *context = nullptr;
    return context;
}

void releaseSharedContext()
{
    // Run as the application object goes, after every window, before the windowing system.
    if (qt_gl_global_share_context() == sharedContext())
        qt_gl_set_global_share_context(nullptr);
    delete std::exchange(sharedContext(), nullptr);
}

void shareOpenGLContexts()
{
    if (sharedContext() || qt_gl_global_share_context() || !QCoreApplication::instance())
        return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        // Not handed on: the windows made later draw with contexts of their own.
        qCWarning(lcWebEngineModule) << "no OpenGL context for the web engine to share: its pages may not draw";
        return;
    }
    sharedContext() = context.release();
    qt_gl_set_global_share_context(sharedContext());
    qAddPostRoutine(releaseSharedContext);
}

} // namespace

namespace WebEngineModule {

void prepare()
{
    WebEngineSandbox::markLinked();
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
        shareOpenGLContexts();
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
