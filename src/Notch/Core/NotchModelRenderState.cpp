/*
 * Turns the springs and geometry into one frame's NotchRenderState. renderState samples each
 * spring at time t and derives the notch, card blob, HUD and back-card values from them. It
 * applies velocity stretch, HUD push, discard squeeze and orbit, then calls appendDroplets.
 * appendDroplets fills the frame's droplet array with orbit, chain, hover, crumble and splash
 * droplets; under reduced motion only the orbit ones are added. The splash table, crumble seeds
 * and two sampled curves are built on first use and reused for every frame.
 */
#include "Notch/Core/NotchModel.h"
#include "Platform/MotionPreference.h"
#include "Support/VectorState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

struct SplashDrop
{
    // dx runs from about 1 to −1 across the half circle, and dy stays within 0.1 … 1, so each drop
    // points downward on screen.
    double dx, dy, size, delay;
    double length; // of (dx, dy), at least 0.01
};

// Built once per process: the droplets spray from the lower half of the card's outline.
const std::array<SplashDrop, 14> &splashTable()
{
    static const std::array<SplashDrop, 14> table = [] {
        std::array<SplashDrop, 14> drops{};
        for (int i = 0; i < 14; ++i) {
            // The angles are centred in 14 equal slices of 0 … π. For i = 1 this gives size 6 +
            // 1.7 × 2 = 9.4 and delay 0.42 × 5 / 14 = 0.15.
            const double theta = (i + 0.5) * pi / 14;
            const double dx = std::cos(theta);
            const double dy = 0.1 + 0.9 * std::min(1.5 * std::sin(theta), 1.0);
            drops[size_t(i)] = {dx, dy, 6 + 1.7 * ((7 * i) % 5), 0.42 * ((5 * i) % 14) / 14.0,
                                std::max(std::sqrt(dx * dx + dy * dy), 0.01)};
        }
        return drops;
    }();
    return table;
}

// The eight pseudo-random numbers of each of the 24 crumble particles, fixed for the process.
using CrumbleSeeds = std::array<std::array<double, 9>, 24>;
const CrumbleSeeds &crumbleSeeds()
{
    static const CrumbleSeeds seeds = [] {
        CrumbleSeeds table{};
        for (int i = 0; i < 24; ++i) {
            for (int k = 1; k <= 8; ++k) {
                // Keeping only the fractional part leaves each value in 0 … 1.
                const double x = std::sin(127.1 * i + 311.7 * k) * 43758.5453;
                table[size_t(i)][size_t(k)] = x - std::floor(x);
            }
        }
        return table;
    }();
    return seeds;
}

double clamp(double x, double lo, double hi)
{
    return std::min(std::max(x, lo), hi);
}

// A function on 0 … 1 sampled once and read back by linear interpolation: the droplets' curves
// come out within a millionth of the exact ones, far below what a float of a droplet keeps, for
// none of the cost of a power or a sine per droplet.
class SampledCurve
{
public:
    static constexpr int steps = 1024;

    template <typename F> explicit SampledCurve(F f)
    {
        for (int i = 0; i <= steps; ++i)
            m_values[size_t(i)] = f(double(i) / steps);
    }
    // x is held to 0 … 1.
    double at(double x) const
    {
        // For example, x = 0.5 gives k = 512 and returns sample 512 exactly, while x = 1 gives i =
        // 1023 with full weight on the last sample.
        const double k = clamp(x, 0, 1) * steps;
        const int i = std::min(int(k), steps - 1);
        return m_values[size_t(i)] + (m_values[size_t(i + 1)] - m_values[size_t(i)]) * (k - i);
    }

private:
    std::array<double, steps + 1> m_values{};
};

// x^2.6: how the crumble particles are pulled in and how their trail spreads.
const SampledCurve &crumblePull()
{
    static const SampledCurve curve([](double x) { return std::pow(x, 2.6); });
    return curve;
}

