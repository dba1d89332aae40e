// The artwork half of NowPlayingModel: lookup, download, cache, adapter images and palette.
#include "Media/NowPlayingModel.h"

#include "Media/SpotifyReplies.h"
#include "Media/SpotifyScripting.h"
#include "Support/Scheduler.h"

#include <QLinearGradient>
#include <QNetworkReply>
#include <QPainter>
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace {

// The script asks for the current track's id and artwork URL, joined by a line feed into one
// reply.
const QString kArtworkScript = QStringLiteral(
    "tell application \"Spotify\" to return (id of current track) & linefeed & (artwork url of current track)");
// Artwork files larger than this are not artwork.
constexpr qint64 kMaxArtworkBytes = 16 * 1024 * 1024;

} // namespace

// Besides storing the image, it emits artworkChanged and starts a palette analysis for the new
// image.
void NowPlayingModel::setArtwork(const QImage &image)
{
    // Identity, not pixels: a new image object, even an equal one, is a new artwork.
    if (image.cacheKey() == m_artwork.cacheKey() && image.isNull() == m_artwork.isNull())
        return;
    m_artwork = image;
    Q_EMIT artworkChanged();
    updatePalette();
}

void NowPlayingModel::updatePalette()
{
    // Every call bumps the generation, including a clear, so analyses still running for earlier
    // artwork are dropped when they finish.
    const quint64 generation = ++m_paletteGeneration;
    if (m_artwork.isNull()) {
        setPalette(std::nullopt);
        return;
    }
    QPointer<NowPlayingModel> self(this);
    // The image is captured by value, so the pool thread works on its own handle while m_artwork
    // may be replaced.
    const QImage image = m_artwork;
    QThreadPool::globalInstance()->start([self, image, generation] {
        const ArtworkPalette palette = ArtworkPalette::analyze(image);
        // The model may be gone by now, and a guard read on this thread can't tell safely: the
        // answer goes to the application object and the guard is read on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, palette, generation] {
                // A result for an artwork that is no longer shown is dropped.
                if (self && self->m_paletteGeneration == generation)
                    self->setPalette(palette);
            },
            Qt::QueuedConnection);
    });
}

void NowPlayingModel::cacheArtwork(const QString &id, const QImage &image)
{
    // Inserting an id that is already present replaces its image.
    m_artworkCache.insert(id, image);
    // Bounded by emptying instead of tracking use: a few re-downloads cost less than bookkeeping.
    // The pictures are bounded by their bytes too: thirty large covers are hundreds of megabytes.
    qint64 bytes = 0;
    // The total is summed over the whole cache on every insert.
    for (const QImage &kept : std::as_const(m_artworkCache))
        bytes += kept.sizeInBytes();
    // Clearing also drops the image just inserted, so the cache starts over empty.
    if (m_artworkCache.size() > artworkCacheLimit || bytes > artworkCacheBytes)
        m_artworkCache.clear();
}

void NowPlayingModel::loadArtwork(const Track &track, const std::optional<QUrl> &artworkUrl)
{
    // Repeated reports for the same track neither clear the artwork nor fetch it again.
    if (m_artworkTrackID == track.id)
        return;
    m_artworkTrackID = track.id;
    if (const auto cached = m_artworkCache.constFind(track.id); cached != m_artworkCache.constEnd()) {
        setArtwork(*cached);
        announceIfNew(track.id);
        return;
    }
    // Cleared first, so the previous track's picture is not shown while this one is fetched.
    setArtwork(QImage());
    fetchArtwork(artworkUrl, track.id);
    announceLater(track.id);
}

void NowPlayingModel::fetchArtwork(const std::optional<QUrl> &address, const QString &id)
{
    QPointer<NowPlayingModel> self(this);
    // Announces without a picture only if the track is still the current one when every lookup has
    // failed.
    auto announceWithout = [self, id] {
        if (self && self->m_track && self->m_track->id == id)
            self->announceIfNew(id);
    };
    // Despite its name, this step takes an address that is already known and downloads it, and
    // only asks oEmbed when there is none.
    auto fromOEmbed = [self, id, announceWithout](std::optional<QUrl> found) {
        if (!self)
            return;
        if (found) {
            self->downloadArtwork(*found, id);
            return;
        }
        self->askOEmbedForArtwork(id, [self, id, announceWithout](std::optional<QUrl> thumbnail) {
            if (!self)
                return;
            if (thumbnail)
                self->downloadArtwork(*thumbnail, id);
            else
                announceWithout();
        });
    };
    // Order of attempts: the given address, else the Spotify script, then the oEmbed thumbnail;
    // the first address found is downloaded.
    if (address)
        fromOEmbed(address);
    else
        askScriptForArtwork(id, fromOEmbed);
}

