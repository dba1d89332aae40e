#pragma once

#include <optional>

// One reading of the Mac's internal battery.
struct MacBatteryState
{
    int level = 0; // percent, 0 to 100
    bool onAC = false;
    bool isCharging = false;
    bool isCharged = false;
    std::optional<int> minutesToEmpty; // only when the system gives a number above 0
    std::optional<int> minutesToFull;

    bool operator==(const MacBatteryState &) const = default;
};

enum class MacBatteryEvent { pluggedIn, full, low, critical };

// Payload of a Mac battery card. A demo alert makes the card show its own state, not the live one.
struct MacBatteryAlert
{
    MacBatteryEvent event = MacBatteryEvent::pluggedIn;
    MacBatteryState state;
    bool isDemo = false;

    bool operator==(const MacBatteryAlert &) const = default;
};
