/*
 * Checks how NotchModel sizes, places and animates cards. A table sets each kind of card, with the
 * state around it, against the size baseCardSize returns. Smaller tests cover the reply bar,
 * corner radii, hover growth, centre heights, the live swap, the live-tabs pill, the desk and lock
 * stacks, and the targets retargetCardSprings gives the four blob springs. Each test starts from a
 * model on the hardware notch with an in-memory missed list, and text is measured with the
 * fixture's fixed metrics, except in the last two tests, which use real font metrics. The
 * hidden-text switch and the live usage source outlive a single model, so the table loop and
 * TearDown reset them.
 */
#include "NotchModelTesting.h"

#include "Notch/Core/CardTraits.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSignalSpy>
#include <cmath>

namespace {

using Kind = NotchNotification::Kind;

// Fixture that rebuilds the model before each test and keeps a raw pointer to the missed list that
// model owns.
class CardGeometryTest : public NotchModelTest
{
protected:
    void SetUp() override
    {
        NotchModelTest::SetUp();
        // The raw pointer is taken before the unique_ptr is moved into make, because after the
        // move `owned` is empty.
        auto owned = std::make_unique<InMemoryMissedList>();
        missed = owned.get();
        make(hardwareNotch(), std::move(owned));
        model->queue.clear(); // no pill in the way
    }

    // The live usage source is set through a static on CardTraits. Some table rows install one,
    // and without this reset it would still answer for the next test's model.
    void TearDown() override
    {
        CardTraits::setLiveUsageSnapshotSource({});
        NotchModelTest::TearDown();
    }

    // Replaces the missed list with `count` standard cards. The pill and list rows that call it
    // differ only in the count: 1 gives a pill 145 wide, 3 gives 152, and 10 rows give a list
    // 328.1 high.
    void setMissedCount(int count)
    {
        QList<NotchNotification> entries;
        for (int i = 0; i < count; ++i)
            entries.append(card(Kind::standard));
        missed->setEntries(entries);
    }

    // A standard card with a reply target and the given body. The table expects it to size as a
    // chat card (128, or 144 for a long body) rather than as a plain standard card (84).
    static NotchNotification chat(const QString &body)
    {
        NotchNotification c = card(Kind::standard, QStringLiteral("WhatsApp"));
        c.body = body;
        c.reply = ReplyTarget{ReplyTarget::WhatsApp{QStringLiteral("391234")}, QStringLiteral("Anna"), false};
        return c;
    }

    // A standard card that carries a meeting join link. It is 128 high in the normal layout and 84
    // in the lock layout.
    static NotchNotification joinEvent()
    {
        NotchNotification c = card(Kind::standard, QStringLiteral("Calendar"));
        c.join = MeetingJoin{QUrl(QStringLiteral("https://zoom.us/j/1")), MeetingJoin::Service::zoom};
        return c;
    }

    // Fills the first `limits` of session, weekly and model, in that order. snapshot(2) sets
    // session and weekly, 0 sets none, and anything above 3 acts as 3. The table then expects 144
    // for two limits and 188 for three.
    static AIUsageSnapshot snapshot(int limits, AIUsageSource source = AIUsageSource::cli)
    {
        AIUsageSnapshot s;
        s.source = source;
        if (limits > 0)
            s.session = AIUsageLimit{};
        if (limits > 1)
            s.weekly = AIUsageLimit{};
        if (limits > 2)
            s.model = AIUsageLimit{};
        return s;
    }

    // A device with `batteries` identical entries at 80. With none the card is 256 wide, with one
    // 286, and with two it takes the full 380 × 122.
    static ConnectedDevice device(int batteries)
    {
        ConnectedDevice d;
        d.name = QStringLiteral("Mouse");
        for (int i = 0; i < batteries; ++i)
            d.batteries.append(ConnectedDevice::Battery{QStringLiteral("battery.75percent"), QString(), 80});
        return d;
    }

