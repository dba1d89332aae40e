#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QSizeF>

// The card size of a held ask whose question panel is open: the panel's measured size, as the ask
// centre reports it to the notch; any other card keeps `size`.
QSizeF askPanelCardSize(const NotchNotification &card, QSizeF size);
