/*
 * Computes the feedback scene as pure functions of the scene time `e`. beetle() and disc() derive
 * each figure's state, and two renderers consume that state. drawFeedbackScene paints with a
 * QPainter. fillShapes emits the same figures into a ShapeBatch, taking still parts from the sheet
 * spriteSheet painted and building legs, droplets, the disc and the check as shapes. fillShapes
 * needs a sheet whose frames and texture rectangles came from spriteSheet, and both renderers use
 * the same helper drawings and disc placement so their pictures match.
 */
#include "Notch/Views/FeedbackScene.h"

#include "Notch/Views/BugDrawings.h"
#include "Notch/Views/ContinuousCorners.h"
#include "Notch/Views/ShapeBatch.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace FeedbackScene {

namespace {

using BugDrawings::easeOut;

// One beetle's leap: `dx` is its horizontal travel, whose sign also sets which way it runs after
// landing, and `height` is the arc's peak above the straight line.
struct Leap
{
    double dx, height;
};
// Indexed by beetle index. The signs alternate, so successive beetles go to opposite sides, each
// one a little farther out.
constexpr std::array<Leap, beetleCount> leaps = {
    {{34, 26}, {-38, 30}, {50, 24}, {-54, 32}, {66, 22}, {-72, 28}, {86, 24}, {-92, 30}}};

// Built on first use and then shared by every caller.
const QColor &checkGreen()
{
    static const QColor c = QColor::fromRgbF(0.20f, 0.78f, 0.35f);
    return c;
}

// Replaces the alpha rather than scaling it, so a half-transparent input still comes out at
// exactly `alpha`.
QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

// A 44-point circle centred on the origin, in the disc's own frame: a top-to-bottom gradient of
// the tint at 0.3 to 0.14 alpha, then a 1-point outline at 0.45.
void drawDiscFace(QPainter &painter, const QColor &tint)
{
    QPainterPath circle;
    circle.addEllipse(QRectF(-22, -22, 44, 44));
    QLinearGradient gradient(QPointF(0, -22), QPointF(0, 22));
    gradient.setColorAt(0, withAlpha(tint, 0.3));
    gradient.setColorAt(1, withAlpha(tint, 0.14));
    painter.fillPath(circle, gradient);
    painter.strokePath(circle, QPen(withAlpha(tint, 0.45), 1));
}

QPen roundPen(const QColor &color, double width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    return pen;
}

// An envelope about 18.3 × 14.7 points centred on the origin, stroked in near-opaque white: the
// rounded body, plus a flap line from the right edge down to a rounded point just below the centre
// and back up to the left edge.
void drawEnvelope(QPainter &painter)
{
    QPainterPath path = ContinuousCorners::roundedRect(QRectF(-55.0 / 6, -22.0 / 3, 55.0 / 3, 44.0 / 3), 11.0 / 6);
    path.moveTo(55.0 / 6, -55.0 / 12);
    path.lineTo(0.944167, 0.641667);
    path.quadTo(0, 1.191667, -0.944167, 0.641667);
    path.lineTo(-55.0 / 6, -55.0 / 12);
    painter.strokePath(path, roundPen(QColor::fromRgbF(1, 1, 1, 0.92f), 2));
}

// The check mark's polyline.
constexpr QPointF checkStart(22.0 / 3, -5.5);
constexpr QPointF checkKnee(-2.75, 55.0 / 12);
constexpr QPointF checkEnd(-22.0 / 3, 0);
constexpr double checkWidth = 2.6;

// Where the disc stands at `e`: its own frame in the canvas's.
QTransform discPlacement(double cx, const Disc &d)
{
    // The disc rises 10 points into place at y = 38 and grows from 0.9 to full size as it appears,
    // plus any pulse. For example, appear = 0.5 gives y = 43 and scale 0.95.
    QTransform placement;
    placement.translate(cx, 38 + 10 * (1 - d.appear));
    const double scale = 0.9 + 0.1 * d.appear + d.pulse;
    placement.scale(scale, scale);
    return placement;
}

// Strokes a leading share of the check's length. `reach` is compared with the first segment's
// length. If it falls within it, one line goes to the point at that length. Otherwise the line
// passes through the knee first, so the bend is kept. For example, fraction 0.5 gives a reach of
// about 10.37, short of 14.26, so only part of the first stroke is drawn.
void drawCheck(QPainter &painter, double fraction)
{
    QPainterPath full;
    full.moveTo(checkStart);
    full.lineTo(checkKnee);
    full.lineTo(checkEnd);
    // The part from the start to `fraction` of the length.
    QPainterPath part;
    part.moveTo(full.pointAtPercent(0));
    const double first = QLineF(full.elementAt(0), full.elementAt(1)).length();
    const double total = full.length();
    const double reach = fraction * total;
    if (reach <= first) {
        part.lineTo(full.pointAtPercent(full.percentAtLength(reach)));
    } else {
        part.lineTo(full.elementAt(1));
        part.lineTo(full.pointAtPercent(full.percentAtLength(reach)));
    }
    painter.strokePath(part, roundPen(checkGreen(), checkWidth));
}

} // namespace