    // Points into the list owned by the current model. The table loop reassigns it, because each
    // make replaces the model together with its list.
    InMemoryMissedList *missed = nullptr;
};

// One row of the size table: a card, the state around it and the size it gets.
struct SizeCase
{
    const char *name;
    std::function<NotchNotification()> make;
    QSizeF size;
    std::function<void(NotchModel &)> state = {};
};

TEST_F(CardGeometryTest, TheSizeOfEveryKindOfCard)
{
    // Fixed metrics: every character is half its point size wide, a line 1.25 times it.
    measurer.setWidth(QStringLiteral("Un titolo largo"), 300);
    // A random id that matches no card. Marking it as done leaves the intro card at its intro
    // height of 84, whereas a later test marks the card's own id and gets 150.
    const QUuid introDone = QUuid::createUuid();
    // Too long for one line of a chat card, so it takes the chat from 128 to 144. In the lock
    // layout the same text still gives 84.
    const QString longText = QStringLiteral("Una risposta lunga che non entra in una riga sola del biglietto, "
                                            "nemmeno stringendo il testo");
    const SizeCase cases[] = {
        {"message with feedback",
         [] {
             auto c = card(Kind::message);
             c.feedbackSent = FeedbackKind::idea;
             return c;
         },
         {250, 150}},
        {"update celebration",
         [] {
             auto c = card(Kind::message);
             c.updateCelebration = true;
             return c;
         },
         {250, 133}},
        {"waving greeting",
         [] {
             auto c = card(Kind::message);
             c.wave = true;
             return c;
         },
         {104, 104}},
        {"message with a short title",
         [] {
             auto c = card(Kind::message);
             c.title = "Ciao";
             return c;
         },
         {200, 46}},
        {"message with a title 300 pt wide",
         [] {
             // With this title measured at 300 the card comes out 352 wide, 52 beyond the title. A
             // short title leaves the card at its 200 width.
             auto c = card(Kind::message);
             c.title = "Un titolo largo";
             return c;
         },
         {352, 46}},
        {"message placeholder stays a message",
         [] {
             // A pending key does not make a message a placeholder: it stays 200 × 46 instead of
             // shrinking to 54 × 54 like a standard card.
             auto c = card(Kind::message);
             c.title = "Ciao";
             c.pendingKey = "x";
             return c;
         },
         {200, 46}},
        // "3 notifiche perse": 17 characters at 6.25 pt → 107 + 45.
        {"missed pill", [] { return card(Kind::missedPill); }, {152, 32}, [this](NotchModel &) { setMissedCount(3); }},
        {"missed pill of one",
         [] { return card(Kind::missedPill); },
         {145, 32},
         [this](NotchModel &) { setMissedCount(1); }},
        {"missed list of ten",
         [] { return card(Kind::missed); },
         {380, 328.1},
         [this](NotchModel &) { setMissedCount(10); }},
        {"empty missed list",
         [] { return card(Kind::missed); },
         {380, 128},
         [this](NotchModel &) { setMissedCount(0); }},
        {"missed list with an expanded row",
         [] { return card(Kind::missed); },
         {380, 58 * 2 + 46 + 70},
         [this](NotchModel &) {
             // The expected height reads as two rows of 58, the expanded row's extra 46, and 70
             // more: 116 + 46 + 70 = 232.
             setMissedCount(2);
             missed->setExpandedExtraHeight(46);
         }},
        {"call with an expanded question",
         [] {
             auto c = card(Kind::call);
             c.call = IncomingCall{QUuid(QStringLiteral("{00000000-0000-0000-0000-0000000000aa}"))};
             c.pendingKey = "x";
             return c;
         },
         {380, 310},
         [](NotchModel &m) {
             // The expansion is stored under the call id the card carries. With it stored, the
             // card takes the stored 380 × 310 instead of a call's 84.
             m.storeAskExpanded(
                 NotchAskExpansion{QUuid(QStringLiteral("{00000000-0000-0000-0000-0000000000aa}")), QSizeF(380, 310)});
         }},
        {"pomodoro", [] { return card(Kind::pomodoro); }, {380, 128}},
        {"pomodoro setup", [] { return card(Kind::pomodoroSetup); }, {380, 232}},
        {"pomodoro countdown", [] { return card(Kind::pomodoroCountdown); }, {56, 56}},
        {"media", [] { return card(Kind::media); }, {380, 150}},
        {"media intro",
         [] {
             auto c = card(Kind::media);
             c.mediaIntro = true;
             return c;
         },
         {380, 84}},
        {"media intro done for another card",
         [introDone] {
             // The done id belongs to another card, so this intro card keeps 84.
             auto c = card(Kind::media);
             c.mediaIntro = true;
             return c;
         },
         {380, 84},
         [introDone](NotchModel &m) { m.setMediaIntroDoneID(introDone); }},
        {"placeholder",
         [] {
             // A pending key makes a standard card a 54 × 54 placeholder. The next row shows the
             // same happens to a device card, whose batteries would otherwise make it 380 × 122.
             auto c = card(Kind::standard);
             c.pendingKey = "com.a";
             return c;
         },
         {54, 54}},
        {"device placeholder",
         [] {
             auto c = card(Kind::device);
             c.pendingKey = "com.a";
             c.device = device(2);
             return c;
         },
         {54, 54}},
        // Name and status are narrow: the eyebrow "DISPOSITIVO COLLEGATO" decides,
        // 21 × 5.4 → 114, plus 30 for the ring and 142 fixed.
        {"device with one battery",
         [] {
             auto c = card(Kind::device);
             c.device = device(1);
             return c;
         },
         {286, 84}},
        {"device without battery",
         [] {
             // Without a battery there is no ring, so the width loses the 30 for it: 286 − 30 =
             // 256.
             auto c = card(Kind::device);
             c.device = device(0);
             return c;
         },
         {256, 84}},
        {"device with two batteries",
         [] {
             auto c = card(Kind::device);
             c.device = device(2);
             return c;
         },
         {380, 122}},
        {"device without data", [] { return card(Kind::device); }, {380, 84}},
        {"discord meeting",
         [] {
             // This row differs from the next only in its bundle identifier, and that alone takes
             // the height from 84 to 60.
             auto c = card(Kind::meeting);
             c.bundleIdentifier = "com.hnc.Discord";
             return c;
         },
         {380, 60}},
        {"meeting",
         [] {
             auto c = card(Kind::meeting);
             c.bundleIdentifier = "us.zoom.xos";
             return c;
         },
         {380, 84}},
        {"usage card without data", [] { return card(Kind::aiUsage); }, {380, 144}},
        {"usage reset before its intro",
         [] {
             // The fourth field names a limit that was reset. Until its intro has played the card
             // stays at 84, and a later test shows it grow to 188 once its id is marked done.
             auto c = card(Kind::aiUsage);
             c.aiUsage = AIUsageCardInfo{AITool::claude, snapshot(3), std::nullopt, AIUsageLimit::Kind::session};
             return c;
         },
         {380, 84}},
        {"usage with three limits",
         [] {
             auto c = card(Kind::aiUsage);
             c.aiUsage = AIUsageCardInfo{AITool::claude, snapshot(3)};
             return c;
         },
         {380, 188}},
        {"usage with two limits",
         [] {
             auto c = card(Kind::aiUsage);
             c.aiUsage = AIUsageCardInfo{AITool::codex, snapshot(2)};
             return c;
         },
         {380, 144}},
        {"usage without any snapshot",
         [] {
             auto c = card(Kind::aiUsage);
             c.aiUsage = AIUsageCardInfo{AITool::codex};
             return c;
         },
         {380, 84}},
        {"usage shows the monitor's snapshot",
         [] {
             // The card's own snapshot has one limit, but the installed source returns three, and
             // the card sizes for three limits (188).
             auto c = card(Kind::aiUsage);
             c.aiUsage = AIUsageCardInfo{AITool::codex, snapshot(1)};
             return c;
         },
         {380, 188},
         [](NotchModel &) { CardTraits::setLiveUsageSnapshotSource([](AITool) { return snapshot(3); }); }},
        {"usage demo snapshot wins over the monitor",
         [] {
             // A demo snapshot is not replaced by the source. The card keeps its one limit and
             // sizes at 144 instead of 188.
             auto c = card(Kind::aiUsage);
             c.aiUsage = AIUsageCardInfo{AITool::codex, snapshot(1, AIUsageSource::demo)};
             return c;
         },
         {380, 144},
         [](NotchModel &) { CardTraits::setLiveUsageSnapshotSource([](AITool) { return snapshot(3); }); }},
        {"agent question",
         [] {
             // Setting an ask on the call takes the card from a plain call's 84 to 132.
             auto c = card(Kind::call);
             c.call = IncomingCall{};
             c.call->ask = AIAskInfo{};
             return c;
         },
         {380, 132}},
        {"call",
         [] {
             auto c = card(Kind::call);
             c.call = IncomingCall{};
             return c;
         },
         {380, 84}},
        {"join event", [] { return joinEvent(); }, {380, 128}},
        {"join event in the lock layout",
         [] { return joinEvent(); },
         {380, 84},
         [](NotchModel &m) { m.storeLockLayout(true); }},
        {"chat with a short body", [] { return chat("Ciao!"); }, {380, 128}},
        {"chat with a long body", [longText] { return chat(longText); }, {380, 144}},
        {"chat in the lock layout",
         [longText] { return chat(longText); },
         {380, 84},
         [](NotchModel &m) { m.storeLockLayout(true); }},
        {"standard", [] { return card(Kind::standard); }, {380, 84}},
        {"invitation",
         [] {
             auto c = card(Kind::standard);
             c.invite = EventInvite{};
             return c;
         },
         {380, 132}},
        {"locked with hidden text",
         [] {
             auto c = card(Kind::standard);
             c.invite = EventInvite{};
             return c;
         },
         {380, 72},
         [](NotchModel &m) {
             // The lock layout with hidden text takes the invitation from 132 to 72.
             m.storeLockLayout(true);
             setLockedTextHidden(true);
         }},
        {"tray", [] { return card(Kind::tray); }, {344, 216}},
        {"tray confirming",
         [] { return card(Kind::tray); },
         {320, 84},
         [](NotchModel &m) { m.storeTrayConfirming(true); }},
        {"battery", [] { return card(Kind::battery); }, {380, 84}},
        {"phone", [] { return card(Kind::phone); }, {380, 84}},
        {"connection", [] { return card(Kind::connection); }, {380, 84}},
    };
    // Each row gets a new model. `missed` is re-read from that model because the fixture's pointer
    // belonged to the replaced one, and the cast holds because the list was just made as an
    // InMemoryMissedList.
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(c.name);
        make(hardwareNotch(), std::make_unique<InMemoryMissedList>());
        missed = static_cast<InMemoryMissedList *>(&model->missed());
        setLockedTextHidden(false);
        CardTraits::setLiveUsageSnapshotSource({});
        if (c.state)
            c.state(*model);
        // baseCardSize leaves out hover growth and the reply bar. cardSize, used further down, can
        // add the bar on top.
        const QSizeF size = model->baseCardSize(c.make());
        EXPECT_DOUBLE_EQ(size.width(), c.size.width());
        EXPECT_DOUBLE_EQ(size.height(), c.size.height());
    }
}

