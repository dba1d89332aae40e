/*
 * Table tests for the pure rules behind the HUD and the discard dot. HUDGlyphs picks symbol names
 * and measures speaker forms, keeping a per-size cache of widths; LevelMeter turns a level into
 * lit segments, opacities, colours and ring or bar geometry. HUDStyle gives titles, percentages,
 * badge, speaker, content and unlock looks, NotchFrame places the HUD card and the discard dot
 * from a NotchRenderState, and TrashGlyph animates the lid. Each rule is called on its class with
 * plain values, and NaN, infinite, negative and above-one inputs are included to pin how bad
 * levels are clamped.
 */
#include "Notch/Views/HUDGlyphs.h"
#include "Notch/Views/HUDStyle.h"
#include "Notch/Views/LevelMeter.h"
#include "Notch/Views/NotchFrame.h"
#include "Notch/Views/TrashGlyph.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using HUDKind = NotchHUD::Kind;

namespace {
// Used to show that bad levels fall back to the slashed speaker, no lit segments and 0 %.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
} // namespace

TEST(HUDGlyphs, SymbolByKindAndLevel)
{
    struct Row
    {
        const char *name;
        HUDKind kind;
        bool muted;
        double level;
        const char *symbol;
    };
    // Volume below 0.001 counts as silent and is slashed like NaN, and muting slashes at any
    // level; 0.34 and 0.67 already pick the second and third wave. Brightness switches to the
    // large sun at 0.5, and for caps lock a true muted flag means the lock is off.
    const Row rows[] = {
        {"muted volume", HUDKind::volume, true, 0.8, "speaker.slash.fill"},
        {"volume just under the silent mark", HUDKind::volume, false, 0.0009, "speaker.slash.fill"},
        {"volume at the silent mark", HUDKind::volume, false, 0.001, "speaker.wave.1.fill"},
        {"volume at 0.34", HUDKind::volume, false, 0.34, "speaker.wave.2.fill"},
        {"volume at 0.67", HUDKind::volume, false, 0.67, "speaker.wave.3.fill"},
        {"volume not a number", HUDKind::volume, false, notANumber, "speaker.slash.fill"},
        {"brightness at 0.49", HUDKind::brightness, false, 0.49, "sun.min.fill"},
        {"brightness at 0.5", HUDKind::brightness, false, 0.5, "sun.max.fill"},
        {"unlock", HUDKind::unlock, false, 0, "lock.open.fill"},
        {"external display", HUDKind::externalBrightness, false, 0.2, "display"},
        {"caps lock off, any level", HUDKind::capsLock, true, 0.9, "capslock"},
        {"caps lock on", HUDKind::capsLock, false, 0, "capslock.fill"},
        {"focus", HUDKind::focus, false, 0, "moon.fill"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(HUDGlyphs::symbolName(row.kind, row.muted, row.level), QString::fromUtf8(row.symbol)) << row.name;
}

// The measurement counter is read first and only differences are checked, so sizes measured by
// earlier tests do not matter; a new size adds one measurement and a repeated size adds none.
TEST(HUDGlyphs, SpeakerWidthsAreMeasuredOncePerSize)
{
    const int before = HUDGlyphs::volumeWidthMeasurements();
    const HUDGlyphs::VolumeWidths w = HUDGlyphs::volumeWidths(17.25);
    EXPECT_EQ(HUDGlyphs::volumeWidthMeasurements(), before + 1);
    EXPECT_EQ(HUDGlyphs::volumeWidths(17.25), w);
    EXPECT_EQ(HUDGlyphs::volumeWidthMeasurements(), before + 1) << "a size asked twice is not measured again";
    HUDGlyphs::volumeWidths(20.5);
    EXPECT_EQ(HUDGlyphs::volumeWidthMeasurements(), before + 2);
    // Every form is drawn, as wide as it reaches: the body alone is the narrowest, each wave wider.
    EXPECT_GT(w.body, 0);
    EXPECT_LT(w.body, w.wave1);
    EXPECT_LT(w.wave1, w.wave2);
    EXPECT_LT(w.wave2, w.wave3);
    // The widest form may exceed the point size by at most 5 %, and the slashed speaker is wider
    // than the bare body.
    EXPECT_LE(w.wave3, 17.25 * 1.05);
    EXPECT_GT(w.slash, w.body);
}

TEST(HUDGlyphs, WavesPathInAHundredSquare)
{
    // Elements 0, 4 and 8 are the three move points and 3 and 11 the ends of the first and last
    // arcs; in a 100 square each coordinate reads as a percentage of the rect.
    const QPainterPath path = HUDGlyphs::spotifyWaves(QRectF(0, 0, 100, 100));
    // Three moves, each with one quadratic, which Qt keeps as a cubic (two controls and the end).
    ASSERT_EQ(path.elementCount(), 12);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(21, 36));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(79, 41));
    EXPECT_EQ(QPointF(path.elementAt(4)), QPointF(26, 53));
    EXPECT_EQ(QPointF(path.elementAt(8)), QPointF(31, 68));
    EXPECT_EQ(QPointF(path.elementAt(11)), QPointF(69, 73));
    EXPECT_LT(path.boundingRect().top(), 36) << "the first arc bows upwards";
}

