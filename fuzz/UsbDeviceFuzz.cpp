// A USB device's descriptor texts as udev reports them, classified as the device monitor does:
// the input is "product\nmanufacturer\nidVendor" (the vendor in hexadecimal, as in sysfs).
#include "Devices/DeviceMonitor.h"
#include "Devices/UdevUsbSource.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QList<QByteArray> fields = Fuzz::bytes(data, size).split('\n');
    const QString product = QString::fromUtf8(fields.value(0)).trimmed();
    const QString vendorName = QString::fromUtf8(fields.value(1)).trimmed();
    const int vendor = UdevUsbSource::parseVendorID(QString::fromUtf8(fields.value(2)).trimmed());
    FUZZ_CHECK(vendor >= 0 && vendor <= 0xFFFF);
    const std::optional<ConnectedDevice> device = DeviceMonitor::usbPhone(product, vendorName, vendor);
    if (device) {
        FUZZ_CHECK(!product.isEmpty());
        FUZZ_CHECK(!DeviceMonitor::usbExcluded(product, vendorName));
        FUZZ_CHECK(device->connection == QLatin1String("USB"));
        FUZZ_CHECK(device->category != ConnectedDevice::Category::generic);
        FUZZ_CHECK(device->status == ConnectedDevice::Status::connected);
    }
    return 0;
}
