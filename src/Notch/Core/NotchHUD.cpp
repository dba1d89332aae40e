/*
 * Runs the HUD's open, bump and close sequences as coroutines. Each sequence sets targets on the
 * owning model's springs, waits on the model's scheduler, and wakes the model after every change.
 * show() normalises the request and updates the observed fields. It then either retunes a HUD that
 * is already up or starts open(), and in both cases restarts the hide timer. open(), close() and
 * abandon() each take a new generation number, and every running sequence checks its own number
 * after each wait, so a newer one makes older ones stop at their next step. Size and corner radius
 * follow the kind, the ring switch and the model's lock state.
 */
#include "Notch/Core/NotchHUD.h"

#include "Notch/Core/NotchModel.h"

#include <QLoggingCategory>
#include <QMetaEnum>
#include <algorithm>
#include <cmath>

// Only warnings and above are logged by default; the debug trace in show() appears only when this
// category is enabled.
Q_LOGGING_CATEGORY(lcNotchHUD, "quillanthor.notch.hud", QtWarningMsg)

namespace {

// Gap between the notch and the top of the open HUD; the lock layout keeps it closer.
constexpr double hudGap = 18;
// openCentreY() picks this gap under the lock layout and hudGap otherwise.
constexpr double lockHudGap = 4;
// The gooeyness an open HUD keeps with the notch.
constexpr double heldGoo = 6;

// Opening: the notch widens while a small drop is squeezed out under it, fully merged...
constexpr double openBulge = 14;
// In the first opening stage the drop's centre is pushed to the rest height plus 10, and the drop
// is squeezed to 30 by 30. With a rest height of 32, the centre aims at 42.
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
// A level change kicks both width and height by direction times the kick. A pill gets 90 on width
// and 40 on height, a ring 34 on both, and a fall (direction -1) gets the negative.
constexpr double pillWidthKick = 90;
constexpr double pillHeightKick = 40;
// This wait runs after an open from hidden or closing. runOpen sets the phase to open after 0.09 +
// 0.1 s, so by 0.45 s the deferred bump finds the HUD open unless a newer sequence took over.
constexpr double deferredBumpDelay = 0.45;

// The bump: width first, then height, each wobbling back; the merge flares and relaxes.
constexpr double ringGrow = 0.14;
// The bump widens by this fraction of the extent. A 264-wide pill reaches 264 × 1.06 = 279.84, and
// a 116 ring reaches 116 × 1.14 = 132.24.
constexpr double pillGrow = 0.06;
// The gooeyness flares to 16 during a bump, then relaxes back to the held 6.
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
// The drop rises towards a centre above the top edge. The gulp fires earlier, when the centre
// crosses the rest height of the notch.
constexpr double riseTargetY = -28;
// The gulp kick is half the rise speed, so with this cap it never exceeds 350.
constexpr double maxGulpSpeed = 700;
// This is measured from the start of the rise, so a full close lasts about 0.16 + 0.58 = 0.74 s.
constexpr double closeDuration = 0.58;

// This is the hold that showFocus() hands to show(), in seconds.
constexpr double focusHold = 2.2;

} // namespace

// The HUD is a QObject child of the model, so it is deleted with the model. It keeps a reference
// to the model to reach its springs, clock and scheduler.
NotchHUD::NotchHUD(NotchModel &model)
    : QObject(&model),
      m_model(model)
{
}

// Stores the value and emits the given signal only when the value differs. Doubles are compared
// exactly, so any change, however small, notifies.
template<typename T, typename Signal>
static void assignHUDField(NotchHUD *hud, T &field, const T &value, Signal signal)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT (hud->*signal)();
}

void NotchHUD::setKind(Kind kind) { assignHUDField(this, m_kind, kind, &NotchHUD::kindChanged); }
void NotchHUD::setMuted(bool muted) { assignHUDField(this, m_muted, muted, &NotchHUD::mutedChanged); }
void NotchHUD::setPhase(Phase phase) { assignHUDField(this, m_phase, phase, &NotchHUD::phaseChanged); }
void NotchHUD::setTargetLevel(double level) { assignHUDField(this, m_targetLevel, level, &NotchHUD::targetLevelChanged); }
void NotchHUD::setDirection(double direction) { assignHUDField(this, m_direction, direction, &NotchHUD::directionChanged); }
void NotchHUD::setVolumeRing(bool ring) { assignHUDField(this, m_volumeRing, ring, &NotchHUD::volumeRingChanged); }

