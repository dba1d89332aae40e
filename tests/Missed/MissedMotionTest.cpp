/*
 * Checks MissedMotion, the timing layer over the missed list. It covers the ease-in-out curve, the
 * staggered spring that drops each earlier message into an unfolded row, and the beacon glow that
 * fades in once the missed pill is on show and out when the list replaces it. The fixture gives a
 * NotchModel ownership of a real MissedNotifications and attaches a MissedMotion at once, and
 * tests read values at chosen virtual times. It also checks that a late motion starts settled,
 * that there is one per model, and that the shared MissedCardSource picks it up on attach.
 */
#include "Missed/MissedCardSource.h"
#include "Missed/MissedMotion.h"
#include "Missed/MissedViewRules.h"
#include "Notch/Core/NotchModel.h"
#include "support/TestSupport.h"

namespace {

NotchGeometry missedMotionNotch()
{
    return NotchGeometry{QSizeF(185, 32), true, QSizeF(480, 420), 2.0};
}

// A notch model over the real missed list, on virtual time, with its missed motion followed
// from the start as the application does.
class MissedMotionTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        auto owned = std::make_unique<MissedNotifications>(defaults.get(), scheduler.get());
        list = owned.get();
        // The model owns the list from here; the raw list pointer stays usable only while the
        // model lives.
        model = std::make_unique<NotchModel>(missedMotionNotch(), std::move(owned), *scheduler);
        motion = MissedMotion::of(model.get());
    }
    void TearDown() override
    {
        // The model was built over *scheduler, so it is destroyed before the base fixture tears
        // the scheduler down.
        model.reset();
        VirtualTimeTest::TearDown();
    }

    double now() const { return scheduler->now().seconds(); }

    // Builds a WhatsApp entry dated now with count earlier + 1, each earlier message going back
    // another minute. For example, earlier 3 gives count 4 and messages at −60, −120 and −180 s.
    MissedEntry entry(const QString &title, int earlier = 0)
    {
        MissedEntry e;
        e.bundleIdentifier = QStringLiteral("net.whatsapp.WhatsApp");
        e.appName = QStringLiteral("WhatsApp");
        e.title = title;
        e.body = QStringLiteral("Ultimo messaggio");
        e.date = scheduler->now();
        e.count = earlier + 1;
        if (earlier > 0) {
            QList<StackMessage> messages;
            for (int i = 0; i < earlier; ++i)
                messages << StackMessage{title, QStringLiteral("Prima %1").arg(i + 1), e.date.addingSeconds(-60 * (i + 1))};
            e.earlier = messages;
        }
        return e;
    }

    // Setting and saving the items is what leads the model to post its pill in the tests below.
    void seed(const QList<MissedEntry> &entries)
    {
        list->setItems(entries);
        list->save(true);
    }

    // Runs the model until the pill card it posted is on show; the moment it settled.
    double untilPillShown()
    {
        // Zero means not yet settled; the handler records the first phase change that leaves a
        // missed pill on show.
        double settled = 0;
        const QMetaObject::Connection watch = QObject::connect(model.get(), &NotchModel::phaseChanged, [&] {
            if (!settled && model->phase() == NotchModel::Phase::shown && model->current()
                && model->current()->kind == NotchNotification::Kind::missedPill)
                settled = now();
        });
        // At most 300 steps of 0.01 s, three virtual seconds, before the failure is reported.
        for (int i = 0; i < 300 && !settled; ++i)
            scheduler->advance(0.01);
        // The handler captures locals by reference, so it is cut off before they go out of scope.
        QObject::disconnect(watch);
        if (!settled)
            ADD_FAILURE() << "the pill never came on show";
        return settled;
    }

    MissedNotifications *list = nullptr;
    std::unique_ptr<NotchModel> model;
    MissedMotion *motion = nullptr;
};

} // namespace

TEST(MissedMotionCurves, EaseInOutAndSubRowSpring)
{
    // Below 0 the curve clamps to 0 and it ends at exactly 1.
    EXPECT_EQ(MissedMotion::easeInOut(-1), 0);
    EXPECT_EQ(MissedMotion::easeInOut(0), 0);
    EXPECT_NEAR(MissedMotion::easeInOut(0.5), 0.5, 1e-9) << "symmetric about the middle";
    EXPECT_LT(MissedMotion::easeInOut(0.1), 0.1) << "slow at the start";
    EXPECT_GT(MissedMotion::easeInOut(0.9), 0.9) << "slow at the end";
    EXPECT_EQ(MissedMotion::easeInOut(1), 1);

    // The first message waits 0.03 s, the second 0.075 s, then each springs into place.
    EXPECT_EQ(MissedMotion::subRowProgress(0, 0.03), 0);
    EXPECT_GT(MissedMotion::subRowProgress(0, 0.04), 0);
    EXPECT_EQ(MissedMotion::subRowProgress(1, 0.075), 0);
    EXPECT_GT(MissedMotion::subRowProgress(1, 0.2), MissedMotion::subRowProgress(2, 0.2));
    EXPECT_LT(MissedMotion::subRowProgress(0, 0.2), 1);
    EXPECT_EQ(MissedMotion::subRowProgress(2, MissedMotion::subRowsDuration(3)), 1);
    double previous = 0;
    for (double t = 0; t < 1; t += 0.01) {
        const double p = MissedMotion::subRowProgress(0, t);
        EXPECT_GE(p, previous) << "critically damped: never back, never past its place, at " << t;
        EXPECT_LE(p, 1);
        previous = p;
    }

    // The offset slides linearly from −12 at progress 0 to 0 at progress 1, so 0.5 gives −6.
    EXPECT_EQ(MissedViewRules::subRowOffset(0, false), -12);
    EXPECT_EQ(MissedViewRules::subRowOffset(0.5, false), -6);
    EXPECT_EQ(MissedViewRules::subRowOffset(0, true), 0) << "reduced motion only fades";
    EXPECT_EQ(MissedViewRules::subRowOffset(1, false), 0);
}

