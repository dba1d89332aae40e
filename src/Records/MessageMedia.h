#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// One media item in another application's store.
struct MessageMediaRef
{
    enum class Source { whatsApp, messages };

    Source source = Source::whatsApp;
    qint64 id = 0; // WhatsApp: row id of the message; Messages: row id of the attachment

    bool operator==(const MessageMediaRef &) const = default;
};

inline size_t qHash(const MessageMediaRef &ref, size_t seed = 0)
{
    return qHashMulti(seed, int(ref.source), ref.id);
}

// What the creator's lookup reports for one ref at one moment.
struct MessageMediaFile
{
    QUrl url;                       // the file to show or play now
    bool isFinal = false;           // `url` is the media itself, not a thumbnail or other substitute
    std::optional<double> duration; // seconds, as the store records it
    qint64 expectedSize = 0;        // byte size of the finished file; 0 when unknown
    std::optional<QUrl> preview;    // a smaller picture while `url` can't be read yet
};

// The playable form of a voice note: a complete file.
struct VoiceSource
{
    QUrl file;

    bool operator==(const VoiceSource &) const = default;
};

// The media of one chat message, shared by every copy of the card that carries it.
// Views read `kind`, `images`, `voice`, `duration` and `gaveUp`; the voice player reads `id`.
// Main thread only.
class MessageMedia : public QObject
{
    Q_OBJECT
    // Identity; tells the voice player which note is playing.
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    // One thumbnail per ref, null until loaded.
    Q_PROPERTY(QList<QImage> images READ images NOTIFY imagesChanged)
    // The complete voice note's file; empty until it is complete.
    Q_PROPERTY(QUrl voiceUrl READ voiceUrl NOTIFY voiceChanged)
    // Length in seconds; undefined while unknown.
    Q_PROPERTY(QVariant duration READ durationValue NOTIFY durationChanged)
    // Loading stopped unfinished.
    Q_PROPERTY(bool gaveUp READ gaveUp NOTIFY gaveUpChanged)

public:
    enum class Kind { photo, video, gif, sticker, voice };
    Q_ENUM(Kind)

    using Resolve = std::function<std::optional<MessageMediaFile>(const MessageMediaRef &)>;

    // Keeps the first ref for a sticker or voice note, the first three otherwise.
    MessageMedia(Kind kind, QList<MessageMediaRef> refs, Resolve resolve = {}, QObject *parent = nullptr);

    static std::shared_ptr<MessageMedia> create(Kind kind, QList<MessageMediaRef> refs, Resolve resolve = {});

    QUuid id() const { return m_id; }
    Kind kind() const { return m_kind; }
    const QList<MessageMediaRef> &refs() const { return m_refs; }
    const Resolve &resolve() const { return m_resolve; }

    const QList<QImage> &images() const { return m_images; }
    // Always signals, even for the same picture.
    void setImage(qsizetype index, const QImage &image);

    const std::optional<VoiceSource> &voice() const { return m_voice; }
    QUrl voiceUrl() const { return m_voice ? m_voice->file : QUrl(); }
    // Always signals.
    void setVoice(const VoiceSource &voice);

    std::optional<double> duration() const { return m_duration; }
    QVariant durationValue() const { return m_duration ? QVariant(*m_duration) : QVariant(); }
    void setDuration(std::optional<double> duration);

    bool gaveUp() const { return m_gaveUp; }
    void setGaveUp(bool gaveUp);

Q_SIGNALS:
    void imagesChanged();
    void voiceChanged();
    void durationChanged();
    void gaveUpChanged();

private:
    QUuid m_id = QUuid::createUuid();
    Kind m_kind;
    QList<MessageMediaRef> m_refs;
    Resolve m_resolve;
    QList<QImage> m_images;
    std::optional<VoiceSource> m_voice;
    std::optional<double> m_duration;
    bool m_gaveUp = false;
};

using MessageMediaKind = MessageMedia::Kind;
