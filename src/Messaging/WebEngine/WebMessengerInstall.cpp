// Linked into the programs that carry Qt WebEngine: the web messenger sessions get real pages.
#include "Messaging/PageWebMessenger.h"
#include "Messaging/WebEngine/WebEngineMessengerPage.h"
#include "Support/Defaults.h"

namespace {
const bool webMessengerPagesInstalled = [] {
    WebMessenger::setMaker([](WebMessenger::Service kind) -> std::unique_ptr<WebMessenger> {
        static WebEngineMessengerPageMaker *maker = new WebEngineMessengerPageMaker;
        const WebMessengerService &service =
            kind == WebMessenger::Service::whatsApp ? WebMessengerService::whatsApp() : WebMessengerService::telegram();
        return std::make_unique<PageWebMessenger>(kind, service, *maker, Defaults::shared());
    });
    return true;
}();
} // namespace
