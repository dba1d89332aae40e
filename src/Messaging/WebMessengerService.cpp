#include "Messaging/WebMessengerService.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebMessengerService, "quillanthor.messaging.webmessenger.service", QtWarningMsg)

namespace {
const QString webMessengerScriptFolder = QStringLiteral(":/Quillanthor/Resources/data/webmessenger/");

QString webMessengerScriptFile(const QString &name)
{
    QFile file(webMessengerScriptFolder + name + QStringLiteral(".js"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcWebMessengerService) << "the page script" << name << "is missing from the resources";
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// Each script carries its own copy of the helpers it needs.
QString webMessengerScript(const QStringList &parts)
{
    QString body;
    for (const QString &part : parts)
        body += webMessengerScriptFile(part) + QLatin1Char('\n');
    return body;
}
} // namespace

const WebMessengerService &WebMessengerService::whatsApp()
{
    static const WebMessengerService service = [] {
        WebMessengerService s;
        s.name = QStringLiteral("WhatsApp");
        s.bundleIDs = {QStringLiteral("net.whatsapp.WhatsApp")};
        s.enabledKey = QStringLiteral("whatsAppWebEnabled");
        s.home = QUrl(QStringLiteral("https://web.whatsapp.com/"));
        s.dataKeyword = QStringLiteral("whatsapp");
        const QStringList common{QStringLiteral("common"), QStringLiteral("whatsapp-common")};
        s.statusScript = webMessengerScript(common + QStringList{QStringLiteral("whatsapp-status")});
        s.sendScript = webMessengerScript(common + QStringList{QStringLiteral("whatsapp-send")});
        s.reactScript = webMessengerScript(common + QStringList{QStringLiteral("whatsapp-react")});
        s.unreadScript = webMessengerScript(common + QStringList{QStringLiteral("whatsapp-unread")});
        s.linkInstructions = QCoreApplication::translate(
            "WebMessenger", "Su WhatsApp: Impostazioni › Dispositivi collegati › Collega un dispositivo.");
        return s;
    }();
    return service;
}

const WebMessengerService &WebMessengerService::telegram()
{
    static const WebMessengerService service = [] {
        WebMessengerService s;
        s.name = QStringLiteral("Telegram");
        s.bundleIDs = {QStringLiteral("ru.keepcoder.Telegram"), QStringLiteral("org.telegram.desktop"),
                       QStringLiteral("com.tdesktop.Telegram")};
        s.enabledKey = QStringLiteral("telegramWebEnabled");
        s.home = QUrl(QStringLiteral("https://web.telegram.org/k/"));
        s.dataKeyword = QStringLiteral("telegram");
        const QStringList common{QStringLiteral("common"), QStringLiteral("telegram-common")};
        s.statusScript = webMessengerScript(common + QStringList{QStringLiteral("telegram-status")});
        s.sendScript = webMessengerScript(common + QStringList{QStringLiteral("telegram-send")});
        s.primeScript = webMessengerScript(common + QStringList{QStringLiteral("telegram-prime")});
        s.incomingScript = webMessengerScript(common + QStringList{QStringLiteral("telegram-incoming")});
        s.unreadScript = webMessengerScript(common + QStringList{QStringLiteral("telegram-unread")});
        s.linkInstructions = QCoreApplication::translate(
            "WebMessenger", "Su Telegram: Impostazioni › Dispositivi › Collega dispositivo desktop.");
        return s;
    }();
    return service;
}

const QString &WebMessengerService::documentStartScript()
{
    static const QString script = webMessengerScriptFile(QStringLiteral("document-start"));
    return script;
}
