/*
 * Maps a web messenger session's status to the texts, badge level and visibility flags of its
 * settings rows. badgeText and badgeLevel both come from the same status, and levelName turns the
 * level into the string a badge reads. The subtitle and QR block also depend on whether the
 * enabled key is already set. Ready is the one status with no badge text and no level.
 */
#include "Settings/WebMessengerRowRules.h"

#include <QCoreApplication>

namespace WebMessengerRowRules {

namespace {
} // namespace

QString badgeText(Status status)
{
    switch (status) {
    case Status::off:
        return QCoreApplication::translate("WebMessengerRows", "Non collegato");
    case Status::loading:
        return QCoreApplication::translate("WebMessengerRows", "Caricamento…");
    case Status::needsLink:
        return QCoreApplication::translate("WebMessengerRows", "Da collegare");
    case Status::needsPassword:
        return QCoreApplication::translate("WebMessengerRows", "Serve la password");
    case Status::failed:
        return QCoreApplication::translate("WebMessengerRows", "Errore");
    case Status::ready:
        break;
    }
    return {};
}

Level badgeLevel(Status status)
{
    switch (status) {
    case Status::off:
    case Status::loading:
        // Off and loading share the "off" level, so a loading session looks idle until its state
        // settles.
        return Level::off;
    case Status::needsLink:
    case Status::needsPassword:
        return Level::warning;
    case Status::failed:
        return Level::error;
    case Status::ready:
        break;
    }
    return Level::none;
}

QString levelName(Level level)
{
    switch (level) {
    case Level::off:
        // Level::none gives an empty name.
        return QStringLiteral("off");
    case Level::warning:
        return QStringLiteral("warning");
    case Level::error:
        return QStringLiteral("error");
    case Level::none:
        break;
    }
    return {};
}

QString buttonTitle(Status status)
{
    // Every status but off, including loading and failed, offers "Scollega".
    return status == Status::off ? QCoreApplication::translate("WebMessengerRows", "Collega…") : QCoreApplication::translate("WebMessengerRows", "Scollega");
}

bool qrBlockShown(Status status, bool enabledKey)
{
    // The QR block also shows while loading, but only once the enabled key is set, i.e. right
    // after "Collega…".
    return status == Status::needsLink || (status == Status::loading && enabledKey);
}

QString passwordHintText(const QString &serviceName)
{
    return QCoreApplication::translate("WebMessengerRows",
                                       "%1 chiede la password della verifica in due passaggi: scrivila nella pagina.")
        .arg(serviceName);
}

QString pageButtonTitle(bool pageShown)
{
    return pageShown ? QCoreApplication::translate("WebMessengerRows", "Nascondi") : QCoreApplication::translate("WebMessengerRows", "Mostra la pagina");
}

QString subtitleText(const QString &serviceName, Status status, bool enabledKey)
{
    // Notifications are left out when the switch is off or the link or password is still pending.
    // For example, enabled with status ready gives the short text, and enabled with needsLink
    // gives the long one naming the service.
    const bool leftOut = !enabledKey || status == Status::needsLink || status == Status::needsPassword;
    if (!leftOut)
        return QCoreApplication::translate("WebMessengerRows", "Collega col codice QR.");
    return QCoreApplication::translate(
               "WebMessengerRows",
               "Collega col codice QR. Fino ad allora le notifiche dell'app %1 del computer non arrivano nel notch.")
        .arg(serviceName);
}

QString failureHintText(const QString &serviceName, const QString &message)
{
    // The two-argument arg fills %1 with the name and %2 with the message in one pass.
    return QCoreApplication::translate("WebMessengerRows", "%1 Web non si è caricato: %2").arg(serviceName, message);
}

} // namespace WebMessengerRowRules
