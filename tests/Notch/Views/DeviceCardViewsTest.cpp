/*
 * Stages the connection, Mac battery and phone cards as QML views at chosen ages and checks their
 * symbols, texts and colours, including live changes while a card is shown. DeviceCard dates each
 * notification `age` seconds before the virtual clock's now and finds items by objectName, failing
 * the test when one is missing. Each fixture test installs its own DeviceCardFeed as the shared
 * feed. Monitors publish to that feed, and the tests expect cards already shown to follow what
 * they publish. The last test draws each card and counts pixels near its event colour in a chosen
 * area.
 */
#include "Devices/SystemConnectionMonitor.h"
#include "Devices/SystemMacBatteryMonitor.h"
#include "Devices/SystemPhoneLink.h"
#include "Notch/Views/CardRender.h"
#include "Notch/Views/CardViewStage.h"
#include "Notch/Views/DeviceCardFeed.h"
#include "Notch/Views/StatusColors.h"
#include "Notch/Views/ViewSnapshot.h"
#include "Platform/ScriptedMobileDevice.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace {

// Card points; pictures are drawn at twice this size, 760 × 168.
constexpr QSize cardSize{380, 84};

// One device card view staged as the front card group hands it on, drawn at a frame time `age`
// seconds after the card was posted.
class DeviceCard
{
public:
    DeviceCard(const QString &type, NotchNotification card, double age, VirtualScheduler &clock)
    {
        // The render time is the clock's now and the card is dated `age` earlier. An age of 0.451
        // therefore draws the frame 0.451 seconds after posting.
        card.date = clock.now().addingSeconds(-age);
        m_render.setTime(clock.now().seconds());
        m_render.setBlobWidth(cardSize.width());
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_stage = std::make_unique<CardViewStage>(m_engine, type, card, &m_render, QSizeF(cardSize), 28);
        // A failed view is reported here. item() then finds no root and reports each name it is
        // asked for.
        EXPECT_TRUE(m_stage->view()) << m_stage->error().toStdString();
    }

    QQuickItem *item(const char *name) const
    {
        QQuickItem *root = m_stage->item();
        QQuickItem *found = root ? root->findChild<QQuickItem *>(QString::fromUtf8(name)) : nullptr;
        EXPECT_TRUE(found) << name;
        return found;
    }
    QVariant value(const char *name, const char *property) const
    {
        QQuickItem *found = item(name);
        // A missing item gives an empty QVariant, so text() reads empty and color() returns an
        // invalid colour instead of dereferencing null.
        return found ? found->property(property) : QVariant();
    }
    QString text(const char *name) const { return value(name, "text").toString(); }
    QColor color(const char *name) const { return value(name, "color").value<QColor>(); }

    // Draws the card at twice its size and keeps the picture under the build's renders folder.
    QImage draw(const QString &file)
    {
        QImage image = ViewSnapshot::render(m_stage->item(), cardSize, 2);
        const QString out = QStringLiteral(QUILL_BINARY_DIR "/renders");
        QDir().mkpath(out);
        image.save(out + QLatin1Char('/') + file);
        return image;
    }

private:
    QQmlEngine m_engine;
    CardRender m_render;
    std::unique_ptr<CardViewStage> m_stage;
};

// Compares RGB only: QColor::rgb() drops alpha, so a translucent white still matches white.
bool sameColor(const QColor &a, const QColor &b)
{
    return a.rgb() == b.rgb();
}

// Pixels within a small distance of `colour` inside `where` (card points) of a picture drawn at 2×.
int pixelsNear(const QImage &picture, const QColor &colour, QRect where)
{
    // Converted so every pixel is read the same way, whatever format the renderer produced.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int matching = 0;
    // Card points are doubled to picture pixels. QRect(300, 25, 62, 34) scans x from 600 up to 722
    // and y from 50 up to 116, because right() and bottom() are the last points inside. A pixel
    // matches when red, green and blue are each within 39 of the colour; alpha is not compared.
    for (int y = where.top() * 2; y < where.bottom() * 2; ++y) {
        for (int x = where.left() * 2; x < where.right() * 2; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40
                && std::abs(pixel.blue() - colour.blue()) < 40)
                ++matching;
        }
    }
    return matching;
}

// Each test installs its own feed, so no card follows another test's monitor.
class DeviceCardViewsTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        // The base class sets up the virtual clock first. The feed is removed before the base
        // tears down, the reverse of setup.
        VirtualTimeTest::SetUp();
        DeviceCardFeed::setShared(&feed);
    }
    void TearDown() override
    {
        DeviceCardFeed::setShared(nullptr);
        VirtualTimeTest::TearDown();
    }
    // Owned by the fixture, so it outlives every card and monitor a test creates in its body.
    DeviceCardFeed feed;
};

