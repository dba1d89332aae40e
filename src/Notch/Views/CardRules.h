#pragma once

#include "Notch/Core/NotchNotification.h"

// Questions about one card that several views ask. `isJoinEvent` is the meetings' rule and
// `isReplyable` the messaging's; they live here until those subsystems take them over.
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