// Marking the card's own id as done lets the intro layouts grow: media goes from 84 to 150, and
// the weekly reset goes from 84 to the 188 of three limits.
TEST_F(CardGeometryTest, MediaIntroAndUsageResetGrowOnceTheirIntroPlayed)
{
    NotchNotification media = card(Kind::media);
    media.mediaIntro = true;
    model->setMediaIntroDoneID(media.id());
    EXPECT_EQ(model->baseCardSize(media), QSizeF(380, 150));

    NotchNotification reset = card(Kind::aiUsage);
    reset.aiUsage = AIUsageCardInfo{AITool::claude, snapshot(3), std::nullopt, AIUsageLimit::Kind::weekly};
    model->setAiIntroDoneID(reset.id());
    EXPECT_EQ(model->baseCardSize(reset), QSizeF(380, 188));
}

// A reply bar adds 44 to a standard card (84 → 128). A chat card already has room for it at 128,
// until the lock layout shrinks it to 84 or, with hidden text, to 72, and the 44 comes back.
TEST_F(CardGeometryTest, AReplyBarAddsHeightWhereTheCardHasNoRoomForIt)
{
    NotchNotification plain = card(Kind::standard);
    model->setReplyingID(plain.id());
    EXPECT_EQ(model->cardSize(plain), QSizeF(380, 84 + 44));

    NotchNotification chatCard = chat(QStringLiteral("Ciao!"));
    model->setReplyingID(chatCard.id());
    EXPECT_EQ(model->cardSize(chatCard), QSizeF(380, 128)) << "a chat card holds its reply bar";
    model->storeLockLayout(true);
    EXPECT_EQ(model->cardSize(chatCard), QSizeF(380, 84 + 44));
    setLockedTextHidden(true);
    EXPECT_EQ(model->cardSize(chatCard), QSizeF(380, 72 + 44));
}

