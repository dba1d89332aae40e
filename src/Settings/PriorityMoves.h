#pragma once

#include <QList>

class AppPriority;

// What releasing a dragged row of the priority lists commits to the stored orders.
namespace PriorityMoves {

// The insertion offset of a move from `from` to slot `to`: just after the target moving down,
// just before it moving up.
int destination(int from, int to);

// The notification list shows a filtered extract of the stored list, so its positions map to
// stored ones by id; a position or an application that is gone changes nothing. True when a move
// was made (and saved).
bool moveApp(AppPriority &priority, int from, int to);
// The live-tab list shows the whole stored order.
void moveLiveTab(AppPriority &priority, int from, int to);

} // namespace PriorityMoves
