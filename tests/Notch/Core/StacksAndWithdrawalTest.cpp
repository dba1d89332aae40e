/*
 * Tests how the notch model keeps its lock stack, desk stack and missed list, and how it removes
 * cards by source key or chat key. Each test starts a model from the CardFlowTest fixture, posts
 * cards or fills the missed list, and advances virtual time with runTo. It then checks the stack
 * contents, the queue, the phase and the missed list. The two helpers turn the missed list and a
 * stack into lists of titles, so that order can be compared in one assertion.
 */
#include "CardFlowTesting.h"

#include "Notch/Core/CardFactories.h"

namespace {

class StacksAndWithdrawalTest : public CardFlowTest
{
protected:
    // Titles of the missed list's entries, in the order the list stores them.
    QStringList recordedTitles() const
    {
        QStringList titles;
        for (const NotchNotification &c : missedList->entries())
            titles.append(c.title);
        return titles;
    }
    // Titles of stack items, in stack order, so a whole stack can be checked against one
    // QStringList.
    static QStringList titles(const QList<NotchLockStackItem> &items)
    {
        QStringList list;
        for (const NotchLockStackItem &item : items)
            list.append(item.notification.title);
        return list;
    }
};

} // namespace

// The lock stack used to drop its 13th entry without recording it: a notification nobody read
// was lost for good.
TEST_F(StacksAndWithdrawalTest, ThirteenthLockStackEntryReachesTheMissedList)
{
    NotchModel &m = start();
    m.setLockLayout(true, 300);
    for (int i = 1; i <= 13; ++i)
        m.post(appCard(QStringLiteral("com.app%1").arg(i), QStringLiteral("App"), QStringLiteral("N%1").arg(i)));
    // Thirteen cards from thirteen applications leave twelve in the stack, newest first: N13 at
    // the front and N2 at the back. The pushed-out N1 is the only entry on the missed list.
    ASSERT_EQ(m.lockStack().size(), 12);
    EXPECT_EQ(m.lockStack().first().notification.title, "N13");
    EXPECT_EQ(m.lockStack().last().notification.title, "N2");
    EXPECT_EQ(recordedTitles(), QStringList{"N1"});

    // A second card of the newest entry's application folds into it.
    const QUuid newest = m.lockStack().first().id;
    // The bundle is written in capitals but still folds into com.app13's entry, so the stack
    // matches applications without regard to case. The entry keeps its id and counts two cards.
    m.post(appCard("COM.APP13", "App", "N13b"));
    EXPECT_EQ(m.lockStack().size(), 12);
    EXPECT_EQ(m.lockStack().first().id, newest);
    EXPECT_EQ(m.lockStack().first().notification.stackCount, 2);
}

// The cards are posted oldest to newest, and the lock stack holds them newest first. Flushing must
// reverse that, so the missed list reads Vecchia, Media, Nuova. The flush also empties the stack
// and clears the expanded flag.
TEST_F(StacksAndWithdrawalTest, FlushRecordsOldestFirst)
{
    NotchModel &m = start();
    m.setLockLayout(true, 300);
    for (const char *t : {"Vecchia", "Media", "Nuova"})
        m.post(appCard(QStringLiteral("com.") + t, "App", t));
    m.setLockStackExpanded(true);
    m.flushLockStack();
    EXPECT_EQ(recordedTitles(), (QStringList{"Vecchia", "Media", "Nuova"}));
    EXPECT_TRUE(m.lockStack().isEmpty());
    EXPECT_FALSE(m.lockStackExpanded());
}