// sin(πx): the sideways swing of a crumble particle and the splash's flight out.
const SampledCurve &halfSine()
{
    static const SampledCurve curve([](double x) { return std::sin(x * pi); });
    return curve;
}

} // namespace

NotchRenderState NotchModel::renderState(double t) const
{
    using Kind = NotchNotification::Kind;
    // Frames are a hot path: leave any dirty upper vector state behind first.
    clearUpperVectorState();
    const bool reduced = MotionPreference::reduced();
    const auto S = [&](NotchSpring spring) { return springs[spring].value(t); };

    const double W = m_geometry.panelSize.width();
    const QSizeF N = m_geometry.notchSize;
    const QSizeF closed = closedSize();
    const double ch = closed.height();

    const double cx = W / 2;
    const Spring::Sample centre = springs[NotchSpring::blobCenterY].sample(t);
    // The velocity stretch is 0.18 · tanh(|v| / 324), so 900 pt/s gives about 0.18. The blob
    // narrows by 0.4 · s and lengthens by s, and s is zero under reduced motion or at rest.
    const double s =
        reduced || centre.velocity == 0 ? 0.0 : 0.18 * std::tanh((std::abs(centre.velocity) / 1800) / 0.18);

    const double hw = std::max(S(NotchSpring::hudWidth), 0.0);
    const double hh = std::max(S(NotchSpring::hudHeight), 0.0);

    const double NW = S(NotchSpring::notchWidth) + S(NotchSpring::notchExtraWidth);
    double NH = S(NotchSpring::notchHeight);
    // Without a hardware notch, the HUD opens one: 15 pt of HUD height gives half the closed
    // height, and 30 pt gives all of it.
    if (!m_geometry.hasHardwareNotch)
        NH = std::max(NH, std::min(hh / 30, 1.0) * ch);

    const bool pill = m_current && m_current->kind == Kind::missedPill;
    double gap = pill ? 6 : (m_lockLayout ? 4 : 18);
    // On the lock layout with a card centre set, the gap becomes the distance from the notch's
    // bottom to the card's top.
    if (m_lockLayout && m_lockCardCenterY && m_current && !pill)
        gap = cardCenterY(*m_current) - cardSize(*m_current).height() / 2 - N.height();

    const double hudY = S(NotchSpring::hudCenterY);
    const QRectF hud(cx - hw / 2, hudY - hh / 2, hw, hh);
    // push keeps the card 10 pt below the HUD. For example, a HUD bottom at 60 with gap plus
    // closed height of 50 pushes by 20.
    const double push = hh > 0 ? std::max(hud.bottom() + 10 - (gap + ch), 0.0) : 0.0;

    const double q = clamp(S(NotchSpring::discardSqueeze), -0.04, 1);
    const double f = clamp(S(NotchSpring::discardPoof), -0.3, 1);

    double bw = std::max((1 - 0.4 * s) * S(NotchSpring::blobWidth), 0.0);
    double bh = std::max((1 + s) * S(NotchSpring::blobHeight), 0.0);
    double br = std::max(S(NotchSpring::blobRadius), 0.0);
    const double unsqueezedWidth = bw;
    // Squeeze q draws the blob toward a 54-pt bubble, and poof f shrinks it by up to 60 %. With no
    // stretch, q = 0.5 turns a 300-wide blob 177 wide. The corner follows only positive q.
    if (q != 0 || f != 0) {
        const double k = 1 - 0.6 * f;
        const double Bw = 54 * (1 - 0.4 * s);
        const double Bh = 54 * (1 + s);
        bw = std::max(k * (bw + q * (Bw - bw)), 0.0);
        bh = std::max(k * (bh + q * (Bh - bh)), 0.0);
        br = std::max(k * (br + std::max(q, 0.0) * (std::min(Bw, Bh) / 2 - br)), 0.0);
    }
    // q2 reaches 1 at q = 0.5, so the content and the card behind are gone within the first half
    // of the squeeze.
    const double q2 = clamp(2 * q, 0, 1);

    double discardProgress = 0;
    // Without an armed discard, progress is 0 or 1 depending on vanishRequested; once armed, it
    // runs from 0 to 1 over 0.4 s.
    if (!discardArmedAt)
        discardProgress = vanishRequested ? 1 : 0;
    else
        discardProgress = clamp((t - *discardArmedAt) / 0.4, 0, 1);

    const double mx = S(NotchSpring::blobCenterX);
    const double my = S(NotchSpring::cardOffsetY) + push + centre.value;
    QRectF blob(mx - bw / 2, my - bh / 2, bw, bh);
    const double orbit = S(NotchSpring::orbit);
    // The orbit traces a circle of radius 22 · a every 1.4 s, starting at the blob's own place,
    // where both offsets are zero at theta 0. a is capped at 1.15.
    if (orbit > 0.001) {
        const double a = std::min(orbit, 1.15);
        const double theta = 2 * pi * (t - orbitStart) / 1.4;
        blob.translate(22 * a * std::sin(theta), 22 * a * (1 - std::cos(theta)));
    }

    NotchRenderState state;
    state.drops.clear(); // filled below, in place
    appendDroplets(state, t, blob, unsqueezedWidth, q, mx, my, orbit);

    const QSizeF rest = restNotchSize();
    // The ears grow as the notch widens past its rest width, reaching full radius 10 at 16 pt
    // wider. Without a hardware notch, extra height relative to the notch height counts too.
    double e = (NW - rest.width()) / 16;
    if (!m_geometry.hasHardwareNotch)
        e = N.height() > 1 ? std::max(e, (NH - rest.height()) / N.height()) : std::max(e, NH - rest.height());

    state.notchRect = QRectF(cx - NW / 2, -40, NW, NH + 40);
    state.notchRadius = m_geometry.hasHardwareNotch ? 10 : 9;
    state.blobRect = blob;
    state.blobRadius = br;
    state.earRadius = e > 0 ? 10 * std::min(e, 1.0) : 0;
    state.gooeyness = std::max(S(NotchSpring::gooeyness), 0.0);
    // A smoothstep of q2 fades the content fully out by q = 0.5.
    state.contentOpacity = (1 - q2 * q2 * (3 - 2 * q2)) * clamp(S(NotchSpring::contentOpacity), 0, 1);
    state.contentScale = (1 - 0.15 * std::max(q, 0.0)) * S(NotchSpring::contentScale);
    state.hudRect = hud;
    state.hudRadius = std::min(m_hud->cornerRadius(), std::min(hw, hh) / 2);
    state.hudGoo = std::max(S(NotchSpring::hudGoo), 0.0);
    state.hudOpacity = clamp(S(NotchSpring::hudOpacity), 0, 1);
    state.hudLevel = clamp(S(NotchSpring::hudLevel), 0, 1);
    state.discardSqueeze = std::max(q, 0.0);
    state.discardProgress = discardProgress;
    state.discardPoof = std::max(f, 0.0);
    state.backProgress = S(NotchSpring::backProgress);
    state.backOpacity = (1 - q2) * clamp(S(NotchSpring::backOpacity), 0, 1);
    state.backDrop = S(NotchSpring::backDrop);
    state.tovrinPoint = QPointF(S(NotchSpring::tovrinX), S(NotchSpring::tovrinY));
    state.tovrinAmount = std::max(S(NotchSpring::tovrinAmount), 0.0);
    return state;
}

