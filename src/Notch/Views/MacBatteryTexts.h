#pragma once

#include "Records/MacBatteryAlert.h"

#include <QString>
#include <optional>

// The texts of the Mac battery: durations, the one-line summary, and an alert's title and detail
// (the card evaluates these with the alert's event and the state it shows).
namespace MacBatteryTexts {

// "pluggedIn", "full", "low", "critical".
QString rawValue(MacBatteryEvent event);
// Nothing for any other text.
std::optional<MacBatteryEvent> eventFromRawValue(const QString &raw);

// "2 h", "2 h 5 min", "45 min".
QString durationText(int minutes);
// "57% · a batteria · 3 h 20 min rimasti", "80% · in carica · piena tra 45 min".
QString summary(const MacBatteryState &state);

QString title(MacBatteryEvent event, const MacBatteryState &state);
QString detail(MacBatteryEvent event, const MacBatteryState &state);
inline QString title(const MacBatteryAlert &alert)
{
    return title(alert.event, alert.state);
}
inline QString detail(const MacBatteryAlert &alert)
{
    return detail(alert.event, alert.state);
}

} // namespace MacBatteryTexts
