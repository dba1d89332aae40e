/*
 * Tests the settings window: the section raw values, placement of a frame on the pointer's screen,
 * and SettingsWindowController. The controller builds the window, switches the activation policy
 * while the window is open, remembers the last section and the window frame in the defaults, and
 * polls permissions while open. The fixture gives the controller one 1440 × 900 screen with a
 * 24-point top inset, a fixed pointer, and a permission reader that counts its calls and returns
 * the test's snapshot. All timers run on the virtual scheduler, so only advance makes them fire.
 */
#include "Platform/ActivationPolicy.h"
#include "Platform/ScreenProvider.h"
#include "Settings/SettingsHost.h"
#include "Settings/SettingsNavigation.h"
#include "Settings/SettingsSection.h"
#include "Settings/SettingsWindowController.h"
#include "Settings/WindowPlacement.h"
#include "support/TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QSignalSpy>

namespace {

TEST(SettingsSection, NineRawValuesRoundTripAndNothingElseNamesASection)
{
    const QList<SettingsSection> sections = SettingsSections::all();
    ASSERT_EQ(sections.size(), 9);
    QStringList raws;
    for (SettingsSection section : sections) {
        raws << SettingsSections::rawValue(section);
        EXPECT_EQ(SettingsSections::fromRawValue(SettingsSections::rawValue(section)), section);
    }
    EXPECT_EQ(raws,
              (QStringList{"general", "appearance", "notifications", "hud", "devices", "tray", "aiTools", "privacy",
                           "feedback"}));
    // Raw values match only exactly: a change of case, a lost letter or extra whitespace names no
    // section.
    for (const char *raw : {"x", "", "General", "aitools", " general", "hud "})
        EXPECT_FALSE(SettingsSections::fromRawValue(QString::fromLatin1(raw))) << raw;
    EXPECT_EQ(SettingsSections::title(SettingsSection::hud), "HUD");
    EXPECT_EQ(SettingsSections::title(SettingsSection::privacy), "Permessi");
}

TEST(WindowPlacement, AWindowInsideThePointersScreenStaysAndALargerOneShrinksCentred)
{
    // The right screen is 1024 × 600 with a 24-point top inset, so its visible frame is 1024 × 576
    // starting at y 24.
    const QList<ScreenDescription> screens = {plainScreen("left", QRectF(0, 0, 1440, 900), 24),
                                              plainScreen("right", QRectF(1440, 0, 1024, 600), 24)};
    // An empty answer means the frame stays: 820 × 600 already fits the left screen under the
    // pointer.
    EXPECT_FALSE(WindowPlacement::placeOnPointerScreen(QRectF(100, 100, 820, 600), QPointF(10, 10), screens));
    // Larger than the right screen's visible frame (1024 × 576): shrunk to it and centred there.
    const auto placed = WindowPlacement::placeOnPointerScreen(QRectF(100, 100, 1200, 700), QPointF(1500, 300), screens);
    ASSERT_TRUE(placed);
    EXPECT_EQ(*placed, QRectF(1440, 24, 1024, 576));
    // Outside every screen the first one is used.
    const auto fallback = WindowPlacement::placeOnPointerScreen(QRectF(1500, 10, 820, 600), QPointF(-50, -50), screens);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->center(), QRectF(0, 24, 1440, 876).center());
    // With no screens, there is nowhere to place the frame, so it stays.
    EXPECT_FALSE(WindowPlacement::placeOnPointerScreen(QRectF(0, 0, 10, 10), QPointF(), {}));
}

class SettingsWindowTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        screens.setScreens({plainScreen("main", QRectF(0, 0, 1440, 900), 24)});
    }
    // The lambdas capture the fixture, so later changes to pointer or snapshot are seen when the
    // controller calls them.
    std::unique_ptr<SettingsWindowController> makeController()
    {
        SettingsWindowController::Dependencies deps;
        deps.scheduler = scheduler.get();
        deps.defaults = defaults.get();
        deps.screens = &screens;
        deps.activation = &activation;
        deps.pointer = [this] { return pointer; };
        deps.readPermissions = [this] {
            ++probes;
            return snapshot;
        };
        return std::make_unique<SettingsWindowController>(deps);
    }

    ScriptedScreenProvider screens;
    ActivationPolicy activation;
    QPointF pointer{700, 400};
    PermissionSnapshot snapshot;
    int probes = 0;
};

