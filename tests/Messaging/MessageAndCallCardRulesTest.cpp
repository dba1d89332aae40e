/*
 * Checks the layout rules of the call and message cards. These are ring size and opacity across
 * the animation phase, the symbol chosen for a call, the ring text built from a title and its
 * rotation. The last test shows a reduced-motion system setting stopping that rotation through a
 * MotionPreference installed on MessageCardLayout.
 */
#include "Notch/Views/CallCardLayout.h"
#include "Notch/Views/MessageCardLayout.h"
#include "Platform/MotionPreference.h"
#include "Platform/SystemMotionSetting.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(CallCardRules, RingsGrowAndFadeHalfAPeriodApart)
{
    struct Case
    {
        const char *name;
        int ring;
        double phase;
        double size;
        double opacity;
    };
    // Ring 1 runs half a period ahead, so at phase 0 it is halfway through its cycle: 0.7 ×
    // 0.5^1.5 ≈ 0.247.
    const double ring1AtZero = 0.7 * std::pow(0.5, 1.5);
    // Size grows from 44 by 22 times the ring's own phase. Opacity fades in linearly over the
    // first 0.15 of the cycle, then falls as 0.7 × (1 − phase)^1.5. Ring 1 at 0.6 wraps to 0.1,
    // giving a size of 46.2 and two thirds of the fade-in.
    const QList<Case> cases{
        {"ring 0 at phase 0: 44 pt, invisible", 0, 0, 44, 0},
        {"ring 1 at phase 0: 55 pt, at 0.247", 1, 0, 55, ring1AtZero},
        {"ring 0 half faded in", 0, 0.075, 44 + 22 * 0.075, 0.7 * 0.5 * std::pow(0.925, 1.5)},
        {"ring 0 fully in at 15 %", 0, 0.15, 44 + 22 * 0.15, 0.7 * std::pow(0.85, 1.5)},
        {"ring 1 wraps round", 1, 0.6, 44 + 22 * 0.1, 0.7 * (0.1 / 0.15) * std::pow(0.9, 1.5)},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(CallCardLayout::ringSize(c.ring, c.phase), c.size, 1e-9) << c.name;
        EXPECT_NEAR(CallCardLayout::ringOpacity(c.ring, c.phase), c.opacity, 1e-9) << c.name;
    }
    EXPECT_NEAR(ring1AtZero, 0.247, 0.001);
    // 1400.7 is 1000 periods of 1.4 plus 0.7, which is half a period.
    EXPECT_NEAR(CallCardLayout::phase(1.4 * 1000 + 0.7), 0.5, 1e-6);
    EXPECT_NEAR(CallCardLayout::glowOpacity(0.25), 0.6, 1e-12);
    EXPECT_NEAR(CallCardLayout::answerScale(0.35), 1.05, 1e-12);
}

TEST(CallCardRules, VideoCallsShowTheCameraAndOthersThePhone)
{
    CallCardLayout layout;
    NotchNotification card;
    card.kind = NotchNotification::Kind::call;
    layout.setCard(card);
    EXPECT_EQ(layout.mediaSymbol(), "phone.fill") << "no call record";
    card.call = IncomingCall{QUuid::createUuid(), {}, "Anna", "", false, std::nullopt};
    layout.setCard(card);
    EXPECT_EQ(layout.mediaSymbol(), "phone.fill");
    card.call->isVideo = true;
    layout.setCard(card);
    EXPECT_EQ(layout.mediaSymbol(), "video.fill");
}

TEST(MessageCardRules, TheRingRepeatsTheTitleInCapitals)
{
    // The title is uppercased and repeated twice, each copy followed by a middle dot between
    // spaces. At time 10 the rotation is 240, or 0 when the second argument is true.
    EXPECT_EQ(MessageCardLayout::ringText("Buonasera"), QStringLiteral("BUONASERA \u00B7 BUONASERA \u00B7 "));
    EXPECT_EQ(MessageCardLayout::ringText(""), QStringLiteral(" \u00B7  \u00B7 ")) << "the separators alone";
    EXPECT_DOUBLE_EQ(MessageCardLayout::rotation(10, false), 240);
    EXPECT_DOUBLE_EQ(MessageCardLayout::rotation(10, true), 0);
}

TEST(MessageCardRules, ReducedMotionStopsTheRing)
{
    ScriptedSystemMotionSetting system;
    MotionPreference motion(&system, nullptr);
    // The motion preference is installed for every MessageCardLayout, so it is removed at the end.
    // refresh re-reads the system setting before the layout is asked again.
    MessageCardLayout::setMotion(&motion);
    MessageCardLayout layout;
    EXPECT_DOUBLE_EQ(layout.rotationAt(10), 240);
    system.setReduceMotion(true);
    motion.refresh();
    EXPECT_DOUBLE_EQ(layout.rotationAt(10), 0);
    MessageCardLayout::setMotion(nullptr);
}

} // namespace