// The desk item and a queued card share com.old, so the test can check that opening the item also
// drops the queued card. remaining is set to 5 so that its reset to 0 can be seen.
TEST_F(StacksAndWithdrawalTest, OpenDeskItemOnlyWhileExpanded)
{
    NotchModel &m = start();
    m.post(appCard("com.s", "S", "Shown"));
    runTo(1);
    const NotchLockStackItem item{QUuid::createUuid(), appCard("com.old", "Old", "Vecchia")};
    m.setDeskStack({item});
    m.queue.append(appCard("com.old", "Old", "In coda"));
    int activated = 0;
    m.onActivate = [&](const NotchNotification &) { ++activated; };
    m.remaining = 5;

    // While the desk stack is collapsed, openDeskItem does nothing: no activation, and the item
    // stays.
    m.openDeskItem(item);
    EXPECT_EQ(activated, 0);
    EXPECT_EQ(m.deskStack().size(), 1);

    m.setDeskExpanded(true);
    m.openDeskItem(item);
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(m.deskStack().isEmpty());
    EXPECT_TRUE(m.queue.isEmpty()) << "the application's queued cards go too";
    EXPECT_EQ(m.remaining, 0);
}

// runTo(3) lets the pill settle before the entry count changes. Adding an entry must then push the
// blobHeight spring's velocity up by more than 80. Removing two entries must leave the velocity
// unchanged within 1e-6.
TEST_F(StacksAndWithdrawalTest, PillBouncesOnANewEntryAndResizesOnARemoval)
{
    NotchModel &m = start();
    missedList->setEntries({appCard("com.a", "A", "1"), appCard("com.b", "B", "2")});
    runTo(1.5);
    ASSERT_EQ(m.current()->kind, Kind::missedPill);
    ASSERT_EQ(m.phase(), Phase::shown);
    runTo(3);

    QList<NotchNotification> entries = missedList->entries();
    entries.append(appCard("com.c", "C", "3"));
    const double before = m.springs[NotchSpring::blobHeight].velocity(now());
    missedList->setEntries(entries);
    EXPECT_GT(m.springs[NotchSpring::blobHeight].velocity(now()) - before, 80);

    runTo(5);
    const double settled = m.springs[NotchSpring::blobHeight].velocity(now());
    entries.removeLast();
    entries.removeLast();
    missedList->setEntries(entries);
    EXPECT_NEAR(m.springs[NotchSpring::blobHeight].velocity(now()), settled, 1e-6) << "no bounce on a removal";
}

// With the missed list empty, toggling leaves the model idle. With one entry the pill shows, a
// toggle turns it into the missed card, and a second toggle closes it.
TEST_F(StacksAndWithdrawalTest, MissedListCardOpensClosesAndClears)
{
    NotchModel &m = start();
    m.toggleMissedList();
    EXPECT_EQ(m.phase(), Phase::idle) << "nothing missed";

    missedList->setEntries({appCard("com.a", "A", "1")});
    runTo(1.5);
    ASSERT_EQ(m.current()->kind, Kind::missedPill);
    m.toggleMissedList();
    EXPECT_EQ(m.current()->kind, Kind::missed);
    m.toggleMissedList();
    EXPECT_EQ(m.remaining, 0) << "toggled again, it closes";

    // Open it again (the pointer on the notch keeps it) and clear it from the card.
    runTo(3);
    // Hovering the notch keeps the card open. If the earlier close has already taken effect, one
    // more toggle reopens it before clearMissed runs.
    m.setIsHoveringNotch(true);
    if (m.current()->kind != Kind::missed)
        m.toggleMissedList();
    runTo(3.6);
    ASSERT_EQ(m.current()->kind, Kind::missed);
    ASSERT_EQ(m.phase(), Phase::shown);
    m.clearMissed();
    ASSERT_TRUE(m.crumble);
    EXPECT_EQ(m.missed().itemCount(), 0);
    EXPECT_EQ(m.remaining, 0);
}

// Same path as the clearing above, but with reduced motion set first. The list still clears and
// the card still closes, with no crumble.
TEST_F(StacksAndWithdrawalTest, ClearingWithReducedMotionHasNoCrumble)
{
    NotchModel &m = start();
    missedList->setEntries({appCard("com.a", "A", "1")});
    runTo(1.5);
    m.setIsHoveringNotch(true);
    m.toggleMissedList();
    runTo(2);
    MotionPreference::setReduced(true);
    m.clearMissed();
    EXPECT_FALSE(m.crumble);
    EXPECT_EQ(m.remaining, 0);
}

