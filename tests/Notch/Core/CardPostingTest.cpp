/*
 * Exercises how NotchModel::post places an incoming card: it can fold the card into one of the
 * same application, replace the shown card, queue it by its application's rank, or send it to the
 * lock stack. The fixture extends CardFlowTest and shares its model, defaults, priority list and
 * simulated clock. rankApps swaps in a fresh shared AppPriority, and showing builds a model with a
 * card already on screen. Most tests force the model into dropping or shown so post only decides;
 * others advance time with runTo to reach real phases.
 */
#include "CardFlowTesting.h"

#include "Notch/Core/AppPriority.h"

#include <QSignalSpy>

namespace {

using Kind = NotchNotification::Kind;
using Phase = NotchModel::Phase;

class CardPostingTest : public CardFlowTest
{
protected:
    // A fresh priority list holding one card of each application, so they rank in that order;
    // applications recorded later tie on count and lose to these, staying unranked.
    void rankApps(const QStringList &bundles)
    {
        // Unregisters the shared instance before the assignment below destroys the old
        // AppPriority, so the shared pointer never refers to a destroyed object.
        AppPriority::setShared(nullptr);
        // Removing the stored list makes the new AppPriority start with no counts, so only the
        // bundles recorded below are ranked.
        defaults->remove(QStringLiteral("priorityNotificationApps"));
        priority = std::make_unique<AppPriority>(defaults.get());
        AppPriority::setShared(priority.get());
        for (const QString &bundle : bundles)
            priority->record(bundle, bundle);
    }

    // A model showing `shown` since `age` seconds, nothing queued (no run: only the decision
    // of the posting is looked at).
    NotchModel &showing(const NotchNotification &shown, double age = 3.0)
    {
        NotchModel &m = start(false);
        show(shown);
        // Backdating contentSince makes the shown content appear `age` seconds old, which the
        // replace decision compares against its minimum age.
        m.contentSince = now() - age;
        m.remaining = 4;
        return m;
    }

    // Sets a pendingKey (the lowercased bundle) and a pendingCount of 1. The tests below show post
    // treating such a card as a placeholder: it never replaces a real card and is dropped under
    // the lock layout.
    static NotchNotification placeholder(const QString &bundle)
    {
        NotchNotification p = appCard(bundle, bundle, QStringLiteral("1 nuova notifica"), QString());
        p.pendingKey = bundle.toLower();
        p.pendingCount = 1;
        return p;
    }

    // Flattens a card list to its titles so queue order can be compared in one assertion.
    static QStringList titles(const QList<NotchNotification> &cards)
    {
        QStringList out;
        for (const NotchNotification &c : cards)
            out.append(c.title);
        return out;
    }
};

} // namespace

TEST_F(CardPostingTest, QueueOrderFollowsThePriorityListAndArrival)
{
    NotchModel &m = start(false);
    rankApps({"com.a", "com.b"}); // A ranks 0, B ranks 1
    m.setPhase(Phase::dropping);  // a card is in flight: posts only queue

    struct Step
    {
        const char *bundle;
        Kind kind;
        const char *title;
    };
    const Step steps[] = {
        {"com.b", Kind::standard, "B1"}, {"com.x", Kind::standard, "X"}, // unranked: behind every ranked card
        {"com.a", Kind::standard, "A1"},                                 // in front of B1
        {"com.m", Kind::media, "M"},                                     // other kinds: at the end
        {"com.b", Kind::standard, "B2"},                                 // folds into B1's place (same application)
        {"com.y", Kind::standard, "Y"},                                  // unranked: at the end, after M
        {"com.a", Kind::standard, "A2"},                                 // folds into A1
    };
    for (const Step &s : steps) {
        NotchNotification c = appCard(s.bundle, s.bundle, s.title);
        c.kind = s.kind;
        m.post(c);
    }
    // Tracing the steps: B1 and X give [B1, X]; A1 ranks above B1, giving [A1, B1, X]; M appends;
    // B2 takes B1's slot; Y appends after M; A2 takes A1's slot. A fold keeps the slot but carries
    // the newer title and raises stackCount, hence 2 for both A and B.
    EXPECT_EQ(titles(m.queue), (QStringList{"A2", "B2", "X", "M", "Y"}));
    EXPECT_EQ(m.queue[0].stackCount, 2);
    EXPECT_EQ(m.queue[1].stackCount, 2);
}