// Three of the eight beetles are swatted: indices 0, 1 and 4.
bool isSwatted(int index)
{
    return index == 0 || index == 1 || index == 4;
}

// Beetle `index` leaps at tl = 0.78 + 0.1 × index, and f runs from 0 to 1 over the 0.5 s leap. For
// example, beetle 2 leaps at 0.98 and is halfway through at e = 1.23. There is none before its
// leap or outside 0 … beetleCount − 1.
std::optional<Beetle> beetle(int index, double cx, double e)
{
    if (index < 0 || index >= beetleCount)
        return std::nullopt;
    const Leap &leap = leaps[size_t(index)];
    const double tl = 0.78 + 0.1 * index;
    const double f = 2 * (e - tl);
    if (f < 0)
        return std::nullopt;
    Beetle b;
    b.swatted = isSwatted(index);
    // A swatted beetle is struck 0.9 s after its leap, which is 0.4 s after it lands.
    const double ts = tl + 0.9;
    b.landed = f >= 1;
    if (b.landed) {
        // After landing, each beetle runs on from cx + dx at 30 points per second in its leap's
        // direction. A swatted one stops where it was at the strike.
        const double r = leap.dx >= 0 ? 30 : -30;
        const double tend = b.swatted ? std::min(e, ts) : e;
        b.x = cx + leap.dx + r * (tend - tl - 0.5);
        b.y = 54;
        b.angle = leap.dx >= 0 ? 0 : std::numbers::pi;
        b.scale = 0.62;
    } else {
        const double h = leap.height;
        b.x = cx + f * leap.dx;
        // The straight drop from 38 to the ground at 54, lifted by a parabola that peaks at
        // `height` at mid-leap. For example, height 26 at f = 0.5 gives y = 38 + 8 − 26 = 20.
        b.y = 38 + 16 * f - 4 * h * f * (1 - f);
        // The angle follows the path's tangent: the derivative of y over f, against dx. The scale
        // below swells by up to 35 % at mid-leap.
        b.angle = std::atan2(16 - (1 - 2 * f) * 4 * h, leap.dx);
        b.scale = 0.62 * (1 + 0.35 * std::sin(std::numbers::pi * f));
    }
    // Fully opaque within 80 points of the centre, fading to nothing at 105 points. From there on
    // the beetle is no longer returned.
    b.opacity = std::clamp((105 - std::abs(b.x - cx)) / 25, 0.0, 1.0);
    if (b.opacity <= 0)
        return std::nullopt;
    if (!b.swatted) {
        b.drawsBeetle = true;
        b.legsMoving = true;
        return b;
    }
    // Before the strike the beetle runs. A landed beetle's legs stop 0.08 s before it. The splat
    // shows for 1.5 s after the strike and fades out over the last half second.
    const double s = e - ts;
    b.sinceStrike = s;
    if (s < 0) {
        b.drawsBeetle = true;
        b.legsMoving = s < -0.08 || !b.landed;
    } else if (s < 1.5) {
        b.drawsSplat = true;
        b.splatOpacity = s <= 1 ? 1 : std::max(0.0, 1 - 2 * (s - 1));
    }
    // The swatter shows only once the beetle has landed and until 0.95 s after the strike. Its
    // local time starts at 0.15 at the earliest window edge, so the strike falls at its local time
    // 1.05.
    if (b.landed && s > -0.9 && s < 0.95)
        b.swatterTime = s + 1.05;
    // A swatted beetle whose splat and swatter are both over is dropped, like one that has faded
    // out.
    if (!b.drawsBeetle && !b.drawsSplat && !b.swatterTime)
        return std::nullopt;
    return b;
}

