// The system profiler's Bluetooth report (its JSON output) as the device monitor reads it when a
// device connects and when it polls batteries.
#include "Devices/DeviceMonitor.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QHash<QString, DeviceMonitor::Profile> profiles = DeviceMonitor::parseProfilerReport(Fuzz::bytes(data, size));
    for (auto it = profiles.begin(); it != profiles.end(); ++it) {
        FUZZ_CHECK(!it.key().isEmpty());
        FUZZ_CHECK(it.key() == DeviceMonitor::normalizedAddress(it.key()));
        FUZZ_CHECK(it->batteries.size() <= 5);
        for (const ConnectedDevice::Battery &battery : it->batteries)
            FUZZ_CHECK(battery.level >= 0 && battery.level <= 100);
        FUZZ_CHECK(!it->appleModel || it->isApple);
    }
    return 0;
}
