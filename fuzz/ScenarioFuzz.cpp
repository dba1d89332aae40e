// The notch-sim scenario file, as notch-sim, notch-render and the tests read it.
#include "FuzzSupport.h"
#include "sim/Scenario.h"

#include <algorithm>
#include <cmath>

namespace {

bool inRange(double value)
{
    return std::isfinite(value) && value >= 0 && value <= Scenario::maxDuration;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    QString error;
    const std::optional<Scenario> scenario = Scenario::parse(Fuzz::bytes(data, size), &error);
    if (!scenario) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(std::isfinite(scenario->displayDuration));
    FUZZ_CHECK(std::is_sorted(scenario->renderTimes.begin(), scenario->renderTimes.end()));
    for (double t : scenario->renderTimes)
        FUZZ_CHECK(inRange(t));
    if (scenario->until)
        FUZZ_CHECK(inRange(*scenario->until));
    double last = 0;
    for (const ScenarioStep &step : scenario->steps) {
        FUZZ_CHECK(inRange(step.at) && step.at >= last);
        FUZZ_CHECK(std::isfinite(step.number));
        last = step.at;
        if (step.card.holdSeconds)
            FUZZ_CHECK(std::isfinite(*step.card.holdSeconds));
        if (step.card.meetingStartIn)
            FUZZ_CHECK(std::isfinite(*step.card.meetingStartIn));
        if (step.card.invite)
            FUZZ_CHECK(std::isfinite(step.card.invite->startIn));
        if (step.card.join)
            FUZZ_CHECK(step.card.join->url.isValid());
        if (step.dropPoint)
            FUZZ_CHECK(std::isfinite(step.dropPoint->x()) && std::isfinite(step.dropPoint->y()));
    }
    const ScenarioGeometry &geometry = scenario->geometry;
    FUZZ_CHECK(geometry.notchSize.width() > 0 && geometry.notchSize.height() > 0
               && std::isfinite(geometry.backingScale));
    FUZZ_CHECK(std::isfinite(geometry.panelSize.width()) && std::isfinite(geometry.panelSize.height()));
    return 0;
}