Disc disc(bool isBug, double e)
{
    Disc d;
    // `u` is the time since the green morph starts: 3 s for a bug report, 0.7 s otherwise. The
    // envelope holds until then and fades over 0.2 s.
    d.appear = easeOut(e / 0.4);
    const double u = e - (isBug ? 3.0 : 0.7);
    d.morph = easeOut(u / 0.4);
    d.envelope = u <= 0 ? 1 : std::max(0.0, 1 - u / 0.2);
    if (isBug) {
        // A bug report's disc swells by up to 5 % along a half sine from 0.5 s to 0.8 s. Otherwise
        // the pulse stays 0.
        const double p = (e - 0.5) / 0.3;
        d.pulse = p > 0 ? 0.05 * std::sin(std::numbers::pi * std::min(p, 1.0)) : 0;
    }
    // The check starts drawing 0.1 s after the morph begins and takes 0.35 s.
    d.check = easeOut((u - 0.1) / 0.35);
    return d;
}

// Beetles are painted before the disc, so the disc covers them as they leave it. Each beetle's
// edge fade multiplies the painter's opacity, and its splat's fade multiplies that again.
void drawFeedbackScene(QPainter &painter, bool isBug, double width, double e)
{
    const double cx = width / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (isBug) {
        for (int i = 0; i < beetleCount; ++i) {
            const std::optional<Beetle> b = beetle(i, cx, e);
            if (!b)
                continue;
            painter.save();
            painter.setOpacity(painter.opacity() * b->opacity);
            if (b->drawsBeetle)
                BugDrawings::drawRunningBug(painter, b->x, b->y, b->angle, b->scale, e, 1.7 * i, b->legsMoving);
            if (b->drawsSplat) {
                painter.save();
                painter.setOpacity(painter.opacity() * b->splatOpacity);
                painter.translate(b->x, b->y);
                painter.scale(0.62, 0.62);
                BugDrawings::drawSplat(painter, b->sinceStrike);
                painter.restore();
            }
            if (b->swatterTime) {
                painter.save();
                painter.translate(b->x, b->y);
                painter.scale(0.8, 0.8);
                BugDrawings::drawSwatter(painter, 0, 0, *b->swatterTime);
                painter.restore();
            }
            painter.restore();
        }
    }

    const Disc d = disc(isBug, e);
    painter.save();
    painter.setTransform(discPlacement(cx, d), true);
    painter.setOpacity(painter.opacity() * d.appear);
    // The disc's layers set their opacity from `base`, not from each other. The black fill stays
    // under the white face as it cross-fades with the green one. Layers below 0.001 are skipped.
    const double base = painter.opacity();
    QPainterPath circle;
    circle.addEllipse(QRectF(-22, -22, 44, 44));
    painter.fillPath(circle, Qt::black);
    if (1 - d.morph > 0.001) {
        painter.setOpacity(base * (1 - d.morph));
        drawDiscFace(painter, Qt::white);
    }
    if (d.morph > 0.001) {
        painter.setOpacity(base * d.morph);
        drawDiscFace(painter, checkGreen());
    }
    if (d.envelope > 0.001) {
        painter.setOpacity(base * d.envelope);
        drawEnvelope(painter);
    }
    if (d.check > 0) {
        painter.setOpacity(base);
        drawCheck(painter, d.check);
    }
    painter.restore();
    painter.restore();
}

