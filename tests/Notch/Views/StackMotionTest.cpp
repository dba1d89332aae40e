/*
 * Tests StackMotion, which animates the lock-screen and desk notification stacks between
 * StackLayout's resting pictures. The curves are checked as pure functions of elapsed time, and
 * arriving() as a pure blend toward a resting look. A NotchModel on virtual time is then driven
 * through its stack, layout and expansion setters. The one StackMotion attached to that model is
 * asked for each card's look at chosen times after a change.
 */
#include "Notch/Core/NotchModel.h"
#include "Notch/Views/StackLayout.h"
#include "Notch/Views/StackMotion.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using Curve = StackMotion::Curve;

TEST(StackMotion, CurvesOverTime)
{
    // Expected values from the closed forms: 1 − e^(−ζωt)(cos ω_d t + ζω/ω_d sin ω_d t) for the
    // stacks' spring (ω = 2π/0.5, ζ = 0.84), 1 − e^(−ωt)(1 + ωt) for the top (ω = 2π/0.35), and
    // the cubic Bézier (0, 0, 0.58, 1) for the desk's ease-out.
    struct Case
    {
        const char *name;
        Curve curve;
        double elapsed;
        double progress;
    };
    // Worked check for the stack spring at 0.1 s: ζω ≈ 10.56 and ω_d = ω√(1 − ζ²) ≈ 6.82, so 1 −
    // e^(−1.056)(cos 0.682 + 1.548 sin 0.682) ≈ 1 − 0.348 × 1.752 ≈ 0.390. For the top at 0.1 s,
    // ωt ≈ 1.795 and 1 − e^(−1.795) × 2.795 ≈ 0.536.
    const Case cases[] = {
        {"spring before the change", Curve::stackSpring, -0.1, 0},
        {"spring at the change", Curve::stackSpring, 0, 0},
        {"spring at 0.05 s", Curve::stackSpring, 0.05, 0.13869},
        {"spring at 0.1 s", Curve::stackSpring, 0.1, 0.39029},
        {"spring at 0.25 s", Curve::stackSpring, 0.25, 0.89992},
        {"spring overshoots at 0.4 s", Curve::stackSpring, 0.4, 1.00429},
        {"spring settled", Curve::stackSpring, 2, 1},
        {"top at 0.05 s", Curve::topSpring, 0.05, 0.22664},
        {"top at 0.1 s", Curve::topSpring, 0.1, 0.53573},
        {"top at 0.2 s", Curve::topSpring, 0.2, 0.87336},
        {"desk at a quarter", Curve::deskEase, 0.055, 0.37814},
        {"desk half-way", Curve::deskEase, 0.11, 0.68464},
        {"desk at three quarters", Curve::deskEase, 0.165, 0.90654},
        {"desk done at 0.22 s", Curve::deskEase, 0.22, 1},
        {"desk after", Curve::deskEase, 1, 1},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(StackMotion::progress(c.curve, c.elapsed), c.progress, 1e-4) << c.name;
    // The desk ease lasts a fixed 0.22 s. The spring's duration, where a motion is treated as
    // settled, falls between 0.6 and 0.9 s, and just before it the spring is already within 3e-3
    // of 1.
    EXPECT_DOUBLE_EQ(StackMotion::duration(Curve::deskEase), 0.22);
    EXPECT_GT(StackMotion::duration(Curve::stackSpring), 0.6);
    EXPECT_LT(StackMotion::duration(Curve::stackSpring), 0.9);
    EXPECT_NEAR(StackMotion::progress(Curve::stackSpring, StackMotion::duration(Curve::stackSpring) - 1e-3), 1, 3e-3);
}

TEST(StackMotion, ArrivalGrowsFromItsTopFadesInAndDrops)
{
    // lockCard(0, false, false) is the front card's resting look, the target the arrival blends
    // into.
    const StackCardLook rest = StackLayout::lockCard(0, false, false);
    const StackCardLook start = StackMotion::arriving(rest, 0);
    EXPECT_DOUBLE_EQ(start.scaleX, 0.94);
    EXPECT_DOUBLE_EQ(start.scaleY, 0.94);
    EXPECT_DOUBLE_EQ(start.opacity, 0);
    EXPECT_DOUBLE_EQ(start.frame.y(), rest.frame.y() - 56);
    // The blend is linear in p: scale is 0.94 + 0.06p, opacity is p, and the y offset is −56 (1 −
    // p). So 0.5 gives a scale of 0.97, an opacity of 0.5 and an offset of −28.
    const StackCardLook half = StackMotion::arriving(rest, 0.5);
    EXPECT_DOUBLE_EQ(half.scaleX, 0.97);
    EXPECT_DOUBLE_EQ(half.opacity, 0.5);
    EXPECT_DOUBLE_EQ(half.frame.y(), rest.frame.y() - 28);
    // A spring past its target does not make the card more than opaque.
    EXPECT_DOUBLE_EQ(StackMotion::arriving(rest, 1.004).opacity, 1);
    const StackCardLook done = StackMotion::arriving(rest, 1);
    EXPECT_EQ(done.frame, rest.frame);
    EXPECT_DOUBLE_EQ(done.scaleX, 1);
}

namespace {

NotchGeometry stackMotionGeometry()
{
    NotchGeometry g;
    g.notchSize = QSizeF(185, 32);
    g.hasHardwareNotch = true;
    g.panelSize = QSizeF(480, 300);
    g.backingScale = 2;
    return g;
}

NotchLockStackItem stackMotionItem(const QString &title)
{
    NotchLockStackItem item;
    item.notification = NotchNotification(QStringLiteral("Mail"), title, QStringLiteral("…"),
                                          NotchNotification::Icon::symbol(QStringLiteral("envelope.fill"), Qt::white));
    return item;
}

// A card's key for StackMotion is its item id as text without braces.
QString stackMotionKey(const NotchLockStackItem &item)
{
    return item.id.toString(QUuid::WithoutBraces);
}

} // namespace

// Times on the model's clock are seconds since 2001 (about 8e8): differences of them carry about
// 1e-7 s of rounding, so values along a motion are compared to 1e-4.
class StackMotionModelTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        model = std::make_unique<NotchModel>(stackMotionGeometry(), nullptr, *scheduler);
    }
    double now() const { return model->now(); }

    std::unique_ptr<NotchModel> model;
};

