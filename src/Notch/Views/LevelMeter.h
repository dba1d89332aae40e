#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>

// The rules of the segmented level meters of the level HUDs: how much of a row or ring of
// capsules is lit for a level, the colour of each lit capsule (a shimmering gradient with a
// sweeping bright spot and a warm, pulsing edge), the glow's opacity and the capsules'
// geometry. Pure functions of their inputs; `time` is the frame time in seconds.
class LevelMeter
{
public:
    // `palette`: the volume's blue-to-rose gradient; `light`: brightness, yellow to amber.
    enum class Style { palette, light };

    // x: lit amount in segments; full: its whole part; f: the fraction of the edge segment.
    struct Lit
    {
        double x = 0;
        int full = 0;
        double f = 0;
    };

    static Lit barLit(double level, int segments);
    // The ring's first segment covers the first sixteenth, so one step of a 16-step volume
    // lights exactly one segment.
    static Lit ringLit(double level, int segments);
    // The warm weight of segment i: the edge segment by its fraction, the one below it by the rest.
    static double edgeWeight(int i, const Lit &lit);
    static double segmentOpacity(int i, const Lit &lit);

    static QColor segmentColor(int i, int segments, double x, double edge, Style style, double time);
    static QColor paletteSegmentColor(int i, int segments, double x, double edge, double time);
    static QColor lightSegmentColor(int i, int segments, double x, double edge, double time);
    static double glowOpacity(double level, double time, Style style);

    // Width of one bar segment in `width` points: never below 1 (the row then overflows).
    static double barSegmentWidth(double width, int segments);
    struct RingGeometry
    {
        double thickness = 0;
        double length = 0;
        double radius = 0; // from the centre to each capsule's centre
        double badgeDiameter = 0;
    };
    static RingGeometry ringGeometry(QSizeF size);

    // The colour on a gradient through evenly spread stops at t (clamped to 0 … 1).
    static QColor paletteColor(const QList<QColor> &stops, double t);
    static const QList<QColor> &volumePaletteStops();
    // White turned towards the volume palette as t rises; the fill turns only part of the way.
    static QColor volumeTint(double t);
    static QColor volumeFill(double t);

    // Meters need two segments at least (positions divide by the count less one).
    static int usableSegments(int segments);
};
