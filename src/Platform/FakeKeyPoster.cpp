/*
 * Records each key press with the clock's uptime, or 0 without one.
 */
#include "Platform/FakeKeyPoster.h"

#include "Support/Scheduler.h"

bool FakeKeyPoster::postKeyPress(quint16 keyCode, quint64 flags)
{
    m_presses.append(Press{keyCode, flags, m_clock ? m_clock->uptime() : 0.0});
    return true;
}
