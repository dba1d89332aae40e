#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QSizeF>
#include <functional>
#include <optional>

class TextMeasurer;

// Questions about a card that belong to the subsystems whose payloads it carries (messaging,
// meetings, missed list, device card, AI usage) and that card sizing needs. Each states the
// rule those subsystems give for it; they take a measurer where text decides a size. They sit
// in their own namespace so that the owners' versions can arrive without a clash.
namespace CardTraits {

// A `standard` card with a join link and no invitation.
bool isJoinEvent(const NotchNotification &card);
// A `standard` card with a reply target and no join link, invitation, meeting start or pending key.
bool offersReply(const NotchNotification &card);
// The chat card: 380 wide; 144 high when the body as shown, wrapped at 290 pt (230 pt beside
// media while its text is not hidden) in the 12 pt system font, is taller than 1.5 lines, else 128.
QSizeF chatCardSize(const NotchNotification &card, const TextMeasurer &measurer);

// The missed pill for `count` entries: ⌈label width in 12.5 pt semibold⌉ + 45 wide, 32 high;
// below 1 it is sized for 1.
QSizeF missedPillSize(int count, const TextMeasurer &measurer);
// "1 notifica persa", or "<count> notifiche perse".
QString missedPillLabel(int count);

// The AI usage card: 84 high without a usage snapshot, 188 with more than two limits to show,
// else 144; always 380 wide. `liveSnapshot` is the tool monitor's snapshot, when there is one.
QSizeF aiUsageCardSize(const AIUsageCardInfo &info, const std::optional<AIUsageSnapshot> &liveSnapshot);
// The card announces a reset of a usage window (it then has a reset title).
bool hasResetTitle(const AIUsageCardInfo &info);

// Where the usage card finds the live snapshot of a tool; none until the usage monitors exist.
using LiveUsageSnapshot = std::function<std::optional<AIUsageSnapshot>(AITool)>;
void setLiveUsageSnapshotSource(LiveUsageSnapshot source);
std::optional<AIUsageSnapshot> liveUsageSnapshot(AITool tool);

} // namespace CardTraits
