/*
 * Paints a progress bar: a faint straight track to the right of the head, a white wave with a
 * shadow up to the head, and a head whose droplets merge with it into one blob through blurring
 * and thresholding. The wave's phase and the droplets are functions of the time property, so the
 * bar moves only when time changes. While seekable, a press or move sets a drag fraction that is
 * shown instead of progress. A release emits seekRequested with the fraction under the pointer and
 * ends the drag.
 */
#include "Notch/Views/WavyProgress.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace {

double wavySmooth(double u)
{
    return u * u * (3 - 2 * u);
}

// A box blur of the alpha channel, `radius` pixels each way, along rows then columns.
void wavyBlurAlpha(QImage &image, int radius)
{
    // A radius below 1 leaves the layer as drawn, with no threshold applied.
    if (radius < 1)
        return;
    const int w = image.width(), h = image.height();
    // The rows pass reads alpha into out, and the columns pass reads out back into the image;
    // pixels beyond the borders repeat the edge ones.
    std::vector<int> alpha(size_t(w) * h), out(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = qAlpha(line[x]);
    }
    const int span = 2 * radius + 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += alpha[size_t(y) * w + std::clamp(x + k, 0, w - 1)];
            out[size_t(y) * w + x] = sum / span;
        }
    }
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += out[size_t(std::clamp(y + k, 0, h - 1)) * w + x];
            const int a = sum / span;
            // The threshold at half coverage, with a one-step soft edge.
            const int v = std::clamp((a - 102) * 255 / 51, 0, 255);
            // Every pixel turns white at that alpha, whatever colour was drawn before the blur.
            line[x] = qPremultiply(qRgba(255, 255, 255, v));
        }
    }
}

} // namespace

WavyProgress::WavyProgress(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

QList<QPointF> WavyProgress::wavePoints(double x, double amplitude, double phase, double midY)
{
    // The polyline always starts at the left end on the midline; a negative or non-finite head
    // returns only that point.
    QList<QPointF> points{{0, midY}};
    if (!(x >= 0) || !std::isfinite(x))
        return points;
    for (int px = 0; px <= x; ++px) {
        // There is one point per pixel column from 0 to the head, and the wave is flat at the head
        // and reaches full height taperLength points behind it.
        const double taper = std::min((x - px) / taperLength, 1.0);
        points << QPointF(px, midY + amplitude * peak * std::sin(px / wavelengthFactor - phase) * taper);
    }
    return points;
}

double WavyProgress::dropletRandom(quint64 cycle, quint64 index, quint64 k)
{
    // Mixes the cycle, the droplet index and the draw number k, so a droplet keeps the same random
    // values for one whole cycle and gets new ones in the next; the top 53 bits over 2^53 give 0 …
    // 1, with 1 excluded.
    quint64 z = cycle * 0xBF58476D1CE4E5B9ULL + index * 0x9E3779B97F4A7C15ULL + k * 0x94D049BB133111EBULL;
    z ^= z >> 30;
    z *= 0xBF58476D1CE4E5B9ULL;
    z ^= z >> 27;
    z *= 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return double(z >> 11) / 9007199254740992.0; // 2^53
}

QList<WavyProgress::Droplet> WavyProgress::droplets(double x, double now, double strength, double headRadius, int count,
                                                    double period, double midY, bool reduceMotion)
{
    QList<Droplet> result;
    // No droplets are made for a weak wave (strength 0.02 or less), under reduced motion, or
    // without a count or a positive period.
    if (strength <= 0.02 || reduceMotion || count <= 0 || !(period > 0) || !std::isfinite(now))
        return result;
    for (int i = 0; i < count; ++i) {
        // Droplets are staggered by i / count of a period: with count 4 at now = 1.25 periods,
        // droplet 1 has t = 1.5, which is cycle 1 with f = 0.5.
        const double t = now / period + double(i) / count;
        const double whole = std::floor(t);
        const quint64 cycle = whole < 0 ? 0 : quint64(whole);
        const double f = t - whole;
        const double appear = std::clamp(f / 0.2, 0.0, 1.0);
        const double travel = std::clamp((f - 0.1) / 0.9, 0.0, 1.0);
        const double r1 = dropletRandom(cycle, quint64(i), 1);
        const double r2 = dropletRandom(cycle, quint64(i), 2);
        // A droplet starts 0.6 head radii behind the head's centre, then drifts back a further 16
        // to 32 pt (r1 picks how far) after the first tenth of its cycle.
        const double dx = x - 0.6 * headRadius - (16 + 16 * r1) * wavySmooth(travel);
        // Droplets that would reach the bar's left end are skipped.
        if (dx <= 2)
            continue;
        // The radius grows in over the first fifth of the cycle and shrinks toward 0 by its end;
        // r2 sets its base between 2.2 and 3.4 times the strength.
        const double r = strength * wavySmooth(appear) * (2.2 + 1.2 * r2) * std::pow(1 - f, 0.9);
        if (r <= 0.2)
            continue;
        // The droplet sits on the wave at its own x, with the same taper and the phase now ×
        // phaseSpeed that paint passes to wavePoints.
        const double dy = midY
            + strength * peak * std::sin(dx / wavelengthFactor - now * phaseSpeed) * std::min((x - dx) / taperLength, 1.0);
        result << Droplet{{dx, dy}, r};
    }
    return result;
}

std::optional<double> WavyProgress::fractionAt(double x, double width)
{
    if (!(width > 0) || !std::isfinite(x))
        return std::nullopt;
    // Positions beyond either end clamp: x = −5 gives 0, and x = width + 5 gives 1.
    return std::clamp(x / width, 0.0, 1.0);
}

double WavyProgress::shownFraction() const
{
    // A drag replaces progress while it lasts; a non-finite value shows as empty.
    const double s = m_drag.value_or(m_progress);
    return std::isfinite(s) ? std::clamp(s, 0.0, 1.0) : 0.0;
}

void WavyProgress::paint(QPainter *painter)
{
    const double w = width(), h = height(), midY = h * 0.5;
    const double hx = w * shownFraction();
    painter->setRenderHint(QPainter::Antialiasing);

    QPen track(QColor::fromRgbF(1, 1, 1, 0.4), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    painter->setPen(track);
    if (hx < w)
        painter->drawLine(QPointF(hx, midY), QPointF(w, midY));

    QPainterPath wave;
    const QList<QPointF> points = wavePoints(hx, m_amplitude, m_time * phaseSpeed, midY);
    wave.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        wave.lineTo(points[i]);
    // The soft shadow under the line: black 45 %, one point down.
    painter->setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.25), lineWidth + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(wave.translated(0, 1));
    painter->setPen(QPen(Qt::white, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(wave);

    paintHead(painter, hx, midY);
}

// The head and its droplets merge into one soft blob: drawn into a layer, blurred and cut at
// half coverage.
void WavyProgress::paintHead(QPainter *painter, double headX, double midY)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * ratio)) + 1, int(std::ceil(height() * ratio)) + 1);
    if (pixels.isEmpty())
        return;
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(headX, midY), m_headRadius, m_headRadius);
        for (const Droplet &d : droplets(headX, m_time, m_amplitude, m_headRadius, dropletCount, dropletPeriod, midY,
                                         m_reduceMotion))
            p.drawEllipse(d.centre, d.radius, d.radius);
    }
    // The blur radius is 1.2 points in device pixels: lround(1.2) = 1 at ratio 1, and lround(2.4)
    // = 2 at ratio 2.
    wavyBlurAlpha(layer, int(std::lround(2.4 * ratio / 2)));
    layer.setDevicePixelRatio(ratio);

    // SourceIn keeps the blob's alpha but paints it black at 45 %; this shadow is drawn 1 pt below
    // the white blob.
    QImage shadow = layer;
    {
        QPainter p(&shadow);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shadow.rect(), QColor::fromRgbF(0, 0, 0, 0.45));
    }
    painter->drawImage(QPointF(0, 1), shadow);
    painter->drawImage(QPointF(0, 0), layer);
}

