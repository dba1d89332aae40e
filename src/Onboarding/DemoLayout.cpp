/*
 * Computes each frame of the demo screen's drop from stored times alone. After its start the drop
 * swells under the notch for 0.2 s, then springs down and out to the card's size; the HUD and
 * missed demos then grow into a second stage. After a retract that stage collapses and the shape
 * springs back to the drop. demoLayout gets the stage progress from demoGrow and the target from
 * demoCardSize (demoCardBaseSize scaled by cardScale), and blends drop and card by spring
 * progress. The opacity helpers turn that grow into the composed demos' cross-fades.
 */
#include "Onboarding/DemoLayout.h"

#include "Notch/Core/CardTraits.h"
#include "Notch/Core/DeviceCardTexts.h"
#include "Notch/Core/TextMeasurer.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// The springs of the drop, the second stages and the pull-back: response (s), damping ratio.
struct Spring
{
    double response;
    double damping;
};
constexpr Spring kDropTravel{0.55, 0.68};
constexpr Spring kDropSize{0.50, 0.62};
constexpr Spring kHudStage{0.45, 0.62};
constexpr Spring kMissedStage{0.50, 0.72};
constexpr Spring kStageCollapse{0.26, 0.90};
constexpr Spring kPullBack{0.32, 0.92};

// Seconds after the drop's start when each second stage begins.
constexpr double kHudStageStart = 1.7;
constexpr double kMissedStageStart = 1.5;
// Caps on the spring's overshoot: the stage may pass full size by up to 15 % (HUD) or 8 %
// (missed).
constexpr double kHudGrowLimit = 1.15;
constexpr double kMissedGrowLimit = 1.08;

// The drop as it leaves the notch: 64.4 × 18 points, centred 9 below the screen's top.
constexpr double kDropWidth = 64.4;
constexpr double kDropHeight = 18;
constexpr double kDropCentreY = 9;
constexpr double kCardTop = 28;
constexpr double kSwell = 0.2;
constexpr double kMinimumSide = 2;
constexpr double kCardRadius = 19.04;
constexpr double kHudBarRadius = 16.32;
constexpr double kPillRadius = 10.88;
constexpr double kPillRadiusGain = 8.16;
constexpr double kPlainCardWidth = 380;
constexpr double kPlainCardHeight = 84;

double springAt(Spring spring, double u)
{
    return DemoLayouts::spring(spring.response, spring.damping, u);
}

// Smoothstep: 0 at 0, 1 at 1, flat at both ends; p = 0.25 gives 0.15625.
double smooth(double p)
{
    return p * p * (3 - 2 * p);
}

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

QSizeF plainCard()
{
    return {kPlainCardWidth, kPlainCardHeight};
}

QSizeF deviceCardSize(const ConnectedDevice &device, const TextMeasurer &measurer)
{
    // Height 122 for a device with more than one battery, else 84.
    return {deviceCardWidth(device, 200, measurer), device.batteries.size() > 1 ? 122.0 : 84.0};
}

} // namespace

