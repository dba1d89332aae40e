#pragma once

#include "Notch/Views/NumericTextMotion.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The meeting cards' rules (MeetingCardRules) as the views call them. Times are seconds since
// 1 January 2001, as the frame's render time.
class MeetingViewRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The countdown's colour once the meeting started: sRGB (0.42, 0.92, 0.55).
    Q_PROPERTY(QColor mint READ mint CONSTANT)

public:
    explicit MeetingViewRules(QObject *parent = nullptr);
    static MeetingViewRules *create(QQmlEngine *, QJSEngine *);

    static QColor mint();
    // "Inizia tra 0:45", "Inizia tra 3 min", "È iniziata" for a start at `start`, at `now`.
    Q_INVOKABLE static QString countdownText(double start, double now);
    // The countdown text with its digits rolling up from the second before, on a spring of 0.5 s
    // (damping 1), at every new whole second until the start; the start itself does not roll.
    Q_INVOKABLE static NumericRoll countdownRoll(double start, double now);
    // The countdown reads 0 or less (the text turns mint).
    Q_INVOKABLE static bool started(double start, double now);
    Q_INVOKABLE static double ringProgress(double start, double now);
    // Pulses are drawn: the meeting started and motion is not reduced.
    Q_INVOKABLE static bool showsPulses(double start, double now);
    Q_INVOKABLE static double pulseScale(double time, int index);
    Q_INVOKABLE static double pulseOpacity(double time, int index);
    // The join chip's tooltip for a link's service (MeetingJoin::Service as a number).
    Q_INVOKABLE static QString joinTooltip(int service);
    Q_INVOKABLE static QColor glyphColor(bool active, const QColor &activeColor);
    Q_INVOKABLE static int glyphPointSize(double diameter);
    Q_INVOKABLE static bool motionReduced();
};
