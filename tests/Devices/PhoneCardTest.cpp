/*
 * Checks PhoneCard's static rules for a phone card. These cover the model-code-to-symbol mapping
 * and the model photo table, the status text and tone, the charging flag, the battery tint, and
 * where the card's information comes from: the demo, a DeviceCardFeed lookup, or nowhere. The last
 * test looks up a picture in a photo folder. applePhone builds a PhoneConnection flagged isApple,
 * optionally carrying demo information. trusted builds a trusted PhoneInfo with a fixed name and
 * product type and the given level and charging flag.
 */
#include "Notch/Views/DeviceCardFeed.h"
#include "Notch/Views/PhoneCard.h"
#include "Devices/SystemPhoneLink.h"
#include "Notch/Views/StatusColors.h"
#include "Platform/ScriptedMobileDevice.h"
#include "Support/VirtualScheduler.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

PhoneConnection applePhone(std::optional<PhoneInfo> demo = std::nullopt)
{
    PhoneConnection connection;
    connection.device.name = QStringLiteral("iPhone");
    connection.device.isApple = true;
    connection.device.symbol = QStringLiteral("iphone");
    connection.serial = QStringLiteral("ABC");
    connection.demo = demo;
    // isDemo follows whether demo information was passed, so the two never disagree.
    connection.isDemo = demo.has_value();
    return connection;
}

PhoneInfo trusted(int level, std::optional<bool> charging)
{
    PhoneInfo info;
    info.trusted = true;
    info.level = level;
    info.isCharging = charging;
    info.name = QStringLiteral("iPhone di Anna");
    // This product type is the one the photo table maps to DeviceiPhone14Pro.
    info.productType = QStringLiteral("iPhone15,2");
    return info;
}

} // namespace

TEST(PhoneCardArt, ModelSymbol)
{
    const struct
    {
        std::optional<QString> model;
        const char *symbol;
    } rows[] = {
        {std::nullopt, "iphone"},
        {QStringLiteral("iPhone17,5"), "iphone.gen2"},
        {QStringLiteral("iPhone14,6"), "iphone.gen1"},
        {QStringLiteral("iPhone12,8"), "iphone.gen1"},
        {QStringLiteral("iPhone9,1"), "iphone.gen1"},
        {QStringLiteral("iPhone10,3"), "iphone.gen2"},
        {QStringLiteral("iPhone14,2"), "iphone.gen2"},
        {QStringLiteral("iPhone15,1"), "iphone.gen2"},
        {QStringLiteral("iPhone15,2"), "iphone.gen3"},
        {QStringLiteral("iPhone16,1"), "iphone.gen3"},
        {QStringLiteral("iPhone18,3"), "iphone.gen3"},
        {QStringLiteral("iPhone17"), "iphone"},
        {QStringLiteral("iPhone17,x"), "iphone"},
        // Hostile and odd codes.
        {QString(), "iphone"},
        {QStringLiteral("eeee"), "iphone"},
        {QStringLiteral("iPhone,5"), "iphone"},
        {QStringLiteral("iPhone1,2,3"), "iphone"},
        {QStringLiteral("iPhone99999999999999999999,1"), "iphone"},
        {QStringLiteral("iPhone١٥,2"), "iphone"},        // Arabic-Indic numerals are numerals but no 0-9
        {QStringLiteral("iPhoneX15,+2"), "iphone.gen3"}, // non-numerals are dropped, a sign is allowed
        {QStringLiteral("iPhone15,02"), "iphone.gen3"},
        {QStringLiteral("iPhone,,15,,2"), "iphone.gen3"}, // empty pieces dropped
    };
    for (const auto &row : rows)
        EXPECT_EQ(PhoneCard::modelSymbol(row.model), QString::fromUtf8(row.symbol))
            << row.model.value_or(QStringLiteral("none")).toStdString();
}

TEST(PhoneCardArt, ModelPhotosTable)
{
    // The table has 36 rows, keyed by the bare "major,minor" code.
    EXPECT_EQ(PhoneCard::modelPhotos().size(), 36);
    EXPECT_EQ(PhoneCard::modelPhoto(QStringLiteral("15,2")), QStringLiteral("DeviceiPhone14Pro"));
    EXPECT_EQ(PhoneCard::modelPhoto(QStringLiteral("18,4")), QStringLiteral("DeviceiPhoneAir"));
    // A key with the text prefix is not found, because the table holds only the numbers.
    EXPECT_FALSE(PhoneCard::modelPhoto(QStringLiteral("iPhone15,2")));
    QSet<QString> keys;
    for (const auto &row : PhoneCard::modelPhotos())
        keys.insert(row.first);
    // Inserting into a set checks that no two rows share a key.
    EXPECT_EQ(keys.size(), 36) << "keys are unique";
    // With no photo file for that model in the folder, deviceImage returns nothing.
    EXPECT_FALSE(PhoneCard::deviceImage(QStringLiteral("iPhone15,2"), QStringLiteral("1")));
}