namespace DemoLayouts {

double spring(double response, double damping, double u)
{
    // Zero before the start, so callers pass delayed times such as t − 0.24 unchecked.
    if (u <= 0)
        return 0;
    // Damped spring: ω = 2π / response, decay a = ζω, ringing b = ω√(1 − ζ²); damping must stay
    // below 1 or b is 0. For 0.50 s and 0.62: ω ≈ 12.57, a ≈ 7.79, b ≈ 9.86.
    const double omega = 2 * M_PI / response;
    const double a = damping * omega;
    const double b = omega * std::sqrt(1 - damping * damping);
    return 1 - std::exp(-a * u) * (std::cos(b * u) + (a / b) * std::sin(b * u));
}

double demoGrow(OnboardingFeature feature, double t)
{
    switch (feature) {
    case OnboardingFeature::hud:
        // Clamped from 0 up to the cap; any other feature has no second stage and stays 0.
        return std::clamp(springAt(kHudStage, t - kHudStageStart), 0.0, kHudGrowLimit);
    case OnboardingFeature::missed:
        return std::clamp(springAt(kMissedStage, t - kMissedStageStart), 0.0, kMissedGrowLimit);
    default:
        return 0;
    }
}

int missedCount(const std::optional<OnboardingDemo> &demo)
{
    return demo ? int(demo->missed.size()) : 3;
}

double missedListHeight(int n)
{
    // 58 per entry, at least one entry, capped at 258.1, plus 70: 3 entries give 244, 5 give
    // 328.1.
    return std::min(std::max(n, 1) * 58.0, 258.1) + 10 + 60;
}

QSizeF demoCardBaseSize(OnboardingFeature feature, const std::optional<OnboardingDemo> &demo, double g,
                        const TextMeasurer &measurer)
{
    switch (feature) {
    case OnboardingFeature::hud:
        // From a 264 × 72 bar at g = 0 to 116 × 114 at g = 1.
        return {264 - 148 * g, 72 + 42 * g};
    case OnboardingFeature::tray:
        return {344, 216};
    case OnboardingFeature::devices:
        return demo ? deviceCardSize(demo->airPods, measurer) : plainCard();
    case OnboardingFeature::deviceBattery:
        return demo ? deviceCardSize(demo->lowDevice, measurer) : plainCard();
    case OnboardingFeature::aiUsage:
        return demo ? CardTraits::aiUsageCardSize(demo->aiUsage, std::nullopt) : plainCard();
    case OnboardingFeature::missed: {
        const int n = missedCount(demo);
        const QSizeF pill = CardTraits::missedPillSize(n, measurer);
        // Linear in g from the pill to 380 × list height; g above 1 carries past the list's size.
        return {pill.width() + g * (kPlainCardWidth - pill.width()),
                pill.height() + g * (missedListHeight(n) - pill.height())};
    }
    default:
        return plainCard();
    }
}

DemoCardSize demoCardSize(OnboardingFeature feature, const std::optional<OnboardingDemo> &demo, double g,
                          const TextMeasurer &measurer)
{
    const QSizeF base = demoCardBaseSize(feature, demo, g, measurer);
    DemoCardSize size{base.width() * cardScale, base.height() * cardScale, kCardRadius};
    if (feature == OnboardingFeature::hud)
        size.cornerRadius = g > 0.5 ? size.height / 2
                                    : kHudBarRadius + clamp01(2 * g) * (size.height / 2 - kHudBarRadius);
    else if (feature == OnboardingFeature::missed)
        size.cornerRadius = g <= 0 ? kPillRadius : kPillRadius + kPillRadiusGain * std::min(g, 1.0);
    return size;
}

DemoLayout demoLayout(const DemoScreenValues &values, double now, const std::optional<OnboardingDemo> &demo,
                      const TextMeasurer &measurer)
{
    if (!values.shown)
        return DemoLayout::hiddenLayout();
    const OnboardingFeature shown = *values.shown;
    DemoLayout layout;
    layout.hidden = false;
    double w = 0, h = 0, c = 0, radius = 0;

    // Retract: the stage that was out (capped at 1) collapses while the shape holds 0.3 s if a
    // second stage was showing, then springs back to the drop; blur stays 1 during the hold and
    // rises to 6 over 0.12 s.
    if (values.retractStart) {
        const double r = now - *values.retractStart;
        double g0 = demoGrow(shown, *values.retractStart - values.dropStart);
        const double delay = g0 > 0.01 ? 0.3 : 0;
        g0 = std::min(g0, 1.0);
        const double g = g0 * (1 - std::min(springAt(kStageCollapse, r), 1.0));
        const DemoCardSize card = demoCardSize(shown, demo, g, measurer);
        // The card's top sits 28 below the screen's top.
        const double centre0 = card.height / 2 + kCardTop;
        const double k = springAt(kPullBack, r - delay);
        w = card.width + (kDropWidth - card.width) * k;
        h = card.height + (kDropHeight - card.height) * k;
        c = centre0 + (kDropCentreY - centre0) * k;
        radius = card.cornerRadius;
        // The card fades out over the first 0.1 s.
        layout.reveal = std::max(0.0, 1 - r / 0.1);
        layout.grow = g;
        layout.blur = r < delay ? 1 : 1 + 5 * std::min((r - delay) / 0.12, 1.0);
    } else {
        const double t = now - values.dropStart;
        // Before the drop's start (such as the first 0.35 s) only the notch shows.
        if (t <= 0)
            return DemoLayout::hiddenLayout();
        if (t < kSwell) {
            const double s = smooth(t / kSwell);
            // The drop grows 4 taller and moves down 9, so it ends centred at 18, where the travel
            // spring starts.
            layout.frame = QRectF(centreX - kDropWidth / 2, kDropCentreY + 9 * s - (kDropHeight + 4 * s) / 2,
                                  kDropWidth, kDropHeight + 4 * s);
            layout.cornerRadius = 9;
            layout.blur = 6;
            return layout;
        }
        const double g = demoGrow(shown, t);
        const DemoCardSize card = demoCardSize(shown, demo, g, measurer);
        // Size springs from 0.24 s, travel from 0.2 s; the centre goes from 18 to the card's
        // centre, 28 + height / 2.
        const double size = springAt(kDropSize, t - 0.24);
        w = kDropWidth + (card.width - kDropWidth) * size;
        h = kDropHeight + (card.height - kDropHeight) * size;
        c = 18 + (card.height / 2 + 10) * springAt(kDropTravel, t - kSwell);
        radius = card.cornerRadius;
        // The card fades in from 0.42 s to 0.62 s while the blur eases from 6 (at 0.32 s) to 1.
        layout.reveal = clamp01((t - 0.42) / 0.2);
        layout.grow = g;
        layout.blur = 6 - 5 * smooth(clamp01((t - 0.32) / 0.3));
    }
    // Spring overshoot can drive w or h near or below zero; the frame keeps each side at least 2.
    const double width = std::max(w, kMinimumSide);
    const double height = std::max(h, kMinimumSide);
    layout.frame = QRectF(centreX - w / 2, c - h / 2, width, height);
    // At most half of either side and never below 0, since w or h can come out negative.
    layout.cornerRadius = std::min({radius, w / 2, h / 2});
    layout.cornerRadius = std::max(layout.cornerRadius, 0.0);
    return layout;
}

double hudLevel(double t)
{
    // 0.55 ± 0.35 spans 0.2 to 0.9, so the level runs in sixteenths from 3/16 to 14/16.
    return std::round(16 * (0.55 + 0.35 * std::sin(1.3 * t))) / 16;
}

double hudBarOpacity(double m)
{
    // m is clamped to [0, 1], so the stage's overshoot past 1 changes no opacity.
    return std::max(0.0, 1 - 2 * clamp01(m));
}

double hudRingOpacity(double m)
{
    return std::max(0.0, 2 * clamp01(m) - 1);
}

double missedPillOpacity(double m)
{
    // 1 − 2.5 × 0.4 = 0: gone by m = 0.4.
    return std::max(0.0, 1 - 2.5 * clamp01(m));
}

double missedListOpacity(double m)
{
    return std::max(0.0, 2 * clamp01(m) - 1);
}

} // namespace DemoLayouts
