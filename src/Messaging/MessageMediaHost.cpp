#include "Messaging/MessageMediaHost.h"

#include "Messaging/MediaViewRules.h"
#include "Messaging/VoicePlayer.h"
#include "Notch/Core/NotchNotification.h"

#include <QPointer>

namespace {

QPointer<VoicePlayer> &messageMediaHostPlayer()
{
    static QPointer<VoicePlayer> player;
    return player;
}

} // namespace

MessageMediaHost::MessageMediaHost(QObject *parent) : CardViewHost(parent)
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

void MessageMediaHost::hostsFound()
{
    followCard("readCard()");
    readCard();
}

void MessageMediaHost::readCard()
{
    if (m_given || !cardView())
        return;
    show(shownCard().media);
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