TEST_F(CardPostingTest, ARankedCardStopsAtTheFirstQueuedCardRankedBelowIt)
{
    // After the user orders A before B, with B1, X and A1 waiting, A2 (a different app's card
    // than A1's only by letter case folding… here another app ranked like A) goes to the front.
    NotchModel &m = start(false);
    rankApps({"com.b", "com.a", "com.c"});
    m.setPhase(Phase::dropping);
    // rankApps here ranks B 0, A 1 and C 2, with X unranked; moveApps then puts A at 0 and B at 1.
    m.queue = {appCard("com.b", "B", "B1"), appCard("com.x", "X", "X"), appCard("com.a", "A", "A1")};
    priority->moveApps({1}, 0); // A before B
    // enqueue only inserts and does not fold, so A1 stays queued while A2 lands ahead of B1, the
    // first queued card ranked below A.
    m.enqueue(appCard("com.a", "A", "A2"));
    EXPECT_EQ(titles(m.queue), (QStringList{"A2", "B1", "X", "A1"}));

    // Equal rank to every queued card: to the end.
    m.queue = {appCard("com.c", "C", "C1"), appCard("com.c", "C", "C2")};
    // C3 stops only at a strictly lower-ranked card; with none queued it is appended.
    m.enqueue(appCard("com.c", "C", "C3"));
    EXPECT_EQ(titles(m.queue), (QStringList{"C1", "C2", "C3"}));
    // Queued cards of other kinds keep their places.
    NotchNotification media = appCard("com.m", "M", "M");
    media.kind = Kind::media;
    m.queue = {media, appCard("com.b", "B", "B1")};
    // A3 passes over the media card and stops at B1, which ranks below A.
    m.enqueue(appCard("com.a", "A", "A3"));
    EXPECT_EQ(titles(m.queue), (QStringList{"M", "A3", "B1"}));
}

TEST_F(CardPostingTest, PostingCountsStandardCardsInThePriorityList)
{
    NotchModel &m = start(false);
    m.setPhase(Phase::dropping);
    // The bundle is stored lowercased, so this mixed-case identifier is recorded as
    // com.example.chat.
    m.post(appCard("Com.Example.Chat", "Chat", "uno"));
    m.post(placeholder("com.example.other"));
    NotchNotification media = appCard("com.spotify.client", "Spotify", "Brano");
    media.kind = Kind::media;
    m.post(media);
    QStringList recorded;
    for (const AppPriority::Entry &e : priority->notificationApps())
        recorded.append(e.id);
    // The placeholder is counted like a standard card, the media card is not recorded, and both
    // recorded entries keep arrival order.
    EXPECT_EQ(recorded, (QStringList{"com.example.chat", "com.example.other"}));
}

