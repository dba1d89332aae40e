#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The tray views' numeric rules for QML: the card's content area, each item's place in the
// pile and the row, the spinner's sweep and the pills' reveal delays (all worked out in C++).
class TrayRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TrayRules(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QRectF contentArea(double w, double h) const;
    Q_INVOKABLE QPointF rowPosition(double w, double h, int count, int index, double scroll) const;
    // {x, y, scale, opacity, rotation} of the file at `depth` in the pile.
    Q_INVOKABLE QVariantMap pile(double w, double h, int depth, double scatterX, double scatterY, double size,
                                 double tilt, bool targeted, bool lifted) const;
    Q_INVOKABLE double spinnerSweep(double seconds) const;
    Q_INVOKABLE double revealDelay(int index) const;
    Q_INVOKABLE double slideDelay(int index) const;
    // A pill with stagger index `index` (-1: none) has finished revealing its icon or title
    // `seconds` after it showed. A card view built late (a one-frame render at a later time) is
    // past its reveals and draws them finished, without animating.
    Q_INVOKABLE bool revealDone(int index, double seconds) const;
    // Seconds since the card was posted, at the frame time `time`; never below 0.
    Q_INVOKABLE double secondsShown(const NotchNotification &card, double time) const;
};
