/*
 * Places splash droplets on a card frame from a pointer position and trims the list by age. spawn
 * finds the frame point and the outward normal nearest the pointer. It then lays one droplet per
 * reach across that edge, with births staggered in time. nearEdge decides when a skimming pointer
 * sheds one, and prune drops droplets whose lifetime has passed.
 */
#include "Notch/Core/HoverDrops.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double smallestSide = 20;
constexpr double edgeBand = 10;
constexpr double birthStep = 0.06;
constexpr std::array<double, 3> sizes{6, 8, 5.5};
constexpr std::array<double, 3> spreadOffsets{-15, 3, 19};

} // namespace

namespace HoverDrops {

QList<NotchHoverDrop> spawn(const QRectF &frame, const QList<double> &reaches, double x, double y, double time)
{
    if (!(frame.width() > smallestSide && frame.height() > smallestSide) || reaches.isEmpty())
        return {};
    const double minX = frame.left(), maxX = frame.right(), minY = frame.top(), maxY = frame.bottom();
    double cx = std::clamp(x, minX, maxX);
    double cy = std::clamp(y, minY, maxY);
    // Outside the frame, the clamped point is the nearest frame point and (dx, dy) runs from it to
    // the pointer, which is already the outward direction. Example: for a frame 0–100 × 0–50 and a
    // pointer at (120, 20), the point is (100, 20) and the normal (1, 0).
    double dx = x - cx;
    double dy = y - cy;
    if (dx == 0 && dy == 0) {
        // Inside the card: the nearest side, ties going to the earlier of left, right, top, bottom.
        struct Side
        {
            double distance;
            double nx;
            double ny;
        };
        // The strict < below keeps the first of equal distances, which gives the tie order.
        const std::array<Side, 4> sides{{{x - minX, -1, 0}, {maxX - x, 1, 0}, {y - minY, 0, -1}, {maxY - y, 0, 1}}};
        Side nearest = sides[0];
        for (const Side &side : sides) {
            if (side.distance < nearest.distance)
                nearest = side;
        }
        dx = nearest.nx;
        dy = nearest.ny;
        if (nearest.nx != 0) {
            cy = y;
            cx = nearest.nx >= 0 ? maxX : minX;
        } else {
            cx = x;
            cy = nearest.ny >= 0 ? maxY : minY;
        }
    }
    const double length = std::max(std::hypot(dx, dy), 0.001);
    const QPointF n(dx / length, dy / length);

    QList<NotchHoverDrop> drops;
    drops.reserve(reaches.size());
    for (qsizetype i = 0; i < reaches.size(); ++i) {
        // A single droplet sits on the edge point itself. With more, the offsets run −15, 3, 19,
        // and any reach past the third reuses 19 and the third size.
        const double offset = reaches.size() == 1 ? 0.0 : spreadOffsets[std::min<size_t>(size_t(i), 2)];
        NotchHoverDrop drop;
        drop.born = time + birthStep * double(i);
        // The offset moves along the edge, perpendicular to the normal, and is clamped back into
        // the frame. Continuing the example, the origins are at x = 100 and y = 5, 23, 39.
        drop.origin = QPointF(std::clamp(cx - n.y() * offset, minX, maxX), std::clamp(cy + n.x() * offset, minY, maxY));
        drop.normal = n;
        drop.reach = reaches[i];
        drop.size = sizes[std::min<size_t>(size_t(i), 2)];
        drops.append(drop);
    }
    return drops;
}

bool nearEdge(const QRectF &frame, double x, double y)
{
    if (!frame.contains(QPointF(x, y)))
        return false;
    const double d = std::min({x - frame.left(), frame.right() - x, y - frame.top(), frame.bottom() - y});
    return d < edgeBand;
}

void prune(QList<NotchHoverDrop> &drops, double time)
{
    // A droplet exactly one lifetime old is kept until a later call.
    drops.removeIf([time](const NotchHoverDrop &drop) { return drop.born + lifetime < time; });
}

} // namespace HoverDrops