void WavyProgress::dragTo(double x)
{
    const std::optional<double> fraction = fractionAt(x, width());
    if (!m_seekable || !fraction)
        return;
    // draggingChanged fires only when a drag begins, not on each move.
    const bool started = !m_drag;
    m_drag = fraction;
    if (started)
        Q_EMIT draggingChanged();
    update();
}

void WavyProgress::releaseAt(double x)
{
    const std::optional<double> fraction = fractionAt(x, width());
    // The seek is requested before the drag ends, so a release outside the item seeks to the
    // clamped end.
    if (m_seekable && fraction)
        Q_EMIT seekRequested(*fraction);
    if (m_drag) {
        m_drag.reset();
        Q_EMIT draggingChanged();
        update();
    }
}

void WavyProgress::mousePressEvent(QMouseEvent *event)
{
    dragTo(event->position().x());
    event->accept();
}

void WavyProgress::mouseMoveEvent(QMouseEvent *event)
{
    dragTo(event->position().x());
}

void WavyProgress::mouseReleaseEvent(QMouseEvent *event)
{
    releaseAt(event->position().x());
}

// A lost grab ends the drag without requesting a seek.
void WavyProgress::mouseUngrabEvent()
{
    if (m_drag) {
        m_drag.reset();
        Q_EMIT draggingChanged();
        update();
    }
}

// The common setter body: an equal value changes nothing; otherwise it stores the value, emits the
// signal and repaints.
#define WAVY_SETTER(name, field, signal)                                                                               \
    if (field == name)                                                                                                 \
        return;                                                                                                        \
    field = name;                                                                                                      \
    Q_EMIT signal();                                                                                                   \
    update();

void WavyProgress::setProgress(double progress)
{
    WAVY_SETTER(progress, m_progress, progressChanged)
}

void WavyProgress::setPlaying(bool playing)
{
    WAVY_SETTER(playing, m_playing, playingChanged)
}

void WavyProgress::setTime(double time)
{
    WAVY_SETTER(time, m_time, timeChanged)
}

void WavyProgress::setSeekable(bool seekable)
{
    WAVY_SETTER(seekable, m_seekable, seekableChanged)
}

void WavyProgress::setAmplitude(double amplitude)
{
    WAVY_SETTER(amplitude, m_amplitude, amplitudeChanged)
}

void WavyProgress::setHeadRadius(double radius)
{
    WAVY_SETTER(radius, m_headRadius, headRadiusChanged)
}

void WavyProgress::setReduceMotion(bool reduce)
{
    WAVY_SETTER(reduce, m_reduceMotion, reduceMotionChanged)
}

#undef WAVY_SETTER