TEST(LevelMeter, LitSegmentsOfTheBarAndTheRing)
{
    struct Row
    {
        const char *name;
        bool ring;
        double level;
        int n;
        double x;
        int full;
    };
    // x is the lit amount in segments and full its whole part. A bar lights level × n, so 0.51 ×
    // 26 = 13.26; NaN and infinity give 0, and levels outside 0..1 clamp. The ring rows fit one
    // sixteenth lighting exactly 1 segment and the rest of the range spread over the other 31: 0.5
    // gives 1 + (0.5 − 1/16) × 31 / (15/16) = 15.4667.
    const Row rows[] = {
        {"bar at half", false, 0.5, 26, 13, 13},
        {"bar at 0.51", false, 0.51, 26, 13.26, 13},
        {"bar at 0", false, 0, 26, 0, 0},
        {"bar above full", false, 1.4, 26, 26, 26},
        {"bar not a number", false, notANumber, 26, 0, 0},
        {"bar infinite", false, inf, 26, 0, 0},
        {"ring at one sixteenth", true, 1.0 / 16, 32, 1, 1},
        {"ring at half", true, 0.5, 32, 15.4667, 15},
        {"ring at full", true, 1, 32, 32, 32},
        {"ring below zero", true, -0.2, 32, 0, 0},
        {"ring at a thirty-second", true, 1.0 / 32, 32, 0.5, 0},
    };
    for (const Row &row : rows) {
        const LevelMeter::Lit lit =
            row.ring ? LevelMeter::ringLit(row.level, row.n) : LevelMeter::barLit(row.level, row.n);
        EXPECT_NEAR(lit.x, row.x, 1e-4) << row.name;
        EXPECT_EQ(lit.full, row.full) << row.name;
    }
}

// At 0.51 the partial segment 13 shows 0.26 opacity and carries 0.26 of the warm edge, while the
// last full segment 12 keeps the remaining 0.74; with exactly 13 lit the whole weight sits on
// segment 12 and segments further down weigh 0.
TEST(LevelMeter, EdgeWeightsAndOpacities)
{
    const LevelMeter::Lit half = LevelMeter::barLit(0.5, 26);
    EXPECT_EQ(LevelMeter::segmentOpacity(12, half), 1);
    EXPECT_EQ(LevelMeter::edgeWeight(12, half), 1) << "the last full segment carries the whole warm edge";
    EXPECT_EQ(LevelMeter::edgeWeight(13, half), 0);
    EXPECT_EQ(LevelMeter::segmentOpacity(13, half), 0);
    EXPECT_EQ(LevelMeter::segmentOpacity(0, half), 1);

    const LevelMeter::Lit more = LevelMeter::barLit(0.51, 26);
    EXPECT_NEAR(LevelMeter::segmentOpacity(13, more), 0.26, 1e-9);
    EXPECT_NEAR(LevelMeter::edgeWeight(13, more), 0.26, 1e-9);
    EXPECT_NEAR(LevelMeter::edgeWeight(12, more), 0.74, 1e-9);
    EXPECT_EQ(LevelMeter::edgeWeight(5, more), 0);

    const LevelMeter::Lit ringHalf = LevelMeter::ringLit(0.5, 32);
    EXPECT_EQ(LevelMeter::segmentOpacity(14, ringHalf), 1);
    EXPECT_NEAR(LevelMeter::segmentOpacity(15, ringHalf), 0.4667, 1e-4) << "the 16th segment is partly lit";
    EXPECT_EQ(LevelMeter::segmentOpacity(16, ringHalf), 0);
    const LevelMeter::Lit ringStep = LevelMeter::ringLit(1.0 / 16, 32);
    EXPECT_EQ(LevelMeter::segmentOpacity(0, ringStep), 1);
    EXPECT_EQ(LevelMeter::segmentOpacity(1, ringStep), 0) << "one volume step lights exactly the top segment";
}