// Paints each still sprite once at `scale` pixels per point into one image. Cells are laid left to
// right with a 2-pixel margin. For example, at scale 2 the beetle's 34.5 × 19 frame takes a 69 ×
// 38 cell at x = 2, and the next cell starts at x = 73. The image's height is the tallest cell
// plus both margins.
SpriteSheet spriteSheet(double scale)
{
    SpriteSheet sheet;
    sheet.scale = scale;
    // Each sprite's frame in its own points, with room for its outline.
    sheet.frame[SpriteSheet::beetle] = QRectF(-13, -9.5, 34.5, 19);
    sheet.frame[SpriteSheet::splat] = QRectF(-21, -15, 42, 30);
    sheet.frame[SpriteSheet::swatter] = QRectF(-16, -38.5, 32, 52);
    sheet.frame[SpriteSheet::whiteFace] = QRectF(-23, -23, 46, 46);
    sheet.frame[SpriteSheet::greenFace] = QRectF(-23, -23, 46, 46);
    sheet.frame[SpriteSheet::envelope] = QRectF(-11, -9, 22, 18);
    // One row of cells, a blank pixel between them so the texture's filtering never mixes two.
    const int gap = 2;
    std::array<QRect, SpriteSheet::count> cells;
    int x = gap;
    int height = 0;
    for (int i = 0; i < SpriteSheet::count; ++i) {
        const QSizeF size = sheet.frame[size_t(i)].size() * scale;
        cells[size_t(i)] = QRect(x, gap, int(std::ceil(size.width())), int(std::ceil(size.height())));
        x += cells[size_t(i)].width() + gap;
        height = std::max(height, cells[size_t(i)].height());
    }
    sheet.image = QImage(x, height + 2 * gap, QImage::Format_ARGB32_Premultiplied);
    sheet.image.fill(Qt::transparent);
    QPainter painter(&sheet.image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < SpriteSheet::count; ++i) {
        const QRect &cell = cells[size_t(i)];
        const QRectF &frame = sheet.frame[size_t(i)];
        // The frame fills the cell exactly (the cell is rounded up to whole pixels).
        sheet.frame[size_t(i)].setSize(QSizeF(cell.size()) / scale);
        // The cell in normalised texture coordinates, for the batch to sample.
        sheet.texture[size_t(i)] =
            QRectF(double(cell.x()) / sheet.image.width(), double(cell.y()) / sheet.image.height(),
                   double(cell.width()) / sheet.image.width(), double(cell.height()) / sheet.image.height());
        painter.save();
        // The frame's top-left lands on the cell's top-left, so the drawings' own origin-centred
        // coordinates fit the cell.
        painter.translate(cell.topLeft());
        painter.scale(scale, scale);
        painter.translate(-frame.topLeft());
        switch (SpriteSheet::Sprite(i)) {
        case SpriteSheet::beetle:
            BugDrawings::drawRunningBugShell(painter);
            break;
        case SpriteSheet::splat:
            BugDrawings::drawSplatBody(painter);
            break;
        case SpriteSheet::swatter:
            BugDrawings::drawSwatterFigure(painter);
            break;
        case SpriteSheet::whiteFace:
            drawDiscFace(painter, Qt::white);
            break;
        case SpriteSheet::greenFace:
            drawDiscFace(painter, checkGreen());
            break;
        case SpriteSheet::envelope:
            drawEnvelope(painter);
            break;
        case SpriteSheet::count:
            break;
        }
        painter.restore();
    }
    return sheet;
}