TEST_F(CardPostingTest, DecisionWhileACardIsShown)
{
    // high, y, x and low rank 0 to 3 (z fills the fifth place); u and v are unranked.
    const QStringList ranked{"com.high", "com.y", "com.x", "com.low", "com.z"};
    struct Row
    {
        const char *name;
        NotchNotification shown;
        NotchNotification posted;
        double age;
        QList<NotchNotification> queued;
        bool replaces;
        double remainingAtLeast;
    };
    NotchNotification tray = appCard("", "Quillanthor", "Vassoio");
    tray.bundleIdentifier.reset();
    tray.kind = Kind::tray;
    NotchNotification call = appCard("com.phone", "Telefono", "Chiamata");
    call.kind = Kind::call;
    NotchNotification missedList = appCard("", "Quillanthor", "Notifiche perse");
    missedList.bundleIdentifier.reset();
    missedList.kind = Kind::missed;
    NotchNotification countdown = appCard("", "Quillanthor", "Pomodoro");
    countdown.bundleIdentifier.reset();
    countdown.kind = Kind::pomodoroCountdown;
    NotchNotification done = countdown;
    done.kind = Kind::pomodoro;
    done.pomodoroDone = true;
    NotchNotification media = appCard("com.spotify.client", "Spotify", "Brano");
    media.kind = Kind::media;
    // The rows show that a posted card replaces the shown one only when four things hold: the
    // shown content is at least 2.2 s old (an inclusive bound), nothing waits, the shown card does
    // not outrank the posted one, and the shown kind is interruptible. Tray, call, missed list and
    // both Pomodoro kinds are never replaced. A card left waiting behind an outranking card raises
    // the hold to 6 s, and a placeholder waiting behind a real card raises it to 8 s.
    const Row rows[] = {
        {"old enough, nothing outranks", appCard("com.x", "X", "S"), appCard("com.y", "Y", "P"), 3.0, {}, true, 0},
        {"content younger than 2.2 s", appCard("com.x", "X", "S"), appCard("com.y", "Y", "P"), 1.0, {}, false, 0},
        {"content exactly 2.2 s old", appCard("com.x", "X", "S"), appCard("com.y", "Y", "P"), 2.2, {}, true, 0},
        {"tray shown", tray, appCard("com.y", "Y", "P"), 9.0, {}, false, 0},
        {"call shown", call, appCard("com.y", "Y", "P"), 9.0, {}, false, 0},
        {"missed list shown", missedList, appCard("com.y", "Y", "P"), 9.0, {}, false, 0},
        {"cards waiting",
         appCard("com.x", "X", "S"),
         appCard("com.y", "Y", "P"),
         9.0,
         {appCard("com.z", "Z", "Q")},
         false,
         0},
        {"shown card outranks", appCard("com.high", "H", "S"), appCard("com.low", "L", "P"), 9.0, {}, false, 6},
        {"outranks, cards waiting",
         appCard("com.high", "H", "S"),
         appCard("com.low", "L", "P"),
         9.0,
         {appCard("com.z", "Z", "Q")},
         false,
         6},
        {"ranked over unranked", appCard("com.low", "L", "S"), appCard("com.u", "U", "P"), 9.0, {}, false, 6},
        {"equal rank (both unranked)", appCard("com.u", "U", "S"), appCard("com.v", "V", "P"), 9.0, {}, true, 0},
        {"lower rank shown", appCard("com.low", "L", "S"), appCard("com.high", "H", "P"), 9.0, {}, true, 0},
        {"placeholder behind a real card", appCard("com.x", "X", "S"), placeholder("com.y"), 9.0, {}, false, 8},
        {"placeholder behind an outranking card",
         appCard("com.high", "H", "S"),
         placeholder("com.y"),
         9.0,
         {},
         false,
         8},
        {"placeholder behind a placeholder", placeholder("com.x"), placeholder("com.y"), 9.0, {}, false, 0},
        {"real card over a placeholder", placeholder("com.x"), appCard("com.y", "Y", "P"), 9.0, {}, true, 0},
        {"Pomodoro countdown", countdown, appCard("com.y", "Y", "P"), 9.0, {}, false, 0},
        {"finished Pomodoro", done, appCard("com.y", "Y", "P"), 9.0, {}, false, 0},
        {"media card is interruptible", media, appCard("com.y", "Y", "P"), 9.0, {}, true, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The ranking is rebuilt on every row because the model and its state are reset at the end
        // of the loop.
        rankApps(ranked);
        NotchModel &m = showing(row.shown, row.age);
        m.queue = row.queued;
        // A low remaining value makes a raise to 6 or 8 s visible. Rows with remainingAtLeast 0
        // must leave it at 1 s, as the std::max below checks.
        m.remaining = 1.0;
        m.post(row.posted);
        ASSERT_TRUE(m.current());
        EXPECT_EQ(m.current()->id() == row.posted.id(), row.replaces);
        // Replacing happens in place, so the phase stays shown whichever way the row decides.
        EXPECT_EQ(m.phase(), Phase::shown);
        if (!row.replaces) {
            EXPECT_TRUE(std::any_of(m.queue.cbegin(), m.queue.cend(),
                                    [&](const NotchNotification &c) { return c.id() == row.posted.id(); }));
            EXPECT_DOUBLE_EQ(m.remaining, std::max(1.0, row.remainingAtLeast));
        }
        // Resetting the model and events lets the next row's start begin from a clean fixture.
        model.reset();
        events.clear();
    }
}

TEST_F(CardPostingTest, SameApplicationFoldsIntoTheShownDroppingOrQueuedCard)
{
    NotchModel &m = start(false);
    NotchNotification first = appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna", "uno");
    m.post(first);
    runTo(0.1); // dropping
    ASSERT_EQ(m.phase(), Phase::dropping);
    // The lowercase bundle still matches, so bundle comparison ignores case.
    m.post(appCard("net.whatsapp.whatsapp", "WhatsApp", "Anna", "due"));
    EXPECT_EQ(m.current()->body, "due"); // the drop goes on with the new content
    EXPECT_EQ(m.current()->stackCount, 2);
    EXPECT_EQ(m.phase(), Phase::dropping);

    // Replying on the shown card: a new card of its application waits (and folds there).
    runTo(1);
    // While a reply is open on the shown card, same-application cards are not folded into it: the
    // first is queued and the second folds into that queued card.
    m.setReplyingID(m.current()->id());
    m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna", "tre"));
    m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna", "quattro"));
    EXPECT_EQ(m.current()->body, "due");
    ASSERT_EQ(m.queue.size(), 1);
    EXPECT_EQ(m.queue.first().body, "quattro");
    EXPECT_EQ(m.queue.first().stackCount, 2);

    // Placeholders and cards without a bundle identifier never fold.
    EXPECT_FALSE(m.mergeSameApp(placeholder("net.whatsapp.WhatsApp")));
    NotchNotification own = appCard("", "Quillanthor", "Ciao");
    own.bundleIdentifier.reset();
    EXPECT_FALSE(m.mergeSameApp(own));
}

TEST_F(CardPostingTest, AFoldKeepsThePlaceholderGrowthMarkOnlyFromTheShownCard)
{
    NotchModel &m = start(false);
    NotchNotification shown = appCard("com.x", "X", "S");
    // Marks the shown card as grown from a placeholder so the fold below can be checked for
    // keeping the mark.
    shown.grewFromPending = true;
    m.post(shown);
    runTo(1);
    m.post(appCard("com.x", "X", "P"));
    EXPECT_TRUE(m.current()->grewFromPending);

    NotchNotification queued = appCard("com.y", "Y", "Q");
    queued.grewFromPending = true;
    m.queue = {queued};
    m.post(appCard("com.y", "Y", "R"));
    // Folding into a queued card takes the new card's unset mark, while stackCount still counts
    // both cards.
    EXPECT_FALSE(m.queue.first().grewFromPending);
    EXPECT_EQ(m.queue.first().stackCount, 2);
}

TEST_F(CardPostingTest, LockLayoutSendsStandardCardsToTheLockStack)
{
    NotchModel &m = start(false);
    m.storeLockLayout(true);
    QSignalSpy stackChanges(&m, &NotchModel::lockStackChanged);
    m.post(placeholder("com.x")); // dropped: its text would never come
    EXPECT_TRUE(m.lockStack().isEmpty());
    // Thirteen distinct applications overflow the stack of 12, which holds the newest first, so C1
    // is pushed out.
    for (int i = 1; i <= 13; ++i)
        m.post(appCard(QStringLiteral("com.app%1").arg(i), "App", QStringLiteral("C%1").arg(i)));
    ASSERT_EQ(m.lockStack().size(), 12);
    EXPECT_EQ(m.lockStack().first().notification.title, "C13");
    EXPECT_EQ(m.lockStack().last().notification.title, "C2"); // the oldest was pushed out
    // Each of the 13 real posts emits lockStackChanged once; the dropped placeholder emits
    // nothing, as the count shows.
    EXPECT_EQ(stackChanges.count(), 13);

    // A card of the newest entry's application folds into it and keeps the entry's id.
    const QUuid entry = m.lockStack().first().id;
    // The upper-case bundle still matches the newest entry.
    m.post(appCard("COM.APP13", "App", "C13 bis"));
    ASSERT_EQ(m.lockStack().size(), 12);
    EXPECT_EQ(m.lockStack().first().id, entry);
    EXPECT_EQ(m.lockStack().first().notification.title, "C13 bis");
    EXPECT_EQ(m.lockStack().first().notification.stackCount, 2);
    // Only the newest entry is compared.
    m.post(appCard("com.app12", "App", "C12 bis"));
    EXPECT_EQ(m.lockStack().size(), 12);
    EXPECT_EQ(m.lockStack().first().notification.title, "C12 bis");
    // app12 no longer heads the stack, so it gets a new entry; the oldest is pushed out again and
    // the stack stays at 12.
    EXPECT_NE(m.lockStack().first().id, entry);

    // Nothing reached the queue; a media card is still queued and shown.
    EXPECT_EQ(m.phase(), Phase::idle);
    NotchNotification media = appCard("com.spotify.client", "Spotify", "Brano");
    media.kind = Kind::media;
    m.post(media);
    EXPECT_EQ(m.phase(), Phase::dropping);
}

TEST_F(CardPostingTest, SwapKeepsTheDeskStackAtThreeAndRestartsTheHold)
{
    rankApps({"com.a4", "com.a3", "com.a2", "com.a1", "com.a0"}); // each newer card outranks
    NotchModel &m = start(false);
    m.post(appCard("com.a0", "A", "S0"));
    runTo(1);
    for (int i = 1; i <= 4; ++i) {
        // Posts are 2.3 s apart, just over the 2.2 s minimum content age, so each newer,
        // higher-ranked card swaps in instead of queuing.
        runTo(1 + i * 2.3);
        m.post(appCard(QStringLiteral("com.a%1").arg(i), "A", QStringLiteral("S%1").arg(i)));
        EXPECT_EQ(m.current()->title, QStringLiteral("S%1").arg(i));
        // A swap restarts the hold: remaining goes back to 5 s and contentSince to the swap time.
        EXPECT_DOUBLE_EQ(m.remaining, 5.0);
        EXPECT_DOUBLE_EQ(m.contentSince, now());
    }
    QStringList desk;
    for (const auto &item : m.deskStack())
        desk.append(item.notification.title);
    // The desk keeps three swapped-out cards, newest first. S4 is on screen and S0 has fallen off.
    EXPECT_EQ(desk, (QStringList{"S3", "S2", "S1"}));
    ASSERT_TRUE(m.behind());
    EXPECT_EQ(m.behind()->title, "S3");
}

TEST_F(CardPostingTest, SwapToACardOfAnotherKindClearsTheBackCard)
{
    rankApps({"com.b", "com.a"});
    NotchModel &m = start(false);
    m.post(appCard("com.a", "A", "S0"));
    runTo(1);
    runTo(3.5);
    m.post(appCard("com.b", "B", "S1"));
    ASSERT_TRUE(m.behind());
    // Three seconds after the swap, the shown card is old enough to be swapped again.
    runTo(6.5);
    NotchNotification device = appCard("", "Bluetooth", "Cuffie");
    device.bundleIdentifier.reset();
    device.kind = Kind::device;
    m.post(device);
    EXPECT_EQ(m.current()->kind, Kind::device);
    EXPECT_TRUE(m.behind()); // fading for 0.2 s, dropped after 0.4 s
    EXPECT_FALSE(m.deskExpanded());
    // 0.41 s passes the 0.4 s drop time, after which neither a back card nor a desk stack remains.
    runTo(6.5 + 0.41);
    EXPECT_FALSE(m.behind());
    EXPECT_TRUE(m.deskStack().isEmpty());
}

TEST_F(CardPostingTest, SwapEndsAReplyOnAnotherCardAndTheDiscardState)
{
    NotchModel &m = start(false);
    int replyEnds = 0;
    m.onReplyEnd = [&] { ++replyEnds; };
    m.post(appCard("com.a", "A", "S0"));
    runTo(3);
    // The reply is on an id other than the shown card's, so the swap must end it.
    m.setReplyingID(QUuid::createUuid()); // a reply on some other card
    m.discardArmedAt = now();
    m.setIsDraggingCard(true);
    const int generation = m.discardGeneration;
    // swapCard is called directly, skipping post's decision, so only the swap's own effects are
    // checked.
    m.swapCard(appCard("com.b", "B", "S1"));
    EXPECT_FALSE(m.replyingID());
    EXPECT_EQ(replyEnds, 1);
    EXPECT_FALSE(m.discardArmedAt);
    EXPECT_FALSE(m.isDraggingCard());
    EXPECT_EQ(m.discardGeneration, generation + 1);
}

TEST_F(CardPostingTest, ReplaceAllEmptiesTheQueueAndShowsTheCardNext)
{
    NotchModel &m = start(false);
    m.post(appCard("com.a", "A", "S0"));
    runTo(1);
    m.queue = {appCard("com.b", "B", "Q1"), appCard("com.c", "C", "Q2")};
    // While a card is shown, replaceAll empties the queue and puts the new card in place at once.
    m.replaceAll(appCard("", "Quillanthor", "Arrivederci"));
    EXPECT_TRUE(m.queue.isEmpty());
    EXPECT_EQ(m.current()->title, "Arrivederci"); // shown: in place at once

    model.reset();
    NotchModel &idle = start(false);
    idle.queue = {appCard("com.b", "B", "Q1")};
    // With nothing shown, replaceAll starts a drop instead, and the card becomes current only
    // after the clock advances.
    idle.replaceAll(appCard("", "Quillanthor", "Arrivederci"));
    EXPECT_TRUE(idle.queue.isEmpty());
    EXPECT_EQ(idle.phase(), Phase::dropping);
    runTo(0.01);
    EXPECT_EQ(idle.current()->title, "Arrivederci");
}
