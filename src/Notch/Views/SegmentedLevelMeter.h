#pragma once

#include "Notch/Views/LevelMeter.h"

#include <QImage>
#include <QQuickItem>
#include <QTransform>
#include <QtQml/qqmlregistration.h>
#include <vector>

class ShapeBatch;

// The capsules of a level meter, drawn as a row (the bar) or round a centre (the ring): a faint
// track of every segment, then the lit ones in their shimmering colours over a blurred copy of
// themselves that adds light (the glow). SegmentedLevelBar.qml and SegmentedLevelRing.qml place
// it; the rules are LevelMeter's.
//
// The scene graph draws the capsules from a few floats each ("shapes" shader); a frame only
// recolours them. Under the software scene graph the same picture is painted on the CPU.
//
// The item overhangs the meter by `glowMargin` on every side so the glow is not cut off: the
// meter itself fills the item's rectangle shrunk by that margin.
class SegmentedLevelMeter : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    // Capsules round the centre (segment 0 at twelve o'clock, advancing counter-clockwise)
    // instead of a row.
    Q_PROPERTY(bool ring READ ring WRITE setRing NOTIFY meterChanged)
    // The level drawn, 0 … 1 (outside: held to it; not a number: nothing lit).
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY meterChanged)
    // Only the track (a muted volume).
    Q_PROPERTY(bool dimmed READ dimmed WRITE setDimmed NOTIFY meterChanged)
    // The frame time in seconds: the shimmer, the sweep and the glow's breathing follow it.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY meterChanged)
    // The brightness colours (yellow to amber) instead of the volume palette.
    Q_PROPERTY(bool light READ light WRITE setLight NOTIFY meterChanged)
    // Number of capsules, 2 at least.
    Q_PROPERTY(int segments READ segments WRITE setSegments NOTIFY meterChanged)
    // Points the item reaches past the meter on every side.
    Q_PROPERTY(double glowMargin READ glowMargin CONSTANT)

public:
    explicit SegmentedLevelMeter(QQuickItem *parent = nullptr);

    // The meter painted on the CPU into an image of `size` points at `scale` pixels a point (the
    // software scene graph, tests): the glow margin included.
    QImage render(QSizeF size, double scale) const;
    // One frame's shapes for an item of `size`: the track, the glow (added to what lies below)
    // and the lit capsules. The glow and the lit capsules stay empty while dimmed.
    void fillShapes(QSizeF size, ShapeBatch &track, ShapeBatch &glow, ShapeBatch &lit) const;

    bool ring() const { return m_ring; }
    void setRing(bool ring) { change(m_ring, ring); }
    double level() const { return m_level; }
    void setLevel(double level) { change(m_level, level); }
    bool dimmed() const { return m_dimmed; }
    void setDimmed(bool dimmed) { change(m_dimmed, dimmed); }
    double time() const { return m_time; }
    void setTime(double time) { change(m_time, time); }
    bool light() const { return m_light; }
    void setLight(bool light) { change(m_light, light); }
    int segments() const { return m_segments; }
    void setSegments(int segments) { change(m_segments, LevelMeter::usableSegments(segments)); }
    static double glowMargin();

Q_SIGNALS:
    void meterChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    // Each capsule in the item's frame: the placement puts its centre at the origin, the size sizes it.
    struct Capsule
    {
        QTransform placement;
        QSizeF size;
    };
    std::vector<Capsule> capsules(QSizeF size) const;
    void draw(QPainter *painter, QSizeF size, double scale) const;
    template <typename T> void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT meterChanged();
        update();
    }

    bool m_ring = false;
    double m_level = 0;
    bool m_dimmed = false;
    double m_time = 0;
    bool m_light = false;
    int m_segments = 26;
};