namespace {

void addSprite(ShapeBatch &batch, const SpriteSheet &sheet, SpriteSheet::Sprite sprite, const QTransform &placement,
               double opacity)
{
    batch.sprite(placement, sheet.frame[sprite], sheet.texture[sprite], opacity);
}

// Adds a beetle's layers in the same order drawFeedbackScene paints them. The legs are stroked
// before the shell sprite so the shell covers their roots. The batch has no painter opacity, so
// every opacity is multiplied out here.
void addBeetle(ShapeBatch &batch, const SpriteSheet &sheet, const Beetle &b, int index, double e)
{
    const double o = b.opacity;
    if (b.drawsBeetle) {
        QTransform placement;
        placement.translate(b.x, b.y);
        placement.rotate(b.angle * 180 / std::numbers::pi);
        placement.scale(b.scale, b.scale);
        const QColor white = Qt::white;
        for (const auto &leg : BugDrawings::legs(BugDrawings::runningLegAngle(e, 1.7 * index), b.legsMoving))
            batch.stroke(placement, leg[0], leg[1], leg[2], BugDrawings::runningLegWidth, white,
                         BugDrawings::runningLegOpacity * o);
        addSprite(batch, sheet, SpriteSheet::beetle, placement, o);
    }
    if (b.drawsSplat) {
        QTransform placement;
        placement.translate(b.x, b.y);
        const double scale = 0.62 * BugDrawings::splatScale(b.sinceStrike);
        placement.scale(scale, scale);
        const double opacity = o * b.splatOpacity;
        addSprite(batch, sheet, SpriteSheet::splat, placement, opacity);
        for (const BugDrawings::SplatDroplet &d : BugDrawings::splatDroplets(b.sinceStrike))
            batch.box(QTransform::fromTranslate(d.centre.x(), d.centre.y()) * placement,
                      QSizeF(d.diameter, d.diameter), d.diameter / 2, BugDrawings::splatColor(), opacity);
    }
    if (b.swatterTime) {
        QTransform placement;
        placement.translate(b.x, b.y);
        placement.scale(0.8, 0.8);
        // The swatter's own placement is composed first, so its motion happens in the beetle-local
        // frame scaled by 0.8.
        addSprite(batch, sheet, SpriteSheet::swatter, BugDrawings::swatterPlacement(0, 0, *b.swatterTime) * placement,
                  o);
    }
}

} // namespace

// Clears the batch, then adds shapes in paint order: beetles, then the disc as a 44-point box with
// a 22-point corner radius, its faces and envelope, then the check.
void fillShapes(ShapeBatch &batch, const SpriteSheet &sheet, bool isBug, double width, double e)
{
    batch.clear();
    const double cx = width / 2;
    if (isBug) {
        for (int i = 0; i < beetleCount; ++i) {
            if (const std::optional<Beetle> b = beetle(i, cx, e))
                addBeetle(batch, sheet, *b, i, e);
        }
    }
    const Disc d = disc(isBug, e);
    const QTransform placement = discPlacement(cx, d);
    batch.box(placement, QSizeF(44, 44), 22, Qt::black, d.appear);
    if (1 - d.morph > 0.001)
        addSprite(batch, sheet, SpriteSheet::whiteFace, placement, d.appear * (1 - d.morph));
    if (d.morph > 0.001)
        addSprite(batch, sheet, SpriteSheet::greenFace, placement, d.appear * d.morph);
    if (d.envelope > 0.001)
        addSprite(batch, sheet, SpriteSheet::envelope, placement, d.appear * d.envelope);
    // The check's split is worked out here rather than through a path. When the reach falls within
    // the first segment, the knee and the end both sit at the tip, so the second segment has no
    // length.
    if (d.check > 0) {
        // The part of the polyline from its start to `check` of its length.
        const double first = QLineF(checkStart, checkKnee).length();
        const double reach = d.check * (first + QLineF(checkKnee, checkEnd).length());
        if (reach <= first) {
            const QPointF tip = checkStart + (checkKnee - checkStart) * (reach / first);
            batch.stroke(placement, checkStart, tip, tip, checkWidth, checkGreen(), d.appear);
        } else {
            const double second = QLineF(checkKnee, checkEnd).length();
            const QPointF tip = checkKnee + (checkEnd - checkKnee) * ((reach - first) / second);
            batch.stroke(placement, checkStart, checkKnee, tip, checkWidth, checkGreen(), d.appear);
        }
    }
}

} // namespace FeedbackScene
