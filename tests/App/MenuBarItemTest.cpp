/*
 * Tests MenuBarItem, which joins a status (tray) item to a popover host. It toggles the popover
 * from a tray click or a notch right-click, and it keeps the tray label and icon in step with the
 * chosen AI usage. The fixture builds the item lazily against the shared NotchController with
 * recording doubles and keeps raw pointers to them for inspection. A virtual scheduler moves time
 * forward. Two static helpers are also covered: the rounding in the accessibility label, and
 * PopoverWindow::placement, which puts the popover under or above its anchor and keeps it on the
 * screen.
 */
#include "App/PopoverWindow.h"
#include "App/ShellTestSupport.h"
#include "Platform/ColorSchemeSource.h"

class MenuBarItemTest : public ShellTest
{
protected:
    MenuBarItem &item()
    {
        // Built once per test. trayAvailable must be set before the first call, since it is copied
        // into the status item only here.
        if (!menuBar) {
            NotchController &c = controller ? *controller : make();
            auto status = std::make_unique<RecordingStatusItem>();
            status->available = trayAvailable;
            statusItem = status.get();
            auto host = std::make_unique<RecordingPopoverHost>();
            popoverHost = host.get();
            menuBar = std::make_unique<MenuBarItem>(c, std::move(status), std::move(host), scheduler.get());
        }
        return *menuBar;
    }
    void TearDown() override
    {
        // The item is destroyed first, while the controller and scheduler it was built with still
        // exist.
        menuBar.reset();
        ShellTest::TearDown();
    }

    AIUsageSnapshot usage(double sessionPercent)
    {
        AIUsageSnapshot snapshot;
        snapshot.tool = AITool::claude;
        AIUsageLimit session;
        session.kind = AIUsageLimit::Kind::session;
        session.name = QStringLiteral("Sessione");
        session.percent = sessionPercent;
        snapshot.session = session;
        return snapshot;
    }

    bool trayAvailable = true;
    std::unique_ptr<MenuBarItem> menuBar;
};

TEST_F(MenuBarItemTest, AClickOnTheItemWhileOpenClosesAndDoesNotReopenWithinAQuarterSecond)
{
    item();
    statusItem->click();
    ASSERT_TRUE(popoverHost->shown);
    EXPECT_EQ(popoverHost->anchors.first(), statusItem->place);
    EXPECT_EQ(ActivationPolicy::shared().log.last(), QStringLiteral("activate"));

    // The press outside closes it first; the click that follows arrives 0.1 s later.
    popoverHost->closeFromOutside();
    // The click comes 0.1 s after the outside close, inside the quarter-second guard, so it counts
    // as part of the same gesture and does not reopen the popover.
    scheduler->advance(0.1);
    statusItem->click();
    EXPECT_FALSE(popoverHost->shown);
    EXPECT_EQ(popoverHost->anchors.size(), 1);

    // That makes 0.1 + 0.15 = 0.25 s since the close, which already counts as past the guard, so
    // this click opens the popover again.
    scheduler->advance(0.15);
    statusItem->click();
    EXPECT_TRUE(popoverHost->shown);
    EXPECT_EQ(popoverHost->anchors.size(), 2) << "opened anew";
}

TEST_F(MenuBarItemTest, ASecondToggleClosesTheOpenPopover)
{
    item().togglePopover(QRectF(10, 0, 20, 20));
    ASSERT_TRUE(popoverHost->shown);
    item().togglePopover(QRectF(10, 0, 20, 20));
    EXPECT_FALSE(popoverHost->shown);
}

TEST_F(MenuBarItemTest, ANotchRightClickAnchorsAtTheNotchInScreenCoordinates)
{
    RecordingNotchPanel panel(QStringLiteral("main"), QRectF(1000, 0, 400, 250), nullptr);
    item().toggleAtNotch(&panel, QRectF(100, 0, 200, 32));
    ASSERT_EQ(popoverHost->anchors.size(), 1);
    // The anchor is the notch rect shifted by the panel's origin: 100 + 1000 = 1100 on x, while y
    // stays 0.
    EXPECT_EQ(popoverHost->anchors.first(), QRectF(1100, 0, 200, 32));
    // With a null panel the notch rect cannot be placed on screen, so the call is ignored and the
    // open popover stays open.
    item().toggleAtNotch(nullptr, QRectF(100, 0, 200, 32));
    EXPECT_TRUE(popoverHost->shown) << "no panel: ignored";
}

