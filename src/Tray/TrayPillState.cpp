/*
 * Keeps the timed state of the toolbar pills, with every delay scheduled on the shared Scheduler.
 * Setters emit changed only on a real change. An icon-pill click bumps taps and emits clicked;
 * with a done symbol set it also shows done for doneSeconds, and each further click restarts that
 * wait. A text-pill click holds pressed for pressSeconds.
 */
#include "Tray/TrayPillState.h"

TrayIconPillState::TrayIconPillState(QObject *parent) : QObject(parent)
{
}

TrayIconPillState::~TrayIconPillState()
{
    // Cancels a reset that is still pending when the object is destroyed.
    if (m_reset)
        Scheduler::shared().cancel(m_reset);
}

void TrayIconPillState::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT changed();
}

void TrayIconPillState::setDoneSymbol(const QString &symbol)
{
    if (symbol == m_doneSymbol)
        return;
    m_doneSymbol = symbol;
    Q_EMIT changed();
}

void TrayIconPillState::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // Only entering the hover while enabled bounces the icon; leaving the hover, or hovering while
    // disabled, changes only the flag.
    if (hovering && m_enabled)
        ++m_taps;
    Q_EMIT changed();
}

void TrayIconPillState::click()
{
    if (!m_enabled)
        return;
    ++m_taps;
    Q_EMIT changed();
    Q_EMIT clicked();
    if (m_doneSymbol.isEmpty())
        return;
    if (!m_done) {
        m_done = true;
        Q_EMIT changed();
    }
    // A click during the wait starts it again.
    if (m_reset)
        Scheduler::shared().cancel(m_reset);
    m_reset = Scheduler::shared().after(doneSeconds, this, [this] {
        m_reset = 0;
        m_done = false;
        Q_EMIT changed();
    });
}

void TrayTextPillState::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT changed();
}

void TrayTextPillState::click()
{
    if (!m_enabled)
        return;
    m_pressed = true;
    Q_EMIT changed();
    Q_EMIT clicked();
    Scheduler::shared().after(pressSeconds, this, [this] {
        m_pressed = false;
        Q_EMIT changed();
    });
}
