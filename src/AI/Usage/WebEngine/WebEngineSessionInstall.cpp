// The web engine module's entry point: it hands the application the real web sessions (the
// application loads the module when a web session is first switched on, WebEngineModule).
// A program that links these pages directly (the web tests) gets the engine readied before
// its application object exists, as Qt WebEngine asks.
#include "AI/Usage/WebEngine/WebEngineAIWebSession.h"
#include "Messaging/WebEngine/WebMessengerInstall.h"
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

extern "C" Q_DECL_EXPORT void quillanthorWebEngineMakers(WebEngineModule::Makers &makers)
{
    static_assert(std::is_same_v<decltype(&quillanthorWebEngineMakers), WebEngineModule::Entry>);
    makers.aiSession = [](AITool tool) -> std::unique_ptr<AIWebSession> {
        if (WebEngineSandbox::refusal())
            return nullptr;
        return std::make_unique<WebEngineAIWebSession>(aiToolSite(tool));
    };
    makers.messengerPages = webEngineMessengerPages;
}
