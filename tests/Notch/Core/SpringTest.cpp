/*
 * Checks Spring, a damped-oscillator animation value, against an independent RK4 integration. It
 * also checks the rules for settling, retargeting, kicks, snaps, reduced motion and invalid
 * parameters. Value, velocity and isMoving are read at absolute times, while state takes the time
 * elapsed since t0. moveTo and kick restart the motion from the spring's sample at that moment, so
 * the curve never jumps. SpringTest resets MotionPreference after each test so reduced motion set
 * in one test cannot leak into the next.
 */
#include "Notch/Core/Spring.h"
#include "Platform/MotionPreference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNow = 800'000'000.0; // a realistic reference-date time, to keep rounding honest

// The same oscillator, x'' = −2ζω x' − ω² x, stepped with classic RK4.
struct Integrated
{
    double offset;
    double velocity;
};

// Runs the oscillator from offset p and velocity u for the given duration in fixed RK4 steps of
// dt. For example, 0.35 s at 1e-5 gives 35000 steps.
Integrated integrate(double p, double u, double omega, double zeta, double duration, double dt)
{
    auto accel = [&](double x, double v) { return -2 * zeta * omega * v - omega * omega * x; };
    double x = p;
    double v = u;
    // Rounding instead of truncating keeps a quotient such as 34999.9999 from dropping the last
    // step.
    const int steps = int(std::lround(duration / dt));
    for (int i = 0; i < steps; ++i) {
        // Each stage pairs the slope of the offset (the velocity) with the slope of the velocity
        // (the acceleration), evaluated at the start, twice at the midpoint, then at the end.
        const double k1x = v, k1v = accel(x, v);
        const double k2x = v + dt / 2 * k1v, k2v = accel(x + dt / 2 * k1x, v + dt / 2 * k1v);
        const double k3x = v + dt / 2 * k2v, k3v = accel(x + dt / 2 * k2x, v + dt / 2 * k2v);
        const double k4x = v + dt * k3v, k4v = accel(x + dt * k3x, v + dt * k3v);
        x += dt / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += dt / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    return {x, v};
}

// Sets the motion fields directly rather than through moveTo, since moveTo would restart from the
// resting spring's own sample with zero velocity instead of the given v0.
Spring moving(double target, double origin, double v0, double omega, double zeta)
{
    Spring s = Spring::atRest(origin, kNow, omega, zeta);
    s.v0 = v0;
    s.target = target;
    s.settleTime = s.settleEstimate(origin, v0, kNow);
    return s;
}

class SpringTest : public ::testing::Test
{
protected:
    // Reduced motion is global, so it is switched off after every test.
    void TearDown() override { MotionPreference::setReduced(false); }
};

struct OscillatorCase
{
    std::string name;
    double zeta;
    // v0 is the start velocity, and omega the angular frequency in radians per second.
    double p; // origin − target
    double v0;
    double omega;
};

class SpringAgainstIntegration : public ::testing::TestWithParam<OscillatorCase>
{};

TEST_P(SpringAgainstIntegration, ClosedFormFollowsTheOscillator)
{
    const OscillatorCase c = GetParam();
    const double target = 40;
    const Spring s = moving(target, target + c.p, c.v0, c.omega, c.zeta);
    // Tolerances scale with the motion's size. For criticalFromVelocityOnly, scale is 0 + 300 /
    // 15.708 ≈ 19.1, giving an offset tolerance of about 1.9e-6.
    const double scale = std::abs(c.p) + std::abs(c.v0) / c.omega;
    // From 0.999 on the solver is critically damped by design; compare with that oscillator.
    const double solvedZeta = c.zeta >= Spring::criticalZeta ? 1.0 : c.zeta;

    for (double tau : {0.01, 0.05, 0.1, 0.2, 0.35, 0.6, 1.0}) {
        const Integrated expected = integrate(c.p, c.v0, c.omega, solvedZeta, tau, 1e-5);
        const Spring::State state = s.state(tau);
        EXPECT_NEAR(state.offset, expected.offset, 1e-7 * scale) << "τ = " << tau;
        EXPECT_NEAR(state.velocity, expected.velocity, 1e-7 * scale * c.omega) << "τ = " << tau;
        // After settleTime the spring reads its exact target, so only earlier times can match the
        // integration. The looser 1e-6 allows for kNow + τ carrying about 1e-7 s of rounding.
        if (kNow + tau < s.settleTime) {
            EXPECT_NEAR(s.value(kNow + tau), target + expected.offset, 1e-6 * scale);
            EXPECT_NEAR(s.velocity(kNow + tau), expected.velocity, 1e-6 * scale * c.omega);
        }
    }
}

// The 0.999 case is integrated as critical and the 0.998 case as under-damped, so together they
// bracket criticalZeta.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpringAgainstIntegration,
    ::testing::Values(OscillatorCase{"criticalFromDisplacement", 1.0, 1.0, 0.0, Spring::defaultOmega},
                      OscillatorCase{"criticalFromVelocityOnly", 1.0, 0.0, 300.0, Spring::defaultOmega},
                      OscillatorCase{"criticalAgainstItsVelocity", 1.0, -120.0, 900.0, 2 * M_PI / 0.25},
                      OscillatorCase{"criticalAtThreshold", 0.999, 8.0, -30.0, Spring::defaultOmega},
                      OscillatorCase{"justUnderDamped", 0.998, 8.0, -30.0, Spring::defaultOmega},
                      OscillatorCase{"bouncy", 0.6, -50.0, 0.0, 2 * M_PI / 0.5},
                      OscillatorCase{"veryBouncyWithVelocity", 0.3, 10.0, 250.0, 2 * M_PI / 0.35},
                      OscillatorCase{"leastDamping", 0.05, 1.0, -5.0, 2 * M_PI / 0.8}),
    [](const auto &info) { return info.param.name; });

