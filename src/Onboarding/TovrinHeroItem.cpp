/*
 * Renders the hero as one image for given parameters and two times. HeroFrame supplies shapes,
 * which MeltLayer turns into two blurred masks at different thresholds. The body mask, blurred
 * again and tinted, becomes a glow. The glow, a faint white halo and the body filled with a
 * vertical gradient are stacked in that order. paint() draws that frame at the item's width and
 * the window's pixel ratio; each setter notifies and repaints.
 */
#include "Onboarding/TovrinHeroItem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>

namespace {

constexpr double kBlur = 9;
constexpr double kHaloThreshold = 0.3;
constexpr double kBodyThreshold = 0.5;
constexpr double kHaloOpacity = 0.13;
constexpr double kGlowRadius = 26;
constexpr double kGlowOpacity = 0.35;
const QColor kGlowColor = QColor::fromRgbF(0.66f, 0.55f, 0.91f);
const QColor kHeroMidTone = QColor::fromRgbF(0.196f, 0.184f, 0.224f);
const QColor kHeroFoot = QColor::fromRgbF(0.13f, 0.12f, 0.16f);

// The mask's opaque pixels take `brush`.
QImage tinted(const QImage &mask, const QBrush &brush, double scale)
{
    // SourceIn keeps the mask's alpha and replaces its colour with the brush; the fill covers the
    // image's pixel size divided by `scale`.
    QImage out = mask;
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.scale(1, 1);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(out.size()) / scale), brush);
    return out;
}

} // namespace

TovrinHeroItem::TovrinHeroItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QImage TovrinHeroItem::frame(const HeroParameters &hero, double t, double tau, double scale)
{
    const QSizeF size(hero.width, hero.height());
    const QList<MeltLayer::Shape> shapes = HeroFrame::shapes(hero, t, tau);
    const QImage halo = MeltLayer::mask(shapes, size, scale, kBlur, kHaloThreshold);
    const QImage body = MeltLayer::mask(shapes, size, scale, kBlur, kBodyThreshold);

    const double h = hero.notch.height();
    const double height = hero.height();
    QLinearGradient light(0, 0, 0, height);
    light.setColorAt(0, Qt::black);
    // The gradient is black from the top down to 22 points below the notch, reaches the mid tone
    // at centreY − heroRadius, and ends in the foot colour. For example, with a 32-point notch and
    // a height of 300, the first black stop sits at 54 / 300 = 0.18. The clamps keep every stop
    // inside 0 to 1.
    light.setColorAt(std::clamp((h + 22) / height, 0.0, 1.0), Qt::black);
    light.setColorAt(std::clamp((hero.centreY() - hero.heroRadius()) / height, 0.0, 1.0), kHeroMidTone);
    light.setColorAt(1, kHeroFoot);

    QImage glow = body;
    // The blur radius is in pixels, so at scale 2 it becomes 52.
    MeltLayer::blurAlpha(glow, kGlowRadius * scale);
    QImage softGlow(glow.size(), QImage::Format_ARGB32_Premultiplied);
    softGlow.fill(Qt::transparent);
    {
        QPainter painter(&softGlow);
        painter.drawImage(0, 0, glow);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(softGlow.rect(), kGlowColor);
    }

    // The output has the mask's pixel size and the device pixel ratio `scale`, so drawing into the
    // logical `size` fills it exactly.
    QImage out(body.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    out.setDevicePixelRatio(scale);
    QPainter painter(&out);
    painter.setOpacity(kGlowOpacity);
    painter.drawImage(QRectF(QPointF(0, 0), size), softGlow);
    painter.setOpacity(kHaloOpacity);
    painter.drawImage(QRectF(QPointF(0, 0), size), tinted(halo, Qt::white, scale));
    painter.setOpacity(1);
    painter.drawImage(QRectF(QPointF(0, 0), size), tinted(body, light, scale));
    return out;
}

void TovrinHeroItem::paint(QPainter *painter)
{
    // Without a window, the image is drawn at scale 1.
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 1;
    HeroParameters hero = m_hero;
    // The stored width is replaced by the item's width, while the height still comes from the
    // hero's own height().
    hero.width = width();
    painter->drawImage(QRectF(0, 0, width(), hero.height()), frame(hero, m_elapsed, m_absolute, scale));
}

void TovrinHeroItem::setNotch(QSizeF notch)
{
    if (m_hero.notch == notch)
        return;
    m_hero.notch = notch;
    Q_EMIT parametersChanged();
    update();
}

void TovrinHeroItem::setLogo(bool logo)
{
    if (m_hero.logo == logo)
        return;
    m_hero.logo = logo;
    Q_EMIT parametersChanged();
    update();
}

void TovrinHeroItem::setElapsed(double elapsed)
{
    if (m_elapsed == elapsed)
        return;
    m_elapsed = elapsed;
    Q_EMIT timeChanged();
    update();
}

void TovrinHeroItem::setAbsolute(double absolute)
{
    if (m_absolute == absolute)
        return;
    m_absolute = absolute;
    // Both times share one signal, since frame() always takes them together.
    Q_EMIT timeChanged();
    update();
}
