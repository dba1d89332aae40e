/*
 * Keeps `hovering` true from the moment `inside` turns on until `delay` seconds after it turns
 * off. Entering sets it at once. Leaving schedules a Scheduler timer that clears it. Every change
 * of `inside` first cancels any pending timer, so re-entering within the delay keeps the hover.
 */
#include "Notch/Views/HoverLeaveDelay.h"

HoverLeaveDelay::HoverLeaveDelay(QObject *parent) : QObject(parent)
{
}

HoverLeaveDelay::~HoverLeaveDelay()
{
    cancelLeave();
}

void HoverLeaveDelay::cancelLeave()
{
    if (m_leave)
        Scheduler::shared().cancel(m_leave);
    m_leave = 0;
}

void HoverLeaveDelay::setInside(bool inside)
{
    if (inside == m_inside)
        return;
    m_inside = inside;
    Q_EMIT insideChanged();
    cancelLeave();
    if (inside) {
        setHovering(true);
        return;
    }
    m_leave = Scheduler::shared().after(m_delay, this, [this] {
        // Zeroed first, so that a later cancelLeave does not cancel a timer that has already
        // fired.
        m_leave = 0;
        setHovering(false);
    });
}

void HoverLeaveDelay::setDelay(double delay)
{
    if (delay == m_delay)
        return;
    m_delay = delay;
    Q_EMIT delayChanged();
}

void HoverLeaveDelay::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    Q_EMIT hoveringChanged();
}
