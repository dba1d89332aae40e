#include "Notch/Core/NotchModel.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcHUD, "quillanthor.notch.hud", QtWarningMsg)

namespace {

// Gap between the notch and the top of the open HUD; the lock layout keeps it closer.
constexpr double hudGap = 18;
constexpr double lockHudGap = 4;
// The gooeyness an open HUD keeps with the notch.
constexpr double heldGoo = 6;

// Opening: the notch widens while a small drop is squeezed out under it, fully merged...
constexpr double openBulge = 14;
constexpr double squeezeDepth = 10;
constexpr double squeezedDrop = 30;
constexpr SpringMotion openMerge{0.22, 1.0};
constexpr SpringMotion openNotchBulge{0.3, 0.78};
constexpr SpringMotion openSqueeze{0.28, 0.9};
// ...then the drop detaches and swells to its size while the notch springs back.
constexpr SpringMotion openNotchRelease{0.5, 0.6};
constexpr SpringMotion openDrop{0.42, 0.74};
constexpr SpringMotion hudOpenWidth{0.48, 0.78};
constexpr SpringMotion hudOpenHeight{0.44, 0.76};
constexpr SpringMotion contentIn{0.3, 1.0};
constexpr SpringMotion mergeRelax{0.5, 1.0};

// Updates of an open HUD.
constexpr SpringMotion levelSlide{0.22, 0.8};
constexpr SpringMotion kindResize{0.42, 0.78};
constexpr SpringMotion kindRecentre{0.42, 0.8};
// A level that is at its top and pushed further swells the HUD instead of kicking it.
constexpr double topLevel = 0.999;
// Kicks of a level change, in points per second per unit of direction.
constexpr double ringKick = 34;
constexpr double pillWidthKick = 90;
constexpr double pillHeightKick = 40;
constexpr double deferredBumpDelay = 0.45;

// The bump: width first, then height, each wobbling back; the merge flares and relaxes.
constexpr double ringGrow = 0.14;
constexpr double pillGrow = 0.06;
constexpr double bumpGoo = 16;
constexpr SpringMotion bumpWidth{0.26, 0.6};
constexpr SpringMotion bumpMerge{0.2, 1.0};
constexpr SpringMotion bumpHeight{0.28, 0.55};
constexpr SpringMotion bumpWidthBack{0.5, 0.4};
constexpr SpringMotion bumpHeightBack{0.54, 0.38};
constexpr SpringMotion bumpMergeRelax{0.55, 1.0};

// Closing: the content fades while the HUD shrinks to a drop, which is pulled up into the notch;
// the notch gulps it with a kick as strong as half the drop's speed.
constexpr SpringMotion fadeOut{0.14, 1.0};
constexpr SpringMotion closeShrink{0.38, 0.78};
constexpr SpringMotion closeMerge{0.28, 1.0};
constexpr SpringMotion closeRise{0.46, 1.0};
constexpr SpringMotion closeBead{0.46, 0.72};
constexpr SpringMotion gulpWobble{0.55, 0.5};
constexpr double riseTargetY = -28;
constexpr double maxGulpSpeed = 700;
constexpr double closeDuration = 0.58;

constexpr double focusHold = 2.2;

} // namespace

double NotchModel::hudOpenCentreY() const
{
    const double gap = m_lockLayout ? lockHudGap : hudGap;
    return m_geometry.notchSize.height() + gap + hudExtent().height() / 2;
}

