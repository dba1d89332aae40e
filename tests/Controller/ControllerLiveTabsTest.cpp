#include "ControllerTestSupport.h"

#include "Notch/Core/CardFactories.h"
#include "Tray/FileTray.h"

#include <QFile>
#include <QPointingDevice>
#include <QWheelEvent>

namespace {

using Phase = NotchScrollEvent::Phase;

NotchScrollEvent trackpad(double dx, double dy, Phase phase = Phase::changed, bool momentum = false)
{
    NotchScrollEvent e;
    e.precise = true;
    e.dx = dx;
    e.dy = dy;
    e.phase = phase;
    e.momentum = momentum;
    return e;
}

NotchScrollEvent wheel(double dx, double dy, double timestamp)
{
    NotchScrollEvent e;
    e.dx = dx;
    e.dy = dy;
    e.timestamp = timestamp;
    return e;
}

SpotifyController::Track track(const QString &source)
{
    return SpotifyController::Track{QStringLiteral("t1"), QStringLiteral("Brano"), QStringLiteral("Artista"), 200, source, {}};
}

class ControllerLiveTabsTest : public ControllerTest
{
protected:
    // The hover player open with the music and both AI tools as tabs, the pointer on the card.
    NotchController &openWithTabs()
    {
        NotchController &c = make();
        c.start();
        c.storeAIConnected({AITool::claude, AITool::codex});
        spotify->currentTrack = track(QStringLiteral("org.mpris.MediaPlayer2.vlc"));
        // The pointer rests on the notch, then on the card that drops from it.
        model().setIsHoveringNotch(true);
        c.showHoverPlayer();
        model().setIsHoveringCard(true);
        scheduler->advance(1);
        return c;
    }

    // The tab shown once any swap has finished.
    std::optional<LiveTab> shownTab()
    {
        scheduler->advance(1);
        return model().current() ? model().current()->liveTab() : std::nullopt;
    }
    std::optional<LiveTab> neighbour(int step) const { return controller->model()->current()->liveTab(step); }
};

} // namespace

TEST_F(ControllerLiveTabsTest, HoverOffersTheLiveViewsInTheirOrderAndOpensTheFirst)
{
    NotchController &c = openWithTabs();
    ASSERT_TRUE(model().current());
    const QList<LiveTab> tabs = c.hoverLiveTabs();
    EXPECT_EQ(tabs.size(), 3);
    EXPECT_EQ(model().current()->liveTabs, tabs);
    EXPECT_EQ(model().current()->liveTab(), tabs.first());
}

TEST_F(ControllerLiveTabsTest, HoverTabsFollowTheirSources)
{
    NotchController &c = make();
    c.start();
    EXPECT_TRUE(c.hoverLiveTabs().isEmpty());

    // Spotify quit while its last track is still known: no media tab; another player's paused
    // track is offered.
    spotify->currentTrack = track(SpotifyController::spotifyBundleIdentifier);
    EXPECT_TRUE(c.hoverLiveTabs().isEmpty());
    spotify->currentTrack = track(QStringLiteral("org.mpris.MediaPlayer2.vlc"));
    EXPECT_EQ(c.hoverLiveTabs(), QList<LiveTab>{LiveTab::media()});
    EXPECT_TRUE(log.contains(QStringLiteral("spotify.refresh"))) << "asked again, not forced, before the tab";
    // A track that the refresh finds gone offers no tab.
    spotify->onRefresh = [this] { spotify->currentTrack.reset(); };
    EXPECT_TRUE(c.hoverLiveTabs().isEmpty());
    spotify->onRefresh = nullptr;
    spotify->currentTrack = track(QStringLiteral("org.mpris.MediaPlayer2.vlc"));
    c.storeMusicHoverEnabled(false);
    EXPECT_TRUE(c.hoverLiveTabs().isEmpty());

    // A meeting whose window is in view is not offered.
    meetings->running = MeetingMonitor::Meeting{QStringLiteral("Zoom"), QStringLiteral("us.zoom.xos"), 42, {}};
    meetings->hidden = false;
    EXPECT_TRUE(c.hoverLiveTabs().isEmpty());
    meetings->hidden = true;
    EXPECT_EQ(c.hoverLiveTabs(), QList<LiveTab>{LiveTab::meeting()});

    // Connected tools only, and only with their switch.
    meetings->running.reset();
    c.storeAIConnected({AITool::codex});
    EXPECT_EQ(c.hoverLiveTabs(), QList<LiveTab>{LiveTab::ai(AITool::codex)});
    c.storeAILiveTabsEnabled(false);
    EXPECT_TRUE(c.hoverLiveTabs().isEmpty());
}

