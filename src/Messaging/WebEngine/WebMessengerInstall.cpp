// Linked into the programs that carry Qt WebEngine: the web messenger sessions get real pages,
// unless the engine would be refused (then they stay off).
#include "Messaging/PageWebMessenger.h"
#include "Messaging/WebEngine/WebEngineMessengerPage.h"
#include "Platform/WebEngineSandbox.h"
#include "Support/Defaults.h"

namespace {
const bool webMessengerPagesInstalled = [] {
    WebEngineSandbox::markLinked();
    WebMessenger::setMaker([](WebMessenger::Service kind) -> std::unique_ptr<WebMessenger> {
        if (WebEngineSandbox::refusal())
            return nullptr;
        static WebEngineMessengerPageMaker *maker = new WebEngineMessengerPageMaker;
        const WebMessengerService &service =
            kind == WebMessenger::Service::whatsApp ? WebMessengerService::whatsApp() : WebMessengerService::telegram();
        return std::make_unique<PageWebMessenger>(kind, service, *maker, Defaults::shared());
    });
    return true;
}();
} // namespace
