/*
 * Turns shapes into a liquid-looking mask. mask paints them white into an 8-bit alpha layer at
 * pixel scale. blurAlpha spreads that alpha with three separable box passes, so nearby shapes
 * bleed into their gaps. The result is then either kept soft or thresholded back into hard-edged
 * opaque white.
 */
#include "Onboarding/MeltLayer.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box pass of width 2r + 1 along a line of `count` values `stride` apart.
void boxLine(uchar *data, int count, int stride, int r, std::vector<int> &line)
{
    // The line is copied first, so in-place writes never feed back into the running sum. Indices
    // outside the line clamp to its end values, padding the border with its last pixel.
    line.resize(count);
    for (int i = 0; i < count; ++i)
        line[i] = data[i * stride];
    const int width = 2 * r + 1;
    int sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += line[std::clamp(i, 0, count - 1)];
    for (int i = 0; i < count; ++i) {
        data[i * stride] = uchar(sum / width);
        // Slides the window one step: it adds the next value and drops the oldest, so each pass
        // costs one add and one subtract per pixel whatever r is.
        sum += line[std::min(i + r + 1, count - 1)] - line[std::max(i - r, 0)];
    }
}

} // namespace

namespace MeltLayer {

void blurAlpha(QImage &image, double radius)
{
    // Radii of half a pixel or less leave the image untouched and in its original format.
    if (radius <= 0.5 || image.isNull())
        return;
    // Three boxes of width w have the variance of a gaussian with σ² = (w² − 1) / 4.
    const int r = std::max(1, int(std::lround((std::sqrt(4 * radius * radius + 1) - 1) / 2)));
    QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    const int w = alpha.width();
    const int h = alpha.height();
    std::vector<int> line;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxLine(alpha.scanLine(y), w, 1, r, line);
        for (int x = 0; x < w; ++x)
            boxLine(alpha.bits() + x, h, int(alpha.bytesPerLine()), r, line);
    }
    // The image is replaced by the Alpha8 copy, so the caller's format changes.
    image = alpha;
}

QImage mask(const QList<Shape> &shapes, QSizeF size, double scale, double blurRadius, double threshold)
{
    const QSize pixels(std::max(1, int(std::ceil(size.width() * scale))),
                       std::max(1, int(std::ceil(size.height() * scale))));
    QImage layer(pixels, QImage::Format_Alpha8);
    layer.fill(0);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        for (const Shape &shape : shapes) {
            if (shape.rect.width() <= 0 || shape.rect.height() <= 0)
                continue;
            if (shape.ellipse)
                painter.drawEllipse(shape.rect);
            else
                painter.drawRoundedRect(shape.rect, shape.radius, shape.radius);
        }
    }
    blurAlpha(layer, blurRadius * scale);
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    // Example: threshold 0.5 gives cut 128. The a > 0 test keeps a tiny threshold whose cut rounds
    // to 0 from lighting every pixel.
    const int cut = int(std::lround(threshold * 255));
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar *in = layer.constScanLine(y);
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int a = in[x];
            if (threshold <= 0)
                row[x] = qRgba(a, a, a, a);
            else
                row[x] = a >= cut && a > 0 ? 0xffffffffu : 0u;
        }
    }
    // The device pixel ratio lets the image draw at `size` points.
    out.setDevicePixelRatio(scale);
    return out;
}

} // namespace MeltLayer