void NotchModel::showHUD(HUDKind kind, double level, bool muted, double direction, double hold)
{
    if (std::isnan(level)) {
        qCWarning(lcHUD) << "HUD request with a level that is not a number ignored";
        return;
    }
    // Keys report levels from other programs: never let one outside the meter reach a frame.
    level = std::clamp(level, 0.0, 1.0);
    direction = std::isnan(direction) ? 0.0 : (direction > 0 ? 1.0 : (direction < 0 ? -1.0 : 0.0));

    const double t = now();
    const HUDKind previous = m_hudKind;
    setHudKind(kind);
    setHudMuted(muted);
    setHudTargetLevel(level);
    setHudDirection(direction);

    if (kind == previous && m_hudPhase != HUDPhase::hidden)
        setSpring(NotchSpring::hudLevel, level, levelSlide);
    else
        springs[NotchSpring::hudLevel].snap(level, t);

    const bool atTop = direction > 0 && level >= topLevel;
    if (m_hudPhase == HUDPhase::opening || m_hudPhase == HUDPhase::open) {
        if (kind != previous) {
            const QSizeF size = hudExtent();
            setSpring(NotchSpring::hudWidth, size.width(), kindResize);
            setSpring(NotchSpring::hudHeight, size.height(), kindResize);
            setSpring(NotchSpring::hudCenterY, hudOpenCentreY(), kindRecentre);
        }
        if (atTop) {
            bumpHUD();
        } else if (direction != 0) {
            const bool ring = usesRing();
            springs[NotchSpring::hudWidth].kick(direction * (ring ? ringKick : pillWidthKick), t);
            springs[NotchSpring::hudHeight].kick(direction * (ring ? ringKick : pillHeightKick), t);
        }
        wake();
    } else {
        openHUD(m_hudPhase == HUDPhase::hidden);
        if (atTop)
            runDeferredBump(hudGeneration);
    }
    scheduleHUDHide(hold);
}

void NotchModel::showFocus(const QString &name, const QString &symbol, bool active)
{
    setFocusName(name);
    setFocusSymbol(symbol);
    setFocusActive(active);
    showHUD(HUDKind::focus, 0, false, 0, focusHold);
}

void NotchModel::openHUD(bool fromHidden)
{
    const int generation = ++hudGeneration;
    setHudPhase(HUDPhase::opening);
    const QSizeF extent = hudExtent();
    const QSizeF rest = closedSize();
    if (fromHidden) {
        // The drop starts as a bead in the middle of the notch; a reopening grows from where
        // the close left it.
        const double t = now();
        springs[NotchSpring::hudCenterY].snap(std::max(0.0, rest.height() / 2), t);
        springs.snap({NotchSpring::hudWidth, NotchSpring::hudHeight}, SpringTargets::notchDrop, t);
    }
    runHUDOpen(generation, extent, rest);
}

Task NotchModel::runHUDOpen(int generation, QSizeF extent, QSizeF rest)
{
    setSpring(NotchSpring::hudGoo, SpringTargets::mergedGooeyness, openMerge);
    setSpring(NotchSpring::notchExtraWidth, openBulge, openNotchBulge);
    setSpring(NotchSpring::hudCenterY, rest.height() + squeezeDepth, openSqueeze);
    setSpring(NotchSpring::hudWidth, squeezedDrop, openSqueeze);
    setSpring(NotchSpring::hudHeight, squeezedDrop, openSqueeze);
    wake();

    co_await sleepFor(0.09, this, m_scheduler);
    if (hudGeneration != generation)
        co_return;
    setSpring(NotchSpring::notchExtraWidth, 0, openNotchRelease);
    setSpring(NotchSpring::hudCenterY, hudOpenCentreY(), openDrop);
    setSpring(NotchSpring::hudWidth, extent.width(), hudOpenWidth);
    setSpring(NotchSpring::hudHeight, extent.height(), hudOpenHeight);
    wake();

    co_await sleepFor(0.1, this, m_scheduler);
    if (hudGeneration != generation)
        co_return;
    setSpring(NotchSpring::hudOpacity, 1, contentIn);
    setHudPhase(HUDPhase::open);
    wake();

    co_await sleepFor(0.22, this, m_scheduler);
    if (hudGeneration != generation)
        co_return;
    setSpring(NotchSpring::hudGoo, heldGoo, mergeRelax);
    wake();
}

Task NotchModel::runDeferredBump(int generation)
{
    co_await sleepFor(deferredBumpDelay, this, m_scheduler);
    if (hudGeneration == generation && m_hudPhase == HUDPhase::open)
        bumpHUD();
}

