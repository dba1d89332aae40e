#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Where one card of the lock-screen stack or of the desk column sits, and how it looks.
struct StackCardLook
{
    Q_GADGET
    QML_VALUE_TYPE(stackCardLook)
    // Frame before the scale, in the stack's coordinates.
    Q_PROPERTY(QRectF frame MEMBER frame)
    // Scale across and down, anchored at the top centre.
    Q_PROPERTY(double scaleX MEMBER scaleX)
    Q_PROPERTY(double scaleY MEMBER scaleY)
    // Opacity of the black dimming over the card; opacity of its white outline.
    Q_PROPERTY(double dim MEMBER dim)
    Q_PROPERTY(double outline MEMBER outline)
    Q_PROPERTY(double opacity MEMBER opacity)
    Q_PROPERTY(bool clickable MEMBER clickable)
    Q_PROPERTY(int z MEMBER z)
public:
    QRectF frame;
    double scaleX = 1;
    double scaleY = 1;
    double dim = 0;
    double outline = 0.1;
    double opacity = 1;
    bool clickable = true;
    int z = 100;
};

// The stacks' rules: the lock-screen stack (at most four cards, two peeking behind the front
// one, a column when expanded) and the desk column under the front card.
class StackLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Corner radius of a stacked card's panel, points.
    Q_PROPERTY(double cornerRadius READ panelRadius CONSTANT)

public:
    static constexpr int maxLockCards = 4;
    static constexpr double lockCardWidth = 380;
    static constexpr double cornerRadius = 28;
    static constexpr double dimming = 0.62;

    explicit StackLayout(QObject *parent = nullptr);
    static StackLayout *create(QQmlEngine *, QJSEngine *);
    static double panelRadius() { return cornerRadius; }

    // 72 pt while the lock screen hides notification text, else 84.
    Q_INVOKABLE static double lockCardHeight(bool textHidden);
    Q_INVOKABLE static int lockCardsDrawn(int count) { return count < maxLockCards ? count : maxLockCards; }
    // Card `index` (0: front) of the lock-screen stack, centred on x = 0.
    Q_INVOKABLE static StackCardLook lockCard(int index, bool expanded, bool textHidden);
    // "+%lld altre" for the cards past the fourth, only while expanded; empty otherwise.
    Q_INVOKABLE static QString moreText(int count, bool expanded);
    // How far down the badge sits below the top of the stack.
    Q_INVOKABLE static double badgeOffset(bool textHidden);
    // Item `index` (0: nearest) of the desk column under the front card `front` drawn at `scale`.
    Q_INVOKABLE static StackCardLook deskCard(int index, bool expanded, const QRectF &front, double scale);
};
