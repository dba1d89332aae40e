#include "Settings/PrivacyPaneRules.h"

#include <QCoreApplication>

namespace PrivacyPaneRules {

namespace {

Row privacyRow(QString symbol, QString tint, QString title, QString detail, QString action)
{
    Row row;
    row.symbol = std::move(symbol);
    row.tint = std::move(tint);
    row.title = std::move(title);
    row.detail = std::move(detail);
    row.action = std::move(action);
    return row;
}

void setState(Row &row, PermissionState state, bool hasButton)
{
    row.state = PermissionSnapshot::stateName(state);
    row.stateText = state == PermissionState::granted ? QString() : QCoreApplication::translate("PrivacySettings", "Da concedere");
    row.hasButton = hasButton;
    row.prominent = state != PermissionState::granted;
}

void setUnavailable(Row &row, const QString &why)
{
    row.state = QStringLiteral("unavailable");
    row.stateText = why;
    row.hasButton = false;
    row.prominent = false;
}

} // namespace

QList<Row> rows(const PermissionSnapshot &s, const std::function<bool(const QString &anchor)> &opensPage)
{
    QList<Row> result;

    Row disk = privacyRow(QStringLiteral("internaldrive.fill"), QStringLiteral("#8e8e93"),
                          QCoreApplication::translate("PrivacySettings", "Accesso completo al disco"), QCoreApplication::translate("PrivacySettings", "Per leggere le notifiche."),
                          QStringLiteral("Privacy_AllFiles"));
    // The notifications are read once a notification service runs; the button opens the
    // desktop's notification settings where it has them.
    setState(disk, s.fullDiskAccess ? PermissionState::granted : PermissionState::missing,
             !opensPage || opensPage(disk.action));
    if (!s.fullDiskAccess)
        disk.detail += QLatin1Char(' ') + QCoreApplication::translate("PrivacySettings", "Su Linux basta un servizio di notifiche attivo nella sessione.");
    result << disk;

    Row access = privacyRow(QStringLiteral("accessibility"), QStringLiteral("#007aff"), QCoreApplication::translate("PrivacySettings", "Accessibilità"),
                            QCoreApplication::translate("PrivacySettings", "Per sostituire gli indicatori del sistema."), QStringLiteral("accessibility"));
    if (s.accessibilityAsked) {
        setState(access, s.accessibility ? PermissionState::granted : PermissionState::missing, true);
    } else {
        // Linux's switch is the desktop's: the button turns it on where it can be set from here,
        // else opens the desktop's accessibility page.
        const bool page = !opensPage || opensPage(QStringLiteral("Privacy_Accessibility"));
        access.detail = QCoreApplication::translate("PrivacySettings", "Per leggere e premere i comandi delle riunioni e delle chat.")
            + QLatin1Char(' ')
            + QCoreApplication::translate("PrivacySettings", "Le app Chromium ed Electron (Chrome, Teams, Discord, Slack) vanno avviate con --force-renderer-accessibility.");
        if (s.accessibility)
            setState(access, PermissionState::granted, page);
        else if (s.accessibilitySwitch || page)
            setState(access, PermissionState::missing, true);
        else
            setUnavailable(access, QCoreApplication::translate("PrivacySettings", "Non disponibile su questo desktop"));
    }
    result << access;

    Row bluetooth = privacyRow(QStringLiteral("custom.bluetooth"), QStringLiteral("#007aff"), QStringLiteral("Bluetooth"),
                               QCoreApplication::translate("PrivacySettings", "Per i dispositivi e la loro batteria."), QStringLiteral("Privacy_Bluetooth"));
    if (s.bluetoothAsked) {
        const PermissionState state = s.bluetooth == PermissionSnapshot::allowedAlways ? PermissionState::granted
            : s.bluetooth == PermissionSnapshot::notDetermined                        ? PermissionState::notRequested
                                                                                      : PermissionState::missing;
        const bool page = !opensPage || opensPage(bluetooth.action);
        setState(bluetooth, state, page);
        if (!page)
            bluetooth.detail += QLatin1Char(' ') + QCoreApplication::translate("PrivacySettings", "Questo desktop non ha una pagina di impostazioni per il Bluetooth.");
    } else {
        setUnavailable(bluetooth, QCoreApplication::translate("PrivacySettings", "Non disponibile su Linux"));
    }
    result << bluetooth;

    Row calendars = privacyRow(QStringLiteral("calendar"), QStringLiteral("#ff3b30"), QCoreApplication::translate("PrivacySettings", "Calendari"),
                               QCoreApplication::translate("PrivacySettings", "Per il pulsante Partecipa nelle notifiche delle riunioni."),
                               QStringLiteral("calendars"));
    if (s.calendarsAsked) {
        // The calendars are Evolution Data Server's: the button opens the calendar application
        // (or the online accounts they come from) where the desktop has one.
        const bool page = !opensPage || opensPage(QStringLiteral("Privacy_Calendars"));
        setState(calendars, s.calendars, page);
        if (s.calendars == PermissionState::missing) {
            calendars.stateText = QCoreApplication::translate("PrivacySettings", "Nessun Evolution Data Server");
            calendars.detail += QLatin1Char(' ') + QCoreApplication::translate("PrivacySettings", "Su Linux i calendari si leggono da Evolution Data Server (Calendario di GNOME, Evolution, Account online).");
        } else if (s.calendars == PermissionState::notRequested) {
            calendars.stateText = QCoreApplication::translate("PrivacySettings", "Lettura in corso");
            calendars.prominent = false;
        }
    } else {
        setUnavailable(calendars, QCoreApplication::translate("PrivacySettings", "Non disponibile su Linux"));
    }
    result << calendars;

    const QString shortDetail = QCoreApplication::translate("PrivacySettings", "Per i comandi di Spotify e per rispondere da Messaggi.");
    Row automation = privacyRow(QStringLiteral("gearshape.2.fill"), QStringLiteral("#8e8e93"), QCoreApplication::translate("PrivacySettings", "Automazione"),
                                shortDetail, QStringLiteral("Privacy_Automation"));
    if (s.automationAsked) {
        setState(automation, s.automation, true);
        if (s.automation != PermissionState::granted)
            automation.detail = QCoreApplication::translate("PrivacySettings", "Per i comandi di Spotify e per rispondere da Messaggi. Già concesso? Apri "
                                            "Spotify e fai partire un brano: lo stato si aggiorna da solo.");
    } else {
        setUnavailable(automation, QCoreApplication::translate("PrivacySettings", "Non disponibile su Linux"));
    }
    result << automation;
    return result;
}

} // namespace PrivacyPaneRules
