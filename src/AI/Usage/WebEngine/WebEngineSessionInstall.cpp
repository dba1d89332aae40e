// The web engine module's entry points: its version and the usage monitors' real web sessions
// (DeferredAIWebSession finds them by name). A program that links these pages directly (the web
// tests) gets the engine readied before its application object exists, as Qt WebEngine asks.
#include "AI/Usage/WebEngine/DeferredAIWebSession.h"
#include "AI/Usage/WebEngine/WebEngineAIWebSession.h"
#include "Platform/WebEngineModule.h"
#include "Platform/WebEngineSandbox.h"

#include <QCoreApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace {
const bool webEngineReadied = [] {
    // Loaded late, the application has already set what initialize() would; calling it then only
    // warns.
    if (!QCoreApplication::instance())
        QtWebEngineQuick::initialize();
    return true;
}();
} // namespace

extern "C" Q_DECL_EXPORT const char *quillanthorWebEngineModuleVersion()
{
    static_assert(std::is_same_v<decltype(&quillanthorWebEngineModuleVersion), WebEngineModule::VersionFunction>);
    return QUILLANTHOR_VERSION;
}

extern "C" Q_DECL_EXPORT AIWebSession *quillanthorWebEngineUsageSession(AITool tool)
{
    static_assert(std::is_same_v<decltype(&quillanthorWebEngineUsageSession), DeferredAIWebSession::ModuleMaker>);
    if (WebEngineSandbox::refusal())
        return nullptr;
    return new WebEngineAIWebSession(aiToolSite(tool));
}