// Equal sides give a circle with a radius of half the side (104 → 52, 54 → 27). Unequal sides take
// 28, or half the shorter side when that is less (20 × 40 → 10), so 104 × 105 drops to 28.
TEST_F(CardGeometryTest, CornerRadius)
{
    const struct
    {
        double w, h, radius;
    } cases[] = {{104, 104, 52}, {380, 84, 28}, {54, 54, 27}, {104, 105, 28}, {56, 56, 28}, {20, 40, 10}};
    for (const auto &c : cases)
        EXPECT_EQ(NotchModel::cardCornerRadius(c.w, c.h), c.radius) << c.w << " × " << c.h;
}

TEST_F(CardGeometryTest, HoverGrowthAndFrames)
{
    // Unlocked, a card hangs from the notch: its centre sits at this top plus half the card's
    // unhovered height.
    const double top = 18 + 32; // gap + notch height
    const struct
    {
        const char *name;
        NotchNotification card;
        bool lockLayout;
        QSizeF size;
    } cases[] = {
        {"standard grows 6 × 2", card(Kind::standard), false, {386, 86}},
        {"join event grows 3 × 1", joinEvent(), false, {383, 129}},
        {"chat grows 3 × 1", chat(QStringLiteral("Ciao")), false, {383, 129}},
        {"nothing grows in the lock layout", card(Kind::standard), true, {380, 84}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        show(c.card);
        model->storeLockLayout(c.lockLayout);
        model->setIsHoveringCard(true);
        const QRectF frame = model->cardFrame(c.card);
        EXPECT_EQ(frame.size(), c.size);
        EXPECT_DOUBLE_EQ(frame.center().x(), 320);
        // The centre uses cardSize, not the hovered frame, so growth widens the card around a
        // fixed centre, at x 320 in every case.
        if (!c.lockLayout)
            EXPECT_DOUBLE_EQ(frame.center().y(), top + model->cardSize(c.card).height() / 2);
    }

    model->storeLockLayout(false);
    show(card(Kind::missed));
    // The missed list does not grow. With no current card the hover growth falls back to the
    // standard 6 × 2, and it is zero once the hover ends.
    EXPECT_EQ(model->cardHoverGrowth(), QSizeF(0, 0)) << "the missed list never grows";
    model->setCurrent(std::nullopt);
    EXPECT_EQ(model->cardHoverGrowth(), QSizeF(6, 2));
    model->setIsHoveringCard(false);
    EXPECT_EQ(model->cardHoverGrowth(), QSizeF(0, 0));
}

TEST_F(CardGeometryTest, CentreOfACard)
{
    const NotchNotification plain = card(Kind::standard);
    // Gap 18 plus notch 32 plus half of 84 gives 92. The pill uses a gap of 6 and half its 32
    // height: 54.
    EXPECT_DOUBLE_EQ(model->cardCenterY(plain), 18 + 32 + 42);
    EXPECT_DOUBLE_EQ(model->cardCenterY(card(Kind::missedPill)), 6 + 32 + 16);
    model->storeLockLayout(true);
    // The lock layout shrinks the gap to 4. An explicit lock centre then overrides it for a
    // standard card, but the pill keeps its own 54.
    EXPECT_DOUBLE_EQ(model->cardCenterY(plain), 4 + 32 + 42);
    model->setLockCardCenterY(300.0);
    EXPECT_DOUBLE_EQ(model->cardCenterY(plain), 300);
    EXPECT_DOUBLE_EQ(model->cardCenterY(card(Kind::missedPill)), 6 + 32 + 16);
}

TEST_F(CardGeometryTest, LiveSwapProgressAndFrames)
{
    // With no swap stored the progress is 0 at any time.
    EXPECT_EQ(model->liveSwapProgress(5), 0);
    NotchNotification from = card(Kind::media);
    NotchNotification to = card(Kind::pomodoro);
    from.liveTabs = to.liveTabs = {LiveTab::media(), LiveTab::meeting(), LiveTab::pomodoro()};
    const double start = 10;
    model->setLiveSwap(NotchLiveSwap{from, to, start});
    EXPECT_EQ(model->liveSwapProgress(start - 1), 0);
    EXPECT_EQ(model->liveSwapProgress(start), 0);
    // The spring passes 1 just before 0.8 s and is clamped to 1 from 0.8 on.
    EXPECT_GT(model->liveSwapProgress(start + 0.79), 1) << "overshoots before it is cut";
    EXPECT_EQ(model->liveSwapProgress(start + 0.8), 1);
    EXPECT_EQ(model->liveSwapProgress(start + 5), 1);

    // Halfway between the two cards' frames; the pill moves from slot 0 to slot 2.
    const double t = start + 0.1;
    const double p = model->liveSwapProgress(t);
    const QRectF a = model->cardFrame(from);
    const QRectF b = model->cardFrame(to);
    const QRectF d = model->displayedCardFrame(t);
    // Height and top move linearly with the progress p. The tabs pill goes from the media tab at
    // index 0 to the pomodoro tab at index 2, hence 2 × p.
    EXPECT_DOUBLE_EQ(d.height(), a.height() + p * (b.height() - a.height()));
    EXPECT_DOUBLE_EQ(d.y(), a.y() + p * (b.y() - a.y()));
    EXPECT_DOUBLE_EQ(model->liveTabsPillState(t), 2 * p);

    // The card beneath during a swap is narrower and lower than the target, centred on it and
    // reaching 10 below its bottom.
    const QRectF under = model->liveSwapCardFrame(from, to);
    EXPECT_EQ(under.width(), 319.2);
    EXPECT_EQ(under.height(), 75.6);
    EXPECT_DOUBLE_EQ(under.center().x(), b.center().x());
    EXPECT_DOUBLE_EQ(under.bottom(), b.bottom() + 10);
}

TEST_F(CardGeometryTest, TheLiveTabsPill)
{
    NotchNotification live = card(Kind::media);
    live.liveTabs = {LiveTab::meeting(), LiveTab::media(), LiveTab::pomodoro()};
    show(live);
    // Media is tab 1 of the three, so the pill rests at state 1. While the pill is shown the
    // content inset is 10 instead of 8.
    EXPECT_EQ(model->liveTabsPillState(now()), 1);
    EXPECT_EQ(model->cardContentInset(), 10);
    const std::optional<QRectF> pill = model->liveTabsPillFrame(now());
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->size(), QSizeF(130, 46));
    const QRectF blob = model->displayedCardFrame(now());
    // The 130 × 46 pill hangs 10 below the displayed blob, centred on it.
    EXPECT_DOUBLE_EQ(pill->top(), blob.bottom() + 10);
    EXPECT_DOUBLE_EQ(pill->center().x(), blob.center().x());

    model->storeLockLayout(true);
    // The lock layout and a single tab both remove the pill and bring the inset back to 8.
    EXPECT_FALSE(model->liveTabsPillFrame(now()));
    EXPECT_EQ(model->cardContentInset(), 8);
    model->storeLockLayout(false);
    live.liveTabs = {LiveTab::media()};
    show(live);
    EXPECT_FALSE(model->liveTabsPillFrame(now())) << "one tab has no pill";
    EXPECT_EQ(model->cardContentInset(), 8);
}