// The default motion is ω = 2π / 0.4 ≈ 15.708 with ζ = 1. The settle time equals the start time,
// so the spring is not moving.
TEST_F(SpringTest, NewSpringRestsOnItsValueWithTheDefaultMotion)
{
    const Spring s = Spring::atRest(0, kNow);
    EXPECT_EQ(s, (Spring{0, 0, 0, kNow, 2 * M_PI / 0.4, 1, kNow}));
    EXPECT_NEAR(s.omega, 15.708, 1e-3);
    EXPECT_FALSE(s.isMoving(kNow));
    EXPECT_EQ(s.value(kNow - 5), 0.0); // a spring at rest reads its target at any time
    EXPECT_EQ(s.velocity(kNow + 5), 0.0);
}

TEST_F(SpringTest, BeforeItsStartASpringReadsItsOriginAndStartVelocity)
{
    Spring s = moving(0, 12, -40, Spring::defaultOmega, 0.7);
    s.t0 = kNow + 1; // a motion scheduled to start later
    // The settle estimate is recomputed from the later start so the motion is consistent with t0.
    s.settleTime = s.settleEstimate(12, -40, s.t0);
    for (double t : {kNow, kNow + 0.5, kNow + 0.999}) {
        EXPECT_EQ(s.value(t), 12.0);
        EXPECT_EQ(s.velocity(t), -40.0);
    }
    EXPECT_EQ(s.value(s.t0), 12.0);
}

// Settling is a hard cut: from settleTime on, value and velocity read exactly target and 0, while
// one ulp earlier the spring still moves.
TEST_F(SpringTest, FromTheSettleTimeOnTheValueIsExactlyTheTarget)
{
    for (double zeta : {1.0, 0.5, 0.1}) {
        const Spring s = moving(100, 0, 0, Spring::defaultOmega, zeta);
        ASSERT_GT(s.settleTime, kNow);
        // The closed form has not quite arrived, but the spring reads as arrived.
        EXPECT_NE(s.state(s.settleTime - s.t0).offset, 0.0);
        for (double t : {s.settleTime, s.settleTime + 1e-9, s.settleTime + 10}) {
            EXPECT_EQ(s.value(t), 100.0) << "ζ " << zeta;
            EXPECT_EQ(s.velocity(t), 0.0) << "ζ " << zeta;
            EXPECT_FALSE(s.isMoving(t));
        }
        EXPECT_TRUE(s.isMoving(std::nextafter(s.settleTime, 0.0)));
    }
}

