#pragma once

#include "Records/AITool.h"

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The dial of one usage window: 20 ticks round a 52-pt square that light up with the share used,
// counting up over 0.9 s with an ease-out curve; the last lit tick (the head) pulses in the
// highlight colour, a glow sits under the lit ticks. The number in the middle is the view's
// (UsageTickRing's `shownNumber`, `numberPointSize`, `numberTracking`).
class UsageTickRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The window's final share, 0 to 100 (may exceed 100).
    Q_PROPERTY(double percent READ percent WRITE setPercent NOTIFY inputsChanged)
    // The tool whose colours the dial takes (AITool as a number: 0 claude, 1 codex).
    Q_PROPERTY(int tool READ toolValue WRITE setToolValue NOTIFY inputsChanged)
    // Seconds since this dial started counting up; negative before the start.
    Q_PROPERTY(double elapsed READ elapsed WRITE setElapsed NOTIFY inputsChanged)
    // The redraw time in seconds (drives the pulse and the glow).
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY inputsChanged)

    Q_PROPERTY(int shownNumber READ shownNumber NOTIFY inputsChanged)
    Q_PROPERTY(bool warning READ warning NOTIFY inputsChanged)
    Q_PROPERTY(double numberPointSize READ numberPointSize NOTIFY inputsChanged)
    Q_PROPERTY(double numberTracking READ numberTracking NOTIFY inputsChanged)
    Q_PROPERTY(QColor numberColor READ numberColor NOTIFY inputsChanged)

public:
    static constexpr int tickCount = 20;
    static constexpr double countUp = 0.9;
    static constexpr double side = 52;

    // Everything one redraw of a dial shows.
    struct Frame
    {
        double progress = 0;
        int shownNumber = 0;
        int litTicks = 0;
        bool warning = false;
        bool full = false;
        int headTick = -1;         // -1: no head (nothing lit, or full)
        double glowOpacity = 0;    // 0: no glow
        QList<double> tickOpacity; // per tick; unlit ticks are the track at 1
        double numberPointSize = 13;
        double numberTracking = 0;
    };
    static Frame frame(double percent, double elapsed, double time);

    explicit UsageTickRing(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    double percent() const { return m_percent; }
    void setPercent(double percent);
    int toolValue() const { return int(m_tool); }
    void setToolValue(int tool);
    double elapsed() const { return m_elapsed; }
    void setElapsed(double elapsed);
    double time() const { return m_time; }
    void setTime(double time);
    int shownNumber() const { return frame(m_percent, m_elapsed, m_time).shownNumber; }
    bool warning() const { return m_percent >= 90; }
    double numberPointSize() const { return frame(m_percent, m_elapsed, m_time).numberPointSize; }
    double numberTracking() const { return frame(m_percent, m_elapsed, m_time).numberTracking; }
    QColor numberColor() const;

Q_SIGNALS:
    void inputsChanged();

private:
    void changed();

    double m_percent = 0;
    AITool m_tool = AITool::claude;
    double m_elapsed = -1;
    double m_time = 0;
};
