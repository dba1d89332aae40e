#pragma once

#include "Notch/Views/CardViewHost.h"
#include "Records/MessageMedia.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class VoicePlayer;

// What the message media views (the fanned thumbnails and the voice-note control) read: the
// media of the enclosing card view's card (found as CardViewHost says), or the one given, and the
// shared voice player's state for it. The card keeps the media alive; the host holds it too while
// it shows it.
class MessageMediaHost : public CardViewHost
{
    Q_OBJECT
    QML_ELEMENT

    // A media shows (else every output below is empty).
    Q_PROPERTY(bool hasMedia READ hasMedia NOTIFY mediaChanged)
    // MessageMedia::Kind as a number (0 photo, 1 video, 2 gif, 3 sticker, 4 voice).
    Q_PROPERTY(int kind READ kind NOTIFY mediaChanged)
    // One entry per thumbnail slot, at most three: a QImage, or null while it loads.
    Q_PROPERTY(QVariantList images READ images NOTIFY imagesChanged)
    // The complete voice note is there to play.
    Q_PROPERTY(bool hasVoice READ hasVoice NOTIFY voiceChanged)
    // Length in seconds, 0 while unknown.
    Q_PROPERTY(double duration READ duration NOTIFY voiceChanged)
    Q_PROPERTY(bool gaveUp READ gaveUp NOTIFY voiceChanged)
    // The shared voice player plays (or prepares) this media's note.
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    explicit MessageMediaHost(QObject *parent = nullptr);

    // Seconds played of this media's note; 0 unless it is the active one.
    Q_INVOKABLE double elapsed() const;
    // The voice button: the player's toggle with this media.
    Q_INVOKABLE void toggle();

    // The player the views drive; the shared one when none is set (tests set their own).
    static void setPlayer(VoicePlayer *player);

    // Shows `media` whatever the ancestors hold (a renderer, a test).
    void setMedia(std::shared_ptr<MessageMedia> media);
    const std::shared_ptr<MessageMedia> &media() const { return m_media; }
    bool hasMedia() const { return bool(m_media); }
    int kind() const;
    QVariantList images() const;
    bool hasVoice() const;
    double duration() const;
    bool gaveUp() const;
    bool active() const;

Q_SIGNALS:
    void mediaChanged();
    void imagesChanged();
    void voiceChanged();
    void activeChanged();

private Q_SLOTS:
    void readCard();

private:
    void hostsFound() override;
    void show(std::shared_ptr<MessageMedia> media);
    static VoicePlayer &player();

    std::shared_ptr<MessageMedia> m_media;
    bool m_given = false;
    QList<QMetaObject::Connection> m_mediaConnections;
};