TEST_F(SpringTest, SettleEstimateFollowsTheAmplitude)
{
    const Spring s = moving(10, 10, 0, Spring::defaultOmega, 0.8);
    const double y = 12, v = Spring::defaultOmega;
    // Worked example: ln(3 / 0.002) ≈ 7.313. Dividing by ω·ζ ≈ 12.566 gives 0.582, times 1.25
    // gives 0.727, plus 0.03 gives ≈ 0.757 s after now.
    const double a = 2 + 1; // |y − target| + |v| / ω
    EXPECT_DOUBLE_EQ(s.settleEstimate(y, v, kNow),
                     kNow + std::log(a / 0.002) / (Spring::defaultOmega * 0.8) * 1.25 + 0.03);
    // Amplitudes of 0.001 and below count as already at rest, so the estimate is now itself.
    EXPECT_EQ(s.settleEstimate(10.0005, 0, kNow), kNow);
    EXPECT_EQ(s.settleEstimate(10.001, 0, kNow), kNow); // 0.001 itself does not move
}

// Between 0.001 and 0.002 the logarithm is negative. At 0.0019, ln(0.95) / 15.708 × 1.25 ≈ −0.004,
// so settling comes 0.026 s after the start.
TEST_F(SpringTest, AnAmplitudeBetweenTheThresholdsSettlesAlmostAtOnce)
{
    for (double amplitude : {0.0011, 0.0015, 0.0019}) {
        Spring s = Spring::atRest(5, kNow);
        s.moveTo(5 + amplitude, Spring::defaultOmega, 1, kNow);
        EXPECT_LE(s.settleTime, kNow + 0.03) << amplitude;
        EXPECT_EQ(s.value(kNow + 0.03), 5 + amplitude);
    }
    // Small enough that the logarithm outweighs the 0.03 s margin: the settle time lies before
    // the start, and the spring reads as resting on its target at once.
    Spring s = Spring::atRest(5, kNow);
    // At 0.0011, ln(0.55) / 15.708 × 1.25 ≈ −0.048, and adding 0.03 still lands 0.018 s before the
    // start.
    s.moveTo(5.0011, Spring::defaultOmega, 1, kNow);
    EXPECT_LT(s.settleTime, kNow);
    EXPECT_FALSE(s.isMoving(kNow));
    EXPECT_EQ(s.value(kNow), 5.0011);
    EXPECT_EQ(s.velocity(kNow), 0.0);
}

TEST_F(SpringTest, CriticalAndJustUnderDampedGiveNearlyTheSameCurve)
{
    const Spring critical = moving(0, 30, 200, Spring::defaultOmega, 0.999);
    const Spring under = moving(0, 30, 200, Spring::defaultOmega, 0.998);
    double largest = 0;
    // The two curves are sampled every millisecond over one second, and the largest gap between
    // them must stay below 0.05.
    for (double tau = 0; tau <= 1.0; tau += 0.001) {
        const double a = critical.state(tau).offset;
        const double b = under.state(tau).offset;
        largest = std::max(largest, std::abs(a - b));
    }
    EXPECT_LT(largest, 0.05); // of a 30 + 200/ω ≈ 43 point swing
    // They really are different formulas: the critical one has no oscillating term.
    EXPECT_NE(critical.state(0.3).offset, under.state(0.3).offset);
}

