/*
 * Checks the onboarding demo's timing and geometry under virtual time. DemoScreenState schedules
 * feature switches on the test scheduler, and DemoLayouts turns its values and a moment into a
 * frame, blur and sizes. HeroFrame gives the hero animation's shapes, and FeatureTour moves a
 * highlighted row on a timer. Tests advance the scheduler by exact amounts so that they land just
 * before and just after each scheduled moment.
 */
#include "Notch/Core/TextMeasurer.h"
#include "Onboarding/DemoLayout.h"
#include "Onboarding/DemoScreenState.h"
#include "Onboarding/FeatureTour.h"
#include "Onboarding/HeroFrame.h"
#include "support/TestSupport.h"

namespace {

class DemoLayoutTest : public VirtualTimeTest
{
protected:
    // Lays out the state's current values at the scheduler's uptime plus `later` seconds, with no
    // demo data, so a test can look ahead without advancing time.
    DemoLayout at(const DemoScreenState &state, double later = 0)
    {
        return DemoLayouts::demoLayout(state.values(), scheduler->uptime() + later, std::nullopt,
                                       TextMeasurer::shared());
    }
};

TEST_F(DemoLayoutTest, TwoQuickChangesDropOnlyTheSecondFeature)
{
    DemoScreenState state(*scheduler);
    state.start();
    scheduler->advance(2);
    state.setFeature(int(OnboardingFeature::music));
    const double firstRetract = *state.values().retractStart;
    scheduler->advance(0.2);
    state.setFeature(int(OnboardingFeature::devices));
    EXPECT_EQ(*state.values().retractStart, firstRetract); // the pull-back is not restarted
    scheduler->advance(0.18);                               // the first switch's moment
    EXPECT_EQ(state.shown(), int(OnboardingFeature::notifications));
    // At 0.57 s after the first change the swap is still pending, because the second change moved
    // it to 0.38 s after itself.
    scheduler->advance(0.19);
    EXPECT_EQ(state.shown(), int(OnboardingFeature::notifications));
    scheduler->advance(0.01); // 0.38 s after the second change
    EXPECT_EQ(state.shown(), int(OnboardingFeature::devices));
    // Once the swap happens the retract is cleared and the drop starts at that very moment.
    EXPECT_FALSE(state.values().retractStart.has_value());
    EXPECT_DOUBLE_EQ(state.values().dropStart, scheduler->uptime());
}

TEST_F(DemoLayoutTest, AChangeDuringTheHudSecondStageWaitsLonger)
{
    DemoScreenState state(*scheduler);
    state.setFeature(int(OnboardingFeature::hud));
    state.start();
    scheduler->advance(0.35 + 2.2);
    // This checks that at 2.2 s into the hud the second stage has grown, so the change below falls
    // inside it.
    ASSERT_GT(DemoLayouts::demoGrow(OnboardingFeature::hud, 2.2), 0.01);
    state.setFeature(int(OnboardingFeature::devices));
    // The stage folds back first, the shape starts back 0.3 s later.
    EXPECT_DOUBLE_EQ(at(state, 0.2).blur, 1);
    EXPECT_GT(at(state, 0.4).blur, 1);
    // Here the swap waits 0.68 s after the change, against 0.38 s in the test above.
    scheduler->advance(0.67);
    EXPECT_EQ(state.shown(), int(OnboardingFeature::hud));
    scheduler->advance(0.01);
    EXPECT_EQ(state.shown(), int(OnboardingFeature::devices));
}

TEST_F(DemoLayoutTest, WithoutDemoDataCardsHaveThePlainSizeAndMissedCountsThree)
{
    const TextMeasurer &measurer = TextMeasurer::shared();
    for (OnboardingFeature feature :
         {OnboardingFeature::devices, OnboardingFeature::deviceBattery, OnboardingFeature::aiUsage}) {
        // Without demo data these three features share the plain card size of 258.4 by 57.12.
        const DemoCardSize size = DemoLayouts::demoCardSize(feature, std::nullopt, 0, measurer);
        EXPECT_NEAR(size.width, 258.4, 1e-9);
        EXPECT_NEAR(size.height, 57.12, 1e-9);
    }
    EXPECT_EQ(DemoLayouts::missedCount(std::nullopt), 3);
    const QSizeF list = DemoLayouts::demoCardBaseSize(OnboardingFeature::missed, std::nullopt, 1, measurer);
    // With no data the missed list holds three rows of 58 each plus 70, at a width of 380.
    EXPECT_EQ(list, QSizeF(380, 3 * 58 + 70));
    const DemoCardSize hud = DemoLayouts::demoCardSize(OnboardingFeature::hud, std::nullopt, 0, measurer);
    EXPECT_NEAR(hud.width, 264 * 0.68, 1e-9);
    EXPECT_NEAR(hud.cornerRadius, 16.32, 1e-9);
}

TEST_F(DemoLayoutTest, TheDropIsNeverSmallerThanTwoPoints)
{
    DemoScreenValues values;
    values.shown = OnboardingFeature::hud;
    values.dropStart = 0;
    // Sweeps the drop in 10 ms steps over 4 s; the frame must never go below 2 by 2 and the radius
    // never below 0.
    for (double now = 0.01; now < 4; now += 0.01) {
        const DemoLayout layout = DemoLayouts::demoLayout(values, now, std::nullopt, TextMeasurer::shared());
        ASSERT_GE(layout.frame.width(), 2) << now;
        ASSERT_GE(layout.frame.height(), 2) << now;
        ASSERT_GE(layout.cornerRadius, 0) << now;
    }
    // Then a retract starts at 3 s and the same floor is checked up to 5 s.
    values.retractStart = 3;
    for (double now = 3; now < 5; now += 0.01) {
        const DemoLayout layout = DemoLayouts::demoLayout(values, now, std::nullopt, TextMeasurer::shared());
        ASSERT_GE(layout.frame.width(), 2) << now;
        ASSERT_GE(layout.frame.height(), 2) << now;
    }
    // Default values show no feature, so the layout is hidden.
    EXPECT_TRUE(DemoLayouts::demoLayout({}, 1, std::nullopt, TextMeasurer::shared()).hidden);
}

TEST_F(DemoLayoutTest, CompositesCrossFadeSoThatHalfwayShowsNeither)
{
    // The bar fades out before the ring fades in, and both are 0 at 0.5. The ring is full by 1.15
    // and the list by 1.08.
    EXPECT_DOUBLE_EQ(DemoLayouts::hudBarOpacity(0), 1);
    EXPECT_DOUBLE_EQ(DemoLayouts::hudRingOpacity(0), 0);
    EXPECT_DOUBLE_EQ(DemoLayouts::hudBarOpacity(0.5), 0);
    EXPECT_DOUBLE_EQ(DemoLayouts::hudRingOpacity(0.5), 0);
    EXPECT_DOUBLE_EQ(DemoLayouts::missedPillOpacity(0.5), 0);
    EXPECT_DOUBLE_EQ(DemoLayouts::missedListOpacity(0.5), 0);
    EXPECT_DOUBLE_EQ(DemoLayouts::hudRingOpacity(1.15), 1);
    EXPECT_DOUBLE_EQ(DemoLayouts::missedListOpacity(1.08), 1);
    EXPECT_DOUBLE_EQ(DemoLayouts::hudBarOpacity(1.15), 0);
    // hudLevel must stay between 3/16 and 14/16 and land on a whole sixteenth every time.
    for (double t = 0; t < 10; t += 0.05) {
        const double level = DemoLayouts::hudLevel(t);
        ASSERT_GE(level, 3.0 / 16);
        ASSERT_LE(level, 14.0 / 16);
        ASSERT_DOUBLE_EQ(level * 16, std::round(level * 16));
    }
}

TEST_F(DemoLayoutTest, HeroGrowsAfterAPauseAndItsGlyphShowsSoonAfter)
{
    // grow stays 0 up to 0.15 s, and the glyph reaches full opacity between 0.316 and 0.317 s.
    EXPECT_EQ(HeroFrame::grow(0.15), 0);
    EXPECT_EQ(HeroFrame::glyphOpacity(0.15), 0);
    EXPECT_GT(HeroFrame::grow(0.16), 0);
    EXPECT_LT(HeroFrame::glyphOpacity(0.316), 1);
    EXPECT_EQ(HeroFrame::glyphOpacity(0.317), 1);

    HeroParameters hero;
    hero.logo = true;
    EXPECT_EQ(HeroFrame::shapes(hero, 0.1, 0).size(), 1); // the tongue only: no glyph blob
    hero.logo = false;
    EXPECT_EQ(HeroFrame::shapes(hero, 0.1, 0).size(), 1); // no orb, no satellites of size 0
    EXPECT_EQ(HeroFrame::shapes(hero, 0.5, 0).size(), 4);  // tongue, orb, two satellites
    // Swelling just after 0.7 s: neck and drop join; past p = 0.9 no drop.
    EXPECT_EQ(HeroFrame::shapes(hero, 0.71, 0).size(), 6);
    EXPECT_EQ(HeroFrame::shapes(hero, 0.7 + 0.95 * 2.6, 0).size(), 4);
    // Over a 2.6 s swell, wobble is 0 at the halfway point and not 0 at 0.85 of the way.
    EXPECT_EQ(HeroFrame::wobble(0.7 + 0.5 * 2.6, 2.6), 0);
    EXPECT_NE(HeroFrame::wobble(0.7 + 0.85 * 2.6, 2.6), 0);
}

TEST_F(DemoLayoutTest, TourStepsEveryThreePointFourWrapsAndAClickRestartsTheWait)
{
    FeatureTour tour(*scheduler);
    tour.start();
    QList<int> seen;
    // Each 3.4 s advance moves the index by one; after index 4 it wraps back to 0.
    for (int i = 0; i < 6; ++i) {
        scheduler->advance(3.4);
        seen << tour.index();
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 0, 1}));

    scheduler->advance(2);
    tour.click(1); // the highlighted row: the highlight stays, the wait starts again
    EXPECT_EQ(tour.index(), 1);
    // The click restarted the full 3.4 s wait, so the step comes only after the last 0.01 s.
    scheduler->advance(3.39);
    EXPECT_EQ(tour.index(), 1);
    scheduler->advance(0.01);
    EXPECT_EQ(tour.index(), 2);

    // Page 1 starts at meetings and leaves phone out of its items.
    tour.setPage(1);
    EXPECT_EQ(tour.feature(), int(OnboardingFeature::meetings));
    EXPECT_FALSE(tour.items().contains(int(OnboardingFeature::phone)));
    // After stop, 10 s of virtual time bring no step.
    tour.stop();
    scheduler->advance(10);
    EXPECT_EQ(tour.index(), 0);
}

} // namespace
