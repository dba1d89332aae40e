/*
 * Plays one voice note at a time. toggle stops whatever is active, raises the generation, marks
 * the media active and preparing, and runs the decoder on the global thread pool. The result comes
 * back queued on the application object and reaches prepared only while the player still exists.
 * prepared drops any result whose generation no longer matches, so a stop or a newer toggle in
 * between wins. A buffer goes on to the sink; an error becomes lastNote and clears the active id.
 */
#include "Messaging/VoicePlayer.h"

#include "Records/MessageMedia.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

VoicePlayer::VoicePlayer(std::unique_ptr<VoiceSink> sink, Decoder decoder, QObject *parent)
    : QObject(parent), m_sink(std::move(sink)), m_decoder(std::move(decoder))
{
}

VoicePlayer::~VoicePlayer()
{
    // The sink given to the constructor may be null. Stopping it here means its finished callback,
    // which is tied to the contract's stop-first rule, never runs for a deleted player.
    if (m_sink)
        m_sink->stop();
}

namespace {

QPointer<VoicePlayer> &voicePlayerGiven()
{
    // A QPointer, so a test player that has been deleted reads as null and shared() falls back to
    // the process's own player.
    static QPointer<VoicePlayer> given;
    return given;
}

} // namespace

void VoicePlayer::setShared(VoicePlayer *player)
{
    voicePlayerGiven() = player;
}

VoicePlayer &VoicePlayer::shared()
{
    if (VoicePlayer *given = voicePlayerGiven())
        return *given;
    // Parented to the application, and rebuilt on the next call if that object has deleted it.
    static QPointer<VoicePlayer> player;
    if (!player)
        player = new VoicePlayer(VoiceSink::createDefault(), VoiceDecoder::decode, QCoreApplication::instance());
    return *player;
}

void VoicePlayer::setActiveID(const QUuid &id)
{
    if (m_activeID == id)
        return;
    m_activeID = id;
    Q_EMIT activeIDChanged();
}

void VoicePlayer::setPreparing(bool preparing)
{
    if (m_isPreparing == preparing)
        return;
    m_isPreparing = preparing;
    Q_EMIT isPreparingChanged();
}

void VoicePlayer::setLastNote(const QString &note)
{
    if (m_lastNote == note)
        return;
    m_lastNote = note;
    Q_EMIT lastNoteChanged();
}

bool VoicePlayer::isActive(const MessageMedia *media) const
{
    // A null media or an idle player never counts as active, so a media with a null id never
    // matches while nothing plays.
    return media && !m_activeID.isNull() && m_activeID == media->id();
}

double VoicePlayer::currentTime() const
{
    // Only while playing; before the sink starts and after stop this stays 0.
    return m_playing && m_sink ? std::max(0.0, m_sink->playedSeconds()) : 0;
}

void VoicePlayer::toggle(MessageMedia *media)
{
    if (!media)
        return;
    // Toggling the active note stops it, also while it is still being decoded.
    if (isActive(media))
        return stop();
    if (!media->voice())
        return;
    // stop raises the generation itself, and the next line raises it again. From 4, stop gives 5
    // and this request owns 6.
    stop();
    const quint64 generation = ++m_generation;
    setActiveID(media->id());
    setPreparing(true);
    const QString path = media->voice()->file.toLocalFile();
    QPointer<VoicePlayer> self(this);
    // The path and the decoder are copied so the worker thread never touches the player. self is
    // only read back on the main thread.
    Decoder decoder = m_decoder;
    QThreadPool::globalInstance()->start([self, generation, path, decoder] {
        auto result = decoder(path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, path, result = std::move(result)] {
                if (self)
                    self->prepared(generation, path, result);
            },
            Qt::QueuedConnection);
    });
}

void VoicePlayer::prepared(quint64 generation, const QString &path,
                           const std::variant<PcmBuffer, VoiceDecoder::Error> &result)
{
    if (generation != m_generation)
        return; // a newer request or a stop came in meanwhile
    setPreparing(false);
    if (const auto *buffer = std::get_if<PcmBuffer>(&result))
        return startPlaying(*buffer, generation);
    setLastNote(QStringLiteral("non leggibile (.%1): %2")
                    .arg(QFileInfo(path).suffix(), std::get<VoiceDecoder::Error>(result).text));
    setActiveID({});
}

void VoicePlayer::startPlaying(const PcmBuffer &buffer, quint64 generation)
{
    QPointer<VoicePlayer> self(this);
    // The finished callback is queued, and it stops only if the generation is unchanged, so an end
    // reported by an earlier note can't stop a later one.
    const std::optional<QString> failure = m_sink->start(buffer, [self, generation] {
        // Later, on the main thread, so that the sink has returned first.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation] {
                if (self && self->m_generation == generation)
                    self->stop();
            },
            Qt::QueuedConnection);
    });
    // On failure m_playing stays false and the active id is cleared. isPreparing was already
    // cleared by prepared.
    if (failure) {
        setLastNote(QStringLiteral("uscita audio non disponibile: ") + *failure);
        setActiveID({});
        return;
    }
    m_playing = true;
    setLastNote(QStringLiteral("in ascolto (%1 s, %2 Hz)")
                    .arg(QString::number(buffer.seconds(), 'f', 1))
                    .arg(qint64(buffer.sampleRate)));
}

void VoicePlayer::stop()
{
    // Raising the generation invalidates a decode still in flight and any finished callback
    // already queued.
    ++m_generation;
    if (m_sink)
        m_sink->stop();
    m_playing = false;
    setActiveID({});
    setPreparing(false);
}

void VoicePlayer::stopUnlessActive(const MessageMedia *media)
{
    // With nothing active no stop happens, so no generation bump and no signals.
    if (m_activeID.isNull())
        return;
    if (media && media->id() == m_activeID)
        return;
    stop();
}
