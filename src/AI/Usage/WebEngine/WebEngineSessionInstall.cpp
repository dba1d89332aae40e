// Linked into the programs that carry Qt WebEngine: before the application object exists, it
// readies the web engine and gives the usage monitors their web sessions, unless the engine
// would be refused (then the monitors keep their unavailable sessions).
#include "AI/Usage/AIUsageMonitor.h"
#include "AI/Usage/WebEngine/WebEngineAIWebSession.h"
#include "Platform/WebEngineSandbox.h"

#include <QCoreApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace {
const bool webEngineSessionsInstalled = [] {
    WebEngineSandbox::markLinked();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
    AIUsageMonitor::setWebSessionMaker([](AITool tool) -> std::unique_ptr<AIWebSession> {
        if (WebEngineSandbox::refusal())
            return nullptr;
        return std::make_unique<WebEngineAIWebSession>(aiToolSite(tool));
    });
    return true;
}();
} // namespace