TEST(PhoneCardRules, StatusTitleAndCharging)
{
    PhoneInfo untrusted;
    untrusted.name = QStringLiteral("iPhone di Anna");
    using Tone = PhoneCard::Tone;
    const struct
    {
        const char *name;
        std::optional<PhoneInfo> info;
        const char *status;
        Tone tone;
        bool charging;
    } rows[] = {
        {"no information", std::nullopt, "Collegato via cavo", Tone::neutral, true},
        {"untrusted", untrusted, "Autorizza il computer sull'iPhone", Tone::orange, true},
        {"full", trusted(100, true), "Carico · collegato al computer", Tone::green, false},
        {"charging", trusted(15, true), "In carica dal computer", Tone::green, true},
        {"not charging", trusted(15, false), "Collegato via cavo", Tone::neutral, false},
        {"charging unknown", trusted(15, std::nullopt), "Collegato via cavo", Tone::neutral, true},
    };
    for (const auto &row : rows) {
        const PhoneCard::Status status = PhoneCard::status(applePhone(), row.info);
        EXPECT_EQ(status.text, QString::fromUtf8(row.status)) << row.name;
        EXPECT_EQ(status.tone, row.tone) << row.name;
        EXPECT_EQ(PhoneCard::charging(row.info), row.charging) << row.name;
    }
    // The title prefers the name from the information, even when untrusted, and falls back to the
    // device name.
    EXPECT_EQ(PhoneCard::title(applePhone(), untrusted), QStringLiteral("iPhone di Anna"));
    EXPECT_EQ(PhoneCard::title(applePhone(), std::nullopt), QStringLiteral("iPhone"));

    PhoneConnection other;
    other.device.name = QStringLiteral("Pixel 8");
    other.device.brand = QStringLiteral("Google");
    other.device.symbol = QStringLiteral("smartphone");
    // For a connection not flagged isApple, the status is prefixed with the brand. The symbol
    // comes from the device and there is no picture.
    EXPECT_EQ(PhoneCard::status(other, trusted(15, true)).text, QStringLiteral("Google · Collegato via cavo"));
    EXPECT_EQ(PhoneCard::symbol(other, trusted(15, true)), QStringLiteral("smartphone"));
    EXPECT_FALSE(PhoneCard::picture(other, trusted(15, true)));
}

TEST(PhoneCardRules, BatteryTint)
{
    // Charging is green at any level. When not charging, 21 and 100 are green, 15 and 20 orange,
    // and 10 and 8 red.
    EXPECT_EQ(PhoneCard::batteryTint(15, true), StatusColors::green());
    EXPECT_EQ(PhoneCard::batteryTint(100, false), StatusColors::green());
    EXPECT_EQ(PhoneCard::batteryTint(15, false), StatusColors::orange());
    EXPECT_EQ(PhoneCard::batteryTint(20, false), StatusColors::orange());
    EXPECT_EQ(PhoneCard::batteryTint(10, false), StatusColors::red());
    EXPECT_EQ(PhoneCard::batteryTint(8, false), StatusColors::red());
    EXPECT_EQ(PhoneCard::batteryTint(21, false), StatusColors::green());
}

TEST(PhoneCardRules, InformationComesFromTheDemoTheFeedOrNowhere)
{
    DeviceCardFeed feed;
    // An empty feed has no lookup set, so there is no information.
    EXPECT_FALSE(PhoneCard::cardInfo(applePhone(), feed)) << "no link publishes yet";
    const PhoneInfo live = trusted(57, false);
    feed.setPhoneLookup([live](const std::optional<QString> &) { return std::optional<PhoneInfo>(live); });
    const PhoneInfo demo = trusted(15, true);
    // Demo information is returned without consulting the feed's lookup.
    EXPECT_EQ(PhoneCard::cardInfo(applePhone(demo), feed), demo) << "a demonstration never asks the feed";
    EXPECT_EQ(PhoneCard::cardInfo(applePhone(), feed), live);
    PhoneConnection other = applePhone();
    other.device.isApple = false;
    // A connection without isApple gets no information even when the feed has a lookup.
    EXPECT_FALSE(PhoneCard::cardInfo(other, feed));
}

TEST(PhoneCardRules, PictureFromTheModelPhotoElseTheSymbol)
{
    QTemporaryDir photos;
    QImage picture(8, 16, QImage::Format_ARGB32);
    picture.fill(Qt::gray);
    // An 8 by 16 grey PNG named after the table entry for the trusted product type.
    ASSERT_TRUE(picture.save(photos.filePath(QStringLiteral("DeviceiPhone14Pro.png"))));
    const QString before = PhoneCard::photoFolder();
    // The photo folder is shared static state, so the previous one is saved and restored at the
    // end.
    PhoneCard::setPhotoFolder(photos.path());
    const std::optional<QImage> found = PhoneCard::picture(applePhone(), trusted(50, true));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), QSize(8, 16));
    PhoneInfo other = trusted(50, true);
    other.productType = QStringLiteral("iPhone16,1");
    EXPECT_FALSE(PhoneCard::picture(applePhone(), other)) << "no photo of that model here";
    // Without a photo file the symbol still follows the model code; without information it is
    // plain "iphone".
    EXPECT_EQ(PhoneCard::symbol(applePhone(), other), QStringLiteral("iphone.gen3"));
    EXPECT_EQ(PhoneCard::symbol(applePhone(), std::nullopt), QStringLiteral("iphone"));
    PhoneCard::setPhotoFolder(before);
}
