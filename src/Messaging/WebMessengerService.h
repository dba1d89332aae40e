#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// What a hidden web session knows of one messaging web app: its switch, its page and the page
// scripts that read and drive it. The scripts are JavaScript resources; each is the body of an
// async function that receives its arguments as named parameters (see WebMessengerScripts).
struct WebMessengerService
{
    QString name;          // "WhatsApp", "Telegram": also the prefix of messages
    QStringList bundleIDs; // desktop applications of the messenger
    QString enabledKey;    // user-defaults Bool of the session's switch
    QUrl home;             // the page `start` loads
    QString dataKeyword;   // marks the service's own website data
    QString statusScript;
    QString sendScript;
    std::optional<QString> reactScript;
    std::optional<QString> primeScript;
    std::optional<QString> incomingScript;
    std::optional<QString> unreadScript;
    QString linkInstructions;

    static const WebMessengerService &whatsApp();
    static const WebMessengerService &telegram();
    // Runs in every page at document creation, in the page's own world.
    static const QString &documentStartScript();
};