// The rows fit a base of 0.1 + 0.3 × level for the palette style and 0.05 + 0.7 × level for the
// light one; at the crest of the sin(2.2 t) swing the palette rises by 0.06 and the light style by
// 0.03 at level 0, and NaN still yields a finite value.
TEST(LevelMeter, GlowOpacityBreathesRoundItsBase)
{
    using Style = LevelMeter::Style;
    EXPECT_DOUBLE_EQ(LevelMeter::glowOpacity(0, 0, Style::palette), 0.1);
    EXPECT_DOUBLE_EQ(LevelMeter::glowOpacity(0, 0, Style::light), 0.05);
    EXPECT_DOUBLE_EQ(LevelMeter::glowOpacity(0.5, 0, Style::palette), 0.25);
    EXPECT_DOUBLE_EQ(LevelMeter::glowOpacity(1, 0, Style::light), 0.75);
    // A quarter period of sin(2.2 t) later the palette glow is up by 0.4 × 0.15.
    const double crest = M_PI / 2 / 2.2;
    EXPECT_NEAR(LevelMeter::glowOpacity(0, crest, Style::palette), 0.16, 1e-12);
    EXPECT_NEAR(LevelMeter::glowOpacity(0, crest, Style::light), 0.08, 1e-12);
    EXPECT_TRUE(std::isfinite(LevelMeter::glowOpacity(notANumber, 1, Style::palette)));
}

TEST(LevelMeter, SegmentColours)
{
    using Style = LevelMeter::Style;
    // The first segments are whitened, the edge is warm, the sweep never whitens by more than its cap.
    const QColor first = LevelMeter::segmentColor(0, 26, 13, 0, Style::palette, 10);
    EXPECT_GT(first.redF(), 0.8);
    EXPECT_GT(first.greenF(), 0.8);
    const QColor plain = LevelMeter::segmentColor(20, 26, 26, 0, Style::palette, 10);
    const QColor edge = LevelMeter::segmentColor(20, 26, 26, 1, Style::palette, 10);
    EXPECT_GT(edge.redF() - edge.blueF(), plain.redF() - plain.blueF()) << "the edge turns towards the warm end";
    // Across several times and every segment, the light style keeps red near full and green at or
    // above 0.62, that is between amber and white.
    for (double time : {0.0, 0.4, 0.8, 1.2}) {
        for (int i = 0; i < 26; ++i) {
            const QColor c = LevelMeter::segmentColor(i, 26, 26, 0, Style::light, time);
            EXPECT_GE(c.redF(), 0.97) << "light style stays between amber and white";
            EXPECT_GE(c.greenF(), 0.62 - 1e-6);
        }
    }
    // The palette's ends.
    EXPECT_EQ(LevelMeter::paletteColor(LevelMeter::volumePaletteStops(), -1), LevelMeter::volumePaletteStops().first());
    EXPECT_EQ(LevelMeter::paletteColor(LevelMeter::volumePaletteStops(), 2), LevelMeter::volumePaletteStops().last());
    EXPECT_NEAR(LevelMeter::volumeTint(0).redF(), 0.836, 1e-3) << "white turned a fifth of the way to the first stop";
}

