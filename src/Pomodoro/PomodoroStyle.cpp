/*
 * Exposes PomodoroMotion and the card rules to QML as a singleton of static calls. Each call packs
 * its C++ result into a QVariantMap keyed by the field names, and the drop maps add the diameter
 * from the tables. cardLook turns the timer's flags into texts, glyph and button. timeRoll and
 * countdownRoll find when the digits last changed and pass that elapsed time to
 * NumericTextMotion::roll, so a frame at any time shows the right point of the roll.
 */
#include "Pomodoro/PomodoroStyle.h"

#include "Pomodoro/PomodoroMotion.h"
#include "Pomodoro/PomodoroTimer.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <cmath>

namespace PomodoroColors {

QColor pomodoroRed()
{
    // Built once, on the first call; later calls return the same colour.
    static const QColor red = QColor::fromRgbF(242 / 255.0f, 53 / 255.0f, 59 / 255.0f);
    return red;
}

QColor pomodoroGreen()
{
    static const QColor green = QColor::fromRgbF(61 / 255.0f, 190 / 255.0f, 90 / 255.0f);
    return green;
}

} // namespace PomodoroColors

namespace {

// Joins a motion position with the drop's diameter under the keys the drop views read.
QVariantMap pomodoroStyleDrop(const PomodoroMotion::DropPosition &p, double diameter)
{
    return {{QStringLiteral("dx"), p.dx},
            {QStringLiteral("dy"), p.dy},
            {QStringLiteral("opacity"), p.opacity},
            {QStringLiteral("diameter"), diameter}};
}

} // namespace

// The glyph is chosen in this order: farewell, then done, then paused, then running. A completed
// card returns early with its subtitle and restart button. Otherwise the state word puts a splat
// before a pause, and the button is disabled while the splat plays.
PomodoroCardLook PomodoroCardLook::of(bool done, bool paused, const QString &farewell, double duration)
{
    PomodoroCardLook look;
    const bool splat = farewell == QLatin1String("splat");
    look.closeHelp = done ? QCoreApplication::translate("PomodoroCard", "Chiudi") : QCoreApplication::translate("PomodoroCard", "Ferma");
    // A splat hides the ring even on a done card, where showRing is already false.
    look.ringOpacity = splat ? 0 : 1;
    look.showRing = !done;
    if (!farewell.isEmpty())
        look.glyph = QStringLiteral("farewell");
    else if (done)
        look.glyph = QStringLiteral("squashed");
    else if (paused)
        look.glyph = QStringLiteral("pause");
    else
        look.glyph = QStringLiteral("tomato");
    if (done) {
        look.stateWord = QCoreApplication::translate("PomodoroCard", "Tempo scaduto");
        // Whole minutes, truncated: 1530 s reads as 25.
        look.subtitle = QCoreApplication::translate("PomodoroCard", "Pomodoro da %1 min completato").arg(qint64(duration / 60));
        look.buttonTitle = QCoreApplication::translate("PomodoroCard", "Ricomincia");
        look.buttonSymbol = QStringLiteral("arrow.counterclockwise");
        return look;
    }
    look.stateWord = splat ? QCoreApplication::translate("PomodoroCard", "Fermato")
                           : paused ? QCoreApplication::translate("PomodoroCard", "In pausa") : QCoreApplication::translate("PomodoroCard", "Concentrazione");
    look.timeDimmed = paused;
    look.buttonTitle = paused ? QCoreApplication::translate("PomodoroCard", "Riprendi") : QCoreApplication::translate("PomodoroCard", "Pausa");
    look.buttonSymbol = paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
    look.buttonDisabled = splat;
    return look;
}

PomodoroStyle::PomodoroStyle(QObject *parent) : QObject(parent) {}

PomodoroStyle *PomodoroStyle::create(QQmlEngine *, QJSEngine *)
{
    // Each call builds a new object, with no parent.
    return new PomodoroStyle;
}

QString PomodoroStyle::formatTime(double seconds)
{
    return formatPomodoroTime(seconds);
}

QVariantMap PomodoroStyle::cardLook(bool done, bool paused, const QString &farewell, double duration)
{
    const PomodoroCardLook look = PomodoroCardLook::of(done, paused, farewell, duration);
    return {{QStringLiteral("stateWord"), look.stateWord},
            {QStringLiteral("closeHelp"), look.closeHelp},
            {QStringLiteral("glyph"), look.glyph},
            {QStringLiteral("timeDimmed"), look.timeDimmed},
            {QStringLiteral("buttonTitle"), look.buttonTitle},
            {QStringLiteral("buttonSymbol"), look.buttonSymbol},
            {QStringLiteral("buttonDisabled"), look.buttonDisabled},
            {QStringLiteral("ringOpacity"), look.ringOpacity},
            {QStringLiteral("showRing"), look.showRing},
            {QStringLiteral("subtitle"), look.subtitle}};
}

