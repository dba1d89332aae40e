#pragma once

#include "Records/ConnectionAlert.h"

#include <QColor>
#include <QString>
#include <optional>

// The texts, symbols and colours of a connection alert, shared by the card record and the card.
// Every "Wi-Fi" written here uses a non-breaking hyphen (U+2011).
namespace ConnectionTexts {

// "wifi", "hotspot", "wired", "other".
QString rawValue(ConnectionLink link);
// Nothing for any other text.
std::optional<ConnectionLink> linkFromRawValue(const QString &raw);
// "lost", "restored".
QString rawValue(ConnectionAlert::Event event);

QString title(const ConnectionAlert &alert);
QString detail(const ConnectionAlert &alert);

// Green for a return, orange for a loss with a fallback, red for a loss without one.
QColor eventColor(const ConnectionAlert &alert);
// The card record's symbol: "wifi"/"wifi.slash", "personalhotspot", "network"/"network.slash".
QString recordSymbol(const ConnectionAlert &alert);
// The card's symbol: a lost Wi-Fi or network is crossed out only once the card has settled.
QString cardSymbol(const ConnectionAlert &alert, bool settled);
// Where clicking the card leads: the Wi-Fi or the network settings.
QString settingsUrl(ConnectionLink link);

} // namespace ConnectionTexts
