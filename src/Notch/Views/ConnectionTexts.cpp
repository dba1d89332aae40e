#include "Notch/Views/ConnectionTexts.h"

#include "Notch/Views/StatusColors.h"

#include <QCoreApplication>

namespace ConnectionTexts {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ConnectionTexts", text);
}

bool isWifiLike(ConnectionLink link)
{
    return link == ConnectionLink::wifi || link == ConnectionLink::hotspot;
}

} // namespace

QString rawValue(ConnectionLink link)
{
    switch (link) {
    case ConnectionLink::wifi:
        return QStringLiteral("wifi");
    case ConnectionLink::hotspot:
        return QStringLiteral("hotspot");
    case ConnectionLink::wired:
        return QStringLiteral("wired");
    case ConnectionLink::other:
        return QStringLiteral("other");
    }
    return {};
}

std::optional<ConnectionLink> linkFromRawValue(const QString &raw)
{
    for (ConnectionLink link :
         {ConnectionLink::wifi, ConnectionLink::hotspot, ConnectionLink::wired, ConnectionLink::other}) {
        if (rawValue(link) == raw)
            return link;
    }
    return std::nullopt;
}

QString rawValue(ConnectionAlert::Event event)
{
    return event == ConnectionAlert::Event::lost ? QStringLiteral("lost") : QStringLiteral("restored");
}

QString title(const ConnectionAlert &alert)
{
    if (alert.event == ConnectionAlert::Event::restored)
        return tr("Di nuovo online");
    switch (alert.link) {
    case ConnectionLink::hotspot:
        return tr("Hotspot disconnesso");
    case ConnectionLink::wifi:
        return alert.fallback ? tr("Wi‑Fi disconnesso") : tr("Connessione persa");
    case ConnectionLink::wired:
    case ConnectionLink::other:
        break;
    }
    return tr("Connessione persa");
}

QString detail(const ConnectionAlert &alert)
{
    const std::optional<QString> &name = alert.networkName;
    if (alert.event == ConnectionAlert::Event::restored) {
        switch (alert.link) {
        case ConnectionLink::wifi:
            return name ? tr("Wi‑Fi «%1»").arg(*name) : tr("Connesso al Wi‑Fi");
        case ConnectionLink::hotspot:
            return name ? tr("Hotspot «%1»").arg(*name) : tr("Connesso all'hotspot");
        case ConnectionLink::wired:
            return tr("Connesso via cavo");
        case ConnectionLink::other:
            break;
        }
        return tr("Connessione ripristinata");
    }
    if (alert.fallback)
        return tr("Sei ancora online via cavo");
    switch (alert.link) {
    case ConnectionLink::wifi:
        return name ? tr("Wi‑Fi «%1» disconnesso").arg(*name) : tr("Wi‑Fi disconnesso");
    case ConnectionLink::hotspot:
        return name ? tr("«%1» non raggiungibile").arg(*name) : tr("Nessuna connessione a Internet");
    case ConnectionLink::wired:
        return tr("Cavo di rete scollegato");
    case ConnectionLink::other:
        break;
    }
    return tr("Nessuna rete disponibile");
}

QColor eventColor(const ConnectionAlert &alert)
{
    if (alert.event == ConnectionAlert::Event::restored)
        return StatusColors::green();
    return alert.fallback ? StatusColors::orange() : StatusColors::red();
}

QString recordSymbol(const ConnectionAlert &alert)
{
    return cardSymbol(alert, true);
}

QString cardSymbol(const ConnectionAlert &alert, bool settled)
{
    const bool crossed = alert.event == ConnectionAlert::Event::lost && settled;
    switch (alert.link) {
    case ConnectionLink::wifi:
        return crossed ? QStringLiteral("wifi.slash") : QStringLiteral("wifi");
    case ConnectionLink::hotspot:
        return QStringLiteral("personalhotspot");
    case ConnectionLink::wired:
    case ConnectionLink::other:
        break;
    }
    return crossed ? QStringLiteral("network.slash") : QStringLiteral("network");
}

QString settingsUrl(ConnectionLink link)
{
    return QStringLiteral("x-apple.systempreferences:")
        + (isWifiLike(link) ? QStringLiteral("com.apple.wifi-settings-extension")
                            : QStringLiteral("com.apple.Network-Settings.extension"));
}

} // namespace ConnectionTexts
