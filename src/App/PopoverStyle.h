#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The popover's colour rules, for its tiles and rows: which fill, stroke and opacity each takes
// by colour scheme, hover and state. "Primary" is white in the dark scheme and black otherwise.
class PopoverStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PopoverStyle(QObject *parent = nullptr) : QObject(parent) {}
    static PopoverStyle *create(QQmlEngine *, QJSEngine *) { return new PopoverStyle; }

    Q_INVOKABLE static QColor primary(bool dark);
    // The tile's white fill: 0.07 (0.16 hovered) when dark, 0.12 (0.45 hovered) when light.
    Q_INVOKABLE static double tileWhiteOpacity(bool dark, bool hover);
    // The primary wash of a hovered tile: 0.1, else 0.
    Q_INVOKABLE static double tileWashOpacity(bool hover);
    // The tile's border: 0.28 hovered, else 0.16 dark and 0.1 light (in primary).
    Q_INVOKABLE static double tileStrokeOpacity(bool dark, bool hover);
    // A row's hover fill: red for a destructive row, else primary.
    Q_INVOKABLE static QColor rowFillColor(bool dark, bool destructive, bool hover);
    // 0.2 (destructive) or 0.13 while hovered and enabled, else 0.
    Q_INVOKABLE static double rowFillOpacity(bool destructive, bool hover, bool enabled);
    // A row's label and symbol: red while a destructive row is hovered, else primary.
    Q_INVOKABLE static QColor rowInk(bool dark, bool destructive, bool hover);
    // The whole row: 1 when enabled, 0.4 otherwise.
    Q_INVOKABLE static double rowOpacity(bool enabled);
    // The separator above the quit row and the card's border.
    Q_INVOKABLE static QColor separator(bool dark);
    Q_INVOKABLE static QColor cardBorder(bool dark);
    // The popover's own backing behind the card and rows.
    Q_INVOKABLE static QColor popoverBacking(bool dark);
    // The badge's text, fill and border.
    Q_INVOKABLE static QColor badgeText();
    Q_INVOKABLE static QColor badgeFill();
    Q_INVOKABLE static QColor badgeStroke();
};
