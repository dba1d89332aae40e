/*
 * Exercises DeviceLibrary's static matching helpers and DevicePhotos. The library helpers cover
 * row matching with vetoes, category guessing from names, symbol lookup, image keys, and user and
 * system picture lookup; DevicePhotos covers asset names, model lookup by product identifier and
 * the asset folder. The table tests read the library's own row order through 1-based row numbers.
 * The DeviceImagesFolder fixture gives each picture test its own temporary user folder and clears
 * the global setting afterwards. The last two tests cover DeviceCategories' lowest level and its
 * raw-value round trip.
 */
#include "Devices/DeviceLibrary.h"
#include "Devices/DevicePhotos.h"
#include "Records/DeviceCategories.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Category = ConnectedDevice::Category;

} // namespace

TEST(DeviceLibrary, TableHas182RowsWithTheAppleRowsFirst)
{
    const QList<DeviceLibrary::Entry> &rows = DeviceLibrary::entries();
    ASSERT_EQ(rows.size(), 182);
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows.at(i).isApple, i < 16) << "row " << i + 1;
    EXPECT_EQ(rows.at(26).look, ConnectedDevice::Look::ergonomicMouse);
    // Index 96 is row 97 in matchRow's numbering. Its veto list is what sends the name containing
    // "TWS" past it to the brand row 167.
    EXPECT_EQ(rows.at(96).unless, (QStringList{QStringLiteral("tws"), QStringLiteral("buds")}));
    EXPECT_EQ(rows.at(181).brand, QStringLiteral("Motorola"));
}

TEST(DeviceLibrary, MatchFindsTheFirstRowThatIsNotVetoed)
{
    const struct
    {
        const char *name;
        int row;
        std::optional<Category> category;
    } rows[] = {
        {"AirPods Pro", 1, Category::earbuds},
        {"AirPods Max", 2, Category::headphones},
        {"MX Master 3S", 27, Category::mouse},
        {"Logitech Pebble M350", 28, Category::mouse},
        {"JBL Tune 770NC", 97, Category::headphones},
        {"JBL Tune Buds", 95, Category::earbuds},
        {"JBL Tune 230NC TWS", 167, std::nullopt}, // vetoed by "tws", ends at the brand row
        {"Keychron M3", 136, Category::mouse},
        {"Keychron K2", 137, Category::keyboard},
        {"Jabra Elite 85h", 73, Category::headphones},
        {"RØDE Wireless GO II", 157, Category::microphone},
        {"Logi POP Mouse", 28, Category::mouse},
        {"Souris Logi", 0, std::nullopt}, // "logi " needs its blank
        {"", 0, std::nullopt},
        {"Aggeggio sconosciuto", 0, std::nullopt},
    };
    for (const auto &row : rows) {
        const QString name = QString::fromUtf8(row.name);
        // matchRow gives a 1-based row number or 0; match must return an entry exactly when that
        // number is above zero.
        EXPECT_EQ(DeviceLibrary::matchRow(name), row.row) << row.name;
        const std::optional<DeviceLibrary::Entry> entry = DeviceLibrary::match(name);
        EXPECT_EQ(entry.has_value(), row.row > 0) << row.name;
        if (entry)
            EXPECT_EQ(entry->category, row.category) << row.name;
    }
    EXPECT_EQ(DeviceLibrary::match(QStringLiteral("MX Master 3S"))->look, ConnectedDevice::Look::ergonomicMouse);
    EXPECT_EQ(DeviceLibrary::match(QStringLiteral("JBL Tune 230NC TWS"))->brand, QStringLiteral("JBL"));
}

TEST(DeviceLibrary, GuessCategoryReadsWordsAndFragments)
{
    const struct
    {
        const char *name;
        std::optional<Category> category;
    } rows[] = {
        {"JBL Tune 230NC TWS", Category::earbuds}, // the word "tws"
        {"Cassa Bluetooth", Category::speaker},
        {"Cassaforte", std::nullopt},
        {"Mic USB", Category::microphone},
        {"Mimic", std::nullopt},
        {"Webcam HD", Category::camera},
        {"Tastiera wireless", Category::keyboard},
        {"Magic Trackpad Mouse", Category::trackpad}, // trackpad is tested first
        {"Smart Pen", Category::pen},
        {"Penna", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(DeviceLibrary::guessCategory(QString::fromUtf8(row.name)), row.category) << row.name;
}

TEST(DeviceLibrary, FirstAvailableSymbolTakesTheFirstKnownName)
{
    // An empty list and a list of unknown names both give nullopt; otherwise the first name the
    // system knows is returned, here assumed to be the checkmark symbol.
    EXPECT_EQ(DeviceLibrary::firstAvailableSymbol({}), std::nullopt);
    EXPECT_EQ(DeviceLibrary::firstAvailableSymbol({QStringLiteral("no.such.symbol")}), std::nullopt);
    EXPECT_EQ(DeviceLibrary::firstAvailableSymbol({QStringLiteral("no.such.symbol"), QStringLiteral("checkmark.circle.fill")}),
              QStringLiteral("checkmark.circle.fill"));
}

TEST(DeviceImages, ImageKeyKeepsLettersAndNumbers)
{
    // Keys are lower-cased with everything but letters and digits removed, so a name of only
    // spaces and dashes gives an empty key.
    EXPECT_EQ(DeviceLibrary::imageKey(QStringLiteral("AirPods Pro")), QStringLiteral("airpodspro"));
    EXPECT_EQ(DeviceLibrary::imageKey(QStringLiteral("airpods-pro")), QStringLiteral("airpodspro"));
    EXPECT_EQ(DeviceLibrary::imageKey(QStringLiteral(" -- ")), QString());
}

class DeviceImagesFolder : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp stops the test before any picture is written to a missing folder.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        DeviceLibrary::setUserFolder(folder.path());
    }
    // Resets the global user folder so no later test sees this temporary one.
    void TearDown() override { DeviceLibrary::setUserFolder(QString()); }

    // Pictures are 8 pixels high; each test tells them apart by width or colour.
    void picture(const QString &file, int width, QColor colour = Qt::red)
    {
        QImage image(width, 8, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(folder.filePath(file), "PNG"));
    }

    QTemporaryDir folder;
};

