/*
 * Paints the notch and the drop as one black shape that melts them together. paint() gives
 * MeltLayer the rounded shapes, the window's device pixel ratio, the blur and a 0.5 cut, recolours
 * the mask it returns black and draws that over the item. Each setter ignores an equal value, else
 * emits changed and schedules a repaint.
 */
#include "Onboarding/DemoMeltItem.h"

#include "Onboarding/DemoLayout.h"
#include "Onboarding/MeltLayer.h"

#include <QPainter>
#include <QQuickWindow>

namespace {

// 92 × 38 with 18 of it below the screen's top edge.
const QRectF kNotch(DemoLayouts::centreX - 46, -20, 92, 38);
constexpr double kNotchRadius = 8;

} // namespace

DemoMeltItem::DemoMeltItem(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void DemoMeltItem::paint(QPainter *painter)
{
    // The notch is always drawn; the drop joins it only when not hidden.
    QList<MeltLayer::Shape> shapes{{kNotch, kNotchRadius, false}};
    if (!m_dropHidden)
        shapes << MeltLayer::Shape{m_drop, m_dropRadius, false};
    // Without a window the mask is made at scale 1.
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 1;
    QImage mask = MeltLayer::mask(shapes, size(), scale, m_blur, 0.5);
    {
        QPainter tint(&mask);
        // SourceIn keeps the mask's alpha and replaces its colour with black.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(mask.rect(), Qt::black);
    }
    // Drawn into the item's logical size, so a high-density mask is scaled down to fit.
    painter->drawImage(QRectF(QPointF(0, 0), size()), mask);
}

void DemoMeltItem::setDrop(const QRectF &drop)
{
    if (m_drop == drop)
        return;
    m_drop = drop;
    Q_EMIT changed();
    update();
}

void DemoMeltItem::setDropRadius(double radius)
{
    if (m_dropRadius == radius)
        return;
    m_dropRadius = radius;
    Q_EMIT changed();
    update();
}

void DemoMeltItem::setDropHidden(bool hidden)
{
    if (m_dropHidden == hidden)
        return;
    m_dropHidden = hidden;
    Q_EMIT changed();
    update();
}

void DemoMeltItem::setBlur(double blur)
{
    if (m_blur == blur)
        return;
    m_blur = blur;
    Q_EMIT changed();
    update();
}
