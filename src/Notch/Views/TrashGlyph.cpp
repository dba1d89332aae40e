/*
 * Strokes the trash can from LineIcons' body and lid paths, and supplies the static curves that
 * drive the discard dot's lid, shake and growth from one progress value. Setting open or color
 * emits the shared glyphChanged signal and repaints.
 */
#include "Notch/Views/TrashGlyph.h"

#include "Notch/Views/LineIcons.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double smoothstep(double x)
{
    // Non-finite input counts as 0, and the clamp keeps the cubic's result within 0 … 1.
    const double u = std::clamp(std::isfinite(x) ? x : 0.0, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

} // namespace

TrashGlyph::TrashGlyph(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

double TrashGlyph::lidOpening(double progress)
{
    // The lid is half open at progress 0.125, fully open from 0.25 to 0.8, and half closed again
    // at 0.885, where (0.885 − 0.8) / 0.17 = 0.5.
    return smoothstep(4 * progress) * (1 - smoothstep((progress - 0.8) / 0.17));
}

double TrashGlyph::shakeAngle(double progress)
{
    if (!(progress >= 0.9))
        return 0;
    const double t = std::clamp((progress - 0.9) / 0.1, 0.0, 1.0);
    return 5 * (1 - t) * std::sin(3 * std::numbers::pi * t);
}

double TrashGlyph::dotScale(double appear)
{
    return 0.55 + 0.45 * smoothstep(appear);
}

void TrashGlyph::paint(QPainter *painter)
{
    const double s = std::min(width(), height());
    if (s <= 0)
        return;
    const QRectF square((width() - s) / 2, (height() - s) / 2, s, s);
    QPen pen(m_color, s / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(LineIcons::trashBody(square));

    const double open = std::clamp(std::isfinite(m_open) ? m_open : 0.0, 0.0, 1.0);
    const QPointF hinge(square.x() + 0.125 * s, square.y() + 0.25 * s);
    painter->save();
    // The lid rises by up to 1.5/24 of the side while it turns by up to 16° about a hinge near the
    // can's top left; save and restore keep this transform off later drawing.
    painter->translate(0, -1.5 * s / 24 * open);
    painter->translate(hinge);
    painter->rotate(-16 * open);
    painter->translate(-hinge);
    painter->drawPath(LineIcons::trashLid(square));
    painter->restore();
}

void TrashGlyph::setOpen(double open)
{
    if (open == m_open)
        return;
    m_open = open;
    Q_EMIT glyphChanged();
    update();
}

void TrashGlyph::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT glyphChanged();
    update();
}
