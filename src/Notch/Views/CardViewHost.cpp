#include "Notch/Views/CardViewHost.h"

#include "Notch/Core/NotchModel.h"

#include <QMetaProperty>

namespace {

bool isCardView(const QQuickItem *item)
{
    const QMetaObject *meta = item->metaObject();
    const int card = meta->indexOfProperty("card");
    const int render = meta->indexOfProperty("render");
    return card >= 0 && render >= 0
        && meta->property(card).metaType() == QMetaType::fromType<NotchNotification>();
}

NotchModel *modelOf(const QObject *item)
{
    return qobject_cast<NotchModel *>(item->property("model").value<QObject *>());
}

} // namespace

CardViewHost::CardViewHost(QObject *parent) : QObject(parent)
{
}

void CardViewHost::componentComplete()
{
    findHosts();
}

void CardViewHost::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
    findHosts();
}

void CardViewHost::keep(const QMetaObject::Connection &connection)
{
    m_connections << connection;
}

void CardViewHost::findHosts()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_cardView = nullptr;
    m_render = nullptr;
    m_modelOwner = nullptr;
    if (m_view) {
        // A Loader gives its item a parent only after creating it: look again when it does.
        keep(connect(m_view, &QQuickItem::parentChanged, this, &CardViewHost::findHosts));
        for (QQuickItem *item = m_view->parentItem(); item; item = item->parentItem()) {
            if (!m_cardView && item != m_view && isCardView(item)) {
                m_cardView = item;
                m_render = item->property("render").value<CardRender *>();
            }
            if (!m_modelOwner && modelOf(item))
                m_modelOwner = item;
            if (m_cardView && m_modelOwner)
                break;
        }
    }
    hostsFound();
}

void CardViewHost::followCard(const char *method)
{
    if (!m_cardView)
        return;
    const QMetaObject *cardMeta = m_cardView->metaObject();
    const QMetaProperty card = cardMeta->property(cardMeta->indexOfProperty("card"));
    if (card.hasNotifySignal())
        keep(connect(m_cardView, card.notifySignal(), this, metaObject()->method(metaObject()->indexOfMethod(method))));
}

NotchModel *CardViewHost::model() const
{
    return m_modelOwner ? modelOf(m_modelOwner) : nullptr;
}

NotchNotification CardViewHost::shownCard() const
{
    if (m_card)
        return *m_card;
    if (m_cardView)
        return m_cardView->property("card").value<NotchNotification>();
    return NotchNotification();
}