TEST_F(SpringTest, MoveToContinuesFromTheCurrentMotion)
{
    Spring s = Spring::atRest(0, kNow);
    s.moveTo(100, Spring::defaultOmega, 0.7, kNow);
    const double later = kNow + 0.1;
    const Spring::Sample before = s.sample(later);

    // Retargeting takes origin and v0 from the sample at that moment, and replaces target, ω and ζ
    // with the new ones.
    s.moveTo(-20, 2 * M_PI / 0.3, 1, later);
    EXPECT_EQ(s.origin, before.value);
    EXPECT_EQ(s.v0, before.velocity);
    EXPECT_EQ(s.t0, later);
    EXPECT_EQ(s.target, -20.0);
    EXPECT_EQ(s.omega, 2 * M_PI / 0.3);
    EXPECT_EQ(s.zeta, 1.0);
    EXPECT_EQ(s.settleTime, s.settleEstimate(before.value, before.velocity, later));
    EXPECT_NEAR(s.value(later + 1e-6), before.value, 1e-3); // no jump
}

TEST_F(SpringTest, KickAddsVelocityAtThatMoment)
{
    Spring s = Spring::atRest(50, kNow);
    s.moveTo(80, Spring::defaultOmega, 0.8, kNow);
    const double at = kNow + 0.05;
    const Spring::Sample before = s.sample(at);

    // A kick adds −300 to the sampled velocity and keeps target, ω and ζ, restarting the motion at
    // that moment.
    s.kick(-300, at);
    EXPECT_EQ(s.origin, before.value);
    EXPECT_EQ(s.v0, before.velocity - 300);
    EXPECT_EQ(s.t0, at);
    EXPECT_EQ(s.target, 80.0);
    EXPECT_EQ(s.omega, Spring::defaultOmega);
    EXPECT_EQ(s.zeta, 0.8);
    EXPECT_EQ(s.settleTime, s.settleEstimate(before.value, before.velocity - 300, at));

    Spring rest = Spring::atRest(3, kNow);
    // A kick alone sets a resting spring moving away from its value.
    rest.kick(500, kNow + 1);
    EXPECT_TRUE(rest.isMoving(kNow + 1.01));
    EXPECT_GT(rest.value(kNow + 1.01), 3.0);
}

TEST_F(SpringTest, KickUnderReducedMotionChangesNothing)
{
    Spring s = Spring::atRest(50, kNow);
    s.moveTo(80, Spring::defaultOmega, 0.6, kNow);
    const Spring before = s;
    // Under reduced motion a kick is ignored, whether the spring is moving or resting.
    MotionPreference::setReduced(true);
    s.kick(400, kNow + 0.1);
    EXPECT_EQ(s, before); // all seven fields

    Spring resting = Spring::atRest(7, kNow);
    const Spring restingBefore = resting;
    resting.kick(-90, kNow + 2);
    EXPECT_EQ(resting, restingBefore);
}

TEST_F(SpringTest, KickWithoutVelocityLeavesARestingSpringAtRest)
{
    Spring s = Spring::atRest(7, kNow);
    // A zero kick still restarts t0 and settleTime at the kick time, but the spring stays at rest.
    s.kick(0, kNow + 3);
    EXPECT_EQ(s, (Spring{7, 7, 0, kNow + 3, Spring::defaultOmega, 1, kNow + 3}));
    EXPECT_FALSE(s.isMoving(kNow + 3));
}

TEST_F(SpringTest, SnapRestsOnTheValueAtOnce)
{
    Spring s = Spring::atRest(0, kNow);
    s.moveTo(100, Spring::defaultOmega, 0.4, kNow);
    // Snapping makes origin and target the given value with zero velocity and settles at once,
    // keeping ω and ζ.
    s.snap(33, kNow + 0.2);
    EXPECT_EQ(s, (Spring{33, 33, 0, kNow + 0.2, Spring::defaultOmega, 0.4, kNow + 0.2}));
    EXPECT_EQ(s.value(kNow + 0.2), 33.0);
    EXPECT_EQ(s.velocity(kNow + 0.2), 0.0);
}

