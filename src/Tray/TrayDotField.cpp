/*
 * Simulates and draws the drop zone's grid of dots. update() decays each dot's glow and raises it
 * toward power·e^(−d) near a soft light that trails the drag pointer. draw() and fillShapes()
 * render the same state, either through a QPainter or as a shape batch. Both renderers take
 * positions from grid() and appearance from look(), so the two pictures agree. update() sizes the
 * glow vector to the grid, and the renderers treat any dot without an entry as resting.
 */
#include "Tray/TrayDotField.h"

#include "Notch/Views/ShapeBatch.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

// Dots are centred with at least half a spacing of margin. For a width of 105: cols = floor(95/10)
// = 9, giving 10 dots, and offX = (105 − 90)/2 = 7.5. A width under 10 clamps cols to 0, leaving
// one centred column.
TrayDotField::Grid TrayDotField::grid(const QSizeF &size)
{
    Grid g;
    g.cols = std::max(0, int(std::floor((size.width() - spacing) / spacing)));
    g.rows = std::max(0, int(std::floor((size.height() - spacing) / spacing)));
    g.offX = (size.width() - spacing * g.cols) / 2;
    g.offY = (size.height() - spacing * g.rows) / 2;
    return g;
}

QColor TrayDotField::dotColor()
{
    static const QColor color = QColor::fromRgbF(0.86f, 0.92f, 1.0f, 1.0f);
    return color;
}

void TrayDotField::reset()
{
    // lastTime is kept, so the next update measures its step from the last frame.
    glow.clear();
    light.reset();
    power = 0;
    lift = 0;
}

void TrayDotField::update(const QSizeF &size, double t, const std::optional<QPointF> &local)
{
    const Grid g = grid(size);
    // Any change in dot count, as after a resize, restarts every glow at zero.
    if (glow.size() != size_t(g.dots()))
        glow.assign(size_t(g.dots()), 0.0f);

    double dt = t - lastTime;
    // A time that stands still or goes back gives no step, and a long gap counts as only 0.05 s,
    // so a stalled frame cannot make the field jump.
    dt = dt <= 0 ? 0 : std::min(dt, longestStep);
    lastTime = t;

    // Glow fades with a 0.165 s time constant when there is no pointer and 0.3 s while a drag is
    // present, so trails last longer under the drag.
    double tau = 0.165;
    if (!local) {
        // Falling at 3 per second, power and lift go from 1 to 0 in about a third of a second;
        // once power reaches 0 the light is dropped.
        power = std::max(0.0, power - 3 * dt);
        lift = std::max(0.0, lift - 3 * dt);
        if (power <= 0)
            light.reset();
    } else {
        // The first sample puts the light right on the pointer. Later samples ease it there by 1 −
        // e^(−14·dt) of the gap, which is about half the distance at the 0.05 s step.
        if (!light)
            light = *local;
        else
            light = *light + (1 - std::exp(-14 * dt)) * (*local - *light);
        // Power reaches full in about 0.17 s and lift in 0.2 s.
        power = std::min(1.0, power + 6 * dt);
        lift = std::min(1.0, lift + 5 * dt);
        tau = 0.3;
    }
    // At 60 fps under a drag, decay = e^(−0.0167/0.3) ≈ 0.946 per frame.
    const float decay = float(std::exp(-dt / tau));
    const bool shining = light && power > 0.001;
    for (size_t i = 0; i < glow.size(); ++i) {
        float value = glow[i] * decay;
        if (shining) {
            const QPointF p = g.dot(int(i));
            const double dx = p.x() - light->x(), dy = p.y() - light->y();
            // d is the squared distance in units of reach: a dot 34 points away has d = 1 and gets
            // about 0.37·power. Past the cutoff (about 83 points), e^(−6) ≈ 0.0025 would fall
            // under the 0.004 floor anyway.
            const double d = (dx * dx + dy * dy) / (reach * reach);
            if (d < cutoff)
                value = float(std::max(double(value), power * std::exp(-d)));
        }
        // Tiny values snap to zero so the field comes fully to rest.
        glow[i] = value < 0.004f ? 0.0f : value;
    }
}