void NowPlayingModel::askScriptForArtwork(const QString &id, std::function<void(std::optional<QUrl>)> done)
{
    // When Spotify is not running, done runs at once and synchronously, before this returns.
    if (!isSpotifyRunning()) {
        done(std::nullopt);
        return;
    }
    runSpotifyScript(kArtworkScript, [id, done](std::optional<QString> reply) {
        // A failed script gives no reply and so no address; otherwise the reply and the track id
        // go to SpotifyReplies::artworkAddress.
        done(reply ? SpotifyReplies::artworkAddress(*reply, id) : std::nullopt);
    });
}

void NowPlayingModel::askOEmbedForArtwork(const QString &id, std::function<void(std::optional<QUrl>)> done)
{
    const std::optional<QUrl> page = SpotifyReplies::pageUrl(id, spotifySite);
    // No page address means no request; done runs synchronously with nothing.
    if (!page) {
        done(std::nullopt);
        return;
    }
    QNetworkReply *reply = m_network->get(QNetworkRequest(SpotifyReplies::oEmbedUrl(spotifySite, *page)));
    // Connected with this as context, so the handler does not run once the model is destroyed.
    connect(reply, &QNetworkReply::finished, this, [reply, done] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            done(std::nullopt);
            return;
        }
        done(SpotifyReplies::oEmbedThumbnail(reply->read(kMaxArtworkBytes)));
    });
}

void NowPlayingModel::downloadArtwork(const QUrl &address, const QString &id)
{
    QNetworkReply *reply = m_network->get(QNetworkRequest(address));
    // On an error the bytes stay empty and the image null, but the result still travels the whole
    // path, so downloadedArtwork runs and the track is announced without artwork.
    connect(reply, &QNetworkReply::finished, this, [this, reply, id] {
        reply->deleteLater();
        const bool loaded = reply->error() == QNetworkReply::NoError;
        const QByteArray bytes = loaded ? reply->read(kMaxArtworkBytes) : QByteArray();
        // Decoded at the size shown, off the main thread.
        QPointer<NowPlayingModel> self(this);
        QThreadPool::globalInstance()->start([self, bytes, id] {
            const QImage image = bytes.isEmpty() ? QImage() : NowPlayingLine::decodeArtwork(bytes);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, image, id] {
                    if (self)
                        self->downloadedArtwork(id, image);
                },
                Qt::QueuedConnection);
        });
    });
}

// The result is cached even after the track has changed, so going back to that track finds it.
void NowPlayingModel::downloadedArtwork(const QString &id, const QImage &image)
{
    if (!image.isNull())
        cacheArtwork(id, image);
    if (!m_track || m_track->id != id)
        return;
    if (!image.isNull())
        setArtwork(image);
    // Announces whether or not an image came, so a failed download does not hold back the
    // announcement.
    announceIfNew(id);
}

// The artwork ID is recorded so that applySystemArtwork can tell when the player repeats this
// picture for another track.
void NowPlayingModel::showSystemImage(const NowPlayingItem &item, const QString &key, const QImage &image)
{
    setArtwork(image);
    m_shownArtworkID = item.artworkID;
    cacheArtwork(key, image);
}

void NowPlayingModel::fetchWebArtwork(const QUrl &address, const QString &key)
{
    // Nothing is fetched for a key that is already cached.
    if (m_artworkCache.contains(key))
        return;
    // One request per address: further keys wait in its list and all receive the image when it
    // arrives.
    if (const auto waiting = m_webArtworkFetches.find(address); waiting != m_webArtworkFetches.end()) {
        // Tracks of one album often share their cover's address.
        if (!waiting->contains(key))
            waiting->append(key);
        return;
    }
    const double uptime = m_scheduler.uptime();
    // A failed address is asked again only after webArtworkRetry seconds of scheduler uptime; once
    // that has passed, the failure record is removed.
    if (const auto failed = m_webArtworkFailedAt.constFind(address); failed != m_webArtworkFailedAt.constEnd()) {
        // Players repeat their state on every change: a cover that failed waits before it is asked again.
        if (uptime - *failed < webArtworkRetry)
            return;
        m_webArtworkFailedAt.erase(failed);
    }
    // Recorded before the request starts, so calls made meanwhile join this fetch.
    m_webArtworkFetches.insert(address, {key});

    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Redirects are followed at most three times, and never to a less safe scheme.
    request.setMaximumRedirectsAllowed(3);
    QNetworkReply *reply = m_network->get(request);
    // The reply's own transfer time-out would run on a real timer; the scheduler's runs on the
    // application's clock.
    m_scheduler.after(webArtworkTimeout, reply, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The total can be unknown, so the received count is checked too; either one above the
        // limit aborts the transfer.
        if (received > webArtworkLimit || total > webArtworkLimit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        QByteArray bytes;
        if (reply->error() == QNetworkReply::NoError)
            bytes = reply->read(webArtworkLimit + 1);
        if (bytes.isEmpty() || bytes.size() > webArtworkLimit) {
            // An empty or oversized body counts as a failure and starts the retry wait for this
            // address.
            webArtworkArrived(address, QImage());
            return;
        }
        // A cover of a few megabytes takes a while to decode: not on the main thread.
        QPointer<NowPlayingModel> self(this);
        QThreadPool::globalInstance()->start([self, bytes, address] {
            const QImage image = NowPlayingLine::decodeArtwork(bytes);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, image, address] {
                    if (self)
                        self->webArtworkArrived(address, image);
                },
                Qt::QueuedConnection);
        });
    });
}