// Each of the three fields notifies on its own, so a change of name alone emits only
// focusNameChanged.
void NotchHUD::setFocus(const QString &name, const QString &symbol, bool active)
{
    assignHUDField(this, m_focusName, name, &NotchHUD::focusNameChanged);
    assignHUDField(this, m_focusSymbol, symbol, &NotchHUD::focusSymbolChanged);
    assignHUDField(this, m_focusActive, active, &NotchHUD::focusActiveChanged);
}

// Only volume, brightness and external brightness can use the ring, and only while the ring switch
// is on. Unlock, caps lock and Focus keep their own shapes.
bool NotchHUD::usesRing() const
{
    return m_volumeRing && (m_kind == Kind::volume || m_kind == Kind::brightness || m_kind == Kind::externalBrightness);
}

// The order of the tests decides the size. Caps lock, or unlock while locked, gives 46 by 46.
// Unlock while unlocked gives 94. A ring gives 116. Everything else, including Focus and bar-style
// levels, gives the 264 by 74 pill.
QSizeF NotchHUD::extent() const
{
    if (m_kind == Kind::capsLock || (m_kind == Kind::unlock && m_model.isLocked()))
        return {46, 46};
    if (m_kind == Kind::unlock)
        return {94, 94};
    if (usesRing())
        return {116, 116};
    return {264, 74};
}

// Follows the same order as extent(). For the square shapes the radius is half the side (23, 47,
// 58); the pill uses 24.
double NotchHUD::cornerRadius() const
{
    if (m_kind == Kind::capsLock || (m_kind == Kind::unlock && m_model.isLocked()))
        return 23;
    if (m_kind == Kind::unlock)
        return 47;
    if (usesRing())
        return 58;
    return 24;
}

// Moving the generation first makes every running sequence see a mismatch. A pending hide is left
// in place; when it fires, close() finds the phase hidden and returns at once.
void NotchHUD::abandon()
{
    ++m_generation;
    setPhase(Phase::hidden);
}

// Worked example: a notch 32 high, the normal gap and a ring HUD give 32 + 18 + 116 / 2 = 108.
double NotchHUD::openCentreY() const
{
    const double gap = m_model.lockLayout() ? lockHudGap : hudGap;
    return m_model.geometry().notchSize.height() + gap + extent().height() / 2;
}

void NotchHUD::show(Kind kind, double level, bool muted, double direction, double hold)
{
    // This test must come before the clamp, because std::clamp returns a NaN unchanged.
    if (std::isnan(level)) {
        qCWarning(lcNotchHUD) << "HUD request with a level that is not a number ignored";
        return;
    }
    // Keys report levels from other programs: never let one outside the meter reach a frame.
    level = std::clamp(level, 0.0, 1.0);
    // The direction is reduced to its sign, and NaN becomes 0. So 0.3 gives 1 and -5 gives -1.
    direction = std::isnan(direction) ? 0.0 : (direction > 0 ? 1.0 : (direction < 0 ? -1.0 : 0.0));
    qCDebug(lcNotchHUD).noquote() << "show" << QMetaEnum::fromType<Kind>().valueToKey(int(kind))
                                  << QString::number(level, 'f', 2) << (muted ? "muted" : "unmuted");

    // One timestamp is shared by every snap and kick of this request.
    const double t = m_model.now();
    const Kind previous = m_kind;
    setKind(kind);
    setMuted(muted);
    setTargetLevel(level);
    setDirection(direction);

    // A level update of the same kind, while the HUD is not hidden (closing included), slides to
    // the new level. A new kind or a hidden HUD snaps, so it never animates from the previous
    // HUD's level.
    if (kind == previous && m_phase != Phase::hidden)
        m_model.setSpring(NotchSpring::hudLevel, level, levelSlide);
    else
        m_model.springs[NotchSpring::hudLevel].snap(level, t);

    // Only an upward push at 0.999 or above counts as pushing against the top.
    const bool atTop = direction > 0 && level >= topLevel;
    // Extent and open centre depend on the kind, so a kind change while the HUD is up resizes and
    // recentres it. An upward push at the top bumps; any other nonzero direction kicks.
    if (m_phase == Phase::opening || m_phase == Phase::open) {
        if (kind != previous) {
            const QSizeF size = extent();
            m_model.setSpring(NotchSpring::hudWidth, size.width(), kindResize);
            m_model.setSpring(NotchSpring::hudHeight, size.height(), kindResize);
            m_model.setSpring(NotchSpring::hudCenterY, openCentreY(), kindRecentre);
        }
        if (atTop) {
            bump();
        } else if (direction != 0) {
            const bool ring = usesRing();
            m_model.springs[NotchSpring::hudWidth].kick(direction * (ring ? ringKick : pillWidthKick), t);
            m_model.springs[NotchSpring::hudHeight].kick(direction * (ring ? ringKick : pillHeightKick), t);
        }
        m_model.wake();
    } else {
        // From hidden, the drop starts as a bead; from closing, it grows from its current shape.
        // open() has just taken a new generation, and the deferred bump is tied to it.
        open(m_phase == Phase::hidden);
        if (atTop)
            runDeferredBump(m_generation);
    }
    // Every request, update or open alike, restarts the hold from now.
    scheduleHide(hold);
}

