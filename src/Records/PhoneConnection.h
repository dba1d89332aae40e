#pragma once

#include "Records/ConnectedDevice.h"

#include <QString>
#include <optional>

// What the phone link read of one phone attached by cable. Every optional absent and
// `trusted` false is the blank information.
struct PhoneInfo
{
    std::optional<QString> name;
    std::optional<int> level; // battery percent
    std::optional<bool> isCharging;
    bool trusted = false;
    std::optional<QString> productType; // "iPhone15,2"
    std::optional<QString> enclosureColor;

    bool operator==(const PhoneInfo &) const = default;
};

// Payload of a cable-attached phone card. A demo connection shows `demo` and never asks the link.
struct PhoneConnection
{
    ConnectedDevice device;
    std::optional<QString> serial; // USB serial number
    std::optional<PhoneInfo> demo;
    bool isDemo = false;
};