TEST(LevelMeter, Geometry)
{
    // The ring parts scale with the 116 pt side: thickness 0.034, segment length 0.12, radius 0.35
    // and badge 0.44 of it, giving 3.944, 13.92, 40.6 and 51.04.
    const LevelMeter::RingGeometry ring = LevelMeter::ringGeometry(QSizeF(116, 116));
    EXPECT_NEAR(ring.thickness, 3.944, 1e-9);
    EXPECT_NEAR(ring.length, 13.92, 1e-9);
    EXPECT_NEAR(ring.radius, 40.6, 1e-9);
    EXPECT_NEAR(ring.badgeDiameter, 51.04, 1e-9);
    // 40 × 0.034 would be 1.36, so the 2.5 pt floor applies.
    EXPECT_EQ(LevelMeter::ringGeometry(QSizeF(40, 40)).thickness, 2.5) << "never thinner than 2.5 pt";
    // Bar segment width is (width − 75) / n; at 40 pt that is negative, and the 1 pt floor takes
    // over.
    EXPECT_NEAR(LevelMeter::barSegmentWidth(176, 26), (176 - 75) / 26.0, 1e-12);
    EXPECT_EQ(LevelMeter::barSegmentWidth(40, 26), 1) << "a narrow bar still draws 1 pt segments";
    EXPECT_EQ(LevelMeter::usableSegments(1), 2);
}