TEST_F(SpringTest, AnswerDoesNotDependOnHowOftenFramesAsk)
{
    Spring s = Spring::atRest(0, kNow);
    s.moveTo(10, Spring::defaultOmega, 0.5, kNow);
    const Spring copy = s;
    // Reading the spring at 120 frames per second must not change its state, so a later read
    // matches the untouched copy.
    for (double t = kNow; t < kNow + 0.3; t += 1.0 / 120)
        (void)s.value(t);
    EXPECT_EQ(s.value(kNow + 0.3), copy.value(kNow + 0.3));
}

// Hardening: values from callers that would leave a spring never settling or reading NaN.
struct HostileMotion
{
    std::string name;
    double target;
    double omega;
    double zeta;
};

class SpringHostileMotion : public ::testing::TestWithParam<HostileMotion>
{};

// ζ is clamped into [minZeta, maxZeta]. Every frame over two seconds must be finite, and an hour
// later the spring must be at rest.
TEST_P(SpringHostileMotion, EveryFrameStaysFiniteAndTheSpringSettles)
{
    const HostileMotion c = GetParam();
    Spring s = Spring::atRest(5, kNow);
    s.moveTo(c.target, c.omega, c.zeta, kNow);
    EXPECT_TRUE(std::isfinite(s.settleTime));
    EXPECT_GE(s.zeta, Spring::minZeta);
    EXPECT_LE(s.zeta, Spring::maxZeta);
    for (double t = kNow; t < kNow + 2; t += 0.01)
        ASSERT_TRUE(std::isfinite(s.value(t))) << t - kNow;
    EXPECT_FALSE(s.isMoving(kNow + 3600));
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Cases, SpringHostileMotion,
                         ::testing::Values(HostileMotion{"zeroDamping", 20, Spring::defaultOmega, 0},
                                           HostileMotion{"negativeDamping", 20, Spring::defaultOmega, -0.5},
                                           HostileMotion{"nanDamping", 20, Spring::defaultOmega, kNaN},
                                           HostileMotion{"overDamped", 20, Spring::defaultOmega, 3},
                                           HostileMotion{"zeroFrequency", 20, 0, 1},
                                           HostileMotion{"infiniteFrequency", 20, kInf, 1},
                                           HostileMotion{"nanTarget", kNaN, Spring::defaultOmega, 1},
                                           HostileMotion{"infiniteTarget", kInf, Spring::defaultOmega, 1}),
                         [](const auto &info) { return info.param.name; });

TEST_F(SpringTest, HostileInputsKeepOrEndTheMotionPredictably)
{
    Spring s = Spring::atRest(5, kNow);
    // Zero damping is raised to minZeta rather than left oscillating forever.
    s.moveTo(20, Spring::defaultOmega, 0, kNow);
    EXPECT_EQ(s.zeta, Spring::minZeta);

    Spring instant = Spring::atRest(5, kNow);
    instant.moveTo(20, 0, 1, kNow); // no frequency: nothing to animate, arrive at once
    EXPECT_EQ(instant.value(kNow), 20.0);

    // atRest replaces ω = 0 with defaultOmega and ζ = 0 with minZeta.
    Spring undamped = Spring::atRest(5, kNow, 0, 0); // neither moves nor settles as given
    EXPECT_EQ(undamped.omega, Spring::defaultOmega);
    EXPECT_EQ(undamped.zeta, Spring::minZeta);
    undamped.kick(100, kNow);
    EXPECT_TRUE(std::isfinite(undamped.settleTime));

    Spring kept = Spring::atRest(5, kNow);
    kept.moveTo(9, Spring::defaultOmega, 1, kNow);
    const Spring before = kept;
    // A NaN target and NaN or infinite kicks are ignored, leaving every field as it was.
    kept.moveTo(kNaN, Spring::defaultOmega, 1, kNow + 0.1);
    kept.kick(kNaN, kNow + 0.1);
    kept.kick(kInf, kNow + 0.1);
    EXPECT_EQ(kept, before);
}

} // namespace