void NowPlayingModel::webArtworkArrived(const QUrl &address, const QImage &image)
{
    // take removes the address, so later calls for it start a new fetch.
    const QStringList keys = m_webArtworkFetches.take(address);
    if (image.isNull()) {
        // The failure map is emptied once it holds artworkCacheLimit entries, which bounds its
        // size.
        if (m_webArtworkFailedAt.size() >= artworkCacheLimit)
            m_webArtworkFailedAt.clear();
        m_webArtworkFailedAt.insert(address, m_scheduler.uptime());
        return;
    }
    for (const QString &key : keys)
        cacheArtwork(key, image);
    // The image is shown only if the current track was waiting for it and nothing is shown yet, so
    // it never replaces a picture already on screen.
    if (!m_track || !keys.contains(m_track->id) || !m_artwork.isNull())
        return;
    setArtwork(image);
    announceIfNew(m_track->id);
}

void NowPlayingModel::applySystemArtwork(const NowPlayingItem &item, const QString &key, const QImage &image,
                                         bool sameKey)
{
    // Same key: a non-null image is shown only if its artwork ID differs from the one on screen;
    // two missing IDs count as equal.
    if (sameKey) {
        if (!image.isNull() && item.artworkID != m_shownArtworkID)
            showSystemImage(item, key, image);
        return;
    }
    // IDs count as equal only when both are present and match.
    const bool equalIDs = item.artworkID && m_shownArtworkID && *item.artworkID == *m_shownArtworkID;
    if (!image.isNull() && !equalIDs) {
        showSystemImage(item, key, image);
    } else if (equalIDs) {
        // The player still reports the previous track's picture for the new one.
        setArtwork(QImage());
        m_artworkCache.remove(key);
    } else {
        // A key missing from the cache yields a null image, which clears the picture.
        setArtwork(m_artworkCache.value(key));
    }
}

QImage NowPlayingModel::previewArtwork()
{
    // A 300 × 300 preview: a four-stop vertical gradient, a 56-pixel white disc and a dark band
    // along the bottom.
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 300);
    gradient.setColorAt(0, QColor::fromRgbF(0.95f, 0.44f, 0.24f));
    gradient.setColorAt(1.0 / 3, QColor::fromRgbF(0.94f, 0.56f, 0.66f));
    gradient.setColorAt(2.0 / 3, QColor::fromRgbF(0.66f, 0.55f, 0.91f));
    gradient.setColorAt(1, QColor::fromRgbF(0.93f, 0.93f, 0.96f));
    painter.fillRect(image.rect(), gradient);
    // Drawn from the bottom-left origin of the original drawing: y counts up from the bottom.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.85f));
    // The disc spans x 122 to 178 and y 94 to 150 in Qt's top-down coordinates, so its bottom edge
    // sits 150 pixels above the image's bottom.
    painter.drawEllipse(QRectF(122, 300 - 150 - 56, 56, 56));
    // The band covers the bottom 120 pixels, from y 180 to 300.
    painter.fillRect(QRectF(0, 300 - 120, 300, 120), QColor::fromRgbF(0, 0, 0, 0.35f));
    return image;
}

std::unique_ptr<NowPlayingModel> NowPlayingModel::preview(Scheduler &scheduler)
{
    // Built with scripting that reports no player and an empty system adapter, so the preview only
    // shows the state set here.
    auto model = std::make_unique<NowPlayingModel>(scheduler, std::make_unique<UnavailableSpotifyScripting>(),
                                                   SystemNowPlaying::Adapter{});
    model->m_track = Track{QStringLiteral("quillanthor.demo"),
                           QStringLiteral("Luce dell'alba"),
                           QStringLiteral("Notturno"),
                           214,
                           spotifyBundleIdentifier,
                           QStringLiteral("Quillanthor")};
    model->m_isPlaying = true;
    // Position 64 is anchored at the current time while playing.
    model->m_anchorPosition = 64;
    model->m_anchorTime = model->now();
    model->setArtwork(previewArtwork());
    return model;
}
