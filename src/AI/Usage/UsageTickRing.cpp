/*
 * Computes and paints the usage dial. `frame` is a pure function of percent, elapsed and time that
 * gives every quantity drawn; `paint` and the number getters each call it with the stored inputs,
 * so the number and the ticks always agree. Each setter ignores an unchanged value; otherwise it
 * emits `inputsChanged` and schedules a repaint through `changed`.
 */
#include "AI/Usage/UsageTickRing.h"

#include "Notch/Views/AIUsageLook.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {
constexpr double tickInner = 8.5; // from the centre line of the square, before rotation
constexpr double tickOuter = 1.5;
constexpr double tickHalfWidth = 2;
constexpr double tickCorner = 0.9;
constexpr double glowRadius = 2.6;

long roundHalfAway(double value)
{
    // `lround` rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::lround(value); // halves away from zero
}

QPainterPath tickPath(double width, double height, int index)
{
    QPainterPath path;
    // Relative to the centre, a tick spans the radii from w/2 - 8.5 to w/2 - 1.5; with the 52-pt
    // side that is 17.5 to 24.5.
    path.addRoundedRect(QRectF(width / 2 - tickInner, -tickHalfWidth, tickInner - tickOuter, 2 * tickHalfWidth),
                        tickCorner, tickCorner);
    QTransform transform;
    transform.translate(width / 2, height / 2);
    // Tick i turns by i/20 of a full circle, minus a quarter turn; with Qt's y axis pointing down,
    // tick 0 points up and the ticks go clockwise (tick 5 points right). The index is wrapped
    // modulo tickCount.
    transform.rotateRadians(double(index % UsageTickRing::tickCount) / UsageTickRing::tickCount * 2 * std::numbers::pi
                            - std::numbers::pi / 2);
    return transform.map(path);
}
} // namespace

UsageTickRing::Frame UsageTickRing::frame(double percent, double elapsed, double time)
{
    Frame f;
    // `c` is the fraction of the count-up, 0 while `elapsed` ≤ 0 (the default is -1). The ease-out
    // cubic gives 0.875 at c = 0.5.
    const double c = elapsed <= 0 ? 0 : std::clamp(elapsed / countUp, 0.0, 1.0);
    f.progress = 1 - std::pow(1 - c, 3);
    f.shownNumber = int(roundHalfAway(percent * f.progress));
    // At full progress, 47% gives 20·0.47 = 9.4, so 9 lit ticks and the number 47.
    f.litTicks = int(roundHalfAway(tickCount * percent / 100 * f.progress));
    f.warning = percent >= 90;
    // Full only once the count-up has finished.
    f.full = percent >= 100 && f.progress == 1;
    const int lit = f.litTicks;
    // `g` swings between 0 and 1 with a 1.2 s period; it pulses the glow only when the dial is
    // full or in warning, otherwise the glow is a steady 0.4.
    const double g = 0.5 + 0.5 * std::cos(2 * std::numbers::pi * time / 1.2);
    if (lit > 0)
        f.glowOpacity = f.full ? 0.45 + 0.3 * g : f.warning ? 0.3 + 0.25 * g : 0.4;
    // During the count-up of a share above 100, `lit` can exceed tickCount; then no head is set.
    if (lit > 0 && !f.full && lit <= tickCount)
        f.headTick = lit - 1;
    for (int i = 0; i < tickCount; ++i) {
        if (i >= lit) {
            f.tickOpacity.append(1);
            continue;
        }
        // Lit ticks ramp from 0.45 at tick 0 to 1 at the head; with 5 lit, tick 2 gets 0.45 +
        // 0.55·0.5 = 0.725. The `lit == 1` case avoids a division by zero.
        double opacity = (f.full || lit == 1) ? 1 : 0.45 + 0.55 * i / (lit - 1);
        if (i == lit - 1 && !f.full)
            opacity *= 0.8 + 0.2 * std::cos(2 * std::numbers::pi * time / 1.6);
        f.tickOpacity.append(opacity);
    }
    // Three-digit numbers (100 and up) get a smaller, tighter type.
    if (f.shownNumber > 99) {
        f.numberPointSize = 12;
        f.numberTracking = -0.4;
    }
    return f;
}

UsageTickRing::UsageTickRing(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setImplicitSize(side, side);
    setAntialiasing(true);
}

void UsageTickRing::paint(QPainter *painter)
{
    const Frame f = frame(m_percent, m_elapsed, m_time);
    const double w = width(), h = height();
    const QColor colour = f.warning ? AIUsageLook::usageRed() : AIUsageLook::toolTint(m_tool);
    const QColor head = f.warning ? AIUsageLook::usageBlush() : AIUsageLook::toolHighlight(m_tool);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (f.litTicks > 0) {
        QPainterPath glow;
        // `litTicks` can exceed 20 during the count-up; `tickPath` wraps the index, so the extra
        // ticks fall on top of the first ones.
        for (int i = 0; i < f.litTicks; ++i)
            glow.addPath(tickPath(w, h, i));
        // A soft blur: the glow path drawn in widening, fading strokes under the ticks.
        painter->save();
        QColor c = colour;
        constexpr int passes = 4;
        // Widest stroke first: pass 4 is 5.2 pt wide and pass 1 is 1.3 pt. Each pass adds
        // glowOpacity/4, so the centre builds up towards the full glow.
        for (int pass = passes; pass >= 1; --pass) {
            c.setAlphaF(float(f.glowOpacity / passes));
            painter->setPen(QPen(c, glowRadius * 2 * pass / passes, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(c);
            painter->drawPath(glow);
        }
        painter->restore();
        painter->setPen(Qt::NoPen);
    }
    for (int i = 0; i < tickCount; ++i) {
        // `tickOpacity` always holds exactly tickCount entries, so `at(i)` is in range.
        QColor c = i >= f.litTicks ? AIUsageLook::usageTrack() : (i == f.headTick ? head : colour);
        c.setAlphaF(float(f.tickOpacity.at(i)));
        painter->setBrush(c);
        painter->drawPath(tickPath(w, h, i));
    }
}

QColor UsageTickRing::numberColor() const
{
    // Uses `warning()`, which looks only at the percent, so the number turns red from the first
    // frame of the count-up.
    return warning() ? AIUsageLook::usageRed() : QColor(Qt::white);
}

void UsageTickRing::changed()
{
    Q_EMIT inputsChanged();
    update();
}

void UsageTickRing::setPercent(double percent)
{
    if (percent == m_percent)
        return;
    m_percent = percent;
    changed();
}

void UsageTickRing::setToolValue(int tool)
{
    // Any value other than codex's number becomes claude.
    const AITool value = tool == int(AITool::codex) ? AITool::codex : AITool::claude;
    if (value == m_tool)
        return;
    m_tool = value;
    changed();
}

void UsageTickRing::setElapsed(double elapsed)
{
    if (elapsed == m_elapsed)
        return;
    m_elapsed = elapsed;
    changed();
}

void UsageTickRing::setTime(double time)
{
    if (time == m_time)
        return;
    m_time = time;
    changed();
}