TEST_F(ControllerLiveTabsTest, ASingleTabOpensWithoutAPillAndTheMeetingIsReadAgainOnHover)
{
    NotchController &c = make();
    c.start();
    meetings->running = MeetingMonitor::Meeting{QStringLiteral("Zoom"), QStringLiteral("us.zoom.xos"), 42, {}};
    c.showHoverPlayer();
    EXPECT_EQ(meetings->hoverRefreshes, 1);
    scheduler->advance(1);
    ASSERT_TRUE(model().current());
    EXPECT_EQ(model().current()->kind, NotchNotification::Kind::meeting);
    EXPECT_TRUE(model().current()->liveTabs.isEmpty());

    // The meeting card is shown now: no further re-reads.
    c.showHoverPlayer();
    EXPECT_EQ(meetings->hoverRefreshes, 1);
}

TEST_F(ControllerLiveTabsTest, OneTrackpadGestureSwitchesOnceAfterMoreThanFortyPoints)
{
    NotchController &c = openWithTabs();
    const std::optional<LiveTab> start = model().current()->liveTab();
    const std::optional<LiveTab> next = neighbour(1);

    // Exactly 40 points: nothing. (A motionless began or ended event is not for the tabs.)
    EXPECT_FALSE(c.routeScroll(trackpad(0, 0, Phase::began)));
    EXPECT_TRUE(c.routeScroll(trackpad(-40, 0)));
    EXPECT_FALSE(c.liveScrollFired());
    c.routeScroll(trackpad(0, 0, Phase::ended));
    EXPECT_EQ(shownTab(), start);

    // 41 points to the left: the next tab, once, however far the gesture goes on.
    c.routeScroll(trackpad(0, 0, Phase::began));
    c.routeScroll(trackpad(-41, 0));
    EXPECT_TRUE(c.liveScrollFired());
    c.routeScroll(trackpad(-200, 0));
    EXPECT_TRUE(c.routeScroll(trackpad(-30, 0, Phase::changed, true))) << "momentum is swallowed";
    EXPECT_EQ(shownTab(), next);
    c.routeScroll(trackpad(0, 0, Phase::ended));

    // The next gesture may switch again: to the right goes back.
    c.routeScroll(trackpad(0, 0, Phase::began));
    c.routeScroll(trackpad(50, 0));
    EXPECT_EQ(shownTab(), start);
}

TEST_F(ControllerLiveTabsTest, WheelTicksSwitchAtMostOncePerSixTenths)
{
    NotchController &c = openWithTabs();
    const std::optional<LiveTab> start = model().current()->liveTab();
    const std::optional<LiveTab> next = neighbour(1);

    // Vertical wheel: down (negative) is the next tab; 0.5 s later nothing; 0.7 s later again.
    EXPECT_TRUE(c.routeScroll(wheel(0, -1, 100.0)));
    EXPECT_EQ(shownTab(), next);
    const std::optional<LiveTab> afterNext = neighbour(1);
    EXPECT_TRUE(c.routeScroll(wheel(0, -1, 100.5)));
    EXPECT_EQ(shownTab(), next);
    EXPECT_TRUE(c.routeScroll(wheel(0, -1, 101.2)));
    EXPECT_EQ(shownTab(), afterNext);

    // A horizontal tick of 6 lines counts 48 points: at once, and the state resets after it.
    const std::optional<LiveTab> previous = neighbour(-1);
    EXPECT_TRUE(c.routeScroll(wheel(6, 0, 105)));
    EXPECT_EQ(c.liveScrollX(), 0);
    EXPECT_FALSE(c.liveScrollFired());
    EXPECT_EQ(shownTab(), previous);
    (void)start;
}

TEST_F(ControllerLiveTabsTest, ScrollsThatAreNotForTheTabsPassThrough)
{
    NotchController &c = openWithTabs();
    model().setIsHoveringCard(false);
    EXPECT_FALSE(c.routeScroll(wheel(0, -1, 10))) << "the pointer is not over the card";
    model().setIsHoveringCard(true);
    EXPECT_FALSE(c.routeScroll(trackpad(0, 0))) << "no movement at all";
}

