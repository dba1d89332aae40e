#include "Notch/Core/NotchModel.h"

void NotchModel::clearBehind(double duration)
{
    setDeskExpanded(false);
    if (!m_behind) {
        setDeskStack({});
        return;
    }
    setSpring(NotchSpring::backOpacity, 0, duration, 1.0);
    behindClearTask.cancel();
    behindClearTask = clearBehindAfter(2 * duration);
}

Task NotchModel::clearBehindAfter(double seconds)
{
    const bool completed = co_await sleepFor(seconds, this, m_scheduler);
    // A newer clear, a card swap or the end of a live swap cancelled this fade.
    if (!completed)
        co_return;
    setBehind(std::nullopt);
    setDeskStack({});
}

void NotchModel::clearBehindNow()
{
    behindClearTask.cancel();
    setBehind(std::nullopt);
    setDeskStack({});
    setDeskExpanded(false);
    springs.snap({NotchSpring::backProgress, NotchSpring::backOpacity, NotchSpring::backDrop}, 0, now());
}