TEST(HUDStyle, TitlesAndPercentages)
{
    struct Row
    {
        HUDKind kind;
        bool muted;
        const char *title;
    };
    // Brightness keeps its title when the muted flag is true; only volume swaps to the muted
    // title.
    const Row rows[] = {
        {HUDKind::volume, false, "Volume"},
        {HUDKind::volume, true, "Muto"},
        {HUDKind::brightness, true, "Luminosità"},
        {HUDKind::unlock, false, "Sbloccato"},
        {HUDKind::externalBrightness, false, "Monitor esterno"},
        {HUDKind::capsLock, false, "Maiuscole"},
        {HUDKind::focus, false, "Full immersion"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(HUDStyle::title(row.kind, row.muted), QString::fromUtf8(row.title));

    struct Percent
    {
        const char *name;
        double target;
        const char *text;
    };
    // Percentages round to the nearest whole number, so 0.005 gives 1 %; values clamp to 0..100,
    // and NaN and infinity both read 0 %, not 100 %.
    const Percent percents[] = {
        {"half", 0.5, "50%"},       {"a half percent rounds up", 0.005, "1%"},
        {"full", 1, "100%"},        {"above full", 1.3, "100%"},
        {"below zero", -0.2, "0%"}, {"not a number", notANumber, "0%"},
        {"infinite", inf, "0%"},
    };
    for (const Percent &p : percents)
        EXPECT_EQ(HUDStyle::percentText(p.target), QString::fromUtf8(p.text)) << p.name;
}

TEST(HUDStyle, BadgeLooks)
{
    // A muted volume badge uses the same colour for circle and tint, at 0.55 alpha, with no glow.
    const HUDBadgeLook muted = HUDStyle::badge(HUDKind::volume, 0.6, true);
    EXPECT_NEAR(muted.circle.alphaF(), 0.55, 1e-4);
    EXPECT_EQ(muted.tint, muted.circle);
    EXPECT_EQ(muted.shadowOpacity, 0) << "a muted volume has no glow";

    const HUDBadgeLook loud = HUDStyle::badge(HUDKind::volume, 1, false);
    EXPECT_NEAR(loud.shadowOpacity, 0.32, 1e-12);
    EXPECT_NEAR(loud.shadowRadius, 12, 1e-12);
    EXPECT_NEAR(loud.tint.alphaF(), 0.95, 1e-4);

    // Brightness at full uses the dedicated brightness glow at 0.55 opacity and the fully warm
    // circle colour.
    const HUDBadgeLook bright = HUDStyle::badge(HUDKind::brightness, 1, false);
    EXPECT_EQ(bright.shadow, HUDStyle::brightnessGlow());
    EXPECT_NEAR(bright.shadowOpacity, 0.55, 1e-12);
    // Fully warm: (0.99, 0.74, 0.25).
    EXPECT_NEAR(bright.circle.redF(), 0.99, 1e-3);
    EXPECT_NEAR(bright.circle.greenF(), 0.74, 1e-3);
    EXPECT_NEAR(bright.circle.blueF(), 0.25, 1e-3);
    // External brightness at 0 sits near white with the smallest glow radius of 3.
    const HUDBadgeLook dark = HUDStyle::badge(HUDKind::externalBrightness, 0, false);
    EXPECT_NEAR(dark.circle.blueF(), 0.85, 1e-3) << "near white at the bottom of the range";
    EXPECT_NEAR(dark.shadowRadius, 3, 1e-12);
}

TEST(HUDStyle, SpeakerAndSunFollowTheLevel)
{
    // The same 0.001 silence mark as the symbol table applies to the speaker look.
    EXPECT_TRUE(HUDStyle::speaker(0.0009, false, 17).slashed);
    const HUDSpeakerLook quiet = HUDStyle::speaker(0.001, false, 17);
    EXPECT_FALSE(quiet.slashed);
    EXPECT_LT(quiet.wave1, 0.001) << "just above silence the speaker has no waves yet";
    EXPECT_NEAR(quiet.width, quiet.bodyWidth, 0.01);
    const HUDSpeakerLook full = HUDStyle::speaker(0.8, false, 17);
    EXPECT_EQ(full.wave1, 1);
    EXPECT_EQ(full.wave2, 1);
    EXPECT_EQ(full.wave3, 1);
    EXPECT_DOUBLE_EQ(full.width, full.wave3Width);
    EXPECT_EQ(full.shift, 0);
    const HUDSpeakerLook mid = HUDStyle::speaker(0.33, false, 17);
    EXPECT_NEAR(mid.wave2, 0.5, 1e-12) << "halfway through the second wave's range";
    // A speaker narrower than the three-wave form is shifted by half the difference, so it stays
    // centred in the widest form's box; at full volume the shift is 0.
    EXPECT_DOUBLE_EQ(mid.shift, (mid.wave3Width - mid.width) / 2);
    const HUDSpeakerLook muted = HUDStyle::speaker(0.8, true, 17);
    EXPECT_DOUBLE_EQ(muted.width, muted.slashWidth);

    // Brightness turns the sun by 200 degrees per unit of level, so 0.5 gives 100 and 0.49 gives
    // 98; external brightness never turns it.
    EXPECT_DOUBLE_EQ(HUDStyle::symbolRotation(HUDKind::brightness, 0.5), 100);
    EXPECT_DOUBLE_EQ(HUDStyle::symbolRotation(HUDKind::brightness, 0.49), 98);
    EXPECT_EQ(HUDStyle::symbolRotation(HUDKind::externalBrightness, 0.7), 0);
}

TEST(HUDStyle, ContentByKind)
{
    struct Row
    {
        HUDKind kind;
        bool ring;
        const char *content;
        QSizeF padding;
    };
    // The ring flag changes the content only for volume and brightness; focus keeps its padding
    // either way, while unlock, caps lock and the ring have none.
    const Row rows[] = {
        {HUDKind::volume, false, "bar", {18, 12}},     {HUDKind::volume, true, "ring", {0, 0}},
        {HUDKind::brightness, true, "ring", {0, 0}},   {HUDKind::externalBrightness, false, "bar", {18, 12}},
        {HUDKind::focus, true, "focus", {18, 12}},     {HUDKind::unlock, true, "unlock", {0, 0}},
        {HUDKind::capsLock, true, "capsLock", {0, 0}},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(HUDStyle::content(row.kind, row.ring), QString::fromUtf8(row.content));
        EXPECT_EQ(HUDStyle::contentPadding(row.kind, row.ring), row.padding) << row.content;
    }
}

// The padlock and its ring of letters against the time since the unlock click.
TEST(HUDStyle, UnlockAgainstTheClickTime)
{
    const double click = 1000;
    struct Row
    {
        const char *name;
        double elapsed;
        bool open;
        double textProgress;
        double lockScale;
    };
    // The padlock opens only after the click, not at it. The scale swell fits 0.8 + 0.06 × sin(π t
    // / 0.3) and is over by 0.3 s. Letters fit (t − 0.12) / 0.4 clamped to 0..1: 0.3 s gives 0.45,
    // 0.32 s gives 0.5 and 0.52 s gives 1. When open, the disc turns green and the ring opacity
    // rises from 0.2 to 0.55.
    const Row rows[] = {
        {"long before", -5, false, 0, 0.8},
        {"exactly at the click", 0, false, 0, 0.8},
        {"letters still hidden", 0.1, true, 0, 0.8 + 0.06 * std::sin(M_PI / 3)},
        {"the swell is over", 0.3, true, 0.45, 0.8},
        {"half the letters", 0.32, true, 0.5, 0.8},
        {"letters fully in", 0.52, true, 1, 0.8},
        {"much later", 30, true, 1, 0.8},
    };
    for (const Row &row : rows) {
        const UnlockLook look = HUDStyle::unlock(click + row.elapsed, click, 1);
        EXPECT_EQ(look.open, row.open) << row.name;
        EXPECT_NEAR(look.textProgress, row.textProgress, 1e-9) << row.name;
        EXPECT_NEAR(look.lockScale, row.lockScale, 1e-9) << row.name;
        EXPECT_EQ(look.disc, row.open ? QColor::fromRgbF(0.2f, 0.78f, 0.35f) : QColor(Qt::white)) << row.name;
        EXPECT_EQ(look.ring, row.open ? 0.55 : 0.2) << row.name;
    }
    // A click far in the future counts as not yet happened, so the shackle lift stays 0.
    EXPECT_EQ(HUDStyle::unlock(0, 1e12, 1).lift, 0) << "a click still far ahead keeps the padlock closed";
    // The shackle overshoots to about 2.9 pt near 0.22 s and settles at 2.8 pt.
    EXPECT_NEAR(HUDStyle::unlock(click + 0.22, click, 1).lift, 2.9, 0.05);
    EXPECT_NEAR(HUDStyle::unlock(click + 0.5, click, 1).lift, 2.8, 0.02);
    EXPECT_NEAR(HUDStyle::unlock(click + 5, click, 1).lift, 2.8, 1e-9);
    // Turning fast at first, then steadily at 24 degrees a second.
    EXPECT_NEAR(HUDStyle::unlock(click + 10, click, 1).textRotation, 240 + 110, 1e-6);
    // A time scale of 2 halves every speed; one below 1 counts as 1.
    EXPECT_NEAR(HUDStyle::unlock(click + 0.64, click, 2).textProgress, 0.5, 1e-9);
    // Elapsed time is divided by the time scale, so 0.64 s at scale 2 matches 0.32 s at scale 1; a
    // scale of 0.5 is raised to 1, giving 0.5 at 0.32 s.
    EXPECT_NEAR(HUDStyle::unlock(click + 0.32, click, 0.5).textProgress, 0.5, 1e-9);
    EXPECT_FALSE(HUDStyle::unlock(notANumber, click, 1).open);
}

TEST(HUDStyle, UnlockRingText)
{
    // 24 letters round the circle are spaced 360 / 24 = 15 degrees apart.
    EXPECT_EQ(HUDStyle::graphemes(HUDStyle::unlockRingText()).size(), 24) << "the middle dot counts as one";
    const QVariantList letters = HUDStyle::circularLetters(HUDStyle::unlockRingText(), 35);
    ASSERT_EQ(letters.size(), 24);
    EXPECT_EQ(letters[1].toMap().value(QStringLiteral("angle")).toDouble(), 15) << "letters 15 degrees apart";
    EXPECT_TRUE(HUDStyle::circularLetters(QString(), 35).isEmpty()) << "an empty text draws no letters";
    EXPECT_TRUE(HUDStyle::graphemes(QString()).isEmpty());
    // An e with a combining accent and an emoji with a skin-tone modifier count as one cluster
    // each.
    EXPECT_EQ(HUDStyle::graphemes(QStringLiteral("e\u0301👍🏽")).size(), 2) << "clusters, not code points";
}

TEST(NotchFrameHUD, PlacementOfTheHUDCard)
{
    NotchRenderState state;
    state.hudRect = QRectF(100, 50, 130, 120);
    state.hudRadius = 80;
    state.hudOpacity = 0.5;
    // At half opacity the card scales to 0.96. A ring is stretched to fill the 130 × 120 rect, and
    // its clip radius of 80 is held to 60, half of the 120 side, while the pill is not stretched.
    const NotchFrame::HUDPlacement ring = NotchFrame::placeHUD(state, QSizeF(116, 116), true);
    EXPECT_TRUE(ring.present);
    EXPECT_DOUBLE_EQ(ring.fadeScale, 0.96);
    EXPECT_DOUBLE_EQ(ring.stretchX, 130.0 / 116);
    EXPECT_DOUBLE_EQ(ring.stretchY, 120.0 / 116);
    EXPECT_EQ(ring.clipRadius, 60) << "held to half the smaller side";
    const NotchFrame::HUDPlacement pill = NotchFrame::placeHUD(state, QSizeF(116, 116), false);
    EXPECT_EQ(pill.stretchX, 1);
    EXPECT_EQ(pill.stretchY, 1);

    // Nearly zero opacity or a 1 pt wide rect both leave the card absent rather than drawn.
    state.hudOpacity = 0.01;
    EXPECT_FALSE(NotchFrame::placeHUD(state, QSizeF(264, 74), false).present);
    state.hudOpacity = 1;
    state.hudRect = QRectF(100, 50, 1, 40);
    EXPECT_FALSE(NotchFrame::placeHUD(state, QSizeF(264, 74), false).present) << "a bead too thin to show";
}

TEST(DiscardDot, LidShakeAndGrowthAlongTheProgress)
{
    // The lid is fully open by a quarter of the progress and shut again near the end, at 0.97 and
    // 1.
    EXPECT_EQ(TrashGlyph::lidOpening(0), 0);
    EXPECT_EQ(TrashGlyph::lidOpening(0.25), 1) << "fully open after the first quarter";
    EXPECT_EQ(TrashGlyph::lidOpening(0.97), 0) << "closed again as the card goes";
    EXPECT_EQ(TrashGlyph::lidOpening(1), 0);
    // The shake is still at mid progress, moves near the end and settles back to 0 at 1, while the
    // dot grows from 0.55 to full size.
    EXPECT_EQ(TrashGlyph::shakeAngle(0.5), 0);
    EXPECT_NE(TrashGlyph::shakeAngle(0.95), 0) << "a shake is under way";
    EXPECT_NEAR(TrashGlyph::shakeAngle(1), 0, 1e-12);
    EXPECT_EQ(TrashGlyph::dotScale(0), 0.55);
    EXPECT_EQ(TrashGlyph::dotScale(1), 1);

    NotchRenderState state;
    state.blobRect = QRectF(100, 40, 60, 60);
    state.discardSqueeze = 0.35;
    // The dot appears from a squeeze of 0.4 (not 0.35), stays fully clear up to 0.45 and is opaque
    // at 0.95.
    EXPECT_FALSE(NotchFrame::placeDiscardDot(state).present);
    state.discardSqueeze = 0.4;
    EXPECT_TRUE(NotchFrame::placeDiscardDot(state).present);
    EXPECT_EQ(NotchFrame::placeDiscardDot(state).opacity, 0) << "present but clear up to 0.45";
    state.discardSqueeze = 0.95;
    EXPECT_EQ(NotchFrame::placeDiscardDot(state).opacity, 1);
    // A discard poof of 0.5 lowers the fully opaque dot to 0.875.
    state.discardPoof = 0.5;
    EXPECT_DOUBLE_EQ(NotchFrame::placeDiscardDot(state).opacity, 0.875);
}