TEST_F(MissedMotionTest, BeaconFadesInAsThePillSettlesAndOutAsItLeaves)
{
    EXPECT_FALSE(motion->beaconActive());
    EXPECT_EQ(motion->beaconShown(now()), 0);

    seed({entry(QStringLiteral("Anna")), entry(QStringLiteral("Marco"))});
    EXPECT_FALSE(motion->beaconActive()) << "not while the pill drops";
    const double shown = untilPillShown();
    EXPECT_TRUE(motion->beaconActive());
    // The glow fades in linearly over 0.4 s from the settle moment: 0 when shown, 0.5 at +0.2 s
    // and 1 at +0.4 s.
    EXPECT_EQ(motion->beaconShown(shown), 0);
    EXPECT_NEAR(motion->beaconShown(shown + 0.2), 0.5, 1e-6) << "frame times are good to a microsecond";
    EXPECT_EQ(motion->beaconShown(shown + 0.4), 1);
    EXPECT_GE(model->awakeUntil, shown + 0.4) << "frames keep coming while it fades in";

    // The list takes the pill's place: the glow fades out from where it was.
    scheduler->advance(0.1);
    // Opening the list ends the beacon, which fades out from the value reached at that moment down
    // to 0 within 0.4 s.
    const double opened = now();
    const double reached = motion->beaconShown(opened);
    model->toggleMissedList();
    ASSERT_TRUE(model->current());
    EXPECT_EQ(model->current()->kind, NotchNotification::Kind::missed);
    EXPECT_FALSE(motion->beaconActive());
    EXPECT_NEAR(motion->beaconShown(opened), reached, 1e-6) << "no jump";
    EXPECT_EQ(motion->beaconShown(opened + 0.4), 0);
}

TEST_F(MissedMotionTest, WhatIsThereWhenFollowingStartsHasSettled)
{
    seed({entry(QStringLiteral("Anna"))});
    untilPillShown();
    // A motion made after the pill settled treats what is already on show as finished, with full
    // beacon and full sub-rows.
    delete motion;
    MissedMotion *late = MissedMotion::of(model.get());
    EXPECT_TRUE(late->beaconActive());
    EXPECT_EQ(late->beaconShown(now()), 1);
    EXPECT_EQ(late->subRowShown(0, now()), 1);
    EXPECT_EQ(MissedMotion::of(model.get()), late) << "one per model";
}

TEST_F(MissedMotionTest, EarlierMessagesDropInFromTheMomentTheRowUnfolds)
{
    const MissedEntry chat = entry(QStringLiteral("Anna"), 3);
    seed({chat, entry(QStringLiteral("Marco"))});
    scheduler->advance(1);

    const double unfolded = now();
    ASSERT_TRUE(list->toggleExpanded(chat.id));
    // The spring starts at the unfold, so nothing has moved at that instant.
    EXPECT_EQ(motion->subRowShown(0, unfolded), 0);
    EXPECT_EQ(motion->subRowShown(2, unfolded + 0.1), 0) << "the third waits 0.12 s";
    EXPECT_GT(motion->subRowShown(0, unfolded + 0.1), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(motion->subRowShown(i, unfolded + MissedMotion::subRowsDuration(3)), 1);
    EXPECT_GE(model->awakeUntil, unfolded + MissedMotion::subRowsDuration(3));

    // Folding leaves them as they are; unfolding again drops them in anew.
    scheduler->advance(2);
    ASSERT_TRUE(list->toggleExpanded(chat.id));
    EXPECT_EQ(motion->subRowShown(0, now()), 1);
    scheduler->advance(1);
    const double again = now();
    ASSERT_TRUE(list->toggleExpanded(chat.id));
    EXPECT_EQ(motion->subRowShown(0, again), 0);
}

TEST_F(MissedMotionTest, AttachingAModelStartsFollowingIt)
{
    // Attaching gives the shared source this model's motion; attaching nothing clears it.
    MissedCardSource::shared().attach(model.get());
    EXPECT_EQ(MissedCardSource::shared().motion(), motion);
    EXPECT_EQ(MissedCardSource::shared().motionOf(model.get()), motion);
    MissedCardSource::shared().attach(nullptr);
    EXPECT_EQ(MissedCardSource::shared().motion(), nullptr);
}