QVariantMap PomodoroStyle::hop(double t)
{
    const PomodoroMotion::Shape s = PomodoroMotion::hop(t);
    return {{QStringLiteral("sx"), s.sx}, {QStringLiteral("sy"), s.sy}, {QStringLiteral("dy"), s.dy}};
}

QVariantMap PomodoroStyle::splat(double t)
{
    const PomodoroMotion::Splat s = PomodoroMotion::splat(t);
    return {{QStringLiteral("pressing"), s.pressing},
            {QStringLiteral("sx"), s.press.sx},
            {QStringLiteral("sy"), s.press.sy},
            {QStringLiteral("splatWidth"), s.splatWidth},
            {QStringLiteral("splatHeight"), s.splatHeight},
            {QStringLiteral("splatOpacity"), s.splatOpacity},
            {QStringLiteral("leafX"), s.leafX},
            {QStringLiteral("leafY"), s.leafY},
            {QStringLiteral("leafRotation"), s.leafRotation},
            {QStringLiteral("leafOpacity"), s.leafOpacity}};
}

QVariantMap PomodoroStyle::splatDrop(int i, double t)
{
    // An invalid index gets diameter 0, matching the zeroed position that splatDrop returns for
    // it.
    const double diameter = i >= 0 && i < splatDropCount() ? PomodoroMotion::splatDrops[size_t(i)].diameter : 0;
    return pomodoroStyleDrop(PomodoroMotion::splatDrop(i, t), diameter);
}

QVariantMap PomodoroStyle::countdown(double left)
{
    const PomodoroMotion::Countdown c = PomodoroMotion::countdown(left);
    return {{QStringLiteral("secs"), c.secs},
            {QStringLiteral("pulse"), c.pulse},
            {QStringLiteral("scale"), c.scale},
            {QStringLiteral("fraction"), c.fraction}};
}

// The shown digits are those of ceil(left); they last changed when left crossed that integer, so
// shown − left is the time into the roll. Example: left = 83.7 gives a roll from "01:25" to
// "01:24", 0.3 s in.
NumericRoll PomodoroStyle::timeRoll(double left, bool running, double duration)
{
    const QString text = formatTime(left);
    // The negated comparison also treats NaN as no time left, which gives a still roll of the same
    // text.
    if (!running || !(left > 0))
        return NumericTextMotion::roll(text, text, 0, 0.3, 1, true);
    // The text changed when the seconds left, rounded up, last went down by one.
    const double shown = std::ceil(left);
    const double before = shown + 1;
    // In the first second of a session the previous text would be longer than the duration, so
    // nothing rolls in. Example: duration 1500 and left 1499.8 give before = 1501.
    if (before > std::ceil(duration))
        return NumericTextMotion::roll(text, text, 0, 0.3, 1, true);
    return NumericTextMotion::roll(formatTime(before), text, shown - left, 0.3, 1, true);
}

// Example: left = 8.6 gives secs 9 and a roll from "10" to "9", 0.4 s in.
NumericRoll PomodoroStyle::countdownRoll(double left)
{
    const int secs = PomodoroMotion::countdown(left).secs;
    const QString text = QString::number(secs);
    // The card counts from 10: nothing rolls into it.
    if (!(left > 0) || secs >= 10)
        return NumericTextMotion::roll(text, text, 0, 0.25, 1, true);
    return NumericTextMotion::roll(QString::number(secs + 1), text, secs - left, 0.25, 1, true);
}

QVariantMap PomodoroStyle::glyphPop(double since)
{
    // With damping 0.7 the spring overshoots, so p can pass 1 and 1 − p can go below 0 for a
    // while.
    const double p = NumericTextMotion::springStep(since, 0.3, 0.7);
    // Scaled from (almost) nothing, never to a negative scale on the spring's way back.
    const double tiny = 0.00001;
    return {{QStringLiteral("appear"), std::max(tiny, p)}, {QStringLiteral("leave"), std::max(tiny, 1 - p)}};
}

QVariantMap PomodoroStyle::pop(double since)
{
    const PomodoroMotion::Pop p = PomodoroMotion::pop(since);
    return {{QStringLiteral("scale"), p.scale}, {QStringLiteral("rotation"), p.rotation}};
}

QVariantMap PomodoroStyle::squash(double u)
{
    const PomodoroMotion::Shape s = PomodoroMotion::squash(u);
    return {{QStringLiteral("sx"), s.sx}, {QStringLiteral("sy"), s.sy}};
}

QVariantMap PomodoroStyle::burstDrop(int i, double u)
{
    const double diameter = i >= 0 && i < burstDropCount() ? PomodoroMotion::burstDrops[size_t(i)].diameter : 0;
    return pomodoroStyleDrop(PomodoroMotion::burstDrop(i, u), diameter);
}

// The counts follow the table sizes, 12 splat drops and 8 burst drops, so views can iterate the
// same indices the motion functions accept.
int PomodoroStyle::splatDropCount()
{
    return int(PomodoroMotion::splatDrops.size());
}

int PomodoroStyle::burstDropCount()
{
    return int(PomodoroMotion::burstDrops.size());
}
