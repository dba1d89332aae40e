#pragma once

#include "Onboarding/MeltLayer.h"

#include <QList>
#include <QSizeF>

// The hero's ink: a tongue under the notch that drips a drop every cycle into an orb (or the
// application's glyph), drawn from a few shapes that the melting layer joins. Pure functions of
// the time since the hero appeared (t) and of the absolute clock (tau), in the hero's frame.
struct HeroParameters
{
    QSizeF notch{190, 32};
    bool logo = false;
    double width = 720;
    double orbR = 50;
    double logoSide = 112;
    double period = 2.6;

    double height() const { return notch.height() + 128 + orbR + 46; }
    double centreX() const { return width / 2; }
    double centreY() const { return notch.height() + 128; }
    double heroRadius() const { return logo ? logoSide / 2 : orbR; }
};

namespace HeroFrame {

// 0 until 0.15 s, then a damped spring that overshoots 1 and settles on it.
double grow(double t);
// The landing wobble, during the last 22 % of each cycle from 0.7 s on.
double wobble(double t, double period);
// The glyph image's opacity: full 1/6 s after the growth starts.
double glyphOpacity(double t);
// The shapes of one frame.
QList<MeltLayer::Shape> shapes(const HeroParameters &hero, double t, double tau);

} // namespace HeroFrame
