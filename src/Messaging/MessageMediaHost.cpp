#include "Messaging/MessageMediaHost.h"

#include "Messaging/MediaViewRules.h"
#include "Messaging/VoicePlayer.h"
#include "Notch/Core/NotchNotification.h"

#include <QMetaProperty>

namespace {

QPointer<VoicePlayer> &messageMediaHostPlayer()
{
    static QPointer<VoicePlayer> player;
    return player;
}

bool messageMediaHostIsCardView(const QQuickItem *item)
{
    const QMetaObject *meta = item->metaObject();
    const int card = meta->indexOfProperty("card");
    const int render = meta->indexOfProperty("render");
    return card >= 0 && render >= 0
        && meta->property(card).metaType() == QMetaType::fromType<NotchNotification>();
}

} // namespace

MessageMediaHost::MessageMediaHost(QObject *parent) : QObject(parent)
{
    connect(&player(), &VoicePlayer::activeIDChanged, this, &MessageMediaHost::activeChanged);
}

void MessageMediaHost::setPlayer(VoicePlayer *player)
{
    messageMediaHostPlayer() = player;
}

VoicePlayer &MessageMediaHost::player()
{
    VoicePlayer *given = messageMediaHostPlayer();
    return given ? *given : VoicePlayer::shared();
}

void MessageMediaHost::componentComplete()
{
    findCard();
}

void MessageMediaHost::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
    findCard();
}

void MessageMediaHost::findCard()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_viewConnections))
        disconnect(connection);
    m_viewConnections.clear();
    m_cardView = nullptr;
    if (!m_view)
        return;
    // A Loader gives its item a parent only after creating it: look again when it does.
    m_viewConnections << connect(m_view, &QQuickItem::parentChanged, this, &MessageMediaHost::findCard);
    for (QQuickItem *item = m_view->parentItem(); item; item = item->parentItem()) {
        if (item == m_view || !messageMediaHostIsCardView(item))
            continue;
        m_cardView = item;
        const QMetaProperty card = item->metaObject()->property(item->metaObject()->indexOfProperty("card"));
        if (card.hasNotifySignal()) {
            const QMetaMethod read = metaObject()->method(metaObject()->indexOfMethod("readCard()"));
            m_viewConnections << connect(item, card.notifySignal(), this, read);
        }
        break;
    }
    readCard();
}

void MessageMediaHost::readCard()
{
    if (m_given || !m_cardView)
        return;
    show(m_cardView->property("card").value<NotchNotification>().media);
}

void MessageMediaHost::setMedia(std::shared_ptr<MessageMedia> media)
{
    m_given = true;
    show(std::move(media));
}

void MessageMediaHost::show(std::shared_ptr<MessageMedia> media)
{
    if (media == m_media)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_mediaConnections))
        disconnect(connection);
    m_mediaConnections.clear();
    m_media = std::move(media);
    if (MessageMedia *shown = m_media.get()) {
        m_mediaConnections << connect(shown, &MessageMedia::imagesChanged, this, &MessageMediaHost::imagesChanged);
        m_mediaConnections << connect(shown, &MessageMedia::voiceChanged, this, &MessageMediaHost::voiceChanged);
        m_mediaConnections << connect(shown, &MessageMedia::durationChanged, this, &MessageMediaHost::voiceChanged);
        m_mediaConnections << connect(shown, &MessageMedia::gaveUpChanged, this, &MessageMediaHost::voiceChanged);
    }
    Q_EMIT mediaChanged();
    Q_EMIT imagesChanged();
    Q_EMIT voiceChanged();
    Q_EMIT activeChanged();
}

int MessageMediaHost::kind() const
{
    return m_media ? int(m_media->kind()) : 0;
}

QVariantList MessageMediaHost::images() const
{
    QVariantList list;
    if (!m_media)
        return list;
    const int count = MediaViewRules::thumbCount(*m_media);
    for (int i = 0; i < count; ++i) {
        const QImage &image = m_media->images().at(i);
        list << (image.isNull() ? QVariant() : QVariant::fromValue(image));
    }
    return list;
}

bool MessageMediaHost::hasVoice() const
{
    return m_media && m_media->voice().has_value();
}

double MessageMediaHost::duration() const
{
    return m_media ? m_media->duration().value_or(0) : 0;
}

bool MessageMediaHost::gaveUp() const
{
    return m_media && m_media->gaveUp();
}

bool MessageMediaHost::active() const
{
    return m_media && player().isActive(m_media.get());
}

double MessageMediaHost::elapsed() const
{
    return active() ? player().currentTime() : 0;
}

void MessageMediaHost::toggle()
{
    if (m_media)
        player().toggle(m_media.get());
}
