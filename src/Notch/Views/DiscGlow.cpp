/*
 * Paints a soft round glow as one radial gradient centred in the item. The gradient is the full
 * colour out to the disc's radius less the blur, half the colour's alpha at the disc's edge, and
 * clear at the disc's radius plus twice the blur. resize() sets the implicit size so that outer
 * circle fits, and every property change calls it again.
 */
#include "Notch/Views/DiscGlow.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

DiscGlow::DiscGlow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    resize();
}

void DiscGlow::resize()
{
    // For example, diameter 40 and glow radius 8 give a side of 72, whose half, 36, equals the
    // outer radius 20 + 2 × 8 that paint() draws.
    const double side = std::max(0.0, m_diameter) + 4 * std::max(0.0, m_glowRadius);
    setImplicitSize(side, side);
}

void DiscGlow::paint(QPainter *painter)
{
    const double disc = std::max(0.0, m_diameter) / 2;
    const double blur = std::max(0.0, m_glowRadius);
    const double outer = disc + 2 * blur;
    if (outer <= 0 || m_color.alphaF() <= 0)
        return;
    const QPointF centre(width() / 2, height() / 2);
    QRadialGradient gradient(centre, outer);
    QColor clear = m_color;
    clear.setAlphaF(0);
    // When the blur exceeds the disc's radius, the solid stop clamps to the centre, so the fade
    // starts at once.
    const double inner = std::max(0.0, disc - blur) / outer;
    gradient.setColorAt(0, m_color);
    gradient.setColorAt(inner, m_color);
    QColor half = m_color;
    half.setAlphaF(m_color.alphaF() * 0.5f);
    gradient.setColorAt(disc / outer, half);
    gradient.setColorAt(1, clear);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(centre, outer, outer);
}
