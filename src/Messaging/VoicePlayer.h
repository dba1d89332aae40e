#pragma once

#include "Messaging/VoiceDecoder.h"
#include "Messaging/VoiceSink.h"

#include <QObject>
#include <QUuid>
#include <functional>
#include <memory>

class MessageMedia;

// Plays the voice note of a message card, one at a time: decodes the note's file away from the
// main thread, then plays the buffer through the sink.
//
// Contract: main thread. Every start and stop raises a generation; a decode or a playback end of
// an older generation changes nothing. `lastNote` tells the diagnostics what the last attempt did.
class VoicePlayer : public QObject
{
    Q_OBJECT
    // `id` of the media whose note is being prepared or played; null when none.
    Q_PROPERTY(QUuid activeID READ activeID NOTIFY activeIDChanged)
    // The active note is still being decoded.
    Q_PROPERTY(bool isPreparing READ isPreparing NOTIFY isPreparingChanged)
    Q_PROPERTY(QString lastNote READ lastNote NOTIFY lastNoteChanged)

public:
    using Decoder = std::function<std::variant<PcmBuffer, VoiceDecoder::Error>(const QString &path)>;

    explicit VoicePlayer(std::unique_ptr<VoiceSink> sink, Decoder decoder = VoiceDecoder::decode, QObject *parent = nullptr);
    ~VoicePlayer() override;

    static VoicePlayer &shared();
    // Tests: the player shared() answers instead of the process's own; null gives it back.
    static void setShared(VoicePlayer *player);

    QUuid activeID() const { return m_activeID; }
    bool isPreparing() const { return m_isPreparing; }
    QString lastNote() const { return m_lastNote; }

    bool isActive(const MessageMedia *media) const;
    // Seconds played of the current note; 0 when nothing plays.
    Q_INVOKABLE double currentTime() const;
    Q_INVOKABLE void toggle(MessageMedia *media);
    Q_INVOKABLE void stop();
    // Stops unless `media`'s note is the active one (with no media, stops whatever plays).
    void stopUnlessActive(const MessageMedia *media);

Q_SIGNALS:
    void activeIDChanged();
    void isPreparingChanged();
    void lastNoteChanged();

private:
    void setActiveID(const QUuid &id);
    void setPreparing(bool preparing);
    void setLastNote(const QString &note);
    void prepared(quint64 generation, const QString &path, const std::variant<PcmBuffer, VoiceDecoder::Error> &result);
    void startPlaying(const PcmBuffer &buffer, quint64 generation);

    std::unique_ptr<VoiceSink> m_sink;
    Decoder m_decoder;
    QUuid m_activeID;
    bool m_isPreparing = false;
    bool m_playing = false;
    QString m_lastNote = QStringLiteral("nessun vocale ascoltato");
    quint64 m_generation = 0;
};
