/*
 * Checks the device card's pure rules and its QML view. deviceStatusLine and deviceEyebrowText
 * turn a device's status, brand and battery levels into a symbol, colour, optional brand prefix
 * and texts. deviceCardWidth sizes the card from a TextMeasurer, and BatteryRingRules and
 * DeviceCardLayout give ring colours, arc fractions, labels and pulse opacity. The view fixture
 * builds a device notification through CardFactories and stages it in a CardViewStage at a set
 * frame time. It then finds named items in the item tree to check the chosen layout, rings and
 * texts, and saves a 2× picture of each.
 */
#include "Devices/DeviceMonitor.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Core/TextMeasurer.h"
#include "Notch/Views/CardRender.h"
#include "Notch/Views/CardViewStage.h"
#include "Notch/Views/DeviceCardLayout.h"
#include "Notch/Views/DeviceCardRules.h"
#include "Notch/Views/StatusColors.h"
#include "Notch/Views/ViewSnapshot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace {

using Status = ConnectedDevice::Status;

// Builds a device with one battery per level. Each battery gets the symbol DeviceMonitor picks for
// its level, an empty string as its second field, and the level itself.
ConnectedDevice deviceAt(std::optional<QString> brand, Status status, QList<int> levels, QString name = QStringLiteral("Mouse"))
{
    ConnectedDevice device;
    device.name = std::move(name);
    device.brand = std::move(brand);
    device.status = status;
    for (const int level : levels)
        device.batteries.append({DeviceMonitor::batterySymbol(level), QString(), level});
    return device;
}

} // namespace

