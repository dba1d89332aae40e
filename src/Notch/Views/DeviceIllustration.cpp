/*
 * Renders the accessory pictures. render fits the 52-unit design square into the canvas, draws the
 * body alone into an offscreen layer at device resolution, and blurs that layer's alpha into a
 * shadow. It paints the shadow, then the layer, then the ergonomic mouse's details on top without
 * a shadow. drawBody chooses between the ergonomic outline and the category drawings, shadowOf
 * does the blur, and image wraps render for a fixed pixel size. The gradients and pastel stops
 * here are the paints the category drawings share.
 */
#include "Notch/Views/DeviceIllustration.h"

#include "Notch/Views/ContinuousCorners.h"

#include <QPainterPath>
#include <array>
#include <cmath>

namespace DeviceIllustration {

namespace {

// Shadow of the body: black at 50 %, blur radius 3, 2.5 down (design units).
constexpr double shadowOpacity = 0.5;
constexpr double shadowBlur = 3;
constexpr double shadowOffset = 2.5;

const QPainterPath &ergonomicOutline()
{
    // Built once on first use and shared by the body fill and the detail outline, so both trace
    // the same curve.
    static const QPainterPath path = [] {
        QPainterPath p(QPointF(26, 4.5));
        p.cubicTo(33, 4.5, 36.5, 12, 37.5, 22);
        p.cubicTo(39, 33, 38, 46, 31, 47.5);
        p.cubicTo(24, 49, 17, 47, 14, 42);
        p.cubicTo(10.5, 39.5, 8, 35, 9, 31);
        p.cubicTo(10, 27, 15, 26, 16, 22);
        p.cubicTo(16.5, 13, 19, 4.5, 26, 4.5);
        p.closeSubpath();
        return p;
    }();
    return path;
}

// Opaque by default; greyGradient relies on this for its two opaque stops.
QColor illustrationGrey(double level, double opacity = 1)
{
    return QColor::fromRgbF(float(level), float(level), float(level), float(opacity));
}

QColor illustrationBlack(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}

QColor illustrationWhite(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

void plainStroke(QPainter &p, const QPainterPath &path, const QColor &color, double width,
                 Qt::PenCapStyle cap = Qt::FlatCap)
{
    // The miter limit of 10 keeps corners sharp; the cap is flat unless a caller asks for round,
    // as the flank highlight does.
    QPen pen(color, width, Qt::SolidLine, cap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    p.strokePath(path, pen);
}

QPainterPath illustrationLine(QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// A blurred copy of the layer's alpha in black: a small separable box blur run three times,
// which is close to a Gaussian.
QImage shadowOf(const QImage &layer, int radius)
{
    // Each pixel is read as a QRgb and only its alpha is kept, scaled to 0..1.
    const int w = layer.width(), h = layer.height();
    std::vector<float> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = qAlpha(line[x]) / 255.0f;
    }
    std::vector<float> scratch(alpha.size());
    // The box half-width is half the requested radius, at least 1: radius 6 gives r = 3 and a
    // 7-pixel box; three passes of it approach a Gaussian.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                // The horizontal pass writes into scratch; clamping the index repeats edge pixels
                // instead of reading outside the row.
                for (int k = -r; k <= r; ++k)
                    sum += alpha[size_t(y) * w + std::clamp(x + k, 0, w - 1)];
                scratch[size_t(y) * w + x] = sum / float(2 * r + 1);
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                // The vertical pass writes back into alpha, so each of the three passes starts
                // from the previous one's result.
                for (int k = -r; k <= r; ++k)
                    sum += scratch[size_t(std::clamp(y + k, 0, h - 1)) * w + x];
                alpha[size_t(y) * w + x] = sum / float(2 * r + 1);
            }
        }
    }
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, int(std::lround(alpha[size_t(y) * w + x] * shadowOpacity * 255)));
    }
    return shadow;
}

} // namespace

QRectF designRect(const QSizeF &canvas)
{
    // Clamped at 0, so a negative size gives an empty square; for example, 100×60 gives the square
    // at 20,0 of size 60×60.
    const double side = std::max(0.0, std::min(canvas.width(), canvas.height()));
    return {(canvas.width() - side) / 2, (canvas.height() - side) / 2, side, side};
}

QLinearGradient greyGradient(double start, double end, const QRectF &rect)
{
    // A diagonal gradient: the start colour at the top-left corner, the end colour at the
    // bottom-right.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, illustrationGrey(start));
    gradient.setColorAt(1, illustrationGrey(end));
    return gradient;
}

QLinearGradient lightGradient(const QRectF &rect)
{
    return greyGradient(0.96, 0.72, rect);
}

QLinearGradient darkGradient(const QRectF &rect)
{
    return greyGradient(0.42, 0.20, rect);
}

QColor pastel(int stop, double opacity)
{
    // Static, so the four colours are built once; indices outside 0..3 are clamped, so pastel(7)
    // gives stop 3.
    static const std::array<QColor, 4> stops = {
        QColor::fromRgbF(0.93f, 0.93f, 0.96f),
        QColor::fromRgbF(0.79f, 0.73f, 0.93f),
        QColor::fromRgbF(0.66f, 0.55f, 0.91f),
        QColor::fromRgbF(0.87f, 0.56f, 0.82f),
    };
    QColor color = stops.at(size_t(std::clamp(stop, 0, 3)));
    color.setAlphaF(float(opacity));
    return color;
}

void drawBody(QPainter &painter, ConnectedDevice::Category category, ConnectedDevice::Look look)
{
    // The ergonomic look ignores the category and fills its own outline with a darker gradient
    // over that outline's bounds.
    if (look == ConnectedDevice::Look::ergonomicMouse) {
        painter.fillPath(ergonomicOutline(), greyGradient(0.48, 0.22, QRectF(9, 4, 30, 45)));
        return;
    }
    drawCategory(category, painter);
}