TEST_F(CardGeometryTest, TheDeskStackFrame)
{
    show(card(Kind::standard));
    model->setDeskStack({NotchLockStackItem{QUuid::createUuid(), card(Kind::standard)},
                         NotchLockStackItem{QUuid::createUuid(), card(Kind::standard)}});
    // The stack has no frame until the desk column is expanded.
    EXPECT_FALSE(model->deskStackFrame(now())) << "not expanded";
    model->setDeskExpanded(true);
    // The frame follows the animated blob, so the springs are retargeted and given 3 s to settle
    // before the frame is read.
    model->retargetCardSprings();
    scheduler->advance(3);
    const std::optional<QRectF> frame = model->deskStackFrame(now());
    ASSERT_TRUE(frame);
    const QRectF blob = model->renderState(now()).blobRect;
    // The frame is two rows of 92 plus 4, full blob width, starting at the blob's bottom.
    EXPECT_EQ(*frame, QRectF(blob.left(), blob.bottom(), blob.width(), 2 * 92 + 4));
}

TEST_F(CardGeometryTest, TheTopOfTheLockStack)
{
    // With no lock centre and no card the top is 32 − 42 = −10.
    EXPECT_EQ(model->lockCardTop(), 32 - 42);
    model->setLockCardCenterY(300.0);
    show(card(Kind::standard));
    // With the centre at 300 and a standard card, the top is 300 − 42 = 258.
    EXPECT_EQ(model->lockCardTop(), 258);

    // A media card whose bottom is at 320 (18 + 152 + 150) pushes the stack below it.
    NotchGeometry tall = hardwareNotch();
    tall.notchSize = QSizeF(185, 152);
    model->setGeometry(tall);
    show(card(Kind::media));
    // Below the tall notch the media card ends at 320, and the stack starts 10 below it, at 330.
    // Once the phase is idle the card no longer counts and the top is back at 258.
    EXPECT_EQ(model->lockCardTop(), 330);
    model->setPhase(NotchModel::Phase::idle);
    EXPECT_EQ(model->lockCardTop(), 258);
}

