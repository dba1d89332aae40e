#pragma once

#include <QString>
#include <functional>
#include <optional>

// The USB side of the device monitor: devices plugged in and out, with the attributes their
// descriptors give.
//
// Contract: the owner sets the callbacks, then calls start() once; callbacks run on the main
// thread. Devices present at start are not announced. Missing attributes are empty (vendor 0).
class UsbSource
{
public:
    struct Device
    {
        QString productName;
        QString vendorName;
        int vendorID = 0;
        std::optional<QString> serial;
    };

    virtual ~UsbSource() = default;

    std::function<void(const Device &)> onAdded;
    std::function<void(const Device &)> onRemoved;

    virtual void start() = 0;
};

// Tests: plugs and unplugs what the test says.
class FakeUsbSource final : public UsbSource
{
public:
    void start() override { started = true; }
    void plug(const Device &device)
    {
        if (onAdded)
            onAdded(device);
    }
    void unplug(const Device &device)
    {
        if (onRemoved)
            onRemoved(device);
    }

    bool started = false;
};
