/*
 * Works out the call card's pulse from the frame time alone, and routes the accept and decline
 * buttons to one static CallActions that every call card shares and that setActions replaces.
 */
#include "Notch/Views/CallCardLayout.h"

#include <cmath>
#include <numbers>

namespace {

double callCardFrac(double x)
{
    return x - std::floor(x);
}

CallActions &callCardActions()
{
    static CallActions actions;
    return actions;
}

} // namespace

CallCardLayout::CallCardLayout(QObject *parent) : CardLayout(parent)
{
}

double CallCardLayout::phase(double time)
{
    return callCardFrac(time / period);
}

double CallCardLayout::ringSize(int ring, double phase)
{
    // Ring 1 runs half a cycle ahead: at phase 0.2 ring 0 is 44 + 22 × 0.2 = 48.4 pt and ring 1 is
    // 44 + 22 × 0.7 = 59.4 pt.
    return 44 + 22 * callCardFrac(phase + ring / 2.0);
}

double CallCardLayout::ringOpacity(int ring, double phase)
{
    const double p = callCardFrac(phase + ring / 2.0);
    // Rises linearly over the first 15 % of a cycle, then falls towards 0 at its end.
    const double fade = std::min(p / 0.15, 1.0) * std::pow(1 - p, 1.5);
    return 0.7 * fade;
}

double CallCardLayout::glowOpacity(double phase)
{
    return 0.35 + 0.25 * std::sin(2 * std::numbers::pi * phase);
}

double CallCardLayout::answerScale(double time)
{
    return 1 + 0.05 * std::sin(2 * std::numbers::pi * time / period);
}

void CallCardLayout::accept() const
{
    if (callCardActions().accept)
        callCardActions().accept();
}

void CallCardLayout::decline() const
{
    if (callCardActions().decline)
        callCardActions().decline();
}

void CallCardLayout::setActions(CallActions actions)
{
    callCardActions() = std::move(actions);
}

bool CallCardLayout::isVideo() const
{
    return card().call && card().call->isVideo;
}

QString CallCardLayout::mediaSymbol() const
{
    return isVideo() ? QStringLiteral("video.fill") : QStringLiteral("phone.fill");
}