TEST_F(MenuBarItemTest, TheLabelShowsTheChosenUsageOnlyWhileTheToolIsConnectedWithData)
{
    NotchController &c = make();
    item();
    EXPECT_EQ(statusItem->label(), QStringLiteral("Quillanthor"));
    EXPECT_EQ(statusItem->iconSets, 1);

    c.setMenuBarUsage(MenuBarUsageChoice{AITool::claude, AIUsageLimit::Kind::session});
    EXPECT_EQ(statusItem->label(), QStringLiteral("Quillanthor")) << "not connected";
    claude->currentSnapshot = usage(99.5);
    c.connectAITool(AITool::claude);
    // 99.5 rounds to 100.
    EXPECT_EQ(statusItem->label(), QStringLiteral("Quillanthor, Sessione 100%"));
    EXPECT_EQ(statusItem->iconSets, 2) << "the gauge replaces the bare symbol";
    claude->publish(usage(42.4));
    EXPECT_EQ(statusItem->label(), QStringLiteral("Quillanthor, Sessione 42%")) << "follows the usage as it changes";
    EXPECT_EQ(statusItem->iconSets, 3);
    claude->publish(std::nullopt);
    EXPECT_EQ(statusItem->label(), QStringLiteral("Quillanthor")) << "no data yet";
    EXPECT_EQ(statusItem->iconSets, 4) << "back to the bare symbol";
    const int labels = statusItem->labelSets;
    claude->publish(std::nullopt);
    scheduler->advance(3600);
    // An hour of virtual time goes by, to show that the label changes only when new usage is
    // published.
    EXPECT_EQ(statusItem->labelSets, labels) << "an unchanged label is not set again, and no timer re-reads it";
    EXPECT_EQ(statusItem->iconSets, 4) << "nor an unchanged icon";
    claude->publish(usage(42.4));
    claude->publish(usage(42.4));
    EXPECT_EQ(statusItem->iconSets, 5) << "the cached gauge image is set once";
}

TEST_F(MenuBarItemTest, AnAlertOnTheTranslucentGaugeIsRedrawnWhenTheDesktopTurnsDark)
{
    FixedColorScheme scheme(false);
    ColorSchemeSource::setShared(&scheme);
    NotchController &c = make();
    item();
    c.setMenuBarUsage(MenuBarUsageChoice{AITool::claude, AIUsageLimit::Kind::session});
    claude->currentSnapshot = usage(95);
    c.connectAITool(AITool::claude);
    const int sets = statusItem->iconSets;
    // Switching the shared scheme to dark redraws the alert gauge once. Setting dark again changes
    // nothing.
    scheme.setDark(true);
    EXPECT_EQ(statusItem->iconSets, sets + 1) << "the drop's tint follows the bar";
    scheme.setDark(true);
    EXPECT_EQ(statusItem->iconSets, sets + 1);
    // The item is destroyed while the local scheme is still shared, and the shared pointer is
    // cleared before scheme goes out of scope.
    menuBar.reset();
    ColorSchemeSource::setShared(nullptr);
}

TEST_F(MenuBarItemTest, WithoutATrayThePopoverStillOpensFromTheNotch)
{
    trayAvailable = false;
    item();
    // Without a tray, no icon is ever set and a click on the status item opens nothing.
    EXPECT_EQ(statusItem->iconSets, 0);
    statusItem->click();
    EXPECT_FALSE(popoverHost->shown);
    RecordingNotchPanel panel(QStringLiteral("main"), QRectF(0, 0, 400, 250), nullptr);
    item().toggleAtNotch(&panel, QRectF(100, 0, 200, 32));
    EXPECT_TRUE(popoverHost->shown);
}

TEST(MenuBarLabel, RoundsHalvesAwayFromZero)
{
    AIUsageLimit limit;
    limit.name = QStringLiteral("Settimana");
    // 0.5 giving 1 shows that halves round away from zero. 42.4 rounds down to 42.
    for (const auto &[percent, text] : {std::pair{99.5, "100"}, std::pair{42.4, "42"}, std::pair{0.5, "1"},
                                        std::pair{0.0, "0"}}) {
        limit.percent = percent;
        EXPECT_EQ(MenuBarItem::accessibilityText(limit), QStringLiteral("Quillanthor, Settimana %1%").arg(text));
    }
}

TEST(PopoverPlacement, HangsUnderItsAnchorAndStaysOnTheScreen)
{
    const QSizeF size(340, 500);
    struct Case
    {
        const char *name;
        QRectF anchor;
        QRectF screen;
        QPointF expected;
    };
    const QRectF full(0, 0, 1920, 1080);
    // x = 1000 + 12 − 170 = 842 centres the 340-wide popover on the 24-wide anchor, and y = 24 + 4
    // = 28. Near the right edge, x = 1920 − 340 = 1580. At the bottom, y = 1056 − 4 − 500 = 552.
    // On a 700-tall screen, neither 328 + 500 nor 300 − 4 − 500 fits, so y = 700 − 500 = 200. On a
    // screen shorter than the popover, y is its top, 0.
    const Case cases[] = {
        {"a tray at the top", QRectF(1000, 0, 24, 24), full, QPointF(842, 28)},
        {"near the right edge", QRectF(1890, 0, 24, 24), full, QPointF(1580, 28)},
        {"a tray at the bottom: above its icon", QRectF(1000, 1056, 24, 24), full, QPointF(842, 552)},
        {"no room below nor above: inside the screen", QRectF(1000, 300, 24, 24), QRectF(0, 0, 1920, 700),
         QPointF(842, 200)},
        {"a screen shorter than the popover: its top", QRectF(1000, 0, 24, 24), QRectF(0, 0, 1920, 300),
         QPointF(842, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PopoverWindow::placement(c.anchor, size, c.screen), c.expected) << c.name;
}
