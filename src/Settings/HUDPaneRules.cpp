/*
 * Stateless helpers for the HUD and devices settings panes; each result depends only on its
 * arguments.
 */
#include "Settings/HUDPaneRules.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace HUDPaneRules {

double miniBarHeight(double notchHeight)
{
    // A 32 pt notch gives 19.2; a 15 pt notch gives 9, raised to the 12 floor.
    return std::max(0.6 * notchHeight, 12.0);
}

bool accessibilityHintShown(bool systemHUDEnabled, bool interceptorActive)
{
    return systemHUDEnabled && !interceptorActive;
}

bool tilesEnabled(bool systemHUDEnabled)
{
    return systemHUDEnabled;
}

QStringList macBatteryRows(bool hasBattery)
{
    // One row without a battery, three with one.
    if (!hasBattery)
        return {QCoreApplication::translate("DeviceSettings", "Nessuna batteria")};
    return {QCoreApplication::translate("DeviceSettings", "Alimentatore collegato"),
            QCoreApplication::translate("DeviceSettings", "Carica completa"),
            QCoreApplication::translate("DeviceSettings", "Batteria scarica")};
}

} // namespace HUDPaneRules
