/*
 * Tests NotchModel's reply flow, ask expansion, invitation handling, and how live cards switch
 * tabs, queue and leave. Each test starts a model through the CardFlowTest fixture, posts or shows
 * cards, and moves the clock on with runTo. It then checks the phase, the remaining time, the
 * queue, and the current and behind cards. Tab switching relies on the model's makeLiveCard hook
 * to build the card for a tab. So liveShown installs that hook before posting a tabbed media card.
 */
#include "CardFlowTesting.h"

#include "Notch/Core/CardFactories.h"

namespace {

// Adds builders for a chat card and for live cards, plus a setup that leaves a tabbed media card
// fully shown.
class ReplyAndLiveTabsTest : public CardFlowTest
{
protected:
    // The empty ReplyTarget is what lets beginReply accept this card; the plain appCard used later
    // has none and is refused.
    static NotchNotification chatCard()
    {
        NotchNotification c = appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna");
        c.reply = ReplyTarget{};
        return c;
    }
    // Every live card shares one app id and differs only by kind and the tab list its pill offers.
    static NotchNotification live(Kind kind, QList<LiveTab> tabs)
    {
        NotchNotification c = appCard("com.live", "Live", "Live");
        c.kind = kind;
        c.liveTabs = std::move(tabs);
        return c;
    }
    // A live card with the media, meeting and Pomodoro tabs, and the cards they switch to.
    NotchModel &liveShown()
    {
        NotchModel &m = start();
        // The hook answers only the meeting and Pomodoro tabs; any other tab gets nullopt.
        m.makeLiveCard = [](const LiveTab &tab) -> std::optional<NotchNotification> {
            if (tab == LiveTab::meeting())
                return live(Kind::meeting, {});
            if (tab == LiveTab::pomodoro())
                return live(Kind::pomodoro, {});
            return std::nullopt;
        };
        m.post(live(Kind::media, {LiveTab::media(), LiveTab::meeting(), LiveTab::pomodoro()}));
        // After one second the card has finished dropping in, so callers start from Phase::shown.
        runTo(1);
        return m;
    }
};

} // namespace

TEST_F(ReplyAndLiveTabsTest, ReplyOpensOnlyOnAShownChatCard)
{
    NotchModel &m = start();
    m.post(chatCard());
    runTo(0.1);
    // At 0.1 s the card is still dropping, and a reply needs a shown card.
    EXPECT_FALSE(m.beginReply(ReplyMode::text)) << "still dropping";
    runTo(1);
    EXPECT_TRUE(m.beginReply(ReplyMode::reactions));
    EXPECT_TRUE(m.isReplying());
    EXPECT_EQ(m.replyMode(), ReplyMode::reactions);
    m.setReplyState(ReplyState::sending());
    EXPECT_EQ(m.replyState(), ReplyState::sending());

    // Once the reply is closed, the state reads editing again and setReplyState is ignored.
    m.endReply(false);
    m.setReplyState(ReplyState::sending());
    EXPECT_EQ(m.replyState(), ReplyState::editing()) << "no open reply: no change";

    NotchNotification plain = appCard("com.a", "A", "No reply");
    show(plain);
    EXPECT_FALSE(m.beginReply(ReplyMode::text));
    // A card with a pendingKey is refused even though it carries a reply target.
    NotchNotification placeholder = chatCard();
    placeholder.pendingKey = QStringLiteral("net.whatsapp.whatsapp");
    show(placeholder);
    EXPECT_FALSE(m.beginReply(ReplyMode::text));
    // The refused attempts leave no card marked as being replied to.
    EXPECT_FALSE(m.replyingID());
}

TEST_F(ReplyAndLiveTabsTest, CancelledReplyHoldsAtLeastOneAndAHalfSeconds)
{
    struct Case
    {
        const char *name;
        double left;
        double expected;
    };
    for (const Case c : {Case{"little left", 0.4, 1.5}, Case{"plenty left", 3.0, 3.0}}) {
        NotchModel &m = start();
        m.post(chatCard());
        runTo(1);
        ASSERT_TRUE(m.beginReply(ReplyMode::text));
        int ended = 0;
        m.onReplyEnd = [&] { ++ended; };
        m.remaining = c.left;
        m.endReply(false);
        EXPECT_DOUBLE_EQ(m.remaining, c.expected) << c.name;
        EXPECT_EQ(ended, 1) << c.name;
        m.endReply(false);
        EXPECT_EQ(ended, 1) << c.name << ": no open reply, no callback";
    }
}

// A sent reply keeps the sent state and ends the card at once (remaining 0). By 4 s the model is
// idle and nothing was added to the missed list.
TEST_F(ReplyAndLiveTabsTest, SentReplyKeepsItsStateAndIsNotMissed)
{
    NotchModel &m = start();
    NotchNotification chat = chatCard();
    m.post(chat);
    runTo(1);
    ASSERT_TRUE(m.beginReply(ReplyMode::text));
    m.setReplyState(ReplyState::sent());
    m.endReply(true);
    EXPECT_EQ(m.replyState(), ReplyState::sent());
    EXPECT_EQ(m.remaining, 0);
    runTo(4);
    EXPECT_EQ(m.phase(), Phase::idle);
    EXPECT_EQ(missedList->itemCount(), 0);
    EXPECT_FALSE(m.replyingID());
}

