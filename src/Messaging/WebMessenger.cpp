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

QString WebMessenger::statusName(Status status)
{
    switch (status) {
    case Status::off:
        return QStringLiteral("off");
    case Status::loading:
        return QStringLiteral("loading");
    case Status::needsLink:
        return QStringLiteral("needsLink");
    case Status::needsPassword:
        return QStringLiteral("needsPassword");
    case Status::ready:
        return QStringLiteral("ready");
    case Status::failed:
        return QStringLiteral("failed");
    }
    return {};
}

QString WebMessenger::diagnosticsLine() const
{
    const Status now = status();
    QString line = statusName(now);
    if (now == Status::failed)
        line += QStringLiteral("(\"%1\")").arg(failureText());
    if (m_service == Service::whatsApp && now == Status::ready)
        line += QStringLiteral(" · moduli interni: ") + (hasInternalAPI() ? QStringLiteral("sì") : QStringLiteral("no"));
    return line + QStringLiteral(" · ultimo invio: ") + lastNote();
}