// How the four card springs were last aimed.
struct Aim
{
    double target;
    double omega;
    double zeta;
};

Aim aim(const Spring &spring)
{
    return {spring.target, spring.omega, spring.zeta};
}

// Turns a response period in seconds into the angular frequency the springs store: 0.4 s gives 2π
// / 0.4 ≈ 15.7.
double omega(double response)
{
    return 2 * M_PI / response;
}

TEST_F(CardGeometryTest, RetargetingAHoveredStandardCard)
{
    show(card(Kind::standard));
    model->setIsHoveringCard(true);
    scheduler->advance(1);
    QSignalSpy animating(model.get(), &NotchModel::isAnimatingChanged);
    model->retargetCardSprings();
    // The springs had settled after a second, so one isAnimatingChanged shows that the retarget
    // restarted the animation.
    EXPECT_EQ(animating.count(), 1) << "it wakes the animation";
    const auto expectAim = [](const Spring &s, double target, double response, double damping) {
        EXPECT_DOUBLE_EQ(s.target, target);
        EXPECT_DOUBLE_EQ(s.omega, omega(response));
        EXPECT_DOUBLE_EQ(s.zeta, damping);
    };
    // Hovering grows the standard card 6 × 2 to 386 × 86. Size uses response 0.4 and damping 0.75,
    // the corner 0.48 and 0.9, and the centre 0.46 and 0.74 at 92.
    expectAim(model->springs[NotchSpring::blobWidth], 386, 0.4, 0.75);
    expectAim(model->springs[NotchSpring::blobHeight], 86, 0.4, 0.75);
    expectAim(model->springs[NotchSpring::blobRadius], 28, 0.48, 0.9);
    expectAim(model->springs[NotchSpring::blobCenterY], 18 + 32 + 42, 0.46, 0.74);

    model->setIsHoveringCard(false);
    model->retargetCardSprings();
    expectAim(model->springs[NotchSpring::blobWidth], 380, 0.4, 0.75);
    expectAim(model->springs[NotchSpring::blobHeight], 84, 0.4, 0.75);
}

