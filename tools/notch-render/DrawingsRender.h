#pragma once

#include <QImage>

// The contact sheet of the device drawings: the fourteen category pictures and the ergonomic
// mouse, each in a labelled cell on the card's dark ground.
namespace DrawingsRender {
QImage sheet(double scale);
}
