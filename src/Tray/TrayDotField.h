#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <optional>
#include <vector>

class QPainter;
class ShapeBatch;

// The drop zone's field of dots: one glow value per dot, the light that trails a file drag, its
// power and the lift of the whole field. Advanced and drawn once per frame while the zone is
// active; nothing in it is observed, so it never asks for a frame itself.
class TrayDotField
{
public:
    struct Grid
    {
        int cols = 0; // gaps across; cols + 1 dots
        int rows = 0;
        double offX = 0;
        double offY = 0;
        int dots() const { return (cols + 1) * (rows + 1); }
        QPointF dot(int index) const
        {
            return {offX + spacing * (index % (cols + 1)), offY + spacing * (index / (cols + 1))};
        }
    };

    static constexpr double spacing = 10;
    static constexpr double longestStep = 0.05;
    // Squared distance over 34², cut off at 6 (about 83 points).
    static constexpr double reach = 34;
    static constexpr double cutoff = 6;
    static constexpr double lightRadius = 78;
    static constexpr double restingDiameter = 1.4;

    static Grid grid(const QSizeF &size);
    // A lit dot's core: cold white.
    static QColor dotColor();

    // Drops the light and every glow; the time of the last update stays.
    void reset();
    // Moves the field to time `t` (seconds) with the pointer at `local` (none: the drag left).
    void update(const QSizeF &size, double t, const std::optional<QPointF> &local);
    // Paints the light, the lit dots and, in one fill, the resting ones.
    void draw(QPainter &painter, const QSizeF &size) const;
    // The same picture as scene-graph shapes: the light, the lit dots, then the resting ones.
    void fillShapes(ShapeBatch &batch, const QSizeF &size) const;

    // A dot's look for glow g and the field's lift.
    struct DotLook
    {
        bool lit = false;
        double radius = 0;
        double opacity = 0;
        double haloRadius = 0; // 0: no halo
        double haloOpacity = 0;
    };
    DotLook look(float glow) const;

    std::vector<float> glow;
    double lastTime = 0;
    std::optional<QPointF> light;
    double power = 0;
    double lift = 0;
};
