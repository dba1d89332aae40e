#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <optional>

// One accessory as every device source describes it to the rest of the program: a Bluetooth or
// USB device, a phone on a cable, or a demonstration device. A plain value, copied freely.
struct ConnectedDevice
{
    // Kind of device; the illustrations draw by it. Raw values equal the case names.
    enum class Category {
        mouse,
        keyboard,
        trackpad,
        headphones,
        earbuds,
        speaker,
        controller,
        pen,
        receiver,
        phone,
        tablet,
        microphone,
        camera,
        generic,
    };

    // What the card announces about the device.
    enum class Status { connected, lowBattery, criticalBattery, depleted, disconnected };

    // Drawing variant of the illustration.
    enum class Look { standard, ergonomicMouse };

    // One battery reading of a part of the device.
    struct Battery
    {
        QString symbol; // system symbol of the part or of the charge ("battery.75percent")
        QString label;  // "S", "D", "Custodia", or empty for the main battery
        int level = 0;  // percent, 0 to 100

        bool operator==(const Battery &) const = default;
    };

    QString name;
    std::optional<QString> brand;
    Category category = Category::generic;
    bool isApple = false;
    std::optional<QString> symbol; // a system symbol that exists here
    std::optional<QImage> image;   // implicitly shared, never modified
    QList<Battery> batteries;      // in the order the source found them
    QString connection;            // "Bluetooth" or "USB"
    Status status = Status::connected;
    Look look = Look::standard;
};