TEST_F(ControllerLiveTabsTest, ASingleTabCardLetsTheScrollThrough)
{
    NotchController &c = make();
    c.start();
    spotify->currentTrack = track(QStringLiteral("org.mpris.MediaPlayer2.vlc"));
    model().setIsHoveringNotch(true);
    c.showHoverPlayer();
    model().setIsHoveringCard(true);
    scheduler->advance(1);
    ASSERT_TRUE(model().current());
    EXPECT_FALSE(c.routeScroll(wheel(0, -1, 10)));
    EXPECT_FALSE(c.routeScroll(trackpad(0, -60)));
}

TEST_F(ControllerLiveTabsTest, OverTheExpandedTrayTheRowScrollsAndNoTabSwitches)
{
    NotchController &c = make();
    c.start();
    model().setIsHoveringCard(true);
    model().openTray();
    scheduler->advance(1);
    ASSERT_TRUE(model().current());
    ASSERT_EQ(model().current()->kind, NotchNotification::Kind::tray);
    // Six files: a row wider than the card.
    for (int i = 0; i < 6; ++i) {
        const QString path = tempDir.filePath(QStringLiteral("file%1.txt").arg(i));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        tray->add(QUrl::fromLocalFile(path));
    }
    tray->setExpanded(true);
    ASSERT_TRUE(tray->isExpanded());

    EXPECT_TRUE(c.routeScroll(trackpad(-60, 0)));
    EXPECT_DOUBLE_EQ(tray->rowScroll(), 60) << "a swipe to the left moves the row on";
    EXPECT_TRUE(c.routeScroll(wheel(0, 2, 10)));
    EXPECT_DOUBLE_EQ(tray->rowScroll(), 44) << "a wheel line is eight points";
    EXPECT_FALSE(model().liveSwap().has_value());
    EXPECT_FALSE(c.liveScrollFired());
    tray->setExpanded(false);
    EXPECT_FALSE(c.routeScroll(trackpad(-60, 0))) << "collapsed, a tray card without tabs lets it through";
}

// X gives a touchpad's smooth scrolling as angle deltas of 8 eighths per device unit, with no
// phases and no pixel deltas. Used to go wrong: it took the wheel's road, where a horizontal
// swipe of many small steps never added up to a switch.
TEST_F(ControllerLiveTabsTest, ATouchpadUnderXSwipesByItsUnitsAndPausesEndItsGestures)
{
    NotchController &c = openWithTabs();
    const std::optional<LiveTab> start = model().current()->liveTab();
    const std::optional<LiveTab> next = neighbour(1);
    const QPointingDevice touchpad(QStringLiteral("SynPS/2 Synaptics TouchPad"), 11, QInputDevice::DeviceType::TouchPad,
                                   QPointingDevice::PointerType::Finger, QInputDevice::Capability::Scroll, 1, 2);
    const QPointingDevice xtest(QStringLiteral("Virtual core XTEST pointer"), 4, QInputDevice::DeviceType::Mouse,
                                QPointingDevice::PointerType::Generic, QInputDevice::Capability::Scroll, 1, 3);
    const auto event = [](const QPointingDevice &device, QPoint angle, ulong ms) {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, &device);
        wheel.setTimestamp(ms);
        return NotchScrollEvent::of(wheel);
    };

    // Eight steps of 6 units to the left, 10 ms apart: 48 units, one switch.
    const NotchScrollEvent step = event(touchpad, QPoint(-48, 0), 1000);
    EXPECT_TRUE(step.precise);
    EXPECT_DOUBLE_EQ(step.dx, -6);
    for (ulong i = 0; i < 8; ++i)
        c.routeScroll(event(touchpad, QPoint(-48, 0), 1000 + 10 * i));
    EXPECT_EQ(shownTab(), next);
    c.routeScroll(event(touchpad, QPoint(-48 * 10, 0), 1080));
    EXPECT_EQ(shownTab(), next) << "one switch per gesture";

    // Half a second later a new gesture: to the right goes back.
    for (ulong i = 0; i < 8; ++i)
        c.routeScroll(event(touchpad, QPoint(48, 0), 1600 + 10 * i));
    EXPECT_EQ(shownTab(), start);

    // The X server's own pointer (XTest, a wheel's buttons 4–7) stays a wheel of whole notches.
    const NotchScrollEvent tick = event(xtest, QPoint(0, -120), 5000);
    EXPECT_FALSE(tick.precise);
    EXPECT_DOUBLE_EQ(tick.dy, -3);
}