TEST_F(ReplyAndLiveTabsTest, AskExpansionAndInvitations)
{
    NotchModel &m = start();
    const QUuid a = QUuid::createUuid();
    // Only a close request carrying the same id as the opening one closes the ask view.
    m.setAskExpanded(a, QSizeF(400, 200));
    ASSERT_TRUE(m.askExpanded());
    m.setAskExpanded(QUuid::createUuid(), std::nullopt);
    EXPECT_TRUE(m.askExpanded()) << "another id leaves it";
    m.setAskExpanded(a, std::nullopt);
    EXPECT_FALSE(m.askExpanded());

    NotchNotification invite = appCard("com.apple.iCal", "Calendario", "Revisione");
    invite.invite = EventInvite{};
    show(invite);
    // This queued card's bundle id differs from the invite's only in case, and accepting the
    // invite still clears it from the queue.
    m.queue.append(appCard("com.apple.ical", "Calendario", "Altra"));
    m.remaining = 1;
    // Declining raises the 1 s left to 6 s.
    m.resolveInvite(false);
    EXPECT_EQ(m.remaining, 6.0);
    // Accepting ends the card, empties the queue and records the invite as the activated card.
    m.resolveInvite(true);
    EXPECT_EQ(m.remaining, 0);
    EXPECT_TRUE(m.queue.isEmpty());
    EXPECT_EQ(m.activatedID, invite.id());
}

TEST_F(ReplyAndLiveTabsTest, SwitchIsRefusedWhenGoneTheSameOrTooSoonAndTimedByThePace)
{
    NotchModel &m = liveShown();
    ASSERT_EQ(m.current()->kind, Kind::media);
    ASSERT_EQ(m.phase(), Phase::shown);
    // Refusals come from three sources: the tab already on show, a tab missing from the card's
    // list, and a string that names no tab.
    EXPECT_FALSE(m.switchLiveTab(LiveTab::media())) << "the tab on show";
    EXPECT_FALSE(m.switchLiveTab(LiveTab::ai(AITool::claude))) << "a tab the card doesn't offer";
    EXPECT_FALSE(m.switchLiveTab(QStringLiteral("nonsense")));

    m.remaining = 1;
    const double t0 = now();
    // A switch stamps lastLiveSwitch with the current time and lifts the 1 s left to at least 4 s.
    ASSERT_TRUE(m.switchLiveTab(LiveTab::meeting()));
    EXPECT_DOUBLE_EQ(m.lastLiveSwitch, t0);
    EXPECT_GE(m.remaining, 4.0);
    ASSERT_TRUE(m.liveSwap());
    // The incoming card takes over the current tab list, so the pill keeps offering the same tabs.
    EXPECT_EQ(m.liveSwap()->to.liveTabs, m.current()->liveTabs);
    EXPECT_FALSE(m.switchLiveTab(LiveTab::pomodoro())) << "a swap is running";

    // The media card's pace is 0.95: the swap ends 0.76 s after it began.
    runTo(1 + 0.75);
    EXPECT_TRUE(m.liveSwap());
    runTo(1 + 0.77);
    EXPECT_FALSE(m.liveSwap());
    EXPECT_EQ(m.current()->kind, Kind::meeting);
    // After the swap the media card sits behind the meeting card, with backProgress fully at 1.
    ASSERT_TRUE(m.behind());
    EXPECT_EQ(m.behind()->kind, Kind::media);
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::backProgress].value(now()), 1);

    // Within 0.35 s of the last switch.
    m.lastLiveSwitch = now() - 0.3;
    EXPECT_FALSE(m.switchLiveTab(LiveTab::pomodoro()));
    // 0.36 s is past the 0.35 s window, so the switch goes through.
    m.lastLiveSwitch = now() - 0.36;
    EXPECT_TRUE(m.switchLiveTab(LiveTab::pomodoro()));
}

TEST_F(ReplyAndLiveTabsTest, SwitchIsRefusedInTheLockLayoutWhileDraggingAndWithoutACard)
{
    NotchModel &m = liveShown();
    const double last = m.lastLiveSwitch;
    // Refusals here come from the hook returning nothing, a null hook, a card being dragged, and
    // the lock layout.
    m.makeLiveCard = [](const LiveTab &) { return std::optional<NotchNotification>(); };
    EXPECT_FALSE(m.switchLiveTab(LiveTab::meeting()));
    EXPECT_EQ(m.lastLiveSwitch, last) << "no card: the last switch keeps its time";
    m.makeLiveCard = nullptr;
    EXPECT_FALSE(m.switchLiveTab(LiveTab::meeting()));
    m.makeLiveCard = [](const LiveTab &) { return std::optional<NotchNotification>(live(Kind::meeting, {})); };
    m.setIsDraggingCard(true);
    EXPECT_FALSE(m.switchLiveTab(LiveTab::meeting()));
    m.setIsDraggingCard(false);
    m.storeLockLayout(true);
    EXPECT_FALSE(m.switchLiveTab(LiveTab::meeting()));
}

