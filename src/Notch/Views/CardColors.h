#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <array>

class QQmlEngine;
class QJSEngine;

// Texts and colours the cards share beyond the masking of CardTextMasking: the playback time,
// the long label of a battery side and the gradient lookups of the HUD level fills and of the
// pastel decorations. Pure functions, main thread.
class CardColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using Stop = std::array<double, 3>; // red, green, blue, 0 … 1

    explicit CardColors(QObject *parent = nullptr);
    static CardColors *create(QQmlEngine *, QJSEngine *);

    // "m:ss", or "h:mm:ss" from an hour on; below one second (and for no number) "0:00".
    Q_INVOKABLE static QString mediaTimeText(double seconds);
    // "S" and "D" become "Sinistro" and "Destro"; any other label is its own translation.
    Q_INVOKABLE static QString batterySideLabel(const QString &label);
    // The colour at t (clamped to 0 … 1) of stops spread evenly over 0 … 1; two stops at least.
    static Stop gradientColor(const QList<Stop> &stops, double t);
    Q_INVOKABLE static QColor pastelColor(double t);
    // The HUD level fill: white mixed towards the level's gradient colour (fully from 4/7 on).
    Q_INVOKABLE static QColor hudLevelColor(double level);
    // The same, mixed towards white 45 : 55.
    Q_INVOKABLE static QColor hudLevelSoftColor(double level);

    static const QList<Stop> &pastelStops();
    static const QList<Stop> &hudLevelStops();
};