TrayDotField::DotLook TrayDotField::look(float value) const
{
    // Resting opacity rises from 0.06 to 0.12 as lift goes to 1.
    const double base = 0.06 + 0.06 * lift;
    DotLook l;
    if (value < 0.01f) {
        l.radius = restingDiameter / 2;
        l.opacity = base;
        return l;
    }
    l.lit = true;
    // A lit core grows from radius 0.7 toward 1.33 at glow 1; with full lift its opacity reaches
    // min(1, 0.12 + 0.85) = 0.97.
    l.radius = (1 + 0.9 * value) * 0.7;
    l.opacity = std::min(1.0, base + 0.85 * value);
    // A halo appears only above 0.08. At glow 1 it has radius 3.2 × 1.33 ≈ 4.26 and opacity 0.2.
    if (value > 0.08f) {
        l.haloRadius = 3.2 * l.radius;
        l.haloOpacity = 0.2 * value;
    }
    return l;
}

void TrayDotField::draw(QPainter &painter, const QSizeF &size) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (light && power > 0.01) {
        // The light lies under the dots: alpha 0.16·power at its centre, fading to nothing at 78
        // points.
        QRadialGradient gradient(*light, lightRadius);
        gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, float(0.16 * power)));
        gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
        painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
    }
    const Grid g = grid(size);
    const double base = 0.06 + 0.06 * lift;
    // Resting dots share one colour and opacity, so they gather into one path and are filled in
    // one call after the lit ones.
    QPainterPath resting;
    for (int i = 0; i < g.dots(); ++i) {
        // draw() may run before update() has sized glow for a new size; a dot with no entry is
        // drawn as resting.
        const float value = size_t(i) < glow.size() ? glow[size_t(i)] : 0.0f;
        const QPointF p = g.dot(i);
        const DotLook l = look(value);
        if (!l.lit) {
            resting.addEllipse(p, l.radius, l.radius);
            continue;
        }
        if (l.haloRadius > 0) {
            // The halo is painted before the core so the core stays on top.
            painter.setBrush(QColor::fromRgbF(1, 1, 1, float(l.haloOpacity)));
            painter.drawEllipse(p, l.haloRadius, l.haloRadius);
        }
        QColor core = dotColor();
        core.setAlphaF(float(l.opacity));
        painter.setBrush(core);
        painter.drawEllipse(p, l.radius, l.radius);
    }
    painter.fillPath(resting, QColor::fromRgbF(1, 1, 1, float(base)));
}

void TrayDotField::fillShapes(ShapeBatch &batch, const QSizeF &size) const
{
    // The batch is reused between calls and starts empty each time.
    batch.clear();
    if (light && power > 0.01)
        batch.falloff(*light, lightRadius, Qt::white, 0.16 * power, QRectF(QPointF(0, 0), size));
    const Grid g = grid(size);
    const double base = 0.06 + 0.06 * lift;
    const QColor white = Qt::white;
    const QColor core = dotColor();
    const int dots = g.dots();
    for (int i = 0; i < dots; ++i) {
        const float value = size_t(i) < glow.size() ? glow[size_t(i)] : 0.0f;
        // This loop and the second one use the same 0.01 test, so each dot is emitted exactly
        // once: lit dots first, then the resting ones.
        if (value < 0.01f)
            continue;
        const DotLook l = look(value);
        const QPointF p = g.dot(i);
        if (l.haloRadius > 0)
            batch.circle(p, l.haloRadius, white, l.haloOpacity);
        batch.circle(p, l.radius, core, l.opacity);
    }
    for (int i = 0; i < dots; ++i) {
        if (size_t(i) < glow.size() && glow[size_t(i)] >= 0.01f)
            continue;
        batch.circle(g.dot(i), restingDiameter / 2, white, base);
    }
}
