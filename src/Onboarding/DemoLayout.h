#pragma once

#include "Onboarding/OnboardingDemo.h"
#include "Onboarding/OnboardingFeature.h"

#include <QRectF>
#include <QSizeF>
#include <optional>

class TextMeasurer;

// One frame of the demo screen: the black drop under the notch and how its card shows. A pure
// function of the time and the screen's stored values, so any frame can be drawn on its own.
struct DemoLayout
{
    QRectF frame;           // the drop, in the 330 × 236 screen's points
    bool hidden = true;     // nothing but the notch
    double cornerRadius = 0;
    double reveal = 0;      // the card's opacity (and scale 0.9 + 0.1 × reveal)
    double grow = 0;        // second stage of the HUD and missed demos
    double blur = 6;        // melt radius: 6 while joined to the notch, 1 when apart

    static DemoLayout hiddenLayout() { return {}; }
};

// What the demo screen keeps between frames; times are seconds on one monotonic clock.
struct DemoScreenValues
{
    std::optional<OnboardingFeature> shown;
    double dropStart = 0;
    std::optional<double> retractStart;
};

struct DemoCardSize
{
    double width = 0;
    double height = 0;
    double cornerRadius = 0;
};

namespace DemoLayouts {

constexpr double screenWidth = 330;
constexpr double screenHeight = 236;
constexpr double centreX = 165;
constexpr double cardScale = 0.68;
constexpr double switchDelay = 0.38;     // a change while the card is simply out
constexpr double longSwitchDelay = 0.68; // a change during a second stage
constexpr double firstDropDelay = 0.35;  // only the notch at first

// Step response of a spring with response `response` s and damping ratio `damping` < 1, u s after
// its start: 0 before, overshooting 1, settling on 1.
double spring(double response, double damping, double u);
double demoGrow(OnboardingFeature feature, double t);
// Full-size card of the feature at second-stage progress g (380 × 84 where a card needs demo
// data that is missing; the missed demo then counts 3 entries).
QSizeF demoCardBaseSize(OnboardingFeature feature, const std::optional<OnboardingDemo> &demo, double g,
                        const TextMeasurer &measurer);
DemoCardSize demoCardSize(OnboardingFeature feature, const std::optional<OnboardingDemo> &demo, double g,
                          const TextMeasurer &measurer);
DemoLayout demoLayout(const DemoScreenValues &values, double now, const std::optional<OnboardingDemo> &demo,
                      const TextMeasurer &measurer);
// Entries of the missed demo: the sample's, or 3 without sample data.
int missedCount(const std::optional<OnboardingDemo> &demo);
// Height of the missed list for n entries.
double missedListHeight(int n);

// The composed demos, at second-stage progress m (the layout's grow):
// the HUD's level at time t, round(16 × (0.55 + 0.35 sin 1.3t)) / 16, half away from zero;
double hudLevel(double t);
// the bar fades out over the first half of the stage and the ring in over the second;
double hudBarOpacity(double m);
double hudRingOpacity(double m);
// the missed pill fades out by m = 0.4, the list in over the second half.
double missedPillOpacity(double m);
double missedListOpacity(double m);

} // namespace DemoLayouts