TEST_F(ReplyAndLiveTabsTest, LiveCardsNeitherPileUpNorInterrupt)
{
    NotchModel &m = start();
    m.queue.append(live(Kind::media, {}));
    m.showMediaCard(live(Kind::media, {}), true);
    EXPECT_EQ(m.queue.size(), 1) << "a second media card while one waits is dropped";
    // startNext takes the queued card so it begins dropping; a second media card arriving then is
    // not queued either.
    m.startNext();
    m.showMediaCard(live(Kind::media, {}), true);
    EXPECT_TRUE(m.queue.isEmpty()) << "nor does it wait behind a dropping one";
    runTo(1);
    ASSERT_EQ(m.current()->kind, Kind::media);

    m.remaining = 0.5;
    // A non-interrupting media card over the shown one lifts 0.5 s left to 1.5 s instead of
    // replacing it.
    m.showMediaCard(live(Kind::media, {}), false);
    EXPECT_EQ(m.remaining, 1.5) << "a hover peek keeps it";

    m.showMeetingCard(live(Kind::meeting, {}), false);
    EXPECT_EQ(m.current()->kind, Kind::meeting) << "a meeting replaces the media card";
    m.showMediaCard(live(Kind::media, {}), true);
    EXPECT_EQ(m.current()->kind, Kind::meeting) << "never the other way round";
    EXPECT_TRUE(m.queue.isEmpty());
}

TEST_F(ReplyAndLiveTabsTest, AbsorbingANewTabListUpdatesThePill)
{
    NotchModel &m = start();
    m.post(live(Kind::media, {}));
    runTo(1);
    m.remaining = 0.2;
    NotchNotification update = live(Kind::media, {LiveTab::media(), LiveTab::pomodoro()});
    // The update's tab list replaces the shown card's, and 0.2 s left becomes 1.5 s. A meeting
    // update is refused while a media card shows.
    EXPECT_TRUE(m.absorbIntoLiveTabs(update));
    EXPECT_EQ(m.current()->liveTabs, update.liveTabs);
    EXPECT_EQ(m.remaining, 1.5);
    EXPECT_FALSE(m.absorbIntoLiveTabs(live(Kind::meeting, {LiveTab::meeting()})));
}

TEST_F(ReplyAndLiveTabsTest, PomodoroCardsWaitUnderTheTrayAndEndWithTheTimer)
{
    NotchModel &m = start();
    show(CardFactories::tray());
    m.queue.append(live(Kind::pomodoroSetup, {}));
    // With the tray on show, the Pomodoro card waits in the queue, and the queued setup card is
    // gone from it.
    m.showPomodoroCard(live(Kind::pomodoro, {}));
    ASSERT_EQ(m.queue.size(), 1);
    EXPECT_EQ(m.queue.first().kind, Kind::pomodoro);

    show(CardFactories::pomodoroCountdown());
    m.remaining = 5;
    // Dismissing ends the shown countdown (remaining 0) and empties the queue.
    m.dismissPomodoroCards();
    EXPECT_EQ(m.remaining, 0);
    EXPECT_TRUE(m.queue.isEmpty());

    show(live(Kind::pomodoro, {}));
    // A running Pomodoro card is not replaced by a countdown card.
    m.showPomodoroCountdown();
    EXPECT_EQ(m.current()->kind, Kind::pomodoro) << "the running card shows the countdown itself";
}

TEST_F(ReplyAndLiveTabsTest, AVisibleMeetingWindowEndsTheMeetingCard)
{
    NotchModel &m = start();
    m.showMeetingCard(live(Kind::meeting, {}), false);
    runTo(1);
    ASSERT_EQ(m.phase(), NotchModel::Phase::shown);
    ASSERT_EQ(m.current()->kind, Kind::meeting);
    // Dismissing sets remaining to 0, and by 3 s the model is idle.
    m.dismissMeetingCards();
    EXPECT_EQ(m.remaining, 0);
    runTo(3);
    EXPECT_EQ(m.phase(), NotchModel::Phase::idle)
        << "remaining " << m.remaining << ", kind " << (m.current() ? int(m.current()->kind) : -1);
}

TEST_F(ReplyAndLiveTabsTest, AVisibleMeetingWindowEndsAMeetingCardStillSwappingIn)
{
    NotchModel &m = liveShown();
    // The switch begins at about 1 s and, at the media card's pace, lasts 0.76 s. Dismissing at
    // 1.2 s therefore hits a meeting card still swapping in. The check accepts idle, no card, or
    // any non-meeting card.
    ASSERT_TRUE(m.switchLiveTab(LiveTab::meeting()));
    runTo(1.2);
    m.dismissMeetingCards();
    runTo(3);
    EXPECT_TRUE(m.phase() == NotchModel::Phase::idle || !m.current() || m.current()->kind != Kind::meeting)
        << "phase " << int(m.phase()) << ", remaining " << m.remaining;
}