TEST_F(SettingsWindowTest, ShowOpensAtTheLastSectionAndIsRegularUntilClosed)
{
    DefaultsSettingsHost host(defaults.get());
    auto controller = makeController();
    SettingsNavigation *navigation = controller->navigation();
    EXPECT_EQ(navigation->selection(), SettingsSection::general);

    // Showing makes the application regular, and closing turns it back to accessory.
    controller->show(&host);
    EXPECT_TRUE(navigation->isOpen());
    EXPECT_EQ(activation.policy(), ActivationPolicy::Policy::regular);
    EXPECT_EQ(navigation->selection(), SettingsSection::general);
    QQuickView *window = controller->window();
    ASSERT_NE(window, nullptr);
    // The window has a minimum size of 760 × 520 and opens at 820 × 600 when no frame is stored.
    EXPECT_EQ(window->minimumSize(), QSize(760, 520));
    EXPECT_EQ(window->size(), QSize(820, 600));
    EXPECT_TRUE(window->errors().isEmpty());

    navigation->setSelection(SettingsSection::tray);
    window->close();
    EXPECT_FALSE(navigation->isOpen());
    EXPECT_EQ(activation.policy(), ActivationPolicy::Policy::accessory);

    // The section chosen before closing is shown again; a section passed to show overrides it.
    controller->show(&host);
    EXPECT_EQ(navigation->selection(), SettingsSection::tray);
    controller->show(&host, SettingsSection::privacy);
    EXPECT_EQ(navigation->selection(), SettingsSection::privacy);
}

TEST_F(SettingsWindowTest, ThePollProbesEveryOneAndAHalfSecondsOnlyWhileOpenAndStoresOnlyChanges)
{
    DefaultsSettingsHost host(defaults.get());
    auto controller = makeController();
    QSignalSpy stored(controller->navigation(), &SettingsNavigation::permissionsChanged);
    controller->show(&host);
    // The delayed activation reads permissions once; it finds the default snapshot, equal to the
    // one already held, so nothing is stored.
    scheduler->advance(0.01); // the delayed activation refreshes once
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(stored.count(), 0); // the same snapshot is not stored again

    snapshot.bluetooth = 3;
    // The poll runs every 1.5 s and stores only a snapshot that differs from the last one.
    scheduler->advance(1.5);
    EXPECT_EQ(probes, 2);
    EXPECT_EQ(stored.count(), 1);
    scheduler->advance(1.5);
    EXPECT_EQ(stored.count(), 1);

    controller->window()->close();
    const int probesWhenClosed = probes;
    scheduler->advance(15);
    EXPECT_EQ(probes, probesWhenClosed);
    // Closing cancels every pending timer, so 15 s pass without a single read.
    EXPECT_EQ(scheduler->pendingCount(), 0) << "a closed window keeps no timer";

    controller->show(&host);
    // Worked count: after reopening, 1.51 s covers the delayed activation's read and the first
    // poll at 1.5 s, so two reads are made.
    scheduler->advance(1.51);
    EXPECT_EQ(probes, probesWhenClosed + 2) << "opened again, the poll resumes";
}

// The window is built in the engine it is given (the application's), so its documents and types
// are not loaded a second time; the engine is only borrowed and outlives the window.
TEST_F(SettingsWindowTest, AGivenEngineBuildsTheWholeViewAndOutlivesTheWindow)
{
    DefaultsSettingsHost host(defaults.get());
    // The engine is declared outside the block, so it outlives the controller destroyed at the
    // block's end.
    QQmlEngine engine;
    {
        auto controller = makeController();
        controller->setEngine(&engine);
        controller->show(&host, SettingsSection::tray);
        QQuickView *window = controller->window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->engine(), &engine);
        EXPECT_TRUE(window->errors().isEmpty()) << window->errors().size();
        ASSERT_NE(window->rootObject(), nullptr);
        EXPECT_EQ(controller->navigation()->selection(), SettingsSection::tray);
    }
    // The engine still compiles and creates a component after the window is gone, so destroying
    // the controller left it usable.
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nItem { width: 3 }", QUrl());
    std::unique_ptr<QObject> item(component.create());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->property("width").toInt(), 3);
}

