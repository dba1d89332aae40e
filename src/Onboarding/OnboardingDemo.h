#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Records/AIUsageCardInfo.h"
#include "Records/ConnectedDevice.h"
#include "Records/MacBatteryAlert.h"
#include "Records/PhoneConnection.h"

#include <QList>
#include <optional>

// The sample data the feature tour's demos play, built once each time the panel is shown from the
// sample builders of the subsystems whose objects they are.
struct OnboardingDemo
{
    NotchNotification notification; // the first of the notch's sample cards, a chat card
    AIUsageCardInfo aiUsage;         // claude at 34 / 58 / 12 %, the session resetting in 134 min
    MacBatteryAlert macBattery;      // plugged in at 64 %, charging, 72 min to full
    ConnectedDevice airPods;         // "AirPods Pro" at 92 %
    ConnectedDevice lowDevice;       // "MX Master 3S" at 18 %, low
    std::optional<PhoneConnection> phone; // none when the USB classifier knows no "iPhone"
    QList<NotchNotification> missed; // the missed list's demonstration entries

    // Builds it now, from the sample builders.
    static OnboardingDemo build();
};
