/*
 * Paints the volume speaker from the look that HUDStyle::speaker computes for the current level,
 * mute state and point size. The body and the three wave forms share one left edge and are faded
 * together by 1 − slash, each wave also by its own presence. The slashed form is drawn over them,
 * scaled about its centre from 1.18 down to 1 as slash reaches 1. drawSymbol renders each form as
 * a catalogue image at device-pixel size.
 */
#include "Notch/Views/HUDSpeaker.h"

#include "Notch/Views/HUDStyle.h"
#include "Platform/SymbolCatalog.h"

#include <QPainter>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace {

// The slashed speaker grows by this much while it fades out.
constexpr double slashGrowth = 0.18;

void drawSymbol(QPainter *painter, const QString &name, const QRectF &rect, const QColor &tint, double opacity,
                double dpr)
{
    // Skips forms that are all but invisible or have no area, so no image is requested for them.
    if (opacity <= 0.001 || rect.isEmpty())
        return;
    // Rounds up and never below one pixel; 12.4 pt at ratio 2 gives 25 px.
    const QSize pixels(std::max(1, int(std::ceil(rect.width() * dpr))),
                       std::max(1, int(std::ceil(rect.height() * dpr))));
    const QImage image = SymbolCatalog::shared().image(name, pixels, tint);
    if (image.isNull())
        return;
    painter->save();
    // Multiplies into the painter's current opacity; save and restore keep it from carrying over
    // to the next form.
    painter->setOpacity(painter->opacity() * std::min(opacity, 1.0));
    painter->drawImage(rect, image);
    painter->restore();
}

} // namespace

HUDSpeaker::HUDSpeaker(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void HUDSpeaker::paint(QPainter *painter)
{
    // Without a window the ratio is taken as 1.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const HUDSpeakerLook look = HUDStyle::speaker(m_level, m_muted, m_pointSize);
    // NaN or infinite slash counts as 0, and values outside 0 … 1 are held to it.
    const double slash = std::clamp(std::isfinite(m_slash) ? m_slash : 0.0, 0.0, 1.0);
    const double side = m_pointSize;
    // The stack is as wide as the widest form, centred, then moved by the shift.
    const double left = (width() - look.wave3Width) / 2 + look.shift;
    const double top = (height() - side) / 2;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    const double group = 1 - slash;
    drawSymbol(painter, QStringLiteral("speaker.fill"), QRectF(left, top, look.bodyWidth, side), m_tint, group, dpr);
    drawSymbol(painter, QStringLiteral("speaker.wave.1.fill"), QRectF(left, top, look.wave1Width, side), m_tint,
               group * look.wave1, dpr);
    drawSymbol(painter, QStringLiteral("speaker.wave.2.fill"), QRectF(left, top, look.wave2Width, side), m_tint,
               group * look.wave2, dpr);
    drawSymbol(painter, QStringLiteral("speaker.wave.3.fill"), QRectF(left, top, look.wave3Width, side), m_tint,
               group * look.wave3, dpr);

    // Slash 0 gives 1.18 and slash 1 gives 1, so the slashed form settles to its true size as it
    // appears.
    const double grow = 1 + slashGrowth * (1 - slash);
    const QRectF slashRect(left, top, look.slashWidth, side);
    painter->save();
    // Translating to the centre, scaling and translating back scales about the rect's centre
    // rather than the origin.
    painter->translate(slashRect.center());
    painter->scale(grow, grow);
    painter->translate(-slashRect.center());
    drawSymbol(painter, QStringLiteral("speaker.slash.fill"), slashRect, m_tint, slash, dpr);
    painter->restore();
}