void NotchModel::appendDroplets(NotchRenderState &state, double t, const QRectF &blob, double unsqueezedWidth, double q,
                                double mx, double my, double orbit) const
{
    const bool reduced = MotionPreference::reduced();
    DropletArray &drops = state.drops;
    const auto append = [&drops](double x, double y, double size) { drops.append(float(x), float(y), float(size)); };

    // Orbit droplets: one shed every 0.18 s where the blob's centre passed, newest first.
    if (orbit > 0.001) {
        const double a = std::min(orbit, 1.15);
        // n counts shedding moments so far. The loop walks from newest to oldest and stops at the
        // first droplet older than 1.2 s, since the rest are older still. Each droplet falls by 6
        // · age² and shrinks to zero at 1.2 s.
        const int n = int(std::floor(std::max(t - orbitStart, 0.0) / 0.18));
        for (int k = n; k >= 0; --k) {
            const double born = orbitStart + 0.18 * k;
            const double age = t - born;
            if (age > 1.2)
                break;
            const double u = age / 1.2;
            const double theta = 2 * pi * (born - orbitStart) / 1.4;
            append(mx + 22 * a * std::sin(theta), my + 22 * a * (1 - std::cos(theta)) + 6 * age * age,
                   7 * a * (1 - u * u));
        }
    } else {
        append(0, 0, 0);
    }
    if (reduced)
        return;

    // Chain droplets: from just under the closed notch into the card's centre.
    const double y0 = closedSize().height() - 6;
    for (qsizetype i = 0; i < chainDrops.size(); ++i) {
        const double age = t - chainStart - 0.09 * double(i);
        if (!(age > 0 && age < 0.46))
            continue;
        const double p = age / 0.46;
        // rise gives 0.325 at p = 0.5 and 1 at p = 1. The size grows until p ≈ 0.15 and fades over
        // the last 28 %.
        const double rise = p * p * (1.6 - 0.6 * p);
        const double X = i == 0 ? -13 : (i == 1 ? 9 : -2);
        append(blob.center().x() + (1 - p * p) * X, y0 + rise * (blob.center().y() - y0),
               chainDrops[i] * std::min(3 * p + 0.55, 1.0) * std::max(1 - std::max((p - 0.72) / 0.28, 0.0), 0.0));
    }

    // Hover droplets fly out along their normal and come back within 0.8 s.
    for (const HoverDrop &d : hoverDrops) {
        // Each offset follows sin(πu), so a drop is out at its reach at 0.4 s and back at 0.8 s,
        // sagging up to 4 pt. Its size fades in over the first fifth and out over the last fifth.
        const double u = (t - d.born) / 0.8;
        if (!(u > 0 && u < 1))
            continue;
        const double e = std::sin(u * pi);
        append(d.origin.x() + d.normal.x() * d.reach * e, d.origin.y() + d.normal.y() * d.reach * e + 4 * e,
               d.size * std::min(5 * u, 1.0) * std::max(1 - std::max((u - 0.8) / 0.2, 0.0), 0.0));
    }

    if (crumble)
        appendCrumble(drops, t);

    // Splash droplets: the card squeezing into the discard bubble sprays and draws them back.
    if (q > 0.01 && q < 0.995 && unsqueezedWidth > 1) {
        const QPointF c = blob.center();
        for (const SplashDrop &entry : splashTable()) {
            const double u = (q - entry.delay) / 0.55;
            if (!(u > 0 && u < 1))
                continue;
            const double out = halfSine().at(std::min(1.25 * u, 1.0)) * 26;
            double m = std::max((u - 0.55) / 0.45, 0.0);
            m = m * m * (3 - 2 * m);
            const double x0 = c.x() + entry.dx * blob.width() / 2 + out * entry.dx / entry.length;
            // dy is mapped from 0.1 … 1 back to 0 … 1, which puts the start on the lower half of
            // the outline at 95 % of the half height. 34u² adds a fall.
            const double y0s = c.y() + ((entry.dy - 0.1) / 0.9) * (blob.height() / 2) * 0.95
                + out * entry.dy / entry.length + 34 * u * u;
            const double fade = u < 0.78 ? 1.0 : std::max(1 - (u - 0.78) / 0.22, 0.0);
            append(x0 + m * (c.x() - x0), y0s + m * (c.y() - y0s), fade * std::min(4 * u, 1.0) * entry.size);
        }
    }
}

