#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// One frame of a number whose changed characters roll to the new value.
struct NumericRoll
{
    Q_GADGET
    QML_VALUE_TYPE(numericRoll)
    // The text now, and the one it replaced at the last change.
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString previous MEMBER previous)
    // 0 at the change, 1 once settled (a spring may pass 1 on its way).
    Q_PROPERTY(double progress MEMBER progress)
    // Counting down: new characters come down from above; else they rise from below.
    Q_PROPERTY(bool down MEMBER down)
public:
    QString text;
    QString previous;
    double progress = 1;
    bool down = false;
    friend bool operator==(const NumericRoll &, const NumericRoll &) = default;
};

// The numeric-text transition as functions of the time since the text changed: the characters
// that differ from the text before slide out one line while the new ones slide in from the other
// side, fading across. After their common beginning, texts are compared from their right end,
// digit by digit.
class NumericTextMotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit NumericTextMotion(QObject *parent = nullptr);
    static NumericTextMotion *create(QQmlEngine *, QJSEngine *);

    // 0 → 1 over `elapsed` seconds on a spring of `response` seconds and `damping` ratio.
    static double springStep(double elapsed, double response, double damping);
    // `text` that replaced `previous` `elapsed` seconds ago on that spring; settled when elapsed
    // is negative, infinite or beyond the spring's settling, or when nothing changed.
    static NumericRoll roll(const QString &previous, const QString &text, double elapsed, double response,
                            double damping, bool down);

    // How many characters at the start of `text` stand still: the beginning it shares with
    // `previous`, or all of it when there is no previous text.
    Q_INVOKABLE static int commonLength(const QString &previous, const QString &text);
    // The cells after that beginning, one per character of the longer rest, right-aligned; each
    // a map of
    // "now" (the new character or ""), "before" (the old one or "") and "rolls".
    Q_INVOKABLE static QVariantList cells(const QString &previous, const QString &text);
    // Vertical offsets in line heights (y downwards) of the new and of the old character.
    Q_INVOKABLE static double incomingOffset(double progress, bool down);
    Q_INVOKABLE static double outgoingOffset(double progress, bool down);
};
