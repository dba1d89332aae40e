/*
 * Checks how NowPlayingModel fetches a streamed track's web cover from a loopback HTTP server
 * while a virtual clock drives its timers. The fixture serves one decodable PNG and several
 * addresses that must fail: a body one byte over the size limit, a body that never ends, an
 * address that never answers, an HTML page and a path with no body at all. Each test feeds items
 * through handleSystemUpdate and then waits in real time for the request and the decoding to
 * finish. It advances the virtual clock only for the fetch timeout and the retry pause, then
 * checks the shown artwork, the single announcement per track, the request count and the cache.
 */
#include "LoopbackHttp.h"
#include "Media/NowPlayingModel.h"
#include "Media/SpotifyScripting.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QTest>

namespace {

// Encodes a 16×16 solid image as PNG in memory, so the server has a picture that really decodes;
// its size also sets the padding of the oversized body.
QByteArray coverPng()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Waits for the loopback server and the decoding thread; false after 10 s.
template <typename Condition> bool settles(Condition condition)
{
    // qWaitFor pumps Qt events on the wall clock, not the virtual scheduler, so a timeout kept on
    // the scheduler only fires when a test advances it explicitly.
    return QTest::qWaitFor(condition, 10000);
}

class WebArtworkTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // With scripting unavailable and a default system adapter, handleSystemUpdate is the only
        // source of tracks.
        model = std::make_unique<NowPlayingModel>(*scheduler, std::make_unique<UnavailableSpotifyScripting>(),
                                                  SystemNowPlaying::Adapter{});
        // Each new-track announcement records whether artwork was present at that moment, so the
        // list shows both how many announcements came and what each carried.
        model->onNewTrack = [this](bool) { announcements << model->hasArtwork(); };
        const QByteArray png = coverPng();
        // Past the limit by one byte, and a real picture at its start; the endless one is cut off at
        // the limit or never ends.
        const QByteArray huge = png + QByteArray(NowPlayingModel::webArtworkLimit + 1 - png.size(), '\0');
        // "/missing.png" is left out of these bodies, so a request for it finds nothing to serve.
        http.bodies = {
            {"/cover.png", png}, {"/huge.png", huge}, {"/page.html", "<html><body>not a picture</body></html>"}};
        http.endless << "/endless.png";
        // Only this path gets an explicit advance of webArtworkTimeout in the tests, because its
        // fetch ends only through the model's timeout.
        http.silent << "/silent.png";
    }

    // Builds a playing 200 s track whose elapsedAt is the current virtual time; resolving the path
    // against the server's base URL keeps the loopback host and port.
    NowPlayingItem streamed(const QString &title, const QString &path) const
    {
        NowPlayingItem item;
        item.bundleID = QStringLiteral("org.example.Streamer");
        item.title = title;
        item.duration = 200;
        item.elapsedAt = scheduler->now().seconds();
        item.playing = true;
        item.player = QStringLiteral("org.mpris.MediaPlayer2.streamer");
        item.artworkUrl = http.base().resolved(QUrl(path));
        return item;
    }

    LoopbackHttp http;
    std::unique_ptr<NowPlayingModel> model;
    QList<bool> announcements;
};

} // namespace

TEST_F(WebArtworkTest, AWebCoverIsFetchedOnceAndAFailedOneLeavesTheCardWithoutCoverUntilLater)
{
    struct Case
    {
        const char *path;
        bool shown;
    };
    // Only the real picture may be shown; the other five fail for size, for never ending, for
    // silence, for not being an image, and for having no body.
    const Case cases[] = {
        {"/cover.png", true},   {"/huge.png", false},  {"/endless.png", false},
        {"/silent.png", false}, {"/page.html", false}, {"/missing.png", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // The model persists across cases, so the counters are cleared per case and each case uses
        // its own title and path, which makes it a new track.
        http.requests.clear();
        announcements.clear();
        const NowPlayingItem item = streamed(QString::fromLatin1(c.path), QString::fromLatin1(c.path));
        model->handleSystemUpdate(item, {});
        ASSERT_TRUE(settles([&] { return http.requests.size() == 1; }));
        if (QLatin1String(c.path) == QLatin1String("/silent.png"))
            scheduler->advance(NowPlayingModel::webArtworkTimeout);
        // webArtworkFetches counts fetches still in flight; zero means this case's fetch finished
        // or was abandoned.
        ASSERT_TRUE(settles([&] { return model->webArtworkFetches() == 0; }));
        EXPECT_EQ(model->hasArtwork(), c.shown);
        // A short virtual step lets pending scheduled work run, so the announcement list is
        // checked only after everything due has happened.
        scheduler->advance(0.2);
        EXPECT_EQ(announcements, QList<bool>{c.shown}) << "announced once, with the cover when it came";

        // The player repeats its state on every change: the address is not asked again.
        model->handleSystemUpdate(item, {});
        model->handleSystemUpdate(item, {});
        // A failed address is remembered too, so repeated identical updates neither start a fetch
        // nor reach the server.
        EXPECT_EQ(model->webArtworkFetches(), 0);
        EXPECT_EQ(http.requests.size(), 1);
        if (c.shown)
            continue;
        // Once webArtworkRetry has passed, the same update is allowed to ask again, so a failure
        // blocks the address only for that pause.
        scheduler->advance(NowPlayingModel::webArtworkRetry);
        model->handleSystemUpdate(item, {});
        // Asked again after the pause.
        ASSERT_TRUE(settles([&] { return http.requests.size() == 2; }));
        if (QLatin1String(c.path) == QLatin1String("/silent.png"))
            scheduler->advance(NowPlayingModel::webArtworkTimeout);
        // The second attempt must end before the next case, otherwise its fetch would still count
        // in webArtworkFetches.
        ASSERT_TRUE(settles([&] { return model->webArtworkFetches() == 0; }));
    }
}

TEST_F(WebArtworkTest, ACachedCoverReturnsWithItsTrackAndTracksSharingAnAddressShareOneFetch)
{
    // Two tracks with the same address arrive back to back: the server sees one request, yet the
    // cache holds an entry for each track (size 2).
    model->handleSystemUpdate(streamed(QStringLiteral("One"), QStringLiteral("/cover.png")), {});
    model->handleSystemUpdate(streamed(QStringLiteral("Two"), QStringLiteral("/cover.png")), {});
    ASSERT_TRUE(settles([&] { return model->hasArtwork(); }));
    EXPECT_EQ(model->title(), "Two");
    EXPECT_EQ(http.requests, QStringList{"/cover.png"});
    EXPECT_EQ(model->artworkCacheSize(), 2);

    // The HTML page fails, so track Three shows no cover and the request count rises to two.
    model->handleSystemUpdate(streamed(QStringLiteral("Three"), QStringLiteral("/page.html")), {});
    ASSERT_TRUE(settles([&] { return model->webArtworkFetches() == 0; }));
    EXPECT_FALSE(model->hasArtwork());
    // Track One's cover comes back at once from its cache entry; the request count stays at two,
    // cover plus page.
    model->handleSystemUpdate(streamed(QStringLiteral("One"), QStringLiteral("/cover.png")), {});
    EXPECT_TRUE(model->hasArtwork()) << "from the cache, without a request";
    EXPECT_EQ(http.requests.size(), 2);
}
