/*
 * Always makes the usbmuxd backend; open() tells whether it works.
 */
#include "Platform/MobileDeviceBackend.h"

#include "Platform/UsbmuxMobileDevice.h"

std::unique_ptr<MobileDeviceBackend> MobileDeviceBackend::createDefault()
{
    return std::make_unique<UsbmuxMobileDevice>();
}
