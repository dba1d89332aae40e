/*
 * Draws the update card's scene as a pure function of scene time e. The bug and the swatter come
 * from BugDrawings; this code adds the strike shake, eight fading spokes and a green check badge,
 * all timed from t = e − strikeTime. The badge fades and grows in from 1.7 s after the strike, and
 * its check is stroked in from 1.95 s.
 */
#include "Notch/Views/UpdateScene.h"

#include "Notch/Views/BugDrawings.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

const QColor kUpdateSceneGreen = QColor::fromRgbF(0.20f, 0.78f, 0.35f);

QColor updateSceneGreen(double alpha)
{
    QColor color = kUpdateSceneGreen;
    color.setAlphaF(float(alpha));
    return color;
}

// The check's polyline, trimmed to its first `part` of its length.
QPainterPath trimmedCheck(double part)
{
    // The check is drawn from its upper right tip down to the corner, then up to the left end; the
    // trimmed length fills the long first segment before any of the second.
    const QPointF points[] = {{22.0 / 3, -5.5}, {-2.75, 55.0 / 12}, {-22.0 / 3, 0}};
    const double first = std::hypot(points[1].x() - points[0].x(), points[1].y() - points[0].y());
    const double second = std::hypot(points[2].x() - points[1].x(), points[2].y() - points[1].y());
    double remaining = part * (first + second);
    QPainterPath path(points[0]);
    const double a = std::min(remaining, first);
    path.lineTo(points[0] + (points[1] - points[0]) * (a / first));
    remaining -= a;
    if (remaining > 0)
        path.lineTo(points[1] + (points[2] - points[1]) * (remaining / second));
    return path;
}

} // namespace

namespace UpdateScene {

double shakeOffset(double t)
{
    if (!(t > 0 && t < 0.22))
        return 0;
    // A sine of at most 2 pt whose amplitude falls linearly to 0 at 0.22 s.
    return 2 * (1 - t / 0.22) * std::sin(70 * t);
}

double badgeAppearance(double t)
{
    return BugDrawings::easeOut((t - 1.7) / 0.4);
}

double checkProgress(double t)
{
    const double c = std::clamp((t - 1.95) / 0.35, 0.0, 1.0);
    // An ease-out over 0.35 s: at t = 2.125 s, c is 0.5 and 0.75 of the check is drawn.
    return 1 - (1 - c) * (1 - c);
}

void drawUpdateScene(QPainter &painter, double w, double h, double e)
{
    const double t = e - strikeTime;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, shakeOffset(t));

    const double cy = 0.6 * h;
    // The bug starts 38 pt left of centre and reaches the centre as BugDrawings::easeOut(e / 0.8)
    // reaches 1.
    const double x = w / 2 - 38 * (1 - BugDrawings::easeOut(e / 0.8));
    BugDrawings::drawBug(painter, x, cy, e);

    if (t > 0 && t < 0.45) {
        // Over 0.45 s the spokes move out from radius 13 to 27, shorten from 5 pt to nothing and
        // fade; the 0.6 factor flattens their ring into an ellipse.
        const double q = t / 0.45;
        const double r1 = 13 + 14 * BugDrawings::easeOut(q);
        const double r2 = r1 + 5 * (1 - q);
        QPainterPath spokes;
        for (int k = 0; k < 8; ++k) {
            const double theta = (22.5 + k * 45) * M_PI / 180;
            spokes.moveTo(x + r1 * std::cos(theta), cy + 0.6 * r1 * std::sin(theta));
            spokes.lineTo(x + r2 * std::cos(theta), cy + 0.6 * r2 * std::sin(theta));
        }
        QColor white(Qt::white);
        white.setAlphaF(float(1 - q));
        painter.strokePath(spokes, QPen(white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    }

    if (t < 0.95)
        BugDrawings::drawSwatter(painter, x, cy, e);

    const double a = badgeAppearance(t);
    if (a > 0) {
        painter.save();
        painter.setOpacity(painter.opacity() * a);
        painter.translate(w / 2, h / 2);
        // The 46 pt badge grows from 86 % to full size as it appears, centred in the canvas.
        const double grow = 0.86 + 0.14 * a;
        painter.scale(grow, grow);
        const QRectF circle(-23, -23, 46, 46);
        QLinearGradient fill(QPointF(0, -23), QPointF(0, 23));
        fill.setColorAt(0, updateSceneGreen(0.3));
        fill.setColorAt(1, updateSceneGreen(0.14));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(circle);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(updateSceneGreen(0.45), 1));
        painter.drawEllipse(circle);
        const double part = checkProgress(t);
        if (part > 0) {
            painter.setPen(QPen(kUpdateSceneGreen, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(trimmedCheck(part));
        }
        painter.restore();
    }
    painter.restore();
}

} // namespace UpdateScene
