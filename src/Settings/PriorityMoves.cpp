#include "Settings/PriorityMoves.h"

#include "Notch/Core/AppPriority.h"

namespace PriorityMoves {

namespace {
int storedIndex(const QList<AppPriorityEntry> &stored, const QString &id)
{
    for (int i = 0; i < stored.size(); ++i)
        if (stored[i].id == id)
            return i;
    return -1;
}
} // namespace

int destination(int from, int to)
{
    return from < to ? to + 1 : to;
}

bool moveApp(AppPriority &priority, int from, int to)
{
    const QList<AppPriorityEntry> shown = priority.apps();
    if (from < 0 || to < 0 || from >= shown.size() || to >= shown.size() || from == to)
        return false;
    const QList<AppPriorityEntry> stored = priority.notificationApps();
    const int i = storedIndex(stored, shown[from].id);
    const int j = storedIndex(stored, shown[to].id);
    if (i < 0 || j < 0)
        return false;
    priority.moveApps({i}, i < j ? j + 1 : j);
    return true;
}

void moveLiveTab(AppPriority &priority, int from, int to)
{
    if (from == to)
        return;
    priority.moveLiveTabs({from}, destination(from, to));
}

} // namespace PriorityMoves
