#include "Messaging/WebMessenger.h"

#include "Messaging/WebMessengerService.h"
#include "Support/Defaults.h"

namespace {
WebMessenger::Maker &webMessengerMaker()
{
    static WebMessenger::Maker maker;
    return maker;
}
} // namespace

std::unique_ptr<WebMessenger> WebMessenger::create(Service service)
{
    if (webMessengerMaker()) {
        if (std::unique_ptr<WebMessenger> made = webMessengerMaker()(service))
            return made;
    }
    return std::make_unique<NoWebMessenger>(service);
}

void WebMessenger::setMaker(Maker maker)
{
    webMessengerMaker() = std::move(maker);
}

QSet<QString> WebMessenger::waitingBundleIDs(const QList<const WebMessenger *> &sessions)
{
    QSet<QString> ids;
    for (const WebMessenger *session : sessions) {
        if (!session)
            continue;
        const WebMessengerService &service = session->service() == Service::whatsApp ? WebMessengerService::whatsApp()
                                                                                      : WebMessengerService::telegram();
        const bool waiting = session->status() == Status::needsLink || session->status() == Status::needsPassword;
        if (!Defaults::shared().platformBool(session->enabledKey()) || waiting) {
            for (const QString &id : service.bundleIDs)
                ids.insert(id.toLower());
        }
    }
    return ids;
}
