/*
 * Checks DeviceMonitor's pure description helpers. It covers how a Bluetooth class maps to a
 * category, the battery symbol bands, the sample devices makeDevice builds, and the order in which
 * describeDevice takes category, brand and image from a library row, model, class, name keyword
 * and profile. The table tests loop over rows and stream the input on failure, so one bad row
 * names itself. The last test points DeviceLibrary at a temporary user folder and clears it
 * afterwards.
 */
#include "Devices/DeviceLibrary.h"
#include "Devices/DeviceMonitor.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Category = ConnectedDevice::Category;

// Lists levels in battery order, so a whole device compares with one list literal.
QList<int> levels(const ConnectedDevice &device)
{
    QList<int> out;
    for (const ConnectedDevice::Battery &battery : device.batteries)
        out << battery.level;
    return out;
}

// Lists labels in the same battery order as levels.
QStringList labels(const ConnectedDevice &device)
{
    QStringList out;
    for (const ConnectedDevice::Battery &battery : device.batteries)
        out << battery.label;
    return out;
}

} // namespace

TEST(DeviceDescription, CategoryForClass)
{
    // Each row pairs a major and minor class with the expected category; a nullopt row expects no
    // category for that class.
    const struct
    {
        quint32 major, minor;
        std::optional<Category> category;
    } rows[] = {
        {4, 1, Category::earbuds},     {4, 2, Category::earbuds},    {4, 3, Category::headphones},
        {4, 4, Category::microphone},  {4, 5, Category::speaker},    {4, 6, Category::headphones},
        {4, 7, Category::speaker},     {4, 10, Category::headphones}, {4, 13, Category::camera},
        {4, 14, Category::headphones}, {5, 0x25, Category::mouse},  {5, 0x10, Category::keyboard},
        {5, 0x30, Category::keyboard}, {5, 0x01, Category::controller}, {5, 0x05, Category::pen},
        {5, 0x03, std::nullopt},       {1, 4, std::nullopt},         {0, 0, std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(DeviceMonitor::categoryForClass(row.major, row.minor), row.category)
            << row.major << "/" << row.minor;
}

// Rows sit on both sides of each band edge: 12 is the 0percent symbol and 13 the 25percent one, 37
// and 38 cross to 50percent, and so on. -5 shows that levels below zero land in the lowest band.
TEST(DeviceDescription, BatterySymbolBands)
{
    const struct
    {
        int level;
        const char *symbol;
    } rows[] = {{-5, "battery.0percent"},   {12, "battery.0percent"},  {13, "battery.25percent"},
                {37, "battery.25percent"},  {38, "battery.50percent"}, {62, "battery.50percent"},
                {63, "battery.75percent"},  {87, "battery.75percent"}, {88, "battery.100percent"},
                {100, "battery.100percent"}};
    for (const auto &row : rows)
        EXPECT_EQ(DeviceMonitor::batterySymbol(row.level), QString::fromUtf8(row.symbol)) << row.level;
}

TEST(DeviceDescription, DemonstrationDevices)
{
    // Given 92, the sample earbuds report 92 for one side, 96 for the other and 64 for the case;
    // the later call with 98 shows the second value stops at 100.
    const ConnectedDevice airPods = DeviceMonitor::makeDevice(QStringLiteral("AirPods Pro"), 92, false);
    EXPECT_EQ(airPods.category, Category::earbuds);
    EXPECT_EQ(airPods.brand, QStringLiteral("Apple"));
    EXPECT_TRUE(airPods.isApple);
    EXPECT_EQ(labels(airPods), (QStringList{QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("Custodia")}));
    EXPECT_EQ(levels(airPods), (QList<int>{92, 96, 64}));
    EXPECT_EQ(airPods.status, ConnectedDevice::Status::connected);
    EXPECT_EQ(airPods.connection, QStringLiteral("Bluetooth"));

    // 18 falls in the 13–37 band, so the symbol is the 25percent one, and the status is
    // lowBattery.
    const ConnectedDevice mouse = DeviceMonitor::makeDevice(QStringLiteral("MX Master 3S"), 18, true);
    ASSERT_EQ(mouse.batteries.size(), 1);
    EXPECT_EQ(mouse.batteries.at(0), (ConnectedDevice::Battery{QStringLiteral("battery.25percent"), QString(), 18}));
    EXPECT_EQ(mouse.status, ConnectedDevice::Status::lowBattery);
    EXPECT_EQ(mouse.look, ConnectedDevice::Look::ergonomicMouse);

    // The receiver is described as a USB device with a single unlabelled battery.
    const ConnectedDevice receiver = DeviceMonitor::makeDevice(QStringLiteral("Logi Bolt Receiver"), 70, false);
    EXPECT_EQ(receiver.connection, QStringLiteral("USB"));
    EXPECT_EQ(receiver.batteries,
              (QList<ConnectedDevice::Battery>{{QStringLiteral("battery.25percent"), QString(), 70}}));

    EXPECT_EQ(levels(DeviceMonitor::makeDevice(QStringLiteral("AirPods Pro"), 98, false)), (QList<int>{98, 100, 64}));
    // Low earbuds lose their case.
    EXPECT_EQ(labels(DeviceMonitor::makeDevice(QStringLiteral("AirPods Pro"), 15, true)),
              (QStringList{QStringLiteral("S"), QStringLiteral("D")}));
}

TEST(DeviceDescription, PrecedenceOfRowModelClassAndGuess)
{
    // An unknown maker: generic, no brand, no symbol.
    const ConnectedDevice unknown =
        DeviceMonitor::describeDevice(QStringLiteral("Aggeggio 3000"), std::nullopt, std::nullopt, QStringLiteral("Bluetooth"));
    EXPECT_EQ(unknown.category, Category::generic);
    EXPECT_EQ(unknown.brand, std::nullopt);
    EXPECT_EQ(unknown.symbol, std::nullopt);
    EXPECT_EQ(unknown.image, std::nullopt);

    // The model's category beats the row's; the row's brand stays.
    DeviceMonitor::Profile profile;
    profile.isApple = true;
    profile.appleModel = DevicePhotos::appleModel(8202); // AirPods Max: headphones
    // The row found by name supplies the brand, while the model's headphones category replaces the
    // row's.
    const ConnectedDevice max =
        DeviceMonitor::describeDevice(QStringLiteral("AirPods di Anna"), profile, std::nullopt, QStringLiteral("Bluetooth"));
    EXPECT_EQ(max.category, Category::headphones);
    EXPECT_EQ(max.brand, QStringLiteral("Apple"));
    EXPECT_TRUE(max.isApple);

    // Without a row, the class category beats the keyword guess and the profile's minor type.
    DeviceMonitor::Profile minor;
    minor.category = Category::speaker;
    // The class category wins even though the name holds a keyword and the profile holds speaker.
    EXPECT_EQ(DeviceMonitor::describeDevice(QStringLiteral("Cuffie"), minor, Category::camera, QStringLiteral("Bluetooth"))
                  .category,
              Category::camera);
    // Without a class, the keyword in the name decides.
    EXPECT_EQ(DeviceMonitor::describeDevice(QStringLiteral("Cuffie"), minor, std::nullopt, QStringLiteral("Bluetooth"))
                  .category,
              Category::headphones);
    // With no class and no keyword, the profile's category is the last resort.
    EXPECT_EQ(DeviceMonitor::describeDevice(QStringLiteral("Zzz"), minor, std::nullopt, QStringLiteral("Bluetooth")).category,
              Category::speaker);
}

TEST(DeviceDescription, TheUserPictureComesFirst)
{
    // A fresh temporary folder acts as the user picture folder for this test only.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DeviceLibrary::setUserFolder(folder.path());
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(folder.filePath(QStringLiteral("aggeggio.png"))));
    // The file's name differs from the device name in case and suffix yet is chosen; its 40×20
    // size proves the user picture was used.
    const ConnectedDevice device =
        DeviceMonitor::describeDevice(QStringLiteral("Aggeggio 3000"), std::nullopt, std::nullopt, QStringLiteral("USB"));
    ASSERT_TRUE(device.image);
    EXPECT_EQ(device.image->size(), QSize(40, 20));
    // Clears the global folder so later tests do not see this picture.
    DeviceLibrary::setUserFolder(QString());
}