// Crumble particles: burst out of the missed-list card, curl and are sucked into the notch. Each
// of the 24 particles draws itself and a trail of three, each a step of `spacing` seconds behind.
void NotchModel::appendCrumble(DropletArray &drops, double t) const
{
    // Nothing is drawn outside the first 1.4 s of the crumble, and each particle also waits its
    // own delay and lives its own life.
    const double age = t - crumble->start;
    if (!(age > 0 && age < 1.4))
        return;
    const QRectF &R = crumble->rect;
    const QPointF mid = R.center();
    const double perHalfW = 1 / std::max(R.width() / 2, 1.0);
    const double perHalfH = 1 / std::max(R.height() / 2, 1.0);
    // Particles are drawn to a point at the panel's centre, 40 % down the notch height.
    const QPointF T(m_geometry.panelSize.width() / 2, 0.4 * m_geometry.notchSize.height());
    const SampledCurve &pullCurve = crumblePull();
    const SampledCurve &swing = halfSine();
    // Divisions by constants written as products: the loop below runs for up to 96 droplets.
    constexpr double perPull = 1 / 0.9;
    constexpr double perFade = 1 / 0.06;
    constexpr double perGrow = 1 / 0.05;
    for (int i = 0; i < 24; ++i) {
        const std::array<double, 9> &h = crumbleSeeds()[size_t(i)];
        const double delay = 0.16 * h[1];
        const double life = 0.62 + 0.26 * h[2];
        const double a = age - delay;
        if (!(a > 0 && a < life))
            continue;
        const double perLife = 1 / life;
        // The trail's spacing widens from 0.015 s to 0.065 s as the particle's pull grows.
        const double spacing = 0.015 + 0.05 * pullCurve.at(std::max((clamp(a * perLife, 0, 1) - 0.1) * perPull, 0.0));
        const double x0 = R.left() + h[3] * R.width();
        const double y0 = R.top() + h[4] * R.height();
        // Each particle bursts away from the card's centre in proportion to its place, plus a
        // seeded jitter, and eases into that offset by 1 − e^(−6b).
        const double ex = ((h[5] - 0.5) * 50 + (x0 - mid.x()) * perHalfW * 90) * (2.2 / 6);
        const double ey = ((h[6] - 0.5) * 40 + (y0 - mid.y()) * perHalfH * 50) * (2.2 / 6);
        const double baseSize = 3 + 6.5 * h[7];
        const double w = 2 * (h[8] - 0.5) * 34;
        // e^(−6b) for b = a − spacing × j, one factor of e^(6 spacing) per step back.
        double decay = std::exp(-6 * a);
        const double decayStep = std::exp(6 * spacing);
        for (int j = 0; j < 4; ++j, decay *= decayStep) {
            const double b = a - spacing * j;
            // A trail step before the particle's own start ends the trail, since every later step
            // is earlier still.
            if (b <= 0)
                break;
            const double p = clamp(b * perLife, 0, 1);
            const double x1 = x0 + ex * (1 - decay);
            const double y1 = y0 + ey * (1 - decay);
            const double pp = std::max((p - 0.1) * perPull, 0.0);
            const double pull = pullCurve.at(pp);
            const double dx = T.x() - x1;
            const double dy = T.y() - y1;
            const double dist = std::max(std::sqrt(dx * dx + dy * dy), 1.0);
            // Dividing by dist makes the swing exactly w · 2 · (1 − pp) · sin(π pp) points,
            // perpendicular to the line to the target. It is zero at pp = 0 and at pp = 1.
            const double sideways = w * 2 * (1 - pp) * swing.at(pp) / dist;
            // Each trail step is 24 % smaller than the one ahead. Size grows over 0.05 s, fades
            // after 94 % of the life and loses up to 35 % as the pull completes.
            const double size = std::max((1 - 0.24 * j) * (1 - std::max((p - 0.94) * perFade, 0.0)) * baseSize
                                             * std::min(b * perGrow, 1.0) * (1 - 0.35 * pull),
                                         0.0);
            drops.append(float(x1 + dx * pull - sideways * dy), float(y1 + dy * pull + sideways * dx), float(size));
        }
    }
}