void NotchHUD::showFocus(const QString &name, const QString &symbol, bool active)
{
    setFocus(name, symbol, active);
    // Focus shows with level 0, unmuted and no direction, so it never kicks or bumps.
    show(Kind::focus, 0, false, 0, focusHold);
}

void NotchHUD::open(bool fromHidden)
{
    // The generation is captured before the phase changes, so any close or open still running
    // stops at its next wait.
    const int generation = ++m_generation;
    setPhase(Phase::opening);
    const QSizeF size = extent();
    const QSizeF rest = m_model.closedSize();
    if (fromHidden) {
        // The drop starts as a bead in the middle of the notch; a reopening grows from where
        // the close left it.
        const double t = m_model.now();
        // The bead's centre sits at half the rest height, clamped so that a negative rest height
        // puts it at 0.
        m_model.springs[NotchSpring::hudCenterY].snap(std::max(0.0, rest.height() / 2), t);
        m_model.springs.snap({NotchSpring::hudWidth, NotchSpring::hudHeight}, SpringTargets::notchDrop, t);
    }
    runOpen(generation, size, rest);
}

// The open runs in three stages. For 0.09 s the HUD merges fully while the notch bulges by 14 and
// the drop is squeezed below it. Then the notch releases and the drop swells to its extent at the
// open centre. After 0.1 s more the content fades in and the phase becomes open, and 0.22 s later
// the gooeyness relaxes to 6.
Task NotchHUD::runOpen(int generation, QSizeF size, QSizeF rest)
{
    m_model.setSpring(NotchSpring::hudGoo, SpringTargets::mergedGooeyness, openMerge);
    m_model.setSpring(NotchSpring::notchExtraWidth, openBulge, openNotchBulge);
    m_model.setSpring(NotchSpring::hudCenterY, rest.height() + squeezeDepth, openSqueeze);
    m_model.setSpring(NotchSpring::hudWidth, squeezedDrop, openSqueeze);
    m_model.setSpring(NotchSpring::hudHeight, squeezedDrop, openSqueeze);
    m_model.wake();

    co_await sleepFor(0.09, this, m_model.scheduler());
    if (m_generation != generation)
        co_return;
    m_model.setSpring(NotchSpring::notchExtraWidth, 0, openNotchRelease);
    m_model.setSpring(NotchSpring::hudCenterY, openCentreY(), openDrop);
    m_model.setSpring(NotchSpring::hudWidth, size.width(), hudOpenWidth);
    m_model.setSpring(NotchSpring::hudHeight, size.height(), hudOpenHeight);
    m_model.wake();

    co_await sleepFor(0.1, this, m_model.scheduler());
    if (m_generation != generation)
        co_return;
    m_model.setSpring(NotchSpring::hudOpacity, 1, contentIn);
    // The phase only becomes open here, 0.19 s into the sequence; runDeferredBump depends on
    // reaching it.
    setPhase(Phase::open);
    m_model.wake();

    co_await sleepFor(0.22, this, m_model.scheduler());
    if (m_generation != generation)
        co_return;
    m_model.setSpring(NotchSpring::hudGoo, heldGoo, mergeRelax);
    m_model.wake();
}

Task NotchHUD::runDeferredBump(int generation)
{
    co_await sleepFor(deferredBumpDelay, this, m_model.scheduler());
    // A bump fires only if no newer sequence started and the open completed.
    if (m_generation == generation && m_phase == Phase::open)
        bump();
}

// Width grows first here, and height follows in runBump. The extent is captured now, so the bump
// returns to this size.
void NotchHUD::bump()
{
    const QSizeF size = extent();
    const double grow = usesRing() ? ringGrow : pillGrow;
    m_model.setSpring(NotchSpring::hudWidth, size.width() * (1 + grow), bumpWidth);
    m_model.setSpring(NotchSpring::hudGoo, bumpGoo, bumpMerge);
    m_model.wake();
    runBump(m_generation, size, grow);
}

