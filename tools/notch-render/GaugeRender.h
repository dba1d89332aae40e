#pragma once

#include <QImage>

// The contact sheet of the menu-bar usage gauge: ticks and ring, on the translucent and the dark
// capsule, at 8, 42, 100 and 95 % (alert), over a light and a dark menu bar.
namespace GaugeRender {
QImage sheet(double scale);
}
