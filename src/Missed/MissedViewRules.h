#pragma once

#include "Platform/SystemMotionSetting.h"
#include "Support/Date.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// How many minutes, today's clock time, yesterday, or day and month ago a missed entry or
// message arrived, as its row shows it: "ora" under a minute (and for a date in the future),
// "N min fa" under an hour, then the two-digit clock time today, "ieri " and the time yesterday,
// else day and abbreviated month in the interface language `languageCode`.
QString missedRelativeTime(Date date, Date now, const QTimeZone &zone = QTimeZone::systemTimeZone(),
                           const QString &languageCode = QString());

// The rules of the missed views (pill, dot, beacon, list card and its rows): sizes, texts,
// opacities and the breathing wave, as functions of their inputs and the frame time, so the QML
// only binds. Times are seconds since the reference date (1 January 2001 UTC), the frames' clock.
class MissedViewRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The red accent of the missed views, sRGB (1.0, 0.231, 0.188).
    Q_PROPERTY(QColor accentRed READ accentRed CONSTANT)
    // The clear button's text, sRGB (1.0, 0.478, 0.439).
    Q_PROPERTY(QColor softRed READ softRed CONSTANT)
    // The system's reduce-motion option, followed as it changes (the missed views ignore the
    // in-app switch).
    Q_PROPERTY(bool systemReduce READ systemReduce NOTIFY systemReduceChanged)

public:
    static constexpr double rowHeight = 58;
    static constexpr double maxPanelHeight = 258.1;
    static constexpr double footerHeight = 60;
    static constexpr double cardWidth = 380;
    static constexpr double breathPeriod = 1.8;
    // The breath is drawn where the wave stands on a multiple of 1/breathLevels: 2 × 10 frames a
    // breath, each a tenth of the wave from the last (see breathFrameAfter).
    static constexpr int breathLevels = 10;

    using QObject::QObject;
    static MissedViewRules *create(QQmlEngine *, QJSEngine *);

    static QColor accentRed() { return QColor::fromRgbF(1.0f, 0.231f, 0.188f, 1.0f); }
    static QColor softRed() { return QColor::fromRgbF(1.0f, 0.478f, 0.439f, 1.0f); }

    // "1 notifica persa", else "N notifiche perse".
    Q_INVOKABLE static QString pillLabel(int count);
    // The pill card: ceil(label width for the count, or for 1 below 1) + 45 wide, 32 high.
    Q_INVOKABLE static QSizeF pillSize(int count);
    // Height of the panel of rows: the rows (at least one) and the expanded row's extra, at most 258.1.
    Q_INVOKABLE static double panelHeight(int entries, double expandedExtra);
    // The rows are taller than the panel: it scrolls.
    Q_INVOKABLE static bool panelScrolls(int entries, double expandedExtra);
    // The whole list card's height: panel + 10 above + the 60-point footer.
    Q_INVOKABLE static double cardHeight(int entries, double expandedExtra);

    // The breathing wave w(t) = 0.5 − 0.5 cos(2πt / 1.8), 0…1, shared by every breathing view.
    Q_INVOKABLE static double breath(double t);
    // The least change of the wave that any breathing view shows: one 8-bit level of the beacon
    // core's opacity, which follows the wave most steeply (0.78 w).
    Q_INVOKABLE static double visibleWaveStep() { return 1.0 / (255 * 0.78); }
    // The first time after `t` at which the wave stands on a multiple of 1/breathLevels: the
    // frames a breathing view is drawn at. Spaced by the wave, not the clock: close together
    // where it changes fastest, 0.18 s apart at its top and bottom, where it hardly moves.
    static double breathFrameAfter(double t);
    // Its brightened form 0.22 + 0.78 w(t).
    Q_INVOKABLE static double brightBreath(double t);
    // The dot's fill opacity and glow opacity.
    Q_INVOKABLE static double dotFill(bool pulses, bool hovering, bool reduceMotion, double t);
    Q_INVOKABLE static double dotGlow(bool pulses, bool hovering, bool reduceMotion, double t);
    // The pill's sheen at its top edge.
    Q_INVOKABLE static double sheenAlpha(bool reduceMotion, double t);
    // The beacon's opacity multiplier under the notch.
    Q_INVOKABLE static double beaconPulse(bool reduceMotion, double t);
    // User default "missedBeaconEnabled": a stored Bool, otherwise true. Read at each call.
    Q_INVOKABLE static bool beaconEnabled();
    // The beacon draws only when enabled and the notch is wider than 1 point.
    Q_INVOKABLE static bool beaconDrawn(double notchWidth);
    // The system's reduce-motion option alone, now.
    static bool systemReduceMotion();
    // The same, read by the views: follows the option in place now (tests replace it).
    bool systemReduce();

    // Width kept clear of the row's trailing controls: 68 with a chevron or a badge, else 30.
    Q_INVOKABLE static double rowTrailingClearance(bool canExpand, int count);
    // The row's second line: the (masked) body, or the application name when the body is empty.
    Q_INVOKABLE static QString rowDetail(const QString &body, const QString &appName);
    // The earlier message's bubble as rich text: the sender in semibold white before the text
    // when `showsTitle` and the body is not empty; texts masked as the screen requires.
    Q_INVOKABLE static QString bubbleText(const QString &title, const QString &body, bool showsTitle);
    // The sub-row's appearance delay: 0.03 s + 0.045 s per position.
    Q_INVOKABLE static double subRowDelay(int index);
    // The sub-row's place while it drops in: 12 points above its place times what is left of the
    // drop (`shown` 0 … 1); none when motion is reduced, when it only fades in.
    Q_INVOKABLE static double subRowOffset(double shown, bool reduceMotion);
    Q_INVOKABLE static QString relativeTime(double date, double now);
    Q_INVOKABLE static QString chevronTooltip(bool expanded);

Q_SIGNALS:
    void systemReduceChanged();

private:
    QPointer<SystemMotionSetting> m_followed;
};