// Timeline after the width grows: 0.05 s later height grows; 0.17 s later width returns; 0.05 s
// later height returns; 0.1 s later the gooeyness relaxes. That totals 0.37 s.
Task NotchHUD::runBump(int generation, QSizeF size, double grow)
{
    co_await sleepFor(0.05, this, m_model.scheduler());
    if (m_generation != generation)
        co_return;
    m_model.setSpring(NotchSpring::hudHeight, size.height() * (1 + grow), bumpHeight);
    m_model.wake();
    co_await sleepFor(0.17, this, m_model.scheduler());
    if (m_generation != generation)
        co_return;
    m_model.setSpring(NotchSpring::hudWidth, size.width(), bumpWidthBack);
    m_model.wake();
    co_await sleepFor(0.05, this, m_model.scheduler());
    if (m_generation != generation)
        co_return;
    m_model.setSpring(NotchSpring::hudHeight, size.height(), bumpHeightBack);
    m_model.wake();
    co_await sleepFor(0.1, this, m_model.scheduler());
    if (m_generation != generation)
        co_return;
    m_model.setSpring(NotchSpring::hudGoo, heldGoo, bumpMergeRelax);
    m_model.wake();
}

void NotchHUD::scheduleHide(double hold)
{
    // Any earlier hide is cancelled and cleared. A hold that is infinite or NaN fails the finite
    // test and leaves no hide pending.
    m_hideTask.cancel();
    m_hideTask = Task();
    if (!std::isfinite(hold))
        return;
    m_hideTask = runHide(hold);
}

Task NotchHUD::runHide(double hold)
{
    // A negative hold waits 0 s. The HUD closes only if the wait completed.
    const bool slept = co_await sleepFor(std::max(hold, 0.0), this, m_model.scheduler());
    if (!slept)
        co_return;
    co_await close();
}

Task NotchHUD::close()
{
    // Does nothing unless the HUD is opening or open, so a second close, or one after abandon(),
    // is ignored.
    if (m_phase != Phase::opening && m_phase != Phase::open)
        co_return;
    const int generation = ++m_generation;
    setPhase(Phase::closing);
    const double restHeight = m_model.closedSize().height();

    // Stage one lasts 0.16 s: the content fades while the shape shrinks to 44 by 40.
    m_model.setSpring(NotchSpring::hudOpacity, 0, fadeOut);
    m_model.setSpring(NotchSpring::hudWidth, 44, closeShrink);
    m_model.setSpring(NotchSpring::hudHeight, 40, closeShrink);
    m_model.wake();

    co_await sleepFor(0.16, this, m_model.scheduler());
    if (m_generation != generation)
        co_return;
    // Both the crossing search and the end of the close are measured from this moment.
    const double riseStart = m_model.now();
    m_model.setSpring(NotchSpring::hudGoo, SpringTargets::mergedGooeyness, closeMerge);
    m_model.setSpring(NotchSpring::hudCenterY, riseTargetY, closeRise);
    m_model.setSpring(NotchSpring::hudWidth, 20, closeBead);
    m_model.setSpring(NotchSpring::hudHeight, 20, closeBead);
    m_model.wake();

    // The gulp comes as the drop's centre reaches the notch.
    const std::optional<double> crossing = m_model.crossingTime(NotchSpring::hudCenterY, restHeight, riseStart);
    // If no crossing is found, or it has already passed, the gulp happens immediately.
    if (crossing && *crossing > m_model.now()) {
        co_await m_model.sleepUntil(*crossing);
        if (m_generation != generation)
            co_return;
    }
    const double gulpTime = m_model.now();
    const Spring &rising = m_model.springs[NotchSpring::hudCenterY];
    // The gulp kick is half the rise speed, capped at 700, and zero once the spring has stopped. A
    // speed of 500 gives a kick of 250.
    const double speed = rising.isMoving(gulpTime) ? std::min(std::abs(rising.velocity(gulpTime)), maxGulpSpeed) : 0.0;
    m_model.setSpring(NotchSpring::notchExtraWidth, 0, gulpWobble);
    m_model.springs[NotchSpring::notchExtraWidth].kick(speed / 2, gulpTime);
    m_model.wake();

    // The close ends 0.58 s after the rise started, however late the gulp came.
    co_await m_model.sleepUntil(riseStart + closeDuration);
    if (m_generation != generation)
        co_return;
    // Size and gooeyness snap to 0 before the phase becomes hidden. If locked, the lock glyph is
    // then brought back.
    m_model.springs.snap({NotchSpring::hudWidth, NotchSpring::hudHeight, NotchSpring::hudGoo}, 0, m_model.now());
    setPhase(Phase::hidden);
    m_model.wake();
    if (m_model.isLocked())
        m_model.lockGlyphReturn();
}