// One internal battery entry at `level`, with the given power source and charging flag, for
// ScriptedPowerSources to hand out.
QVariantMap battery(int level, bool onAC, bool charging)
{
    return {{QStringLiteral("Type"), QStringLiteral("InternalBattery")},
            {QStringLiteral("Current Capacity"), level},
            {QStringLiteral("Power Source State"), onAC ? QStringLiteral("AC Power") : QStringLiteral("Battery Power")},
            {QStringLiteral("Is Charging"), charging}};
}

// A connection marked as a demo that carries the given PhoneInfo as its demo data.
PhoneConnection demoPhone(const PhoneInfo &info)
{
    PhoneConnection phone;
    phone.device.name = QStringLiteral("iPhone");
    phone.device.isApple = true;
    phone.demo = info;
    phone.isDemo = true;
    return phone;
}

} // namespace

TEST_F(DeviceCardViewsTest, ConnectionIconSettlesIntoOrangeCrossedWifi)
{
    const NotchNotification card = SystemConnectionMonitor::makeNotification(ConnectionAlert{
        ConnectionAlert::Event::lost, ConnectionLink::wifi, QStringLiteral("Casa"), ConnectionLink::wired});
    // Ages 0.449 and 0.451 fall on either side of 0.45 seconds. Before it the symbol is still the
    // plain white wifi; after it the symbol is crossed and orange, and the wired fallback is named
    // in orange.
    DeviceCard early(QStringLiteral("ConnectionCard"), card, 0.449, *scheduler);
    EXPECT_EQ(early.value("connectionSymbol", "name").toString(), QStringLiteral("wifi"));
    EXPECT_TRUE(sameColor(early.color("connectionSymbol"), Qt::white));

    DeviceCard settled(QStringLiteral("ConnectionCard"), card, 0.451, *scheduler);
    EXPECT_EQ(settled.value("connectionSymbol", "name").toString(), QStringLiteral("wifi.slash"));
    EXPECT_TRUE(sameColor(settled.color("connectionSymbol"), StatusColors::orange()));
    EXPECT_EQ(settled.text("connectionTitle"), QStringLiteral("Wi‑Fi disconnesso"));
    EXPECT_EQ(settled.text("connectionDetail"), QStringLiteral("Sei ancora online via cavo"));
    EXPECT_TRUE(sameColor(settled.color("connectionDetail"), StatusColors::orange()));

    // A restored link shows the plain symbol in green and leaves the detail at 65 % alpha.
    DeviceCard back(QStringLiteral("ConnectionCard"),
                    SystemConnectionMonitor::makeNotification(ConnectionAlert{
                        ConnectionAlert::Event::restored, ConnectionLink::wifi, QStringLiteral("Casa"), std::nullopt}),
                    1, *scheduler);
    EXPECT_EQ(back.value("connectionSymbol", "name").toString(), QStringLiteral("wifi"));
    EXPECT_TRUE(sameColor(back.color("connectionSymbol"), StatusColors::green()));
    EXPECT_NEAR(back.color("connectionDetail").alphaF(), 0.65, 1.0 / 255);
}

TEST_F(DeviceCardViewsTest, TheGlyphFillsASliverAtOnePercentAndNothingAtZero)
{
    // The fill grows with the level over 42 points, so 50 gives 21. Any level above zero shows at
    // least 2.5 points, and zero shows none.
    for (const auto &[level, width] :
         {std::pair{1, 2.5}, std::pair{0, 0.0}, std::pair{50, 21.0}, std::pair{100, 42.0}}) {
        const NotchNotification card = SystemMacBatteryMonitor::makeNotification(
            MacBatteryAlert{MacBatteryEvent::low, MacBatteryState{level, false}, true});
        DeviceCard view(QStringLiteral("MacBatteryCard"), card, 1, *scheduler);
        EXPECT_DOUBLE_EQ(view.value("batteryFill", "width").toDouble(), width) << level;
    }
    // Drawn only 0.2 seconds after posting, before the fill has started, even though the level is
    // 60.
    DeviceCard early(QStringLiteral("MacBatteryCard"),
                     SystemMacBatteryMonitor::makeNotification(
                         MacBatteryAlert{MacBatteryEvent::low, MacBatteryState{60, false}, true}),
                     0.2, *scheduler);
    EXPECT_DOUBLE_EQ(early.value("batteryFill", "width").toDouble(), 0) << "the fill counts up once the card is in";
}