void drawErgonomicDetails(QPainter &p)
{
    // A faint rim over the shadowed body, then the centre split and the curved line along the
    // buttons' lower edge.
    plainStroke(p, ergonomicOutline(), illustrationWhite(0.1), 0.6);
    plainStroke(p, illustrationLine({26, 5}, {26, 19.8}), illustrationBlack(0.45), 0.8);
    QPainterPath buttons(QPointF(17, 17.5));
    buttons.cubicTo(21, 20.5, 31, 20.5, 36.5, 16.5);
    plainStroke(p, buttons, illustrationBlack(0.45), 0.8);
    // A wheel with six ridges 1.3 apart, from y 8.8 to 15.3.
    const QRectF wheel(24.4, 8, 3.2, 8.6);
    p.fillPath(ContinuousCorners::roundedRect(wheel, 1.3), lightGradient(wheel));
    for (int i = 0; i <= 5; ++i) {
        const double y = 8.8 + 1.3 * i;
        plainStroke(p, illustrationLine({24.6, y}, {27.4, y}), illustrationBlack(0.25), 0.4);
    }
    p.fillPath(ContinuousCorners::roundedRect(QRectF(24.9, 17.6, 2.2, 1.4), 0.7), illustrationGrey(0.42));
    QPainterPath flank(QPointF(31, 9));
    flank.cubicTo(35, 13, 36.5, 22, 36, 30);
    plainStroke(p, flank, illustrationWhite(0.18), 1.6, Qt::RoundCap);

    // The thumb wheel is drawn around the origin and turned −18° about its place on the side; save
    // and restore keep that transform to it alone.
    p.save();
    p.translate(14.9, 27.1);
    p.rotate(-18);
    const QRectF thumbWheel(-2.3, -1.5, 4.6, 3);
    p.fillPath(ContinuousCorners::roundedRect(thumbWheel, 1.2), lightGradient(thumbWheel));
    for (int i = 0; i <= 4; ++i) {
        const double x = -2 + 0.9 * i;
        plainStroke(p, illustrationLine({x, -1.2}, {x, 1.2}), illustrationBlack(0.25), 0.35);
    }
    p.restore();
    // Two small side pieces, each turned −10° about its own centre.
    for (const double y : {31.75, 34.15}) {
        p.save();
        p.translate(12.2, y);
        p.rotate(-10);
        p.fillPath(ContinuousCorners::roundedRect(QRectF(-1.7, -0.75, 3.4, 1.5), 0.75), illustrationGrey(0.54));
        p.restore();
    }
    const QColor green = QColor::fromRgbF(0.20f, 0.78f, 0.35f);
    // Three green dots; the last one is at 35 % opacity.
    const std::array<std::pair<QPointF, double>, 3> lights = {
        std::pair{QPointF(13, 39), 1.0}, std::pair{QPointF(14.4, 40.3), 1.0}, std::pair{QPointF(15.8, 41.4), 0.35}};
    for (const auto &[centre, opacity] : lights) {
        QColor colour = green;
        colour.setAlphaF(float(opacity));
        QPainterPath dot;
        dot.addEllipse(centre, 0.55, 0.55);
        p.fillPath(dot, colour);
    }
}

void render(QPainter &painter, const QSizeF &size, ConnectedDevice::Category category, ConnectedDevice::Look look)
{
    const QRectF square = designRect(size);
    // s maps design units to canvas units; an empty or negative canvas makes it 0, and nothing is
    // drawn.
    const double s = square.width() / designSize;
    if (s <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(square.topLeft());
    painter.scale(s, s);

    // The layer: the body drawn on its own at device resolution, so its shadow is the shadow of
    // the whole picture rather than of each shape.
    const double scale = std::max(0.01, painter.worldTransform().m11() * painter.device()->devicePixelRatioF());
    // The margin leaves room for the blur on each side plus the downward offset: at scale 2 it is
    // ceil((6 + 2.5)·2) = 17 pixels, giving a layer of 52·2 + 34 = 138 pixels square.
    const int margin = int(std::ceil((shadowBlur * 2 + shadowOffset) * scale));
    const int side = int(std::ceil(designSize * scale)) + 2 * margin;
    QImage layer(side, side, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.translate(margin, margin);
        lp.scale(scale, scale);
        drawBody(lp, category, look);
    }
    // The blur radius is 3 design units in device pixels; at scale 2 that is 6, which gives a box
    // half-width of 3.
    const QImage shadow = shadowOf(layer, int(std::lround(shadowBlur * scale)));
    // target maps the layer back to design units, starting margin/scale before the origin, so the
    // body lands exactly where it was drawn.
    const QRectF target(-margin / scale, -margin / scale, side / scale, side / scale);
    // The shadow goes down first, 2.5 units lower, and the layer is drawn over it.
    painter.drawImage(target.translated(0, shadowOffset), shadow);
    painter.drawImage(target, layer);
    // The details go straight onto the painter after the layer, so they cast no shadow.
    if (look == ConnectedDevice::Look::ergonomicMouse)
        drawErgonomicDetails(painter);
    painter.restore();
}

QImage image(ConnectedDevice::Category category, ConnectedDevice::Look look, const QSize &pixels)
{
    // The image is at least 1×1, so an empty size still yields a valid transparent image, returned
    // without painting.
    QImage out(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (pixels.isEmpty())
        return out;
    QPainter painter(&out);
    render(painter, QSizeF(pixels), category, look);
    return out;
}

} // namespace DeviceIllustration