TEST(DeviceCardRules, StatusLines)
{
    const std::optional<QString> logitech = QStringLiteral("Logitech");
    // Levels 20 and 21 decide the connected line: at 20 the low-battery note is appended and the
    // brand prefix is dropped, while at 21 the brand leads. The low, critical and depleted states
    // show no brand; a disconnected device does.
    const struct
    {
        const char *name;
        ConnectedDevice device;
        DeviceStatusLine line;
    } rows[] = {
        {"connected at 20: low, no brand", deviceAt(logitech, Status::connected, {20}),
         {QStringLiteral("checkmark.circle.fill"), StatusColors::green(), std::nullopt,
          QStringLiteral("Connesso · batteria bassa")}},
        {"connected at 21: the brand", deviceAt(logitech, Status::connected, {21}),
         {QStringLiteral("checkmark.circle.fill"), StatusColors::green(), QStringLiteral("Logitech ·"),
          QStringLiteral("Connesso")}},
        {"connected without brand", deviceAt(std::nullopt, Status::connected, {}),
         {QStringLiteral("checkmark.circle.fill"), StatusColors::green(), std::nullopt, QStringLiteral("Connesso")}},
        {"low", deviceAt(logitech, Status::lowBattery, {15}),
         {QStringLiteral("battery.25percent"), StatusColors::orange(), std::nullopt,
          QStringLiteral("Batteria quasi scarica")}},
        {"critical", deviceAt(logitech, Status::criticalBattery, {5}),
         {QStringLiteral("battery.0percent"), StatusColors::red(), std::nullopt,
          QStringLiteral("Batteria scarica, ricaricalo")}},
        {"depleted", deviceAt(logitech, Status::depleted, {1}),
         {QStringLiteral("battery.0percent"), StatusColors::red(), std::nullopt,
          QStringLiteral("Spento: batteria esaurita")}},
        {"disconnected", deviceAt(logitech, Status::disconnected, {}),
         {QStringLiteral("xmark.circle.fill"), StatusColors::red(), QStringLiteral("Logitech ·"),
          QStringLiteral("Disconnesso")}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(deviceStatusLine(row.device), row.line) << row.name;
    // The eyebrow also follows the status, so a depleted device and a disconnected one get
    // different headings.
    EXPECT_EQ(deviceEyebrowText(deviceAt(logitech, Status::depleted, {})), QStringLiteral("Batteria del dispositivo"));
    EXPECT_EQ(deviceEyebrowText(deviceAt(logitech, Status::disconnected, {})), QStringLiteral("Dispositivo disconnesso"));
}

TEST(DeviceCardRules, Width)
{
    // Narrow, fixed metrics: a short text block.
    FixedTextMeasurer measurer(0.1);
    // Installed as the shared measurer too, then removed at the end so no later test measures with
    // it.
    TextMeasurer::setShared(&measurer);
    const ConnectedDevice shortOne = deviceAt(std::nullopt, Status::connected, {80}, QStringLiteral("Pad"));
    // With narrow metrics, the short card is expected to come out at 250 when given 200 and at 380
    // when given 400. A card with two batteries is expected at 380 even when given 100.
    EXPECT_EQ(deviceCardWidth(shortOne, 200, measurer), 250);
    EXPECT_EQ(deviceCardWidth(shortOne, 400, measurer), 380);
    EXPECT_EQ(deviceCardWidth(deviceAt(std::nullopt, Status::connected, {80, 70}), 100, measurer), 380);
    // Only this name gets a real width. Its 170 points then set the card's width: 30 + 170 + 134 +
    // 8 = 342.
    measurer.setWidth(QStringLiteral("Un nome di dispositivo davvero molto lungo"), 170);
    const ConnectedDevice longName = deviceAt(QStringLiteral("Logitech"), Status::connected, {80},
                                              QStringLiteral("Un nome di dispositivo davvero molto lungo"));
    const double wide = deviceCardWidth(longName, 200, measurer);
    EXPECT_EQ(wide, 30 + 170 + 134 + 8) << "ring, name, the fixed part";
    EXPECT_EQ(deviceCardWidth(longName, 200, measurer), wide) << "remembered";
    TextMeasurer::setShared(nullptr);
}

TEST(DeviceCardRules, RingColoursAndArcs)
{
    // Levels up to 10 are red, 11 to 20 orange, and 21 and up green. The arc is level / 100 but
    // never below 0.03, so levels 0 and 2 still show a sliver. The label takes the arc's colour at
    // 20 and below, and 85 % white above. With the second argument false, the arc is 0 and the
    // label is 70 % white.
    const struct
    {
        int level;
        QColor arc;
        double fraction;
        QColor label;
    } rows[] = {
        {0, StatusColors::red(), 0.03, StatusColors::red()},
        {2, StatusColors::red(), 0.03, StatusColors::red()},
        {10, StatusColors::red(), 0.10, StatusColors::red()},
        {11, StatusColors::orange(), 0.11, StatusColors::orange()},
        {20, StatusColors::orange(), 0.20, StatusColors::orange()},
        {21, StatusColors::green(), 0.21, QColor::fromRgbF(1, 1, 1, 0.85f)},
        {100, StatusColors::green(), 1.0, QColor::fromRgbF(1, 1, 1, 0.85f)},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(BatteryRingRules::levelColor(row.level), row.arc) << row.level;
        EXPECT_DOUBLE_EQ(BatteryRingRules::arcFraction(row.level, true), row.fraction) << row.level;
        EXPECT_EQ(BatteryRingRules::arcFraction(row.level, false), 0) << row.level;
        EXPECT_EQ(BatteryRingRules::labelColor(row.level, true), row.label) << row.level;
    }
    EXPECT_EQ(BatteryRingRules::labelColor(50, false), QColor::fromRgbF(1, 1, 1, 0.7f));
    EXPECT_EQ(BatteryRingRules::sideLabel(QStringLiteral("S")), QStringLiteral("Sinistro"));
    EXPECT_EQ(BatteryRingRules::sideLabel(QStringLiteral("D")), QStringLiteral("Destro"));
    EXPECT_EQ(BatteryRingRules::sideLabel(QStringLiteral("Custodia")), QStringLiteral("Custodia"));
    // Expected pulse opacity: 1 before time 0, 0.4 at 0.9 and back to 1 at 1.8, so one pulse dips
    // and returns over 1.8.
    EXPECT_EQ(DeviceCardLayout::pulseOpacity(-1), 1);
    EXPECT_NEAR(DeviceCardLayout::pulseOpacity(0.9), 0.4, 1e-9);
    EXPECT_NEAR(DeviceCardLayout::pulseOpacity(1.8), 1, 1e-9);
}

namespace {

class DeviceCardView : public ::testing::Test
{
protected:
    // The card is dated 0 and the render clock is set to `at`, so the view is drawn as if `at`
    // seconds after posting.
    void load(const ConnectedDevice &device, QSize size, double at)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        NotchNotification card = CardFactories::device(device);
        card.date = Date(0);
        render.setTime(at);
        stage = std::make_unique<CardViewStage>(engine, QStringLiteral("DeviceCard"), card, &render, QSizeF(size), 28);
        // A fatal assertion in a helper only returns from the helper. The test's own ASSERT on a
        // child item is what stops it.
        ASSERT_TRUE(stage->view()) << stage->error().toStdString();
        root = stage->item();
        m_size = size;
    }
    // Searched through the visual tree: a repeater's items are not its QObject children.
    QQuickItem *child(const QString &name) const { return find(root, name); }
    // Depth-first search, each parent checked before its children. It returns the first item with
    // that name, or null.
    static QQuickItem *find(QQuickItem *item, const QString &name)
    {
        if (!item)
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *inner : item->childItems()) {
            if (QQuickItem *found = find(inner, name))
                return found;
        }
        return nullptr;
    }
    void save(const QString &file)
    {
        // The picture is drawn at twice the staged size into the build's renders folder, which is
        // created when missing.
        const QImage image = ViewSnapshot::render(root, m_size, 2);
        const QString out = QStringLiteral(QUILL_BINARY_DIR "/renders");
        QDir().mkpath(out);
        image.save(out + QLatin1Char('/') + file);
    }

    // Destroyed in reverse order: stage, then render, then engine. Nothing the stage was given is
    // destroyed before it.
    QQmlEngine engine;
    CardRender render;
    std::unique_ptr<CardViewStage> stage;
    QQuickItem *root = nullptr;
    QSize m_size;
};

} // namespace