TEST_F(StackMotionModelTest, CardsThereBeforeTheFirstLookStandStill)
{
    const NotchLockStackItem a = stackMotionItem(QStringLiteral("A"));
    // The stack is set before the model's motion is first fetched, so A has no arrival to animate.
    model->setLockStack({a});
    StackMotion *motion = StackMotion::of(model.get());
    EXPECT_EQ(StackMotion::of(model.get()), motion) << "one per model";
    const StackCardLook look = motion->lockLook(stackMotionKey(a), now(), false);
    EXPECT_EQ(look.frame, StackLayout::lockCard(0, false, false).frame);
    EXPECT_DOUBLE_EQ(look.opacity, 1);
}

TEST_F(StackMotionModelTest, NewLockCardArrivesAndPushesTheOthersDown)
{
    StackMotion *motion = StackMotion::of(model.get());
    const NotchLockStackItem a = stackMotionItem(QStringLiteral("A"));
    model->setLockStack({a});
    // Two seconds let A's own arrival settle before B comes.
    scheduler->advance(2);
    const NotchLockStackItem b = stackMotionItem(QStringLiteral("B"));
    model->setLockStack({b, a});
    const double t0 = now();
    EXPECT_EQ(motion->lockKeys(), (QStringList{stackMotionKey(b), stackMotionKey(a)}));
    EXPECT_TRUE(model->isAnimating()) << "the change keeps frames coming";

    const StackCardLook front = StackLayout::lockCard(0, false, false);
    const StackCardLook second = StackLayout::lockCard(1, false, false);
    // At the change: the new card is invisible, small and 56 pt up; the old one still in front.
    StackCardLook bLook = motion->lockLook(stackMotionKey(b), t0, false);
    StackCardLook aLook = motion->lockLook(stackMotionKey(a), t0, false);
    EXPECT_DOUBLE_EQ(bLook.opacity, 0);
    EXPECT_DOUBLE_EQ(bLook.frame.y(), front.frame.y() - 56);
    EXPECT_EQ(aLook.frame, front.frame);
    EXPECT_DOUBLE_EQ(aLook.dim, 0);
    // 0.1 s on, the spring has carried both 39 % of the way.
    const double p = StackMotion::progress(Curve::stackSpring, 0.1);
    bLook = motion->lockLook(stackMotionKey(b), t0 + 0.1, false);
    aLook = motion->lockLook(stackMotionKey(a), t0 + 0.1, false);
    EXPECT_NEAR(bLook.opacity, p, 1e-4);
    EXPECT_NEAR(bLook.frame.y(), front.frame.y() - 56 * (1 - p), 1e-4);
    // A slides from the front slot toward the second by the same p, and its dim blends from 0
    // toward the second slot's dim.
    EXPECT_NEAR(aLook.frame.y(), front.frame.y() + (second.frame.y() - front.frame.y()) * p, 1e-4);
    EXPECT_NEAR(aLook.dim, second.dim * p, 1e-4);
    EXPECT_EQ(aLook.z, second.z) << "the order is the new one at once";
    // Settled: exactly the layout's pictures.
    const double end = t0 + StackMotion::duration(Curve::stackSpring);
    bLook = motion->lockLook(stackMotionKey(b), end, false);
    aLook = motion->lockLook(stackMotionKey(a), end, false);
    EXPECT_EQ(bLook.frame, front.frame);
    EXPECT_DOUBLE_EQ(bLook.opacity, 1);
    EXPECT_EQ(aLook.frame, second.frame);
    EXPECT_DOUBLE_EQ(aLook.scaleX, second.scaleX);
}

