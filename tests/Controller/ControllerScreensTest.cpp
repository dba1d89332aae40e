#include "ControllerTestSupport.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

const ScreenDescription external = plainScreen(QStringLiteral("External"), QRectF(0, 0, 2560, 1440), 25);
const ScreenDescription laptop = notchedScreen(QStringLiteral("Built-in"), QRectF(2560, 0, 1512, 982), QSizeF(200, 32));

} // namespace

TEST_F(ControllerTest, ConstructionTakesTheNotchScreenAndItsGeometry)
{
    screens = {external, laptop};
    NotchController &c = make();
    ASSERT_TRUE(c.screen().has_value());
    EXPECT_EQ(c.screen()->name, QStringLiteral("Built-in"));
    EXPECT_TRUE(model().geometry().hasHardwareNotch);
    EXPECT_EQ(model().geometry().panelSize, QSizeF(540, 434));
    EXPECT_EQ(screenNames(c.screens(ScreenTarget::all)),
              (QStringList{QStringLiteral("Built-in"), QStringLiteral("External")}));
}

TEST_F(ControllerTest, WithoutANotchTheFirstScreenCarriesADrawnNotch)
{
    screens = {external};
    NotchController &c = make();
    EXPECT_EQ(c.screen()->name, QStringLiteral("External"));
    EXPECT_FALSE(model().geometry().hasHardwareNotch);
    EXPECT_EQ(model().geometry().notchSize, QSizeF(180, 25));
}

TEST_F(ControllerTest, AMachineWithoutAScreenWaitsForOne)
{
    screens = {};
    NotchController &c = make();
    EXPECT_FALSE(c.screen().has_value());
    EXPECT_EQ(model().geometry(), NotchScreens::noScreenGeometry());
    c.start();
    EXPECT_FALSE(log.contains(QStringLiteral("panels.makeMainPanel")));
    EXPECT_TRUE(log.contains(QStringLiteral("panels.installEventMonitors")));
    c.screensChanged();
    scheduler->advance(4);
    EXPECT_FALSE(panels->hasMainPanel());

    log.clear();
    screenProvider->setScreens({laptop});
    EXPECT_EQ(c.screen()->name, QStringLiteral("Built-in"));
    EXPECT_EQ(model().geometry().notchSize, QSizeF(200, 32));
    EXPECT_EQ(log.first(), QStringLiteral("panels.makeMainPanel"));
    scheduler->advance(4);
    // The later re-checks find the same screen.
    EXPECT_EQ(log.count(QStringLiteral("panels.makeMainPanel")), 1);
    EXPECT_EQ(log.count(QStringLiteral("panels.screensChanged(same)")), 3);
}

TEST_F(ControllerTest, AWakeRechecksTheScreensFourTimesWithinThreeSeconds)
{
    NotchController &c = make();
    c.systemDidWake();
    EXPECT_TRUE(log.isEmpty()) << "nothing is observed before start";
    c.start();
    log.clear();

    c.systemDidWake();
    EXPECT_EQ(log, QStringList{QStringLiteral("panels.screensChanged(same)")});
    const double at[] = {0.5, 1.5, 3.0};
    double now = 0;
    int expected = 1;
    for (double when : at) {
        scheduler->advance(when - now - 0.01);
        EXPECT_EQ(log.size(), expected) << "before " << when;
        scheduler->advance(0.01);
        EXPECT_EQ(log.size(), ++expected) << "at " << when;
        now = when;
    }
    scheduler->advance(10);
    EXPECT_EQ(log.size(), 4);
    EXPECT_EQ(log.count(QStringLiteral("panels.screensChanged(same)")), 4);

    log.clear();
    c.screensDidWake();
    scheduler->advance(3);
    EXPECT_EQ(log.size(), 4);
}

TEST_F(ControllerTest, AScreenChangeMovesTheNotchAndReplacesTheMainPanelOnlyWhenItsScreenChanged)
{
    screens = {external, laptop};
    NotchController &c = make();
    c.start();
    log.clear();

    // The laptop's lid closes: the external display carries the notch now.
    screenProvider->setScreens({external});
    EXPECT_EQ(c.screen()->name, QStringLiteral("External"));
    EXPECT_FALSE(model().geometry().hasHardwareNotch);
    EXPECT_EQ(log, QStringList{QStringLiteral("panels.screensChanged(changed)")});

    // The same screen changes its resolution: re-framed, not replaced.
    log.clear();
    ScreenDescription bigger = external;
    bigger.frame = QRectF(0, 0, 3840, 2160);
    bigger.visibleFrame = bigger.frame.adjusted(0, 30, 0, 0);
    screenProvider->setScreens({bigger});
    EXPECT_EQ(model().geometry().notchSize, QSizeF(180, 30));
    EXPECT_EQ(log, QStringList{QStringLiteral("panels.screensChanged(same)")});
    EXPECT_EQ(c.screen()->frame, bigger.frame);
}

TEST_F(ControllerTest, TheScreenTargetDecidesWhichScreenTheRecheckChooses)
{
    screens = {external, laptop};
    NotchController &c = make();
    c.start();
    c.storeScreenTarget(ScreenTarget::main);
    log.clear();
    c.recheckScreens();
    EXPECT_EQ(c.screen()->name, QStringLiteral("External"));
    EXPECT_EQ(log, QStringList{QStringLiteral("panels.screensChanged(changed)")});
    c.recheckScreens();
    EXPECT_EQ(log.last(), QStringLiteral("panels.screensChanged(same)"));
}

TEST_F(ControllerTest, QtScreensWithASimulatedNotchTakeTheHardwareBranch)
{
    ASSERT_FALSE(QGuiApplication::screens().isEmpty());
    QtScreenProvider provider;
    const QList<ScreenDescription> plain = provider.screens();
    ASSERT_EQ(plain.size(), QGuiApplication::screens().size());
    EXPECT_EQ(plain.first().name, QGuiApplication::primaryScreen()->name());
    EXPECT_EQ(plain.first().safeAreaTop, 0);
    EXPECT_FALSE(NotchScreens::measure(plain.first()).hasHardwareNotch);

    int reports = 0;
    provider.onScreensChanged = [&] { ++reports; };
    provider.setSimulatedNotch(QSizeF(200, 32));
    provider.setSimulatedNotch(QSizeF(200, 32));
    provider.setSimulatedNotch(std::nullopt);
    provider.setSimulatedNotch(QSizeF(200, 32));
    EXPECT_EQ(reports, 0) << "reported on the next turn";
    scheduler->advance(0);
    EXPECT_EQ(reports, 1) << "a burst is one report";
    const ScreenDescription notched = provider.screens().first();
    EXPECT_EQ(notched.frame, plain.first().frame);
    const NotchGeometry geometry = NotchScreens::measure(notched);
    EXPECT_TRUE(geometry.hasHardwareNotch);
    EXPECT_EQ(geometry.notchSize, QSizeF(200, 32));
    EXPECT_EQ(NotchScreens::notchScreen(provider.screens())->name, notched.name);
}
