/*
 * Builds this platform's device monitor from the BlueZ Bluetooth source, the udev USB source and
 * the process profiler, all owned by the monitor.
 */
#include "Devices/BluezBluetoothSource.h"
#include "Devices/SystemDeviceMonitor.h"
#include "Devices/UdevUsbSource.h"

std::unique_ptr<DeviceMonitor> DeviceMonitor::create(Scheduler &scheduler, const SystemConnectionMonitor *connection)
{
    return std::make_unique<SystemDeviceMonitor>(std::make_unique<BluezBluetoothSource>(),
                                                 std::make_unique<UdevUsbSource>(),
                                                 std::make_unique<ProcessBluetoothProfiler>(), connection, scheduler);
}