// A call card is on show, so toggling the missed list neither replaces it nor queues the list for
// later.
TEST_F(StacksAndWithdrawalTest, MissedListStaysShutUnderTheTrayOrACall)
{
    NotchModel &m = start();
    missedList->setEntries({appCard("com.a", "A", "1")});
    runTo(1.5);
    NotchNotification call = appCard("com.call", "Call", "Chiamata");
    call.kind = Kind::call;
    show(call);
    m.toggleMissedList();
    EXPECT_EQ(m.current()->kind, Kind::call);
    EXPECT_TRUE(m.queue.isEmpty());
}

// An entry with meeting-join details reopens as its own card in place of the list, and only that
// entry leaves the list (3 → 2). A plain entry instead removes every entry of its application,
// both com.chat cards, plus the queued COM.CHAT card, whatever its case.
TEST_F(StacksAndWithdrawalTest, OpenMissedItemWithDetailsReplacesTheList)
{
    NotchModel &m = start();
    NotchNotification withJoin = appCard("com.zoom", "Zoom", "Riunione");
    withJoin.join = MeetingJoin{QUrl(QStringLiteral("https://zoom.us/j/1")), MeetingJoin::Service::zoom};
    NotchNotification plain = appCard("com.chat", "Chat", "Ciao");
    NotchNotification plain2 = appCard("com.chat", "Chat", "Ancora");
    missedList->setEntries({withJoin, plain, plain2});
    runTo(1.5);
    m.toggleMissedList();
    runTo(2.5);
    m.openMissedItem(*missedList->item(withJoin.id()));
    EXPECT_EQ(m.current()->title, "Riunione");
    EXPECT_TRUE(m.current()->reopened);
    EXPECT_EQ(missedList->itemCount(), 2);

    m.queue.append(appCard("COM.CHAT", "Chat", "In coda"));
    m.openMissedItem(*missedList->item(plain.id()));
    EXPECT_EQ(missedList->itemCount(), 0) << "every entry of the application";
    EXPECT_TRUE(m.queue.isEmpty());
}

// The queued card differs from the key in bundle case and in spaces and newlines round its title
// and body, yet it still matches. The key was normalized from the lower-case bundle and trimmed
// texts.
TEST_F(StacksAndWithdrawalTest, WithdrawalBySourceKeyIgnoresCaseAndBlanks)
{
    NotchModel &m = start();
    m.post(appCard("com.shown", "S", "Mostrata"));
    runTo(1);
    m.queue = {appCard("Com.WhatsApp.App", "W", "  Anna  ", "\nCiao \n"), appCard("com.keep", "K", "Resta")};
    NotchNotification placeholder = appCard("com.whatsapp.app", "W", "Anna", "Ciao");
    placeholder.pendingKey = QStringLiteral("com.whatsapp.app");
    m.queue.append(placeholder);
    missedList->setEntries({appCard("COM.WHATSAPP.APP", "W", "Anna", "Ciao")});

    const NotchNotification::SourceKey key =
        NotchNotification::SourceKey::normalized(QStringLiteral("com.whatsapp.app"), "Anna", "Ciao");
    // An empty set, then a key that matches nothing: the queue keeps all three cards and the shown
    // card keeps its time.
    m.withdraw({});
    EXPECT_EQ(m.queue.size(), 3) << "an empty set changes nothing";
    m.withdraw({NotchNotification::SourceKey::normalized(QStringLiteral("com.none"), "X", "Y")});
    EXPECT_EQ(m.queue.size(), 3) << "a key that matches nothing changes nothing";
    EXPECT_GT(m.remaining, 0);

    m.withdraw({key});
    // The matching queued card and the missed-list entry go. Resta and the placeholder with a
    // pendingKey remain, even though the placeholder's bundle, title and body equal the key's.
    ASSERT_EQ(m.queue.size(), 2);
    EXPECT_EQ(m.queue[0].title, "Resta");
    EXPECT_TRUE(m.queue[1].pendingKey) << "placeholders never match";
    EXPECT_EQ(missedList->itemCount(), 0);
}

