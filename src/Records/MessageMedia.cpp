/*
 * Holds the shared media of one chat message. The constructor trims the refs and makes one image
 * slot per kept ref, and the setters store loaded results and notify views.
 */
#include "Records/MessageMedia.h"

MessageMedia::MessageMedia(Kind kind, QList<MessageMediaRef> refs, Resolve resolve, QObject *parent)
    : QObject(parent), m_kind(kind), m_refs(std::move(refs)), m_resolve(std::move(resolve))
{
    // A photo with five refs keeps three and a voice note with two keeps one. A shorter list stays
    // as it is.
    const qsizetype keep = (kind == Kind::sticker || kind == Kind::voice) ? 1 : 3;
    if (m_refs.size() > keep)
        m_refs.resize(keep);
    // images stays index-aligned with refs, and each slot starts as a null image.
    m_images.resize(m_refs.size());
}

std::shared_ptr<MessageMedia> MessageMedia::create(Kind kind, QList<MessageMediaRef> refs, Resolve resolve)
{
    return std::make_shared<MessageMedia>(kind, std::move(refs), std::move(resolve));
}

void MessageMedia::setImage(qsizetype index, const QImage &image)
{
    // An index outside the slots is ignored and emits no signal.
    if (index < 0 || index >= m_images.size())
        return;
    m_images[index] = image;
    Q_EMIT imagesChanged();
}

void MessageMedia::setVoice(const VoiceSource &voice)
{
    m_voice = voice;
    Q_EMIT voiceChanged();
}

void MessageMedia::setDuration(std::optional<double> duration)
{
    // Unlike setImage and setVoice, this setter emits only when the value actually changes.
    if (m_duration == duration)
        return;
    m_duration = duration;
    Q_EMIT durationChanged();
}

void MessageMedia::setGaveUp(bool gaveUp)
{
    if (m_gaveUp == gaveUp)
        return;
    m_gaveUp = gaveUp;
    Q_EMIT gaveUpChanged();
}