// Each row hovers the card, so the size target includes growth: media's 380 × 150 becomes 386 ×
// 152, and the wave's 104 × 104 becomes 110 × 106. The corner target still comes from the
// unhovered size (52 for the wave).
TEST_F(CardGeometryTest, RetargetingEachKindOfCard)
{
    const struct
    {
        const char *name;
        NotchNotification card;
        bool lockLayout;
        QSizeF target;
        double response;
        double damping;
        double corner;
        double centreResponse;
        double centreDamping;
    } cases[] = {
        {"join event", joinEvent(), false, {383, 129}, 0.3, 0.95, 28, 0.46, 0.74},
        {"chat", chat(QStringLiteral("Ciao")), false, {383, 129}, 0.3, 0.95, 28, 0.46, 0.74},
        {"chat in the lock layout", chat(QStringLiteral("Ciao")), true, {380, 84}, 0.4, 0.75, 28, 0.46, 0.74},
        {"pomodoro", card(Kind::pomodoro), false, {386, 128}, 0.4, 0.75, 28, 0.46, 0.74},
        {"media", card(Kind::media), false, {386, 152}, 0.55, 0.95, 28, 0.46, 0.74},
        {"missed list", card(Kind::missed), false, {380, 128}, 0.4, 1.0, 28, 0.4, 1.0},
        {"tray", card(Kind::tray), false, {344, 216}, 0.4, 0.75, 28, 0.46, 0.74},
        {"placeholder",
         [] {
             auto c = card(Kind::standard);
             c.pendingKey = "com.a";
             return c;
         }(),
         false,
         {54, 54},
         0.4,
         0.75,
         27,
         0.46,
         0.74},
        {"wave",
         [] {
             auto c = card(Kind::message);
             c.wave = true;
             return c;
         }(),
         false,
         {110, 106},
         0.4,
         0.75,
         52,
         0.46,
         0.74},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        show(c.card);
        model->storeLockLayout(c.lockLayout);
        model->setIsHoveringCard(true);
        model->retargetCardSprings();
        EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobWidth].target, c.target.width());
        EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobHeight].target, c.target.height());
        EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobWidth].omega, omega(c.response));
        EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobHeight].zeta, c.damping);
        EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobRadius].target, c.corner);
        EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobCenterY].target, model->cardCenterY(c.card));
        EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobCenterY].omega, omega(c.centreResponse));
        EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobCenterY].zeta, c.centreDamping);
    }
}

TEST_F(CardGeometryTest, RetargetFollowsPaceAndCalm)
{
    show(card(Kind::standard));
    // Pace scales every response (0.4 → 0.8, 0.46 → 0.92, 0.48 → 0.96). Calm raises the size and
    // centre damping to 0.85, while the corner keeps 0.9.
    model->cardPace = 2;
    model->cardCalm = true;
    model->retargetCardSprings();
    EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobWidth].omega, omega(0.8));
    EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobWidth].zeta, 0.85);
    EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobCenterY].omega, omega(0.92));
    EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobCenterY].zeta, 0.85);
    EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobRadius].omega, omega(0.96));
    EXPECT_DOUBLE_EQ(model->springs[NotchSpring::blobRadius].zeta, 0.9);
}

