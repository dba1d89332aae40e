/*
 * Maps a card, and a few model flags, to the parameters of its animations, using plain functions
 * with no shared state. isLiveCard feeds pace. The follow, hover, gooeyness and retract tables
 * choose values by card kind, while pullStretch and dragPose turn pointer distances into stretch
 * and pose.
 */
#include "Notch/Core/CardMotion.h"

#include "Notch/Core/CardTraits.h"

#include <algorithm>
#include <cmath>

namespace CardMotion {

using Kind = NotchNotification::Kind;

bool isLiveCard(const NotchNotification &card)
{
    switch (card.kind) {
    case Kind::media:
    case Kind::meeting:
        return true;
    case Kind::aiUsage:
        return card.aiUsage.has_value();
    case Kind::pomodoro:
        return !card.pomodoroDone;
    default:
        return false;
    }
}

Pace pace(const NotchNotification &card)
{
    // The placeholder test comes first, so a pending card is slow even when its kind would make it
    // live.
    if (card.pendingKey)
        return {1.4, false};
    if (isLiveCard(card))
        return {0.95, true};
    return {1.0, false};
}

Follow follow(const NotchNotification &card, bool lockLayout)
{
    // The first matching row decides.
    if (CardTraits::isJoinEvent(card) || (CardTraits::offersReply(card) && !lockLayout))
        return {{3, 1}, {0.3, 0.95}, SpringMotions::cardCentre};
    switch (card.kind) {
    case Kind::media:
        return {{6, 2}, {0.55, 0.95}, SpringMotions::cardCentre};
    case Kind::missed:
        return {{6, 2}, {0.4, 1.0}, {0.4, 1.0}};
    case Kind::missedPill:
    case Kind::pomodoro:
        return {{6, 0}, {0.4, 0.75}, SpringMotions::cardCentre};
    default:
        return {{6, 2}, {0.4, 0.75}, SpringMotions::cardCentre};
    }
}

bool growsOnHover(const NotchNotification &card, bool hoveringCard, bool lockLayout)
{
    // All conditions must hold; the lock layout alone stops the swelling.
    return hoveringCard && !card.pendingKey && card.kind != Kind::missed && card.kind != Kind::tray && !lockLayout;
}

double heldGooeyness(const std::optional<NotchNotification> &shown)
{
    // Only the missed pill keeps the low value; every other card, and no card at all, keeps 8.
    return shown && shown->kind == Kind::missedPill ? 2.5 : 8;
}

RetractDamping retractDamping(const std::optional<NotchNotification> &shown)
{
    if (shown && shown->kind == Kind::missed)
        return {1.0, 1.0};
    return {};
}

double pullStretch(double distance)
{
    // The negated comparison also rejects NaN. For example, a pull of 34 gives 18 × (1 − e⁻¹) ≈
    // 11.4, and longer pulls approach 18.
    if (!(distance > 0))
        return 0;
    return 18 * (1 - std::exp(-distance / 34));
}

DragPose dragPose(double dy)
{
    if (std::isnan(dy))
        return {};
    // For example, dy 60 gives squeeze 0.5 and offset 7, while dy 200 gives squeeze 1 and offset
    // 14 + 160·tanh(0.5) ≈ 88.
    const double squeeze = std::clamp(dy / armingDistance, 0.0, 1.0);
    if (dy < 0)
        return {-6 * (1 - std::exp(dy / 20)), squeeze};
    // Below the arming distance the card gives way only a little while it shrinks; beyond it,
    // it follows the finger against a growing resistance.
    return {armedOffset * squeeze + 160 * std::tanh(std::max(0.0, dy - armingDistance) / 160), squeeze};
}

} // namespace CardMotion
