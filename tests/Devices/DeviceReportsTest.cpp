/*
 * Checks DeviceMonitor's static parsing and classification helpers against fixed inputs: percent
 * and hex strings, a JSON profiler report read from a fixture into profiles keyed by device
 * address, and USB product rows that either yield a device or nothing. No monitor is built and
 * each test stands alone.
 */
#include "Devices/DeviceLibrary.h"
#include "Devices/DeviceMonitor.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Category = ConnectedDevice::Category;

// Reads a fixture under devices/; an unopenable file gives an empty array, which
// parseProfilerReport turns into no profiles like any other broken report.
QByteArray fixture(const QString &name)
{
    QFile file(fixturePath(QStringLiteral("devices/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ProfilerReport, PercentReadsTheLeadingDigitsAndClamps)
{
    // Only leading digits count, after leading spaces: "12.5%" stops at the dot and gives 12,
    // anything above 100 gives 100, even a number too long for an int, and a sign, no digits, a
    // null string or no text give nullopt.
    const struct
    {
        std::optional<QString> text;
        std::optional<int> level;
    } rows[] = {
        {QStringLiteral("85%"), 85},
        {QStringLiteral("100 %"), 100},
        // Used to read every digit: 125.
        {QStringLiteral("12.5%"), 12},
        {QStringLiteral("250%"), 100},
        {QStringLiteral("99999999999999999999%"), 100},
        {QStringLiteral(" 7%"), 7},
        {QStringLiteral("%"), std::nullopt},
        {QStringLiteral("-5%"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(DeviceMonitor::parsePercent(row.text), row.level) << row.text.value_or("<none>").toStdString();
}

// Digits after 0x are read as base 16: 0x004C is 4·16+12 = 76 and 0x2014 is 2·4096+16+4 = 8212; a
// bare prefix, non-hex text or no text give nullopt.
TEST(ProfilerReport, HexNumbers)
{
    EXPECT_EQ(DeviceMonitor::parseHexNumber(QStringLiteral("0x004C")), 76);
    EXPECT_EQ(DeviceMonitor::parseHexNumber(QStringLiteral("0x2014")), 8212);
    EXPECT_EQ(DeviceMonitor::parseHexNumber(QStringLiteral("0x")), std::nullopt);
    EXPECT_EQ(DeviceMonitor::parseHexNumber(QStringLiteral("zz")), std::nullopt);
    EXPECT_EQ(DeviceMonitor::parseHexNumber(std::nullopt), std::nullopt);
}

TEST(ProfilerReport, ReadsConnectedDevicesByNormalisedAddress)
{
    const QHash<QString, DeviceMonitor::Profile> profiles = DeviceMonitor::parseProfilerReport(fixture("profiler-report.json"));
    ASSERT_EQ(profiles.size(), 3) << "the device without an address and the one not connected are skipped";

    // value() on a missing key returns a default Profile, so a wrong key shows up in the checks
    // below rather than in this lookup.
    const DeviceMonitor::Profile &airPods = profiles.value(QStringLiteral("A4:C6:F0:12:34:56"));
    EXPECT_TRUE(airPods.isApple);
    ASSERT_TRUE(airPods.appleModel);
    EXPECT_EQ(airPods.appleModel->name, QStringLiteral("AirPods Pro 2"));
    EXPECT_EQ(airPods.category, Category::earbuds);
    ASSERT_EQ(airPods.batteries.size(), 3);
    EXPECT_EQ(airPods.batteries.at(0).label, QStringLiteral("S"));
    EXPECT_EQ(airPods.batteries.at(0).level, 74);
    EXPECT_EQ(airPods.batteries.at(1).level, 70);
    EXPECT_EQ(airPods.batteries.at(2).label, QStringLiteral("Custodia"));
    EXPECT_EQ(airPods.batteries.at(2).level, 100);

    const DeviceMonitor::Profile &mouse = profiles.value(QStringLiteral("C8:12:AB:00:00:01"));
    EXPECT_FALSE(mouse.isApple);
    EXPECT_EQ(mouse.category, Category::mouse);
    ASSERT_EQ(mouse.batteries.size(), 1);
    // The expected symbol goes through the same lookup and fallback instead of being written out,
    // so the check holds whether or not the symbol exists where the test runs.
    const QString gauge =
        DeviceLibrary::firstAvailableSymbol({QStringLiteral("battery.75percent")}).value_or(QStringLiteral("circle.fill"));
    EXPECT_EQ(mouse.batteries.at(0), (ConnectedDevice::Battery{gauge, QString(), 18}));

    const DeviceMonitor::Profile &headset = profiles.value(QStringLiteral("11:22:33:44:55:66"));
    EXPECT_EQ(headset.category, Category::headphones);
    EXPECT_EQ(headset.name, QStringLiteral("Cuffie Studio"));
}

TEST(ProfilerReport, BrokenReportsGiveNothing)
{
    // Each input breaks the report at a different depth: no JSON, a wrong top-level type, a
    // missing key, the key not an array, non-object entries, device_connected not an array, and an
    // address that isn't a string.
    for (const char *json : {"", "[]", "{}", "{\"SPBluetoothDataType\": 3}", "{\"SPBluetoothDataType\": [1, \"x\"]}",
                             "{\"SPBluetoothDataType\": [{\"device_connected\": {\"a\": 1}}]}",
                             "{\"SPBluetoothDataType\": [{\"device_connected\": [{\"x\": {\"device_address\": 5}}]}]}"})
        EXPECT_TRUE(DeviceMonitor::parseProfilerReport(json).isEmpty()) << json;
}

TEST(UsbRecognition, Classifier)
{
    const struct
    {
        const char *product, *vendorName;
        int vendor;
        std::optional<const char *> name;
        Category category = Category::generic;
        std::optional<const char *> brand = std::nullopt;
    } rows[] = {
        {"USB3.0 Hub", "Generic", 0x05e3, std::nullopt},
        {"SD Card Reader", "Realtek", 0x0bda, std::nullopt},
        {"Portable SSD T7", "Samsung", 1256, std::nullopt},
        {"USB 10/100/1000 LAN", "Realtek", 0x0bda, std::nullopt},
        {"Gadget", "Acme", 6699, std::nullopt},
        {"", "Samsung", 1256, std::nullopt},
        {"SM-S918B", "SAMSUNG", 1256, "Smartphone Samsung", Category::phone, "Samsung"},
        {"SM-S918B", "SAMSUNG", 6699, "Smartphone Samsung", Category::phone, "Samsung"},
        {"SM-S918B", "", 6699, "Smartphone Android", Category::phone},
        {"Pixel 8", "Google", 6353, "Pixel 8", Category::phone, "Google"}, // the library's phone row
        {"MTP device", "acme phones", 4242, "Smartphone Acme Phones", Category::phone},
        {"iPhone", "Apple Inc.", 1452, "iPhone", Category::phone, "Apple"},
        {"USB Receiver", "Logitech", 1133, "USB Receiver", Category::receiver, "Logitech"},
        {"BRIO", "Logitech", 1133, "BRIO", Category::camera, "Logitech"},
    };
    // Hubs, card readers, storage, network adapters, an unknown gadget and an empty product give
    // nothing; a SAMSUNG vendor name gives a Samsung phone even with an unknown vendor id, the
    // same model with no vendor name is an Android phone, and receivers and cameras come back with
    // their own categories.
    for (const auto &row : rows) {
        const std::optional<ConnectedDevice> device = DeviceMonitor::usbPhone(
            QString::fromUtf8(row.product), QString::fromUtf8(row.vendorName), row.vendor);
        ASSERT_EQ(device.has_value(), row.name.has_value()) << row.product << " / " << row.vendorName;
        if (!device)
            continue;
        EXPECT_EQ(device->name, QString::fromUtf8(*row.name)) << row.product;
        EXPECT_EQ(device->category, row.category) << row.product;
        EXPECT_EQ(device->connection, QStringLiteral("USB"));
        if (row.brand)
            EXPECT_EQ(device->brand, QString::fromUtf8(*row.brand)) << row.product;
    }
    // A hub is excluded even with no vendor name, while the unknown gadget that usbPhone rejects
    // is not excluded.
    EXPECT_TRUE(DeviceMonitor::usbPhone(QStringLiteral("iPhone"), QStringLiteral("Apple Inc."), 1452)->isApple);
    EXPECT_TRUE(DeviceMonitor::usbExcluded(QStringLiteral("USB3.0 Hub"), QString()));
    EXPECT_FALSE(DeviceMonitor::usbExcluded(QStringLiteral("Gadget"), QStringLiteral("Acme")));
}