TEST_F(DeviceCardViewsTest, ACriticalCardTurnsGreenWhenPluggedInWhileShown)
{
    // The raw pointer stays usable after the monitor takes ownership, so the test can keep
    // scripting the power sources.
    auto owned = std::make_unique<ScriptedPowerSources>();
    ScriptedPowerSources *sources = owned.get();
    SystemMacBatteryMonitor monitor(std::move(owned), *scheduler);
    monitor.publishTo(feed);
    // Seeded before start() so the monitor's first state is 8 % on battery and not charging.
    // state() is dereferenced below and needs that state to exist.
    sources->setQuietly(QList<QVariantMap>{battery(8, false, false)});
    monitor.start();

    const MacBatteryAlert alert{MacBatteryEvent::critical, *monitor.state(), false};
    DeviceCard view(QStringLiteral("MacBatteryCard"), SystemMacBatteryMonitor::makeNotification(alert), 1, *scheduler);
    EXPECT_EQ(view.text("macBatteryDetail"), QStringLiteral("Collega subito l'alimentatore"));
    EXPECT_TRUE(sameColor(view.color("macBatteryDetail"), StatusColors::red()));
    EXPECT_TRUE(view.value("macBatteryGlyph", "pulsing").toBool());

    // Plugged in while the card is shown. The title stays the same, while the detail, its colour,
    // the pulse and the charging tint follow the new reading.
    sources->set(QList<QVariantMap>{battery(8, true, true)});
    EXPECT_EQ(view.text("macBatteryTitle"), QStringLiteral("Batteria scarica"));
    EXPECT_EQ(view.text("macBatteryDetail"), QStringLiteral("In carica"));
    EXPECT_TRUE(sameColor(view.color("macBatteryDetail"), Qt::white));
    EXPECT_FALSE(view.value("macBatteryGlyph", "pulsing").toBool());
    EXPECT_TRUE(view.value("macBatteryGlyph", "charging").toBool());
    EXPECT_TRUE(sameColor(view.value("macBatteryGlyph", "tint").value<QColor>(), StatusColors::green()));
}

TEST_F(DeviceCardViewsTest, AnUntrustedPhoneAsksInOrange)
{
    PhoneInfo info;
    info.productType = QStringLiteral("iPhone12,1");
    // Without trust, the status asks for authorisation in orange, the cable symbol is orange and
    // no battery is shown.
    DeviceCard view(QStringLiteral("PhoneCard"), SystemPhoneLink::makeNotification(demoPhone(info)), 1, *scheduler);
    EXPECT_EQ(view.text("phoneStatus"), QStringLiteral("Autorizza il computer sull'iPhone"));
    EXPECT_TRUE(sameColor(view.color("phoneStatus"), StatusColors::orange()));
    EXPECT_TRUE(sameColor(view.color("cableSymbol"), StatusColors::orange()));
    EXPECT_FALSE(view.value("phoneBattery", "visible").toBool());
    EXPECT_EQ(view.value("phoneSymbol", "name").toString(), QStringLiteral("iphone.gen2"));
}

TEST_F(DeviceCardViewsTest, ATrustedPhoneChargingAtFifteen)
{
    PhoneInfo info;
    info.trusted = true;
    info.level = 15;
    info.isCharging = true;
    info.name = QStringLiteral("iPhone di Anna");
    // Trusted and charging at 15: the cable symbol and the battery tint are green.
    DeviceCard view(QStringLiteral("PhoneCard"), SystemPhoneLink::makeNotification(demoPhone(info)), 1, *scheduler);
    EXPECT_EQ(view.text("phoneTitle"), QStringLiteral("iPhone di Anna"));
    EXPECT_EQ(view.text("phoneStatus"), QStringLiteral("In carica dal computer"));
    EXPECT_TRUE(sameColor(view.color("cableSymbol"), StatusColors::green()));
    EXPECT_NEAR(view.color("phoneStatus").alphaF(), 0.65, 1.0 / 255) << "green colours only the symbol";
    EXPECT_TRUE(view.value("phoneBattery", "visible").toBool());
    EXPECT_EQ(view.value("phoneBattery", "label").toString(), QStringLiteral("15"));
    EXPECT_TRUE(sameColor(view.value("phoneBattery", "tint").value<QColor>(), StatusColors::green()));
}

