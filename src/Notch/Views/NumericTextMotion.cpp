/*
 * Computes the numeric text roll as stateless functions of time. roll pairs the current and
 * previous strings with a spring progress. The view then splits the strings with commonLength and
 * cells and places each cell's two characters with incomingOffset and outgoingOffset. The
 * singleton instance only lets QML reach these static functions.
 */
#include "Notch/Views/NumericTextMotion.h"

#include "Notch/Core/Spring.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <numbers>

NumericTextMotion::NumericTextMotion(QObject *parent) : QObject(parent)
{
}

NumericTextMotion *NumericTextMotion::create(QQmlEngine *, QJSEngine *)
{
    return new NumericTextMotion;
}

double NumericTextMotion::springStep(double elapsed, double response, double damping)
{
    // The negated comparison also sends NaN to 0.
    if (!(elapsed > 0))
        return 0;
    // A non-positive or NaN response, or an infinite elapsed, jumps straight to settled.
    if (!(response > 0) || !std::isfinite(elapsed))
        return 1;
    // The angular frequency is 2π / response, so a 0.5 s response gives 4π rad/s. Damping is
    // clamped to the spring's own limits, and settleTime is filled in from its estimate before the
    // spring is sampled.
    Spring spring{1, 0, 0, 0, 2 * std::numbers::pi / response, std::clamp(damping, Spring::minZeta, Spring::maxZeta), 0};
    spring.settleTime = spring.settleEstimate(0, 0, 0);
    return spring.value(elapsed);
}

NumericRoll NumericTextMotion::roll(const QString &previous, const QString &text, double elapsed, double response,
                                    double damping, bool down)
{
    NumericRoll r;
    r.text = text;
    r.down = down;
    // An unchanged text, or an elapsed time that is negative, NaN or infinite, gives the default
    // settled roll: progress 1 and an empty previous.
    if (previous == text || !(elapsed >= 0) || !std::isfinite(elapsed))
        return r;
    r.progress = springStep(elapsed, response, damping);
    // previous is kept only while the spring is not exactly at 1. A settled roll therefore carries
    // an empty previous, and commonLength then keeps the whole text still.
    if (r.progress != 1)
        r.previous = previous;
    return r;
}

int NumericTextMotion::commonLength(const QString &previous, const QString &text)
{
    // Settled (nothing before): the whole text stands still.
    if (previous.isEmpty())
        return int(text.size());
    // "1299" against "1300" shares only "1", so common is 1.
    qsizetype common = 0;
    while (common < previous.size() && common < text.size() && previous.at(common) == text.at(common))
        ++common;
    return int(common);
}

QVariantList NumericTextMotion::cells(const QString &previous, const QString &text)
{
    const qsizetype common = commonLength(previous, text);
    const QString restBefore = previous.mid(common);
    const QString restNow = text.mid(common);
    const qsizetype n = std::max(restBefore.size(), restNow.size());
    QVariantList list;
    list.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // The rests are right-aligned. For "99" → "100": n = 3, and at i = 0 inText is 0 ("1")
        // while inPrevious is −1 (""). The extra leading cell rolls in from nothing, and the units
        // line up with the units.
        const qsizetype inText = i - (n - restNow.size());
        const qsizetype inPrevious = i - (n - restBefore.size());
        const QString now = inText >= 0 ? QString(restNow.at(inText)) : QString();
        const QString before = inPrevious >= 0 ? QString(restBefore.at(inPrevious)) : QString();
        list.append(QVariantMap{{QStringLiteral("now"), now},
                                {QStringLiteral("before"), before},
                                {QStringLiteral("rolls"), now != before}});
    }
    return list;
}

double NumericTextMotion::incomingOffset(double progress, bool down)
{
    // Counting up, the new character starts one line below (offset 1 at progress 0) and reaches 0
    // at progress 1.
    return (down ? -1 : 1) * (1 - progress);
}

double NumericTextMotion::outgoingOffset(double progress, bool down)
{
    // Counting up, the old character leaves upwards, from 0 to −1; counting down mirrors both
    // signs.
    return (down ? 1 : -1) * progress;
}
