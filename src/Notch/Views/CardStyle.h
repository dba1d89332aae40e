#pragma once

#include <QColor>
#include <QFont>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class HapticFeedback;

class QQmlEngine;
class QJSEngine;

// The fixed look every card shares: the one font family, the accent colours and the measuring
// and text rules of the shared card widgets. Sizes are in points (logical pixels).
class CardStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The font family of every card text.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    // Answer, join, allow and unlock accents: sRGB (0.2, 0.78, 0.35).
    Q_PROPERTY(QColor acceptGreen READ acceptGreen CONSTANT)
    // Decline and hang-up accents: sRGB (1.0, 0.23, 0.19).
    Q_PROPERTY(QColor declineRed READ declineRed CONSTANT)
    // The discard dot: sRGB (1.0, 0.27, 0.23).
    Q_PROPERTY(QColor discardRed READ discardRed CONSTANT)
    // The stack badge's fill, the missed list's accent: sRGB (1.0, 0.231, 0.188).
    Q_PROPERTY(QColor badgeRed READ badgeRed CONSTANT)

public:
    explicit CardStyle(QObject *parent = nullptr);
    static CardStyle *create(QQmlEngine *, QJSEngine *);

    static QString fontFamily();
    static QColor acceptGreen();
    static QColor declineRed();
    static QColor discardRed();
    static QColor badgeRed();

    // The eyebrow's font: 10 pt semibold with 0.4 pt of letter spacing.
    static QFont eyebrowFont();
    // The width an eyebrow needs for `text`: upper-cased, measured in the eyebrow's font and
    // rounded up to a whole point; 0 for an empty text.
    Q_INVOKABLE static double eyebrowWidth(const QString &text);
    // The stack badge's text: the count below 100, "99+" from 100 on.
    Q_INVOKABLE static QString stackBadgeText(int count);
    // Text in the notch is antialiased in greyscale, as on the platform the design comes from:
    // the scene graph's default subpixel antialiasing needs an opaque background behind the text
    // and leaves coloured fringes on the notch's transparent window. Process-wide; takes effect
    // for a scene graph started afterwards (this library asks for it at process start); a value
    // the user set in QSG_DISTANCEFIELD_ANTIALIASING wins.
    static void useGreyscaleText();
    // The light tap the shared buttons play before their action: the generic pattern through the
    // haptic performer, while "hapticFeedback" is on (true when absent). This platform's
    // performer feels nothing; the buttons still call it first.
    Q_INVOKABLE static void hapticTap();
    // The performer the tap goes to from now on (tests record it); null: the platform's own.
    static void setHapticFeedback(std::unique_ptr<HapticFeedback> haptics);
    // A shared button was pressed: the light tap, then `action` when it is a function (a
    // button's closure, no arguments). A failing action is logged, never thrown on.
    Q_INVOKABLE static void press(const QJSValue &action);
};
