#include "Messaging/WebEngine/DeferredPageMaker.h"

#include "Messaging/PageWebMessenger.h"
#include "Messaging/WebMessengerService.h"
#include "Platform/WebEngineModule.h"
#include "Platform/WebEngineSandbox.h"
#include "Support/Defaults.h"

#include <QDir>

void DeferredPageMaker::install()
{
    WebMessenger::setMaker([](WebMessenger::Service kind) -> std::unique_ptr<WebMessenger> {
        if (WebEngineSandbox::refusal())
            return nullptr;
        // Kept for the life of the process, like the sessions that use it.
        static DeferredPageMaker *pages = new DeferredPageMaker;
        const WebMessengerService &service =
            kind == WebMessenger::Service::whatsApp ? WebMessengerService::whatsApp() : WebMessengerService::telegram();
        return std::make_unique<PageWebMessenger>(kind, service, *pages, Defaults::shared());
    });
}

MessengerPageMaker *DeferredPageMaker::real()
{
    if (!m_real) {
        if (const auto maker = reinterpret_cast<ModuleMaker>(WebEngineModule::entry(moduleMakerName)))
            m_real = maker();
    }
    return m_real;
}

std::unique_ptr<MessengerPage> DeferredPageMaker::make(const WebMessengerService &service)
{
    MessengerPageMaker *maker = real();
    return maker ? maker->make(service) : nullptr;
}

void DeferredPageMaker::forgetData(const WebMessengerService &service)
{
    // Before the engine is in the process no profile holds the folder, and switching a session
    // off must not bring the engine in just to empty it.
    if (!WebEngineModule::isLoaded()) {
        QDir(dataFolder() + QLatin1Char('/') + service.dataKeyword).removeRecursively();
        return;
    }
    if (MessengerPageMaker *maker = real())
        maker->forgetData(service);
}
