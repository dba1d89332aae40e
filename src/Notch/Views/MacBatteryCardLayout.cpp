/*
 * Derives the Mac battery card's display values from the current card's battery alert. refresh
 * copies the alert and its posting time and emits changed only when either differs. Every getter
 * evaluates the alert's event against displayState, which prefers the feed's live battery for a
 * non-demo alert. A feed change re-emits changed while a non-demo alert is held, so bindings read
 * the new live values.
 */
#include "Notch/Views/MacBatteryCardLayout.h"

#include "Notch/Views/DeviceCardFeed.h"
#include "Notch/Views/MacBatteryTexts.h"
#include "Notch/Views/StatusColors.h"

#include <algorithm>

MacBatteryCardLayout::MacBatteryCardLayout(QObject *parent) : CardLayout(parent)
{
    connect(&DeviceCardFeed::shared(), &DeviceCardFeed::macBatteryChanged, this, [this] {
        if (m_alert && !m_alert->isDemo)
            Q_EMIT changed();
    });
}

void MacBatteryCardLayout::refresh()
{
    // Both alert and date are compared, so the same alert posted again still emits and restarts
    // the entrance timing.
    if (card().macBattery == m_alert && card().date.seconds() == m_postedAt)
        return;
    m_alert = card().macBattery;
    m_postedAt = card().date.seconds();
    Q_EMIT changed();
}

MacBatteryState MacBatteryCardLayout::displayState() const
{
    if (!m_alert)
        return {};
    if (!m_alert->isDemo) {
        // Falls back to the alert's stored state when the feed has no live reading.
        if (const std::optional<MacBatteryState> live = DeviceCardFeed::shared().macBattery())
            return *live;
    }
    return m_alert->state;
}

QString MacBatteryCardLayout::title() const
{
    return m_alert ? MacBatteryTexts::title(m_alert->event, displayState()) : QString();
}

QString MacBatteryCardLayout::detail() const
{
    return m_alert ? MacBatteryTexts::detail(m_alert->event, displayState()) : QString();
}

bool MacBatteryCardLayout::urgent() const
{
    // Plugging in ends urgency even for a low or critical alert, because the state on display
    // follows the live battery.
    return m_alert && (m_alert->event == MacBatteryEvent::low || m_alert->event == MacBatteryEvent::critical)
        && !displayState().onAC;
}

bool MacBatteryCardLayout::pulsing() const
{
    return m_alert && m_alert->event == MacBatteryEvent::critical && !displayState().onAC;
}

QColor MacBatteryCardLayout::tint() const
{
    if (!urgent())
        return StatusColors::green();
    const int level = displayState().level;
    // Only reached when urgent: level 8 gives red, 15 orange and 25 green.
    return level <= 10 ? StatusColors::red() : level <= 20 ? StatusColors::orange() : StatusColors::green();
}

bool MacBatteryCardLayout::showsBolt() const
{
    const MacBatteryState state = displayState();
    // displayState gives a default state without an alert, so the alert is still checked here.
    return m_alert && state.onAC && state.level < 100 && !state.isCharged;
}

QColor MacBatteryCardLayout::detailColor() const
{
    if (!urgent())
        return QColor::fromRgbF(1, 1, 1, 0.65f);
    QColor color = tint();
    color.setAlphaF(0.95f);
    return color;
}

double MacBatteryCardLayout::fillWidth(double level, double innerWidth)
{
    if (level <= 0)
        return 0;
    // The level is capped at 100 % and the width floored at 2.5 pt: level 3 in 42 pt gives 1.26,
    // raised to 2.5; level 150 gives the full 42.
    return std::max(innerWidth * std::min(level, 100.0) / 100.0, 2.5);
}