TEST_F(StackMotionModelTest, LeavingLockCardsFadeOutThenGo)
{
    StackMotion *motion = StackMotion::of(model.get());
    QList<NotchLockStackItem> items;
    for (const char *title : {"A", "B", "C", "D"})
        items.append(stackMotionItem(QString::fromLatin1(title)));
    model->setLockStack(items);
    scheduler->advance(2);
    // Bringing the motion up to now settles its record of the four cards before the change.
    motion->advance(now());

    // A fifth card pushes the fourth out of the drawn four: it leaves like a removed one.
    const NotchLockStackItem e = stackMotionItem(QStringLiteral("E"));
    model->setLockStack({e, items[0], items[1], items[2], items[3]});
    const double t0 = now();
    // The pushed-out fourth card stays listed, last, while it fades, so five keys are drawn.
    ASSERT_EQ(motion->lockKeys().size(), 5);
    EXPECT_EQ(motion->lockKeys().last(), stackMotionKey(items[3]));
    const StackCardLook leaving = motion->lockLook(stackMotionKey(items[3]), t0 + 0.1, false);
    EXPECT_FALSE(leaving.clickable);
    EXPECT_EQ(leaving.frame, StackLayout::lockCard(3, false, false).frame) << "it fades where it was";

    // Removing one: it fades over the spring and is dropped once faded.
    scheduler->advance(2);
    motion->advance(now());
    // Two seconds later the motion has dropped it, leaving four keys.
    EXPECT_EQ(motion->lockKeys().size(), 4);
    model->setLockStack({e, items[0], items[2]});
    const double t1 = now();
    const QString gone = stackMotionKey(items[1]);
    EXPECT_TRUE(motion->lockKeys().contains(gone));
    // items[1] sat third (index 2), behind E and items[0], so at the change it keeps that slot's
    // resting opacity; from there it fades as 1 − the spring's progress.
    EXPECT_DOUBLE_EQ(motion->lockLook(gone, t1, false).opacity, StackLayout::lockCard(2, false, false).opacity);
    EXPECT_NEAR(motion->lockLook(gone, t1 + 0.1, false).opacity,
                1 - StackMotion::progress(Curve::stackSpring, 0.1), 1e-4);
    // Keys are dropped by advance once the spring's duration has passed since the removal.
    motion->advance(t1 + 0.1);
    EXPECT_TRUE(motion->lockKeys().contains(gone));
    motion->advance(t1 + StackMotion::duration(Curve::stackSpring));
    EXPECT_FALSE(motion->lockKeys().contains(gone));
    EXPECT_DOUBLE_EQ(motion->lockLook(gone, t1 + 1, false).opacity, 0) << "an unknown key draws nothing";
}

TEST_F(StackMotionModelTest, LockStackExpandsOnTheSpringAndTheBadgeFadesWithIt)
{
    StackMotion *motion = StackMotion::of(model.get());
    QList<NotchLockStackItem> items;
    for (const char *title : {"A", "B", "C", "D", "E", "F"})
        items.append(stackMotionItem(QString::fromLatin1(title)));
    model->setLockLayout(true, 300, 0);
    model->setLockStack(items);
    scheduler->advance(2);
    // While the stack is collapsed, the badge is fully hidden.
    EXPECT_DOUBLE_EQ(motion->lockBadgeOpacity(now()), 0);

    model->toggleLockStack();
    ASSERT_TRUE(model->lockStackExpanded());
    const double t0 = now();
    // Each blend below uses the spring's progress 0.25 s after the toggle.
    const double p = StackMotion::progress(Curve::stackSpring, 0.25);
    const StackCardLook collapsed = StackLayout::lockCard(1, false, false);
    const StackCardLook expanded = StackLayout::lockCard(1, true, false);
    const StackCardLook mid = motion->lockLook(stackMotionKey(items[1]), t0 + 0.25, false);
    // The second card moves and scales from its collapsed picture to its expanded one by p, and
    // stays clickable along the way.
    EXPECT_NEAR(mid.frame.y(), collapsed.frame.y() + (expanded.frame.y() - collapsed.frame.y()) * p, 1e-4);
    EXPECT_NEAR(mid.scaleX, collapsed.scaleX + (1 - collapsed.scaleX) * p, 1e-4);
    EXPECT_TRUE(mid.clickable);
    EXPECT_NEAR(motion->lockBadgeOpacity(t0 + 0.25), p, 1e-4);
    // The fourth card, hidden while collapsed, fades in as the column opens.
    EXPECT_NEAR(motion->lockLook(stackMotionKey(items[3]), t0 + 0.25, false).opacity, p, 1e-4);
    const double end = t0 + StackMotion::duration(Curve::stackSpring);
    EXPECT_EQ(motion->lockLook(stackMotionKey(items[1]), end, false).frame, expanded.frame);
    EXPECT_DOUBLE_EQ(motion->lockBadgeOpacity(end), 1);
}

