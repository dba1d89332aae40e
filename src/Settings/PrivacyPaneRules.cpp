#include "Settings/PrivacyPaneRules.h"

#include <QCoreApplication>

namespace PrivacyPaneRules {

namespace {

QString privacyText(const char *text)
{
    return QCoreApplication::translate("PrivacySettings", text);
}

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
    row.stateText = state == PermissionState::granted ? QString() : privacyText("Da concedere");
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
                          privacyText("Accesso completo al disco"), privacyText("Per leggere le notifiche."),
                          QStringLiteral("fullDiskAccess"));
    // Nothing to open here: the notifications are read once a notification service runs.
    setState(disk, s.fullDiskAccess ? PermissionState::granted : PermissionState::missing, false);
    if (!s.fullDiskAccess)
        disk.detail += QLatin1Char(' ') + privacyText("Su Linux basta un servizio di notifiche attivo nella sessione.");
    result << disk;

    Row access = privacyRow(QStringLiteral("accessibility"), QStringLiteral("#007aff"), privacyText("Accessibilità"),
                            privacyText("Per sostituire gli indicatori di macOS."), QStringLiteral("accessibility"));
    if (s.accessibilityAsked)
        setState(access, s.accessibility ? PermissionState::granted : PermissionState::missing, true);
    else
        setUnavailable(access, privacyText("Non serve su Linux"));
    result << access;

    Row bluetooth = privacyRow(QStringLiteral("custom.bluetooth"), QStringLiteral("#007aff"), QStringLiteral("Bluetooth"),
                               privacyText("Per i dispositivi e la loro batteria."), QStringLiteral("Privacy_Bluetooth"));
    if (s.bluetoothAsked) {
        const PermissionState state = s.bluetooth == PermissionSnapshot::allowedAlways ? PermissionState::granted
            : s.bluetooth == PermissionSnapshot::notDetermined                        ? PermissionState::notRequested
                                                                                      : PermissionState::missing;
        const bool page = !opensPage || opensPage(bluetooth.action);
        setState(bluetooth, state, page);
        if (!page)
            bluetooth.detail += QLatin1Char(' ') + privacyText("Questo desktop non ha una pagina di impostazioni per il Bluetooth.");
    } else {
        setUnavailable(bluetooth, privacyText("Non disponibile su Linux"));
    }
    result << bluetooth;

    Row calendars = privacyRow(QStringLiteral("calendar"), QStringLiteral("#ff3b30"), privacyText("Calendari"),
                               privacyText("Per il pulsante Partecipa nelle notifiche delle riunioni."),
                               QStringLiteral("calendars"));
    if (s.calendarsAsked)
        setState(calendars, s.calendars, true);
    else
        setUnavailable(calendars, privacyText("Non disponibile su Linux"));
    result << calendars;

    const QString shortDetail = privacyText("Per i comandi di Spotify e per rispondere da Messaggi.");
    Row automation = privacyRow(QStringLiteral("gearshape.2.fill"), QStringLiteral("#8e8e93"), privacyText("Automazione"),
                                shortDetail, QStringLiteral("Privacy_Automation"));
    if (s.automationAsked) {
        setState(automation, s.automation, true);
        if (s.automation != PermissionState::granted)
            automation.detail = privacyText("Per i comandi di Spotify e per rispondere da Messaggi. Già concesso? Apri "
                                            "Spotify e fai partire un brano: lo stato si aggiorna da solo.");
    } else {
        setUnavailable(automation, privacyText("Non disponibile su Linux"));
    }
    result << automation;
    return result;
}

} // namespace PrivacyPaneRules
