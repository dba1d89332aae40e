#pragma once

#include "Notch/Core/NotchNotification.h"

// Questions about one card that several views ask. The join and reply rules are the ones card
// sizing uses (CardTraits), so a card is sized and drawn by the same answer.
namespace CardRules {

// A standard card with a join link and no invitation.
bool isJoinEvent(const NotchNotification &n);
// A standard card with a reply target, no join link, no invite, no meeting start and no
// pending key: the card that answers inline.
bool isReplyable(const NotchNotification &n);
// The card needs the meeting, invitation or reply controls only the notification card draws.
bool needsFullCard(const NotchNotification &n);
// The reply target is a WhatsApp chat (by number or by name).
bool repliesOnWhatsApp(const NotchNotification &n);

} // namespace CardRules
