#pragma once

#include <QMetaType>
#include <QString>

// A permission the system reports in more than two states.
enum class PermissionState { granted, missing, notRequested };

// The privacy permissions the application uses, read fresh by whoever needs them. Each also says
// whether this system asks for it at all: on a Linux desktop Accessibility and Automation are
// never asked, and Bluetooth only where BlueZ runs. Accessibility is the desktop's switch there
// (`accessibility` tells whether it is on, `accessibilitySwitch` whether there is one), and
// Calendars say whether Evolution Data Server can be read.
struct PermissionSnapshot
{
    // Bluetooth authorisation numbers: not determined, restricted, denied, allowed always.
    enum BluetoothAuthorization { notDetermined = 0, restricted = 1, denied = 2, allowedAlways = 3 };

    bool fullDiskAccess = false;
    bool accessibility = false;
    int bluetooth = notDetermined;
    PermissionState calendars = PermissionState::notRequested;
    PermissionState automation = PermissionState::notRequested;

    bool fullDiskAccessAsked = true;
    bool accessibilityAsked = false;
    bool bluetoothAsked = false;
    bool calendarsAsked = false;
    bool automationAsked = false;
    bool accessibilitySwitch = false;

    bool operator==(const PermissionSnapshot &) const = default;

    // A calendar authorisation number: full access (3) granted, not determined (0) not requested,
    // everything else (restricted, denied, write-only) missing.
    static PermissionState calendarState(int status)
    {
        if (status == 3)
            return PermissionState::granted;
        if (status == 0)
            return PermissionState::notRequested;
        return PermissionState::missing;
    }

    static QString stateName(PermissionState state)
    {
        switch (state) {
        case PermissionState::granted:
            return QStringLiteral("granted");
        case PermissionState::missing:
            return QStringLiteral("missing");
        case PermissionState::notRequested:
            break;
        }
        return QStringLiteral("notRequested");
    }
};

Q_DECLARE_METATYPE(PermissionSnapshot)