void NotchModel::bumpHUD()
{
    const QSizeF extent = hudExtent();
    const double grow = usesRing() ? ringGrow : pillGrow;
    setSpring(NotchSpring::hudWidth, extent.width() * (1 + grow), bumpWidth);
    setSpring(NotchSpring::hudGoo, bumpGoo, bumpMerge);
    wake();
    runHUDBump(hudGeneration, extent, grow);
}

Task NotchModel::runHUDBump(int generation, QSizeF extent, double grow)
{
    co_await sleepFor(0.05, this, m_scheduler);
    if (hudGeneration != generation)
        co_return;
    setSpring(NotchSpring::hudHeight, extent.height() * (1 + grow), bumpHeight);
    wake();
    co_await sleepFor(0.17, this, m_scheduler);
    if (hudGeneration != generation)
        co_return;
    setSpring(NotchSpring::hudWidth, extent.width(), bumpWidthBack);
    wake();
    co_await sleepFor(0.05, this, m_scheduler);
    if (hudGeneration != generation)
        co_return;
    setSpring(NotchSpring::hudHeight, extent.height(), bumpHeightBack);
    wake();
    co_await sleepFor(0.1, this, m_scheduler);
    if (hudGeneration != generation)
        co_return;
    setSpring(NotchSpring::hudGoo, heldGoo, bumpMergeRelax);
    wake();
}

void NotchModel::scheduleHUDHide(double hold)
{
    hudHideTask.cancel();
    hudHideTask = Task();
    if (!std::isfinite(hold))
        return;
    hudHideTask = runHUDHide(hold);
}

Task NotchModel::runHUDHide(double hold)
{
    const bool slept = co_await sleepFor(std::max(hold, 0.0), this, m_scheduler);
    if (!slept)
        co_return;
    co_await closeHUD();
}

Task NotchModel::closeHUD()
{
    if (m_hudPhase != HUDPhase::opening && m_hudPhase != HUDPhase::open)
        co_return;
    const int generation = ++hudGeneration;
    setHudPhase(HUDPhase::closing);
    const double restHeight = closedSize().height();

    setSpring(NotchSpring::hudOpacity, 0, fadeOut);
    setSpring(NotchSpring::hudWidth, 44, closeShrink);
    setSpring(NotchSpring::hudHeight, 40, closeShrink);
    wake();

    co_await sleepFor(0.16, this, m_scheduler);
    if (hudGeneration != generation)
        co_return;
    const double riseStart = now();
    setSpring(NotchSpring::hudGoo, SpringTargets::mergedGooeyness, closeMerge);
    setSpring(NotchSpring::hudCenterY, riseTargetY, closeRise);
    setSpring(NotchSpring::hudWidth, 20, closeBead);
    setSpring(NotchSpring::hudHeight, 20, closeBead);
    wake();

    // The gulp comes as the drop's centre reaches the notch.
    const std::optional<double> crossing = crossingTime(NotchSpring::hudCenterY, restHeight, riseStart);
    if (crossing && *crossing > now()) {
        co_await sleepUntil(*crossing);
        if (hudGeneration != generation)
            co_return;
    }
    const double gulpTime = now();
    const Spring &rising = springs[NotchSpring::hudCenterY];
    const double speed = rising.isMoving(gulpTime) ? std::min(std::abs(rising.velocity(gulpTime)), maxGulpSpeed) : 0.0;
    setSpring(NotchSpring::notchExtraWidth, 0, gulpWobble);
    springs[NotchSpring::notchExtraWidth].kick(speed / 2, gulpTime);
    wake();

    co_await sleepUntil(riseStart + closeDuration);
    if (hudGeneration != generation)
        co_return;
    springs.snap({NotchSpring::hudWidth, NotchSpring::hudHeight, NotchSpring::hudGoo}, 0, now());
    setHudPhase(HUDPhase::hidden);
    wake();
    if (m_isLocked)
        lockGlyphReturn();
}
