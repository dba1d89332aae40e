#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notch/Views/NumericTextMotion.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The Pomodoro colours, fixed sRGB.
namespace PomodoroColors {
QColor pomodoroRed();   // 242, 53, 59
QColor pomodoroGreen(); // 61, 190, 90
} // namespace PomodoroColors

// What the running card shows for a state of the timer.
struct PomodoroCardLook
{
    QString stateWord;    // the line above the time (not when done)
    QString closeHelp;    // "Chiudi" when done, else "Ferma"
    QString glyph;        // "farewell", "squashed", "pause" or "tomato"
    bool timeDimmed = false;
    QString buttonTitle;
    QString buttonSymbol;
    bool buttonDisabled = false;
    double ringOpacity = 1; // 0 while a splat plays
    bool showRing = true;   // no ring on the completed card
    QString subtitle;       // the completed card's "Pomodoro da N min completato"

    // `farewell` is "", "splat" or "hop"; `duration` the session's seconds.
    static PomodoroCardLook of(bool done, bool paused, const QString &farewell, double duration);
};

// The Pomodoro views' colours and rules for QML: every value a view draws is one of these calls
// at the frame time. Maps carry the named fields of the C++ results.
class PomodoroStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    // The setup card's preset lengths, minutes.
    Q_PROPERTY(QList<int> presets READ presets CONSTANT)

public:
    explicit PomodoroStyle(QObject *parent = nullptr);
    static PomodoroStyle *create(QQmlEngine *, QJSEngine *);

    QColor red() const { return PomodoroColors::pomodoroRed(); }
    QColor green() const { return PomodoroColors::pomodoroGreen(); }
    static QList<int> presets() { return {5, 15, 25, 45, 60}; }

    Q_INVOKABLE static QString formatTime(double seconds);
    // The card stands for a completed session.
    Q_INVOKABLE static bool isDone(const NotchNotification &card) { return card.pomodoroDone; }
    // {stateWord, closeHelp, glyph, timeDimmed, buttonTitle, buttonSymbol, buttonDisabled,
    //  ringOpacity, showRing, subtitle}
    Q_INVOKABLE static QVariantMap cardLook(bool done, bool paused, const QString &farewell, double duration);
    // {sx, sy, dy}
    Q_INVOKABLE static QVariantMap hop(double t);
    // {pressing, sx, sy, splatWidth, splatHeight, splatOpacity, leafX, leafY, leafRotation, leafOpacity}
    Q_INVOKABLE static QVariantMap splat(double t);
    // {dx, dy, opacity, diameter}
    Q_INVOKABLE static QVariantMap splatDrop(int i, double t);
    // {secs, pulse, scale, fraction}
    Q_INVOKABLE static QVariantMap countdown(double left);
    // {scale, rotation}
    Q_INVOKABLE static QVariantMap pop(double since);
    // {sx, sy}
    Q_INVOKABLE static QVariantMap squash(double u);
    // {dx, dy, opacity, diameter}
    Q_INVOKABLE static QVariantMap burstDrop(int i, double u);
    // The running card's time `left` seconds before the end: while the timer runs, its digits roll
    // down from the second before on a spring of 0.3 s (damping 1) at every new whole second.
    Q_INVOKABLE static NumericRoll timeRoll(double left, bool running, double duration);
    // The countdown card's number: rolls down at every new second on a spring of 0.25 s.
    Q_INVOKABLE static NumericRoll countdownRoll(double left);
    // The badge's glyph `since` seconds after a pause or resume, on the badge's spring (0.3 s,
    // damping 0.7): "appear" is the scale of the new glyph (from 0), "leave" of the old one (to 0);
    // both are its opacity too, within 0 … 1.
    Q_INVOKABLE static QVariantMap glyphPop(double since);
    Q_INVOKABLE static int splatDropCount();
    Q_INVOKABLE static int burstDropCount();
};