TEST_F(DeviceCardViewsTest, TheArtStaysFrozenWhileTheStatusFollowsTheLink)
{
    auto owned = std::make_unique<ScriptedMobileDevice>();
    ScriptedMobileDevice *device = owned.get();
    // With Threading::inlineCalls the link does its work inline, so one pass of processEvents
    // below is enough for an attach to reach the card.
    SystemPhoneLink link(std::move(owned), *scheduler, SystemPhoneLink::Threading::inlineCalls);
    link.publishTo(feed);
    link.start();

    PhoneConnection connection;
    connection.device.name = QStringLiteral("iPhone");
    connection.device.isApple = true;
    connection.serial = QStringLiteral("0000-ANNA");
    // The card is made before any phone attaches, so it shows the generic symbol and the
    // cable-only status.
    DeviceCard view(QStringLiteral("PhoneCard"), SystemPhoneLink::makeNotification(connection), 1, *scheduler);
    EXPECT_EQ(view.value("phoneSymbol", "name").toString(), QStringLiteral("iphone"));
    EXPECT_EQ(view.text("phoneStatus"), QStringLiteral("Collegato via cavo"));

    ScriptedMobileDevice::Phone phone;
    // The identifier differs from the serial above only by its dash. The test expects the link to
    // treat them as the same phone, since the shown card's status and battery then change.
    phone.identifier = QStringLiteral("0000ANNA");
    phone.name = QStringLiteral("iPhone di Anna");
    phone.productType = QStringLiteral("iPhone16,1");
    phone.level = 100;
    device->attach(phone);
    // Lets pending events run so the attach reaches the view through the feed.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.text("phoneStatus"), QStringLiteral("Carico · collegato al computer"));
    EXPECT_EQ(view.value("phoneSymbol", "name").toString(), QStringLiteral("iphone"))
        << "frozen when it came on screen";
    // The title keeps the name the card was made with, like the symbol. Only the status and the
    // battery label follow the phone.
    EXPECT_EQ(view.text("phoneTitle"), QStringLiteral("iPhone"));
    EXPECT_EQ(view.value("phoneBattery", "label").toString(), QStringLiteral("100"));
}

// The reviewers' pictures of the four device cards (in the build's renders folder), each with its
// event colour where the icon, the battery or the status sits.
TEST_F(DeviceCardViewsTest, TheFourDeviceCardsAreDrawnInTheirColours)
{
    PhoneInfo charging;
    charging.trusted = true;
    charging.level = 15;
    charging.isCharging = true;
    charging.name = QStringLiteral("iPhone di Anna");
    charging.productType = QStringLiteral("iPhone15,2");
    PhoneInfo untrusted;
    untrusted.productType = QStringLiteral("iPhone12,1");
    struct Case
    {
        const char *file;
        const char *view;
        NotchNotification card;
        QColor colour;
        QRect where;
    };
    // Areas are in card points. With QRect's inclusive right and bottom edges, each scan stops one
    // point short of x + width and y + height.
    const Case cases[] = {
        {"device-connection-lost.png", "ConnectionCard",
         SystemConnectionMonitor::makeNotification(ConnectionAlert{ConnectionAlert::Event::lost, ConnectionLink::wifi,
                                                                   QStringLiteral("Casa"), ConnectionLink::wired}),
         StatusColors::orange(), QRect(18, 16, 52, 52)},
        {"device-battery-critical.png", "MacBatteryCard",
         SystemMacBatteryMonitor::makeNotification(MacBatteryAlert{
             MacBatteryEvent::critical, MacBatteryState{8, false, false, false, 25, std::nullopt}, true}),
         StatusColors::red(), QRect(300, 25, 62, 34)},
        {"device-phone-charging.png", "PhoneCard", SystemPhoneLink::makeNotification(demoPhone(charging)),
         StatusColors::green(), QRect(300, 25, 62, 34)},
        {"device-phone-untrusted.png", "PhoneCard", SystemPhoneLink::makeNotification(demoPhone(untrusted)),
         StatusColors::orange(), QRect(80, 40, 200, 30)},
    };
    for (const Case &c : cases) {
        // Age 1.2 is past the 0.45-second symbol switch and later than the age of 1 the
        // single-card tests use for settled values.
        DeviceCard view(QString::fromUtf8(c.view), c.card, 1.2, *scheduler);
        const QImage image = view.draw(QString::fromUtf8(c.file));
        ASSERT_EQ(image.size(), cardSize * 2) << c.file;
        // A small threshold: it shows the colour was drawn in the area without depending on exact
        // anti-aliasing at 2×.
        EXPECT_GT(pixelsNear(image, c.colour, c.where), 20) << c.file << ": the event colour is drawn";
    }
}
