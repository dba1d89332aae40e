#pragma once

#include "Media/AudioOutput.h"
#include "Media/NowPlayingModel.h"
#include "Notch/Views/CardLayout.h"
#include "Support/Scheduler.h"
#include "Support/Task.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// What the media card reads and commands, filled by whoever owns the now-playing model (the
// controller, or the scenario runner for notch-render). Unset entries are "nothing there": no
// track, no output pill, buttons that do nothing.
struct MediaCardServices
{
    QPointer<NowPlayingModel> player;
    QPointer<AudioOutput> output;
    // Brings the browser tab playing `title` in the application `bundleIdentifier` forward.
    std::function<void(const QString &bundleIdentifier, const QString &title)> openVideo;
    // The intro of the card `id` is over (the model keeps it as played).
    std::function<void(const QUuid &id)> introEnded;
};

// The rules of the media card: which layout (video for a browser's media, else music), its
// texts, glyph, accent and output pill, the intro that hides the content for its first 2 s, the
// progress row's clock and labels, and the commands of its buttons.
//
// The progress row ticks every 0.05 s on the Scheduler while the player plays and the card is
// shown; the intro runs on the Scheduler too, from the moment the card gets its record, and is
// dropped with the card.
class MediaCardLayout : public CardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    // The now-playing model (null: nothing plays) and the output device (null: no pill).
    Q_PROPERTY(NowPlayingModel *player READ player NOTIFY changed)
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY changed)
    // Key of the backdrop and the title block: the track id, or "none"; "none-text" for the
    // video layout's text block without a track.
    Q_PROPERTY(QString trackKey READ trackKey NOTIFY changed)
    Q_PROPERTY(QString textKey READ textKey NOTIFY changed)
    // The track's title, or the source's name ("Musica" without one); its artist or "".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString artist READ artist NOTIFY changed)
    // A browser plays it: the video layout.
    Q_PROPERTY(bool videoLayout READ videoLayout NOTIFY changed)
    // The source glyph: "spotify" (the drawn glyph), "play.rectangle.fill" or "music.note".
    Q_PROPERTY(QString glyph READ glyph NOTIFY changed)
    // The playing application's icon (a QImage), drawn in place of the "music.note" glyph when
    // the desktop has one for it; the player's name.
    Q_PROPERTY(bool hasSourceIcon READ hasSourceIcon NOTIFY changed)
    Q_PROPERTY(QVariant sourceIcon READ sourceIcon NOTIFY changed)
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY changed)
    // The artwork palette's first colour, or sRGB (0.12, 0.73, 0.33).
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(bool hasArtwork READ hasArtwork NOTIFY changed)
    // The artwork (a QImage; null without one).
    Q_PROPERTY(QVariant artwork READ artwork NOTIFY changed)
    // The output pill: shown while the output has a name.
    Q_PROPERTY(bool outputShown READ outputShown NOTIFY changed)
    Q_PROPERTY(QString outputName READ outputName NOTIFY changed)
    Q_PROPERTY(QString outputSymbol READ outputSymbol NOTIFY changed)
    // The intro line hides the content.
    Q_PROPERTY(bool showingIntro READ showingIntro NOTIFY introChanged)
    // Direction of the title slide at the next track change (the last skip's).
    Q_PROPERTY(bool slideForward READ slideForward NOTIFY slideForwardChanged)
    // The progress row at its last tick: time (seconds since 2001), fraction and labels.
    Q_PROPERTY(double now READ now NOTIFY ticked)
    Q_PROPERTY(double progress READ progress NOTIFY ticked)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY ticked)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY ticked)
    // The wave takes a seek.
    Q_PROPERTY(bool canSeek READ canSeek NOTIFY changed)

public:
    static constexpr double introSeconds = 2.0;
    static constexpr double revealSeconds = 0.3;
    static constexpr double tickSeconds = 0.05;

    explicit MediaCardLayout(QObject *parent = nullptr);
    ~MediaCardLayout() override;

    static MediaCardServices &services();
    // "m:ss", or "h:mm:ss" from an hour on; negative and non-finite count as 0.
    static QString formatMediaTime(double seconds);
    // The source glyph for a track's source (none: no track).
    static QString glyphFor(const std::optional<QString> &source);
    static bool isVideoSource(const std::optional<QString> &source);
    static QColor defaultAccent() { return QColor::fromRgbF(0.12f, 0.73f, 0.33f); }
    // The card's corner radius at that size (the notch model's rule).
    Q_INVOKABLE static double cornerRadius(double width, double height);

    NowPlayingModel *player() const;
    bool hasTrack() const;
    QString trackKey() const;
    QString textKey() const;
    QString title() const;
    QString artist() const;
    bool videoLayout() const;
    QString glyph() const;
    bool hasSourceIcon() const;
    QVariant sourceIcon() const;
    QString sourceName() const;
    QColor accent() const;
    bool isPlaying() const;
    bool hasArtwork() const;
    QVariant artwork() const;
    bool outputShown() const { return !outputName().isEmpty(); }
    QString outputName() const;
    QString outputSymbol() const;
    bool showingIntro() const;
    bool slideForward() const { return m_slideForward; }
    double now() const { return m_now; }
    double progress() const;
    QString elapsedText() const;
    QString remainingText() const;
    bool canSeek() const;

    // The buttons (which play the haptic tap first).
    Q_INVOKABLE void togglePlayback();
    Q_INVOKABLE void skip(bool forward);
    Q_INVOKABLE void openVideo();
    // The wave's seek, with the fraction released on.
    Q_INVOKABLE void seek(double fraction);

Q_SIGNALS:
    void changed();
    void introChanged();
    void slideForwardChanged();
    void ticked();

protected:
    void refresh() override;

private:
    void watchServices();
    void followPlayer();
    void tick();
    Task runIntro(std::optional<QUuid> id);

    QPointer<NowPlayingModel> m_player;
    QPointer<AudioOutput> m_output;
    QList<QMetaObject::Connection> m_connections;
    std::optional<QUuid> m_introID;
    bool m_intro = false;
    bool m_hasRecord = false;
    std::optional<QUuid> m_introDoneFor;
    Task m_introTask;
    bool m_slideForward = true;
    double m_now = 0;
    TimerId m_ticker = 0;
};
