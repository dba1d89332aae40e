#include "Messaging/WebEngine/WebMessengerInstall.h"

#include "Messaging/WebEngine/WebEngineMessengerPage.h"
#include "Platform/WebEngineSandbox.h"

MessengerPageMaker *webEngineMessengerPages()
{
    if (WebEngineSandbox::refusal())
        return nullptr;
    // Kept for the life of the process, like the sessions that use it.
    static WebEngineMessengerPageMaker *maker = new WebEngineMessengerPageMaker;
    return maker;
}