TEST_F(StackMotionModelTest, LockStackTopFollowsACriticallyDampedSpring)
{
    StackMotion *motion = StackMotion::of(model.get());
    model->setLockLayout(true, 300, 0);
    // The first advance fixes the top that the spring will start from.
    motion->advance(now());
    const double from = motion->lockTop(now());
    EXPECT_DOUBLE_EQ(from, model->lockCardTop());
    scheduler->advance(1);
    // Raising the lock layout's second value from 300 to 400 moves lockCardTop, and the drawn top
    // then follows the critically damped curve from the old value.
    model->setLockLayout(true, 400, 0);
    const double t0 = now();
    motion->advance(t0);
    const double to = model->lockCardTop();
    ASSERT_NE(from, to);
    EXPECT_DOUBLE_EQ(motion->lockTop(t0), from);
    EXPECT_NEAR(motion->lockTop(t0 + 0.1), from + (to - from) * StackMotion::progress(Curve::topSpring, 0.1), 1e-4);
    // Two seconds on, the top sits exactly at the new value.
    EXPECT_DOUBLE_EQ(motion->lockTop(t0 + 2), to);
}

TEST_F(StackMotionModelTest, DeskColumnSpringsOpenAndEasesItsCardChanges)
{
    StackMotion *motion = StackMotion::of(model.get());
    const QRectF front(50, 50, 380, 84);
    const NotchLockStackItem a = stackMotionItem(QStringLiteral("A"));
    model->setDeskStack({a});
    const double t0 = now();
    // A new desk card fades in over the 0.22 s ease-out (collapsed cards stay invisible anyway).
    model->setDeskExpanded(true);
    // Position rides the stack spring as the column opens, while opacity is the ease-out times the
    // spring, so at 0.11 s the opacity is about 0.685 × s.
    const double p = StackMotion::progress(Curve::deskEase, 0.11);
    const double s = StackMotion::progress(Curve::stackSpring, 0.11);
    const StackCardLook look = motion->deskLook(stackMotionKey(a), t0 + 0.11, front, 1);
    EXPECT_NEAR(look.opacity, p * s, 1e-4);
    // The leaving card fades out over the same ease-out while the column opens.
    EXPECT_DOUBLE_EQ(motion->behindShown(t0), 1);
    EXPECT_NEAR(motion->behindShown(t0 + 0.11), 1 - p, 1e-4);
    EXPECT_DOUBLE_EQ(motion->behindShown(t0 + 0.3), 0);
    const StackCardLook collapsed = StackLayout::deskCard(0, false, front, 1);
    const StackCardLook expanded = StackLayout::deskCard(0, true, front, 1);
    EXPECT_NEAR(look.frame.y(), collapsed.frame.y() + (expanded.frame.y() - collapsed.frame.y()) * s, 1e-4);

    scheduler->advance(2);
    const NotchLockStackItem b = stackMotionItem(QStringLiteral("B"));
    model->setDeskStack({b, a});
    const double t1 = now();
    // With B in front, A's index becomes 1 at once.
    EXPECT_EQ(motion->deskIndex(stackMotionKey(a)), 1);
    const StackCardLook moving = motion->deskLook(stackMotionKey(a), t1 + 0.11, front, 1);
    const StackCardLook next = StackLayout::deskCard(1, true, front, 1);
    // While the column is expanded, a card's change of place follows the desk ease rather than the
    // spring, and lands exactly on its new picture at 0.22 s.
    EXPECT_NEAR(moving.frame.y(), expanded.frame.y() + (next.frame.y() - expanded.frame.y()) * p, 1e-4);
    EXPECT_EQ(motion->deskLook(stackMotionKey(a), t1 + 0.22, front, 1).frame, next.frame);
    EXPECT_DOUBLE_EQ(motion->deskLook(stackMotionKey(b), t1 + 0.22, front, 1).opacity, 1);
    model->setDeskStack({});
    // Once the stack is cleared, A's key has no index.
    EXPECT_EQ(motion->deskIndex(stackMotionKey(a)), -1);
}
