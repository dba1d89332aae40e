#pragma once

#include <QString>

// The rules of the HUD and devices panes that are more than a bound switch.
namespace HUDPaneRules {

// The preview's mini menu bar: 0.6 × the notch height, at least 12 pt.
double miniBarHeight(double notchHeight);
// The Accessibility hint under the volume switch: on, but the key interception is not running.
bool accessibilityHintShown(bool systemHUDEnabled, bool interceptorActive);
// The style tiles take clicks only with the volume switch on; otherwise they are drawn at 0.45.
bool tilesEnabled(bool systemHUDEnabled);
// The Mac battery group's rows: the three alert switches, or the single "Nessuna batteria" row.
QStringList macBatteryRows(bool hasBattery);

} // namespace HUDPaneRules
