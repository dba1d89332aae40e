#pragma once

#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The media card's seek bar: the played part a white sine line that undulates while playing and
// flattens when paused, the rest a thin translucent line, and at the boundary a fluid head that
// sheds droplets riding back along the wave. A press and drag anywhere seeks, reported once on
// release (only while `seekable`).
//
// The wave's height (`amplitude`) and the head's radius are animated by the view; the geometry
// is the static functions below, drawn at `time`.
class WavyProgress : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // Played fraction; drawn clamped to 0…1.
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    // Seconds (since 2001): the wave's phase and the droplets' cycles.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    // The bar takes a seek; otherwise dragging changes nothing.
    Q_PROPERTY(bool seekable READ seekable WRITE setSeekable NOTIFY seekableChanged)
    // The wave's height factor, 0 (flat) to 1.
    Q_PROPERTY(double amplitude READ amplitude WRITE setAmplitude NOTIFY amplitudeChanged)
    // Radius of the head, points (4.5, or 6 while dragging).
    Q_PROPERTY(double headRadius READ headRadius WRITE setHeadRadius NOTIFY headRadiusChanged)
    // No droplets.
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // A seek drag is under way.
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

public:
    struct Droplet
    {
        QPointF centre;
        double radius = 0;
    };

    static constexpr double lineWidth = 2.6;
    static constexpr double peak = 3.2;
    static constexpr double wavelengthFactor = 5.5;
    static constexpr double phaseSpeed = 3.4;
    static constexpr double taperLength = 10;
    static constexpr double headRest = 4.5;
    static constexpr double headDragging = 6;
    static constexpr int dropletCount = 3;
    static constexpr double dropletPeriod = 2.6;

    explicit WavyProgress(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The wave's vertices, one per point from 0 up to `x`, around the middle `midY`.
    static QList<QPointF> wavePoints(double x, double amplitude, double phase, double midY);
    // The droplets behind a head at `x` at time `now`.
    static QList<Droplet> droplets(double x, double now, double strength, double headRadius, int count, double period,
                                   double midY, bool reduceMotion);
    // The droplet's pseudo-random numbers of cycle `cycle`, droplet `index`, draw `k`: [0, 1).
    static double dropletRandom(quint64 cycle, quint64 index, quint64 k);
    // The fraction under the pointer at `x` on a bar `width` wide; none when the width is 0.
    static std::optional<double> fractionAt(double x, double width);

    // The seek gesture (the mouse handlers call these; tests too).
    Q_INVOKABLE void dragTo(double x);
    Q_INVOKABLE void releaseAt(double x);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    bool playing() const { return m_playing; }
    void setPlaying(bool playing);
    double time() const { return m_time; }
    void setTime(double time);
    bool seekable() const { return m_seekable; }
    void setSeekable(bool seekable);
    double amplitude() const { return m_amplitude; }
    void setAmplitude(double amplitude);
    double headRadius() const { return m_headRadius; }
    void setHeadRadius(double radius);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    bool dragging() const { return m_drag.has_value(); }
    // The fraction drawn: the drag's while dragging, else the progress, clamped.
    double shownFraction() const;

Q_SIGNALS:
    void progressChanged();
    void playingChanged();
    void timeChanged();
    void seekableChanged();
    void amplitudeChanged();
    void headRadiusChanged();
    void reduceMotionChanged();
    void draggingChanged();
    // The user let go of a seek at this fraction (0…1).
    void seekRequested(double fraction);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void paintHead(QPainter *painter, double headX, double midY);

    double m_progress = 0;
    bool m_playing = false;
    double m_time = 0;
    bool m_seekable = false;
    double m_amplitude = 1;
    double m_headRadius = headRest;
    bool m_reduceMotion = false;
    std::optional<double> m_drag;
};
