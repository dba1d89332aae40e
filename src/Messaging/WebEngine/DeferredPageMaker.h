#pragma once

#include "Messaging/MessengerPage.h"

// The web messenger sessions' page maker in the application: the first page a session makes
// loads the web engine module (Platform/WebEngineModule) and goes through the module's maker;
// without the module no page is made and the sessions stay off.
// Built into the application itself, not into the module.
class DeferredPageMaker final : public MessengerPageMaker
{
public:
    // The module's maker, `extern "C"`: made once (nullptr where the engine would be refused).
    using ModuleMaker = MessengerPageMaker *(*)();
    static constexpr const char *moduleMakerName = "quillanthorWebEngineMessengerPages";

    // Gives the web messengers their sessions on this maker (none where the engine would be refused).
    static void install();

    std::unique_ptr<MessengerPage> make(const WebMessengerService &service) override;
    void forgetData(const WebMessengerService &service) override;

private:
    MessengerPageMaker *real();

    MessengerPageMaker *m_real = nullptr;
};
