#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class NotchModel;
class NotchNotification;
class QQmlEngine;
class QJSEngine;

// One frame of the leaving card that shrinks behind the new front card.
struct BehindCardLook
{
    Q_GADGET
    QML_VALUE_TYPE(behindCardLook)
    // Frame of the card, panel points (the drop included).
    Q_PROPERTY(QRectF frame MEMBER frame)
    Q_PROPERTY(double cornerRadius MEMBER cornerRadius)
    // White level of the grey fill and opacity factor of the outline (0.14 × this).
    Q_PROPERTY(double shapeFade MEMBER shapeFade)
    // Opacity of the leaving content; its layer is left out at 0.01 or less.
    Q_PROPERTY(double contentOpacity MEMBER contentOpacity)
    // Uniform scale of the content laid out at its own size.
    Q_PROPERTY(double contentScale MEMBER contentScale)
public:
    QRectF frame;
    double cornerRadius = 0;
    double shapeFade = 0;
    double contentOpacity = 1;
    double contentScale = 1;
};

// One of the two cards of a live-tab cross-fade at one progress.
struct LiveSwapCardLook
{
    Q_GADGET
    QML_VALUE_TYPE(liveSwapCardLook)
    Q_PROPERTY(QRectF frame MEMBER frame)
    // Vertical offset of the centre, points; tilt about the horizontal axis, degrees.
    Q_PROPERTY(double offsetY MEMBER offsetY)
    Q_PROPERTY(double tilt MEMBER tilt)
    Q_PROPERTY(double contentScale MEMBER contentScale)
    // White level of the fill; opacity of the white outline.
    Q_PROPERTY(double fillWhite MEMBER fillWhite)
    Q_PROPERTY(double outlineOpacity MEMBER outlineOpacity)
    // Brightness added to the content, −1 … 1.
    Q_PROPERTY(double brightness MEMBER brightness)
    Q_PROPERTY(double contentOpacity MEMBER contentOpacity)
    Q_PROPERTY(double opacity MEMBER opacity)
    // Drawn above the other card.
    Q_PROPERTY(bool above MEMBER above)
    // The card's own size, its corner radius and the shape's reference radius.
    Q_PROPERTY(QSizeF size MEMBER size)
    Q_PROPERTY(double radius MEMBER radius)
    Q_PROPERTY(double half MEMBER half)
public:
    QRectF frame;
    double offsetY = 0;
    double tilt = 0;
    double contentScale = 1;
    double fillWhite = 0;
    double outlineOpacity = 0;
    double brightness = 0;
    double contentOpacity = 1;
    double opacity = 1;
    bool above = false;
    QSizeF size;
    double radius = 0;
    double half = 0;
};

// The numbers of the behind card and of the live-tab cross-fade; the views only draw them.
class LiveCardMotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LiveCardMotion(QObject *parent = nullptr);
    static LiveCardMotion *create(QQmlEngine *, QJSEngine *);

    // a + t × (b − a) for x, y, width and height; t is not clamped.
    Q_INVOKABLE static QRectF lerpRect(const QRectF &a, const QRectF &b, double t);
    // x clamped to 0 … 1, then u² (3 − 2u).
    static double smoothstep(double x);
    // The leaving card: from `from` (or `front` when `from` is 1 pt wide or less) to 90 % of
    // that, centred on the front card, its bottom `peek` below the lower of the two bottoms.
    Q_INVOKABLE static BehindCardLook behind(const QRectF &front, const QRectF &from, double radius,
                                             double progress, double drop, double peek, double contentWidth);
    // The outgoing (`incoming` false) or incoming card of a swap from `from` to `to`.
    static LiveSwapCardLook swapCard(const NotchModel &model, const NotchNotification &from,
                                     const NotchNotification &to, double progress, bool incoming);
    // The live-tabs pill: the tab slot under x in a pill of `count` tabs, or -1 (4 pt of
    // padding, 42 pt per tab), and the width of a pill of `count` tabs.
    Q_INVOKABLE static int tabAt(double x, int count);
    Q_INVOKABLE static double pillWidth(int count) { return 42.0 * count + 4; }
    // The symbol and tint of an AI tool's tab ("ai.claude", "ai.codex"); empty and transparent
    // for any other tab.
    Q_INVOKABLE static QString aiTabSymbol(const QString &tabID);
    Q_INVOKABLE static QColor aiTabTint(const QString &tabID);
    // The AI tool (its AITool number) of an AI tool's tab, whose picture the tab shows; -1 for
    // any other tab.
    Q_INVOKABLE static int aiTabTool(const QString &tabID);
    Q_INVOKABLE static LiveSwapCardLook swapCard(NotchModel *model, const QVariant &from, const QVariant &to,
                                                 double progress, bool incoming);
};
