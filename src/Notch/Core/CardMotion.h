#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notch/Core/NotchSpring.h"

#include <QSizeF>
#include <optional>

// How a card moves: its pace, how the card on show follows a new size, how strongly it stays
// merged with the notch and how it shrinks away. Pure functions of the card and the few model
// flags they name, so their tables are tested as tables; `NotchModel` aims its springs with them.
namespace CardMotion {

// Time factor of a card's animations and whether its springs move calmly (damping 0.85 or more).
struct Pace
{
    double factor = 1.0;
    bool calm = false;

    friend bool operator==(const Pace &, const Pace &) = default;
};

// Cards that stay up while something goes on: media, meetings, AI usage with data, a Pomodoro
// still running.
bool isLiveCard(const NotchNotification &card);
// Placeholders wait slowly (1.4); live cards move a little faster and calm (0.95); others at 1.
Pace pace(const NotchNotification &card);

// How the card on show follows its new geometry: the growth added to its size while it swells
// under the pointer, and the motions of its size springs and of its centre.
struct Follow
{
    QSizeF hoverGrowth;
    SpringMotion size;
    SpringMotion centre;
};
// `lockLayout`: the lock-screen layout is on (a chat card then follows as a plain card).
Follow follow(const NotchNotification &card, bool lockLayout);
// The card swells under the pointer: hovered, no placeholder, not the missed list or the tray,
// outside the lock layout.
bool growsOnHover(const NotchNotification &card, bool hoveringCard, bool lockLayout);

// Gooeyness the card on show keeps with the notch: the small missed pill barely merges.
double heldGooeyness(const std::optional<NotchNotification> &shown);

// Dampings of the retract of the card on show: the missed list leaves without a wobble; any
// other card, or none, shrinks and rises with one.
struct RetractDamping
{
    double shrink = 0.78;
    double rise = 0.72;
};
RetractDamping retractDamping(const std::optional<NotchNotification> &shown);

// How far the idle notch stretches when pulled `distance` points down: quickly at first, never
// 18 pt or more; nothing for a pull upwards or one that is not a number.
double pullStretch(double distance);

// The dragged card: how far it moves down (points) and how far it has squeezed towards the
// discard bubble (0 the card, 1 the bubble) for a drag of `dy` points down (negative: up).
struct DragPose
{
    double offset = 0;
    double squeeze = 0;

    friend bool operator==(const DragPose &, const DragPose &) = default;
};
// The discard arms where the squeeze is full and disarms when the drag comes back above 100 pt;
// a release predicted 140 pt or more down arms it after a short delay.
inline constexpr double armingDistance = 120;
inline constexpr double disarmingDistance = 100;
inline constexpr double flingDistance = 140;
// The card waits at this offset while its discard ring fills.
inline constexpr double armedOffset = 14;
DragPose dragPose(double dy);

} // namespace CardMotion
