/*
 * Keeps a layout's card and render object and calls refresh after each change; render signals
 * reach followShape or refresh through connections that are dropped whenever the render object is
 * replaced.
 */
#include "Notch/Views/CardLayout.h"

CardLayout::CardLayout(QObject *parent) : QObject(parent)
{
}

void CardLayout::setCard(const NotchNotification &card)
{
    m_card = card;
    Q_EMIT cardChanged();
    refresh();
}

void CardLayout::setRender(CardRender *render)
{
    if (render == m_render)
        return;
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_render = render;
    if (render) {
        m_connections.append(connect(render, &CardRender::shapeChanged, this, &CardLayout::followShape));
        m_connections.append(connect(render, &CardRender::replyChanged, this, &CardLayout::refresh));
    }
    Q_EMIT renderChanged();
    refresh();
}
