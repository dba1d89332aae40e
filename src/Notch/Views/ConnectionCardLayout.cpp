#include "Notch/Views/ConnectionCardLayout.h"

#include "Notch/Views/ConnectionTexts.h"

ConnectionCardLayout::ConnectionCardLayout(QObject *parent) : CardLayout(parent)
{
}

void ConnectionCardLayout::refresh()
{
    if (card().connection == m_alert && card().date.seconds() == m_postedAt)
        return;
    m_alert = card().connection;
    m_postedAt = card().date.seconds();
    Q_EMIT changed();
}

QString ConnectionCardLayout::title() const
{
    return m_alert ? ConnectionTexts::title(*m_alert) : QString();
}

QString ConnectionCardLayout::detail() const
{
    return m_alert ? ConnectionTexts::detail(*m_alert) : QString();
}

bool ConnectionCardLayout::lost() const
{
    return m_alert && m_alert->event == ConnectionAlert::Event::lost;
}

QColor ConnectionCardLayout::accent() const
{
    return m_alert ? ConnectionTexts::eventColor(*m_alert) : QColor(Qt::white);
}

QString ConnectionCardLayout::startSymbol() const
{
    return m_alert ? ConnectionTexts::cardSymbol(*m_alert, false) : QString();
}

QString ConnectionCardLayout::settledSymbol() const
{
    return m_alert ? ConnectionTexts::cardSymbol(*m_alert, true) : QString();
}

QColor ConnectionCardLayout::detailColor() const
{
    if (!lost())
        return QColor::fromRgbF(1, 1, 1, 0.65f);
    QColor color = ConnectionTexts::eventColor(*m_alert);
    color.setAlphaF(0.95f);
    return color;
}