// With no current card there is nothing to aim at: the springs stay equal to their copy and the
// animation stays asleep.
TEST_F(CardGeometryTest, RetargetWithoutACardDoesNothing)
{
    scheduler->advance(1);
    ASSERT_FALSE(model->isAnimating());
    const auto before = model->springs;
    model->retargetCardSprings();
    EXPECT_EQ(model->springs, before);
    EXPECT_FALSE(model->isAnimating());
}

TEST_F(CardGeometryTest, TheChatCardMeasuresItsBodyAsShown)
{
    const QString longText = QStringLiteral("Una risposta lunga che non entra in una riga sola del biglietto, "
                                            "nemmeno stringendo il testo");
    // The long body wraps to a second line and gives 144. With hidden text the shorter line fits
    // on one and gives 128.
    EXPECT_EQ(CardTraits::chatCardSize(chat(longText), measurer), QSizeF(380, 144));
    // The hidden-text line is short enough for one line.
    setLockedTextHidden(true);
    EXPECT_EQ(CardTraits::chatCardSize(chat(longText), measurer), QSizeF(380, 128));
    setLockedTextHidden(false);

    // Beside media the column is 230 pt: a body of 40 characters (240 pt) needs two lines.
    NotchNotification withMedia = chat(QString(40, QLatin1Char('a')));
    EXPECT_EQ(CardTraits::chatCardSize(withMedia, measurer), QSizeF(380, 128));
    // A photo narrows the text column, so the same 40-character body no longer fits on one line
    // and the card grows from 128 to 144.
    withMedia.media = MessageMedia::create(MessageMedia::Kind::photo, {});
    EXPECT_EQ(CardTraits::chatCardSize(withMedia, measurer), QSizeF(380, 144));
}

TEST_F(CardGeometryTest, RealFontMetricsGiveSensibleSizes)
{
    FontMetricsTextMeasurer real;
    // The family falls back to the application font when the preferred one is not installed.
    EXPECT_EQ(real.family(), QFontDatabase::hasFamily("Inter") ? "Inter" : QGuiApplication::font().family());
    const double narrow = real.textWidth(QStringLiteral("iii"), 13.5, TextMeasurer::Weight::Semibold);
    const double wide = real.textWidth(QStringLiteral("WWW"), 13.5, TextMeasurer::Weight::Semibold);
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, narrow);
    EXPECT_GT(real.lineHeight(12, TextMeasurer::Weight::Regular), 12);
    EXPECT_GT(real.wrappedHeight(QString(200, QLatin1Char('a')) + " b c d", 12, TextMeasurer::Weight::Regular, 290),
              real.lineHeight(12, TextMeasurer::Weight::Regular) * 1.5);
    TextMeasurer::setShared(&real);
    // With real metrics set as shared, a default message card still comes out at the 200 width.
    EXPECT_EQ(model->baseCardSize(card(Kind::message)).width(), 200);
}

TEST_F(CardGeometryTest, RealWidthsAskedAgainAreTheWidthsOfWhatIsAsked)
{
    using W = TextMeasurer::Weight;
    struct Ask
    {
        QString text;
        double size;
        W weight;
        double kerning;
    };
    // Each ask differs from the first in only one of text, size, weight or kerning, and one text
    // is empty. A cache that ignored any of these would return a width measured for different
    // input.
    const QList<Ask> asks{{"3 notifiche perse", 13, W::Semibold, 0}, {"3 notifiche perse", 13, W::Regular, 0},
                          {"3 notifiche perse", 14, W::Semibold, 0}, {"3 notifiche perse", 13, W::Semibold, 1.5},
                          {"4 notifiche perse", 13, W::Semibold, 0}, {"", 13, W::Semibold, 0}};
    FontMetricsTextMeasurer cached;
    // The first round compares widths the first time they are asked. The second compares them
    // again after 1500 other texts have passed through the cache.
    for (int round = 0; round < 2; ++round) {
        for (const Ask &ask : asks) {
            // A fresh measurer on the same family has nothing stored, so its width is the
            // reference for the cached one.
            FontMetricsTextMeasurer fresh(cached.family());
            EXPECT_EQ(cached.textWidth(ask.text, ask.size, ask.weight, ask.kerning),
                      fresh.textWidth(ask.text, ask.size, ask.weight, ask.kerning))
                << ask.text.toStdString() << " " << ask.size << " " << int(ask.weight) << " " << ask.kerning;
        }
        // More texts than are kept between the rounds.
        for (int i = 0; i < 1500; ++i)
            cached.textWidth(QString::number(i), 13, W::Regular);
    }
}

} // namespace