TEST_F(DeviceCardView, OneBatteryOneRowOneRing)
{
    // Battery at 18 with the low-battery status: a single battery gives one row and one ring.
    ConnectedDevice mouse = deviceAt(QStringLiteral("Logitech"), Status::lowBattery, {18}, QStringLiteral("MX Master 3S"));
    mouse.look = ConnectedDevice::Look::ergonomicMouse;
    load(mouse, QSize(300, 84), 3);
    ASSERT_TRUE(child(QStringLiteral("singleRow")));
    EXPECT_FALSE(child(QStringLiteral("twoRows")));
    EXPECT_TRUE(child(QStringLiteral("batteryRing0")));
    EXPECT_FALSE(child(QStringLiteral("batteryRing1")));
    ASSERT_TRUE(child(QStringLiteral("deviceName")));
    EXPECT_EQ(child(QStringLiteral("deviceName"))->property("text").toString(), QStringLiteral("MX Master 3S"));
    EXPECT_EQ(child(QStringLiteral("deviceStatusText"))->property("text").toString(),
              QStringLiteral("Batteria quasi scarica"));
    ASSERT_TRUE(child(QStringLiteral("deviceDrawing")));
    EXPECT_TRUE(child(QStringLiteral("deviceDrawing"))->isVisible()) << "no picture and no symbol: the drawing";
    save(QStringLiteral("device-card-mouse.png"));
}

TEST_F(DeviceCardView, EarbudsTakeTheTwoRowLayoutWithThreeCompactRings)
{
    // The test expects this name to yield three batteries and a brand. The card then takes the
    // two-row layout with three rings and shows the brand prefix.
    const ConnectedDevice airPods = DeviceMonitor::makeDevice(QStringLiteral("AirPods Pro"), 92, false);
    load(airPods, QSize(380, 122), 3);
    ASSERT_TRUE(child(QStringLiteral("twoRows")));
    EXPECT_FALSE(child(QStringLiteral("singleRow")));
    for (const char *ring : {"batteryRing0", "batteryRing1", "batteryRing2"})
        EXPECT_TRUE(child(QString::fromUtf8(ring))) << ring;
    ASSERT_TRUE(child(QStringLiteral("deviceStatusPrefix")));
    EXPECT_EQ(child(QStringLiteral("deviceStatusPrefix"))->property("text").toString(), QStringLiteral("Apple ·"));
    save(QStringLiteral("device-card-earbuds.png"));
}
