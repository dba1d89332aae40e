// The web engine module's maker of the web messenger pages (DeferredPageMaker finds it by name).
#include "Messaging/WebEngine/DeferredPageMaker.h"
#include "Messaging/WebEngine/WebEngineMessengerPage.h"
#include "Platform/WebEngineSandbox.h"

extern "C" Q_DECL_EXPORT MessengerPageMaker *quillanthorWebEngineMessengerPages()
{
    static_assert(std::is_same_v<decltype(&quillanthorWebEngineMessengerPages), DeferredPageMaker::ModuleMaker>);
    if (WebEngineSandbox::refusal())
        return nullptr;
    // Kept for the life of the process, like the sessions that use it.
    static WebEngineMessengerPageMaker *maker = new WebEngineMessengerPageMaker;
    return maker;
}