TEST_F(DeviceImagesFolder, TheLongestMatchingKeyWins)
{
    // Both files match the name, and the longer key wins, so the 20-wide picture is returned.
    picture(QStringLiteral("airpods.png"), 10);
    picture(QStringLiteral("airpods pro 2.png"), 20);
    const std::optional<QImage> image = DeviceLibrary::userImage(QStringLiteral("AirPods Pro"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 20);
    EXPECT_EQ(DeviceLibrary::userImage(QStringLiteral("MX Master 3S")), std::nullopt);
    // The miss above did not stick: a file added afterwards, even with an upper-case extension, is
    // found on the next call.
    picture(QStringLiteral("mx master.PNG"), 30);
    ASSERT_TRUE(DeviceLibrary::userImage(QStringLiteral("MX Master 3S")));
    EXPECT_EQ(DeviceLibrary::userImage(QStringLiteral("MX Master 3S"))->width(), 30);
}

TEST_F(DeviceImagesFolder, OtherFormatsEmptyKeysAndDamagedFilesGiveNothing)
{
    // A GIF is not considered, even though its key fits the name.
    picture(QStringLiteral("keychron.gif"), 10);
    EXPECT_EQ(DeviceLibrary::userImage(QStringLiteral("Keychron K2")), std::nullopt);
    // A file whose key is empty does not match a name whose key is also empty.
    picture(QStringLiteral("---.png"), 10);
    EXPECT_EQ(DeviceLibrary::userImage(QStringLiteral("!!!")), std::nullopt);
    // The best candidate is damaged: no picture, even though a shorter one is readable.
    picture(QStringLiteral("airpods.png"), 10);
    QFile damaged(folder.filePath(QStringLiteral("airpods pro.png")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a picture");
    damaged.close();
    // The damaged file has the longest matching key, so lookup fails instead of falling back to
    // the readable shorter one.
    EXPECT_EQ(DeviceLibrary::userImage(QStringLiteral("AirPods Pro")), std::nullopt);
}

TEST_F(DeviceImagesFolder, SystemPicturesSkipSmallArtAndNarrowPictures)
{
    // The glyph file is wide but passed over, and the 100-wide file is too narrow; only the
    // 256-wide blue picture is accepted.
    picture(QStringLiteral("AirPodsPro-glyph.png"), 400);
    picture(QStringLiteral("airpodspro-narrow.png"), 100);
    picture(QStringLiteral("airpodspro-large.png"), 256, Qt::blue);
    DeviceLibrary::setSystemImageFolders({folder.path()});
    const std::optional<QImage> image = DeviceLibrary::systemImage({QStringLiteral("airpodspro")});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 256);
    // An empty candidate list finds nothing, and so does an empty folder list, even for a name
    // that matched before.
    EXPECT_EQ(DeviceLibrary::systemImage({}), std::nullopt);
    DeviceLibrary::setSystemImageFolders({});
    EXPECT_EQ(DeviceLibrary::systemImage({QStringLiteral("airpodspro")}), std::nullopt);
}

TEST(DevicePhotos, AssetNamesFollowTheTableOrder)
{
    // The table holds 219 entries; where several fit a name, the earlier one supplies the asset.
    ASSERT_EQ(DevicePhotos::entries().size(), 219);
    const struct
    {
        const char *name;
        std::optional<const char *> asset;
    } rows[] = {
        {"AirPods Pro", "DeviceAirPodsPro2"},
        {"AirPods Pro 3", "DeviceAirPodsPro3"},
        {"Nothing Ear", "DeviceNothingEar"},
        {"Nothing Ear (a)", "DeviceNothingEarA"},
        {"Ear (open)", "DeviceNothingEarOpen"},
        {"Beats Solo Buds", "DeviceBeatsSoloBuds"},
        {"Beats Studio 3", "DeviceBeatsStudioPro"},
        {"Xbox Wireless Headset", "DeviceXboxHeadset"},
        {"Xbox Elite", "DeviceXboxController"},
        {"WF-1000XM5", "DeviceSonyWF1000XM5"},
        {"WF-1000XM4", "DeviceSonyWF1000XM4"},
        {"   ", std::nullopt},
        {"Aggeggio", std::nullopt},
    };
    // A plain model name and the same name with a generation number map to different assets, and a
    // whitespace-only name or an unknown one maps to none.
    for (const auto &row : rows) {
        const std::optional<QString> asset = DevicePhotos::assetName(QString::fromUtf8(row.name));
        if (row.asset)
            EXPECT_EQ(asset, QString::fromUtf8(*row.asset)) << row.name;
        else
            EXPECT_EQ(asset, std::nullopt) << row.name;
    }
    // Unlike imageKey, photoKey keeps the brackets while still lower-casing and dropping the
    // space.
    EXPECT_EQ(DevicePhotos::photoKey(QStringLiteral("Ear (open)")), QStringLiteral("ear(open)"));
}

TEST(DevicePhotos, AppleModelsByProductIdentifier)
{
    // Two different identifiers map to the same model name, and the model also carries the isPro
    // flag and a category.
    EXPECT_EQ(DevicePhotos::appleModel(8228)->name, QStringLiteral("AirPods Pro 2"));
    EXPECT_EQ(DevicePhotos::appleModel(8212)->name, QStringLiteral("AirPods Pro 2"));
    EXPECT_TRUE(DevicePhotos::appleModel(8228)->isPro);
    EXPECT_EQ(DevicePhotos::appleModel(8217)->name, QStringLiteral("AirPods 4"));
    EXPECT_EQ(DevicePhotos::appleModel(8194)->name, QString::fromUtf8("AirPods (1ª gen.)"));
    EXPECT_EQ(DevicePhotos::appleModel(8202)->category, Category::headphones);
    EXPECT_EQ(DevicePhotos::appleModel(8195), std::nullopt);
    EXPECT_EQ(DevicePhotos::appleModel(8247), std::nullopt);
    // Unknown identifiers and a missing identifier both give nullopt.
    EXPECT_EQ(DevicePhotos::appleModel(std::nullopt), std::nullopt);
}

TEST(DevicePhotos, AnAssetLoadsOnlyWhenTheFolderHasIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The asset folder is global, so the test saves it and restores it at the end.
    const QString saved = DevicePhotos::assetFolder();
    DevicePhotos::setAssetFolder(folder.path());
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(folder.filePath(QStringLiteral("DeviceAirPodsPro2.png"))));
    EXPECT_TRUE(DevicePhotos::image(QStringLiteral("DeviceAirPodsPro2")));
    // Only the asset whose file exists in the folder loads.
    EXPECT_EQ(DevicePhotos::image(QStringLiteral("DeviceAirPods4")), std::nullopt);
    DevicePhotos::setAssetFolder(saved);
}

TEST(ConnectedDeviceRecord, LowestLevelLeavesTheCaseOut)
{
    const auto device = [](QList<ConnectedDevice::Battery> batteries) {
        ConnectedDevice d;
        d.batteries = std::move(batteries);
        return d;
    };
    // The battery labelled "Custodia" is left out, so the lowest level is 35, not 5.
    EXPECT_EQ(DeviceCategories::lowestLevel(device({{QString(), QStringLiteral("S"), 40},
                                                     {QString(), QStringLiteral("D"), 35},
                                                     {QString(), QStringLiteral("Custodia"), 5}})),
              35);
    // A device with only the case, or with no batteries at all, has no lowest level.
    EXPECT_EQ(DeviceCategories::lowestLevel(device({{QString(), QStringLiteral("Custodia"), 5}})), std::nullopt);
    EXPECT_EQ(DeviceCategories::lowestLevel(device({})), std::nullopt);
    // The exclusion is case-sensitive: a lower-case "custodia" counts, and 5 is returned.
    EXPECT_EQ(DeviceCategories::lowestLevel(device({{QString(), QStringLiteral("custodia"), 5},
                                                     {QString(), QString(), 50}})),
              5);
}

TEST(ConnectedDeviceRecord, CategoriesByRawValue)
{
    // There are 14 categories; raw values match case-sensitively and round-trip for every one.
    ASSERT_EQ(DeviceCategories::allCases().size(), 14);
    EXPECT_EQ(DeviceCategories::fromRawValue(QStringLiteral("mouse")), Category::mouse);
    EXPECT_EQ(DeviceCategories::fromRawValue(QStringLiteral("Mouse")), std::nullopt);
    EXPECT_EQ(DeviceCategories::fromRawValue(DeviceCategories::rawValue(Category::generic)), Category::generic);
    for (const Category category : DeviceCategories::allCases())
        EXPECT_EQ(DeviceCategories::fromRawValue(DeviceCategories::rawValue(category)), category);
}