TEST_F(SettingsWindowTest, ClosedInTheSameTurnTheDelayedActivationDoesNothing)
{
    DefaultsSettingsHost host(defaults.get());
    auto controller = makeController();
    controller->show(&host);
    // The log is cleared after show, so it records only what closing and the delayed activation
    // do.
    activation.log.clear();
    controller->window()->close();
    scheduler->advance(0.5);
    // Only the close's switch to accessory is logged, and no permission read happens: the delayed
    // step does nothing once the window is closed.
    EXPECT_EQ(activation.log, QStringList{"accessory"});
    EXPECT_EQ(probes, 0);
}

TEST_F(SettingsWindowTest, TheFrameIsKeptAndRestoredInASecondWindow)
{
    DefaultsSettingsHost host(defaults.get());
    {
        auto first = makeController();
        first->show(&host);
        first->window()->setGeometry(QRect(120, 80, 900, 640));
    }
    // The frame is stored as "x y width height" by the time the first controller is destroyed at
    // the block's end.
    EXPECT_EQ(defaults->string(SettingsWindowController::frameKey), QStringLiteral("120 80 900 640"));
    auto second = makeController();
    second->show(&host);
    EXPECT_EQ(second->window()->geometry(), QRect(120, 80, 900, 640));
}

TEST_F(SettingsWindowTest, ABadSavedFrameIsCentredAndAnOversizedOneShrinksIntoThePointersScreen)
{
    DefaultsSettingsHost host(defaults.get());
    // The saved values cover unparseable text, too few numbers, a frame smaller than the window's
    // minimum, letters in place of numbers, and an oversized width. Each one falls back to 820 ×
    // 600 centred in the main screen's visible frame.
    for (const char *bad : {"garbage", "1 2 3", "10 10 100 100", "a b c d", "0 0 99999999 600"}) {
        defaults->set(SettingsWindowController::frameKey, QString::fromLatin1(bad));
        auto controller = makeController();
        controller->ensureWindow(&host);
        EXPECT_EQ(controller->window()->geometry().center(), QRect(0, 24, 1440, 876).center()) << bad;
        EXPECT_EQ(controller->window()->size(), QSize(820, 600)) << bad;
    }

    screens.setScreens(
        {plainScreen("main", QRectF(0, 0, 1440, 900), 24), plainScreen("small", QRectF(1440, 0, 800, 560), 0)});
    defaults->set(SettingsWindowController::frameKey, QStringLiteral("100 100 820 600"));
    pointer = QPointF(1600, 200);
    auto controller = makeController();
    controller->show(&host);
    // Within a point or two: the platform may round the frame.
    EXPECT_LE((controller->window()->geometry().center() - QRect(1440, 0, 800, 560).center()).manhattanLength(), 3);
    EXPECT_LE(controller->window()->width(), 820);
}

TEST_F(SettingsWindowTest, VaiQuiSetsTheTargetThenTheSectionAndScrollsAfterAPause)
{
    auto controller = makeController();
    SettingsNavigation *navigation = controller->navigation();
    QStringList order;
    // These handlers log the order of the two signals, each with the value it carries.
    QObject::connect(navigation, &SettingsNavigation::scrollTargetChanged,
                     [&] { order << "target:" + navigation->scrollTarget(); });
    QObject::connect(navigation, &SettingsNavigation::selectionChanged,
                     [&] { order << "section:" + navigation->selectionName(); });
    QSignalSpy scrolled(navigation, &SettingsNavigation::scrollRequested);

    navigation->openNotificationApps();
    // The target is set before the section, so the notifications pane already has its target when
    // the selection changes.
    EXPECT_EQ(order, (QStringList{"target:notificationApps", "section:notifications"}));
    // The scroll waits a pause: nothing at 0.44 s, one request by 0.46 s, and the target is
    // cleared after it.
    scheduler->advance(0.44);
    EXPECT_EQ(scrolled.count(), 0);
    scheduler->advance(0.02);
    ASSERT_EQ(scrolled.count(), 1);
    EXPECT_EQ(scrolled.first().first().toString(), "notificationApps");
    EXPECT_TRUE(navigation->scrollTarget().isEmpty());

    // Setting the same values again notifies nobody.
    order.clear();
    // Setting values equal to the current ones emits nothing.
    navigation->setSelection(SettingsSection::notifications);
    navigation->setScrollTarget(QString());
    EXPECT_TRUE(order.isEmpty());
}

} // namespace