// The card is withdrawn while still dropping. The model records its id in withdrawnID, never holds
// it shown, returns to idle by 3 s, and writes nothing to the missed list.
TEST_F(StacksAndWithdrawalTest, CardWithdrawnWhileDroppingGetsNoHoldAndNoMissedRecord)
{
    NotchModel &m = start();
    NotchNotification card = appCard("com.a", "A", "Via", "Testo");
    m.post(card);
    runTo(0.1);
    ASSERT_EQ(m.phase(), Phase::dropping);
    m.withdraw({card.sourceKey()});
    EXPECT_EQ(m.withdrawnID, card.id());
    runTo(0.7);
    EXPECT_NE(m.phase(), Phase::shown);
    runTo(3);
    EXPECT_EQ(m.phase(), Phase::idle);
    EXPECT_EQ(missedList->itemCount(), 0);
}

// The shown WhatsApp card is being answered in text mode, so withdrawing its chat key leaves it on
// show. remaining keeps the 3 set just before.
TEST_F(StacksAndWithdrawalTest, WithdrawalLeavesACardBeingAnsweredAndFoldsTheLockStack)
{
    NotchModel &m = start();
    NotchNotification chat = appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna");
    chat.chatKey = QStringLiteral("wt:whatsapp:anna");
    chat.reply = ReplyTarget{};
    m.post(chat);
    runTo(1);
    ASSERT_TRUE(m.beginReply(ReplyMode::text));
    m.remaining = 3;
    m.withdrawChats({QStringLiteral("wt:whatsapp:anna")});
    EXPECT_EQ(m.remaining, 3) << "the card being answered stays";

    m.setLockLayout(true, 300);
    for (const char *app : {"com.a", "com.b", "com.c"}) {
        NotchNotification c = appCard(app, app, app);
        c.chatKey = QStringLiteral("wt:teams:") + app;
        m.post(c);
    }
    // The three lock-stack cards carry wt:teams: chat keys, yet teamsCards stays empty.
    // Withdrawing two of those keys leaves com.c alone and collapses the expanded stack.
    m.setLockStackExpanded(true);
    EXPECT_TRUE(m.hasNonTeamsChatCards()); // the shown WhatsApp card
    EXPECT_EQ(m.teamsCards(), QStringList{});
    m.withdrawChats({QStringLiteral("wt:teams:com.a"), QStringLiteral("wt:teams:com.b")});
    EXPECT_EQ(titles(m.lockStack()), QStringList{"com.c"});
    EXPECT_FALSE(m.lockStackExpanded());
}

// The queued card is listed before the missed-list entry: Canale, then Persa.
TEST_F(StacksAndWithdrawalTest, TeamsCardsGatherTheNotchAndTheMissedList)
{
    NotchModel &m = start();
    missedList->setEntries({appCard("com.microsoft.teams", "Teams", "Persa")});
    m.queue.append(appCard("com.microsoft.teams2", "Teams", "Canale"));
    EXPECT_EQ(m.teamsCards(), (QStringList{"Canale", "Persa"}));
}

// A tap on the missed pill opens the missed list. A tap on the pomodoro countdown opens the
// pomodoro card, not yet done.
TEST_F(StacksAndWithdrawalTest, TappingThePillOpensTheListAndTheCountdownBringsTheTimer)
{
    NotchModel &m = start();
    missedList->setEntries({appCard("com.a", "A", "1")});
    runTo(1.5);
    ASSERT_EQ(m.current()->kind, Kind::missedPill);
    m.tapCard();
    EXPECT_EQ(m.current()->kind, Kind::missed);

    show(CardFactories::pomodoroCountdown());
    m.tapCard();
    EXPECT_EQ(m.current()->kind, Kind::pomodoro);
    EXPECT_FALSE(m.current()->pomodoroDone);
}
