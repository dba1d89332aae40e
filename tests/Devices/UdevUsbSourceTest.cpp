/*
 * Checks that UdevUsbSource parses vendor IDs as exactly four hexadecimal digits, with 0 for
 * anything else, and that devices already present at start() are not reported through onAdded.
 */
#include "Devices/UdevUsbSource.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(UdevUsbSource, VendorIdsAreFourHexadecimalDigits)
{
    const struct
    {
        const char *text;
        int vendor;
    } rows[] = {
        {"046d", 1133}, {"05AC", 1452}, {"04e8", 1256}, {"1a2b", 6699}, {"0", 0},
        {"", 0},        {"zzzz", 0},    {"12345", 0},   {"-1", 0},      {"0x12", 0},
    };
    // For example "046d" is 0x046d = 4·256 + 6·16 + 13 = 1133. Too short, too long, signed,
    // prefixed or non-hex text all give 0.
    for (const auto &row : rows)
        EXPECT_EQ(UdevUsbSource::parseVendorID(QString::fromUtf8(row.text)), row.vendor) << row.text;
}

TEST(UdevUsbSource, DevicesPresentAtStartAreNotAnnounced)
{
    UdevUsbSource source;
    int added = 0;
    source.onAdded = [&added](const UsbSource::Device &) { ++added; };
    source.start();
    source.start(); // a second start does nothing
    // Pending events are delivered, so an announcement queued by start() would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(added, 0);
}
