/*
 * Tests NowPlayingModel on virtual time with a scripted Spotify bridge and no system adapter
 * process. It covers track changes and intro announcements, progress from the anchor, reading
 * Spotify's replies, polling, how Spotify and other players share the card, artwork and palette
 * caching, and naming, raising and seeking other players. The fixture records every onNewTrack
 * flag. Tests feed the model through handleSystemUpdate, handleSpotifyNotification or refresh,
 * move the scheduler forward, and then read the model's state or the scripts it sent.
 */
#include "LoopbackHttp.h"
#include "Media/NowPlayingModel.h"
#include "Media/SpotifyReplies.h"
#include "Media/SpotifyScripting.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Encoded PNG bytes, for the loopback server to serve as a thumbnail.
QByteArray png(QColor color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A decoded picture, for handing straight to handleSystemUpdate.
QImage image(QColor color)
{
    QImage out(8, 8, QImage::Format_RGB32);
    out.fill(color);
    return out;
}

class NowPlayingModelTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The model takes ownership of the scripting bridge. The raw pointer is kept so tests can
        // set replies and read the scripts that were sent.
        auto owned = std::make_unique<ScriptedSpotifyScripting>();
        scripts = owned.get();
        // An empty Adapter means no system adapter runs, so system updates come only from the
        // tests.
        model = std::make_unique<NowPlayingModel>(*scheduler, std::move(owned), SystemNowPlaying::Adapter{});
        // Records the intro flag of each announced track, in order.
        model->onNewTrack = [this](bool intro) { announcements << intro; };
    }

    // elapsedAt is set to the scheduler's current time, so `elapsed` holds at the moment the item
    // is built.
    NowPlayingItem item(const QString &title, double duration, double elapsed, bool playing = true,
                        const QString &bundle = QStringLiteral("org.gnome.Lollypop")) const
    {
        NowPlayingItem out;
        out.bundleID = bundle;
        out.title = title;
        out.duration = duration;
        out.elapsed = elapsed;
        out.elapsedAt = scheduler->now().seconds();
        out.playing = playing;
        return out;
    }

    // A Spotify notification map, with duration in milliseconds and position in seconds.
    QVariantMap spotify(const QString &id, const QString &state, double positionSeconds = 0, double durationMs = 200000)
    {
        return {{"Player State", state}, {"Track ID", id},         {"Name", "N " + id},
                {"Artist", "A"},         {"Duration", durationMs}, {"Playback Position", positionSeconds}};
    }

    ScriptedSpotifyScripting *scripts = nullptr;
    std::unique_ptr<NowPlayingModel> model;
    QList<bool> announcements;
};

} // namespace

TEST_F(NowPlayingModelTest, TrackFollowingAnEndingGetsTheIntroUnlessTheCardSkipped)
{
    const QImage art = image(Qt::blue);
    model->handleSystemUpdate(item("First", 200, 0), art);
    EXPECT_EQ(announcements, QList<bool>{false}) << "the first track after launch has no intro";

    // Replaced 5 s later at 185 s of 200, so the track ran out near its end. That change counts as
    // automatic and gets the intro.
    model->handleSystemUpdate(item("Second", 200, 185), image(Qt::green));
    scheduler->advance(5);
    model->handleSystemUpdate(item("Third", 200, 0), image(Qt::red));
    EXPECT_TRUE(model->lastChangeWasAutomatic());
    EXPECT_EQ(announcements.last(), true) << "185 s of 200 s, replaced 5 s later: automatic";

    model->handleSystemUpdate(item("Fourth", 200, 190), image(Qt::yellow));
    scheduler->advance(3);
    // A skip from the card 2 s before the next track arrives stops that change from counting as an
    // ending.
    model->skip(true);
    scheduler->advance(2);
    model->handleSystemUpdate(item("Fifth", 200, 0), image(Qt::cyan));
    EXPECT_EQ(announcements.last(), false) << "2 s after a skip on the card: no intro";

    model->handleSystemUpdate(item("Sixth", 200, 100), image(Qt::magenta));
    // Replaced at 100 s of 200, far from the end, so the change is not automatic.
    model->handleSystemUpdate(item("Seventh", 200, 0), image(Qt::gray));
    EXPECT_FALSE(model->lastChangeWasAutomatic()) << "a change at 100 s of 200 s is the user's";
}

TEST_F(NowPlayingModelTest, ProgressRunsFromTheAnchorWhilePlaying)
{
    EXPECT_EQ(model->progress(model->now()), 0) << "no track";
    model->handleSystemUpdate(item("Song", 200, 50), QImage());
    scheduler->advance(10);
    // Playing from 50 s, 10 s later: (50 + 10) / 200 = 0.3.
    EXPECT_DOUBLE_EQ(model->progress(model->now()), 0.3);
    model->handleSystemUpdate(item("Song", 200, 50, false), QImage());
    scheduler->advance(10);
    // Paused at 50 s: 50 / 200 = 0.25, however much time passes.
    EXPECT_DOUBLE_EQ(model->progress(model->now()), 0.25);
    EXPECT_EQ(model->progress(model->now() + 1e6), 0.25) << "paused: stands still";
    model->handleSystemUpdate(item("Song", 200, 500), QImage());
    // 500 s on a 200 s track is clamped to 1.
    EXPECT_EQ(model->progress(model->now()), 1) << "past the end";
}

TEST_F(NowPlayingModelTest, FullStateReplyIsReadAndSeekSendsTwoDecimals)
{
    scripts->running = true;
    // Reply lines: track id, name, artist, album, duration in ms (215000 gives 215 s), position
    // with a decimal comma ("12,5" gives 12.5), state, artwork address.
    scripts->replies = {{"if player state is stopped",
                         "spotify:track:abc\nName\nArtist\nAlbum\n215000\n12,5\nplaying\nfile:///etc/passwd"},
                        {"artwork url of current track", "spotify:track:abc\nhttps://"}};
    model->refresh(false);
    ASSERT_TRUE(model->track().has_value());
    EXPECT_DOUBLE_EQ(model->track()->duration, 215);
    EXPECT_DOUBLE_EQ(model->anchorPosition(), 12.5);
    EXPECT_TRUE(model->isPlaying());
    EXPECT_EQ(model->track()->album, "Album");

    // Fraction times duration, written with two decimals: 64.5 / 215 × 215 gives 64.50. A fraction
    // of 1.5 is clamped to 215.00 and NaN becomes 0.00.
    model->seek(64.5 / 215);
    EXPECT_EQ(scripts->scripts.last(), "tell application \"Spotify\" to set player position to 64.50");
    model->seek(1.5);
    EXPECT_EQ(scripts->scripts.last(), "tell application \"Spotify\" to set player position to 215.00");
    model->seek(std::nan(""));
    EXPECT_EQ(scripts->scripts.last(), "tell application \"Spotify\" to set player position to 0.00");
}

TEST_F(NowPlayingModelTest, SpotifyRepliesAreReadStrictly)
{
    // "abc" as duration and " 3" as position both read as 0, because numbers are not trimmed. With
    // only seven lines there is no artwork address.
    const auto state = SpotifyReplies::fullState("id\nn\na\nal\nabc\n 3\npaused");
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->duration, 0);
    EXPECT_EQ(state->position, 0) << "a number with a space around is not one";
    EXPECT_FALSE(state->playing);
    EXPECT_FALSE(state->artworkUrl.has_value()) << "seven lines: no address";
    EXPECT_FALSE(SpotifyReplies::fullState("\n").has_value());
    // A position counts only when its first line matches the expected track id.
    EXPECT_EQ(SpotifyReplies::position("t1\n33,2", "t1"), 33.2);
    EXPECT_FALSE(SpotifyReplies::position("t2\n33,2", "t1").has_value());
    // file: and javascript: addresses are refused as artwork, and an https address is accepted.
    EXPECT_FALSE(SpotifyReplies::loadableArtworkUrl("file:///etc/passwd").has_value());
    EXPECT_FALSE(SpotifyReplies::loadableArtworkUrl("javascript:alert(1)").has_value());
    EXPECT_TRUE(SpotifyReplies::loadableArtworkUrl("https://i.scdn.co/image/ab").has_value());
    EXPECT_FALSE(SpotifyReplies::pageUrl("quillanthor.demo", QUrl("https://x")).has_value());
}

TEST_F(NowPlayingModelTest, StartupTrackGetsNoCardAndEmptyReplyMeansStopped)
{
    scripts->running = true;
    scripts->replies = {{"if player state is stopped", "spotify:track:a\nN\nA\nB\n200000\n3\nplaying"}};
    // refresh(true) treats a track already playing at launch as known. Neither that track nor a
    // later Playing notification for it is announced.
    model->refresh(true);
    ASSERT_TRUE(model->track().has_value());
    scheduler->advance(1);
    EXPECT_TRUE(announcements.isEmpty()) << "already playing at launch";
    model->handleSpotifyNotification(spotify("spotify:track:a", "Playing"));
    scheduler->advance(1);
    EXPECT_TRUE(announcements.isEmpty());

    // An empty full-state reply means Spotify is stopped, so the track is cleared.
    scripts->replies = {{"if player state is stopped", ""}};
    scheduler->advance(2);
    model->refresh(false);
    EXPECT_FALSE(model->track().has_value());
}

TEST_F(NowPlayingModelTest, SpotifysPositionIsAskedEveryThreeSecondsOnlyWhileItsTrackPlays)
{
    scripts->running = true;
    const auto positionAsks = [this] {
        return scripts->scripts.filter(QStringLiteral("if player state is not playing then return")).size();
    };
    // Nothing plays yet, so 9 s pass without any position query.
    model->start();
    scheduler->advance(9);
    EXPECT_EQ(positionAsks(), 0) << "nothing plays";

    model->handleSpotifyNotification(spotify("spotify:track:a", "Playing"));
    scheduler->advance(9);
    // While the track plays, 9 s bring three queries, one every 3 s.
    EXPECT_EQ(positionAsks(), 3);

    model->handleSpotifyNotification(spotify("spotify:track:a", "Paused"));
    scheduler->advance(9);
    EXPECT_EQ(positionAsks(), 3);
    // Pausing stops the polling entirely, so no timer is left in the scheduler.
    EXPECT_EQ(scheduler->pendingCount(), 0) << "no timer left running";
}

TEST_F(NowPlayingModelTest, SpotifyAndOtherPlayersShareTheShownTrack)
{
    model->handleSpotifyNotification(spotify("spotify:track:s", "Playing"));
    model->handleSystemUpdate(item("Other", 100, 0), image(Qt::red));
    // A playing Spotify keeps the card when another player reports.
    EXPECT_EQ(model->track()->source, "com.spotify.client") << "a playing Spotify stays";

    model->handleSpotifyNotification(spotify("spotify:track:s", "Paused"));
    EXPECT_FALSE(model->isPlaying());
    // When Spotify stops, the last other player and its artwork come back from memory.
    model->handleSpotifyNotification(spotify("spotify:track:s", "Stopped"));
    ASSERT_TRUE(model->track().has_value());
    EXPECT_EQ(model->track()->name, "Other") << "the remembered player comes back";
    EXPECT_TRUE(model->hasArtwork()) << "with its remembered artwork";

    model->handleSpotifyNotification(spotify("spotify:track:x", "Paused"));
    EXPECT_EQ(model->track()->name, "Other") << "a paused Spotify never replaces another player";
    // Spotify's own bundle id through the adapter, matched regardless of case, is ignored.
    // Spotify's state comes only from its own notifications.
    model->handleSystemUpdate(item("Spot", 100, 0, true, "COM.SPOTIFY.CLIENT"), QImage());
    EXPECT_EQ(model->track()->name, "Other") << "Spotify through the adapter is ignored";
    model->handleSystemUpdate(std::nullopt, QImage());
    EXPECT_FALSE(model->track().has_value());
}

TEST_F(NowPlayingModelTest, TogglingAnotherPlayerFlipsAtOnce)
{
    model->handleSystemUpdate(item("Other", 100, 0), QImage());
    // With another player on the card, the toggle flips the shown state at once and sends no
    // Spotify script.
    model->togglePlayback();
    EXPECT_FALSE(model->isPlaying());
    EXPECT_TRUE(scripts->scripts.isEmpty()) << "the adapter takes it, not Spotify";
}

TEST_F(NowPlayingModelTest, AdapterArtworkRulesAndTheCacheLimit)
{
    NowPlayingItem first = item("One", 100, 0);
    first.artworkID = 1;
    // A new key with an image is announced at once.
    model->handleSystemUpdate(first, image(Qt::red));
    EXPECT_TRUE(model->hasArtwork());
    EXPECT_EQ(announcements.size(), 1) << "new key with an image: announced at once";

    NowPlayingItem second = item("Two", 100, 0);
    // The artwork id is reused for a different track. The cached picture is not reused, and the
    // announcement waits 0.2 s for artwork.
    second.artworkID = 1;
    model->handleSystemUpdate(second, image(Qt::red));
    EXPECT_FALSE(model->hasArtwork()) << "the previous track's picture is not the new track's";
    EXPECT_EQ(announcements.size(), 1);
    scheduler->advance(0.2);
    EXPECT_EQ(announcements.size(), 2) << "announced after 0.2 s";

    // The cache already holds id 1, so the loop's last image goes one past the limit. The cache is
    // emptied rather than trimmed, while that last image stays shown.
    for (int i = 0; i < NowPlayingModel::artworkCacheLimit; ++i) {
        NowPlayingItem next = item(QStringLiteral("Track %1").arg(i), 100, 0);
        next.artworkID = 100 + i;
        model->handleSystemUpdate(next, image(QColor(i, 0, 0)));
    }
    EXPECT_EQ(model->artworkCacheSize(), 0) << "the 31st image empties the cache";
    EXPECT_TRUE(model->hasArtwork()) << "and is still shown";
}

TEST_F(NowPlayingModelTest, PaletteFollowsTheArtworkAndDropsLateResults)
{
    QSignalSpy palette(model.get(), &NowPlayingModel::artworkPaletteChanged);
    NowPlayingItem one = item("One", 100, 0);
    one.artworkID = 1;
    model->handleSystemUpdate(one, image(Qt::red));
    // The palette is computed in the background, so the test waits for it in real time rather than
    // in virtual time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->artworkPalette().has_value(); }, 5000));
    EXPECT_EQ(*model->artworkPalette(), ArtworkPalette::analyze(image(Qt::red)));
    model->handleSystemUpdate(std::nullopt, QImage());
    // Once the artwork is gone, the palette is cleared right away and not left for a late result.
    model->handleSystemUpdate(item("Two", 100, 0), QImage());
    EXPECT_FALSE(model->artworkPalette().has_value()) << "no artwork: no palette at once";
}

TEST_F(NowPlayingModelTest, SpotifyArtworkComesFromOEmbedOverLoopbackAndIsCached)
{
    LoopbackHttp server;
    // spotifySite points at the loopback server, so the oEmbed request and the thumbnail both go
    // there.
    model->spotifySite = server.base();
    const QString page = server.base().toString() + "/track/xyz";
    // The oEmbed path carries the track page address, percent-encoded, as its url query.
    const QString oembed = "/oembed?url=" + QString::fromUtf8(QUrl::toPercentEncoding(page));
    server.bodies.insert(oembed, R"({"thumbnail_url":")" + server.base().toString().toUtf8() + R"(/art.png"})");
    server.bodies.insert("/art.png", png(Qt::red));

    model->handleSpotifyNotification(spotify("spotify:track:xyz", "Playing"));
    // The artwork arrives over the network, so right after the notification there is none yet.
    EXPECT_FALSE(model->hasArtwork());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->hasArtwork(); }, 10000));
    EXPECT_EQ(server.requests.value(0), oembed);
    EXPECT_EQ(model->artworkCacheSize(), 1);
    EXPECT_EQ(announcements.size(), 1);

    // A thumbnail that points at a local file is not loaded.
    server.bodies.insert("/oembed?url="
                             + QString::fromUtf8(QUrl::toPercentEncoding(server.base().toString() + "/track/evil")),
                         R"({"thumbnail_url":"file:///etc/hostname"})");
    // This thumbnail points at a local file. It must not be loaded, and the track is announced
    // without artwork once the 0.2 s wait is over.
    model->handleSpotifyNotification(spotify("spotify:track:evil", "Playing"));
    (void)QTest::qWaitFor([&] { return server.requests.size() == 2; }, 10000);
    ASSERT_EQ(server.requests.size(), 2);
    scheduler->advance(0.2);
    EXPECT_FALSE(model->hasArtwork());
    EXPECT_EQ(announcements.size(), 2) << "announced without artwork";
}

TEST_F(NowPlayingModelTest, PreviewPlaysTheDemoTrack)
{
    const auto preview = NowPlayingModel::preview(*scheduler);
    ASSERT_TRUE(preview->track().has_value());
    EXPECT_EQ(preview->track()->name, "Luce dell'alba");
    // The demo track stands at 64 s of 214.
    EXPECT_DOUBLE_EQ(preview->progress(preview->now()), 64.0 / 214);
    EXPECT_TRUE(preview->hasArtwork());
    EXPECT_EQ(preview->sourceName(), "Musica");
}

// Runs addressed to Spotify left the automation record alone, so the privacy pane never learnt
// that Spotify let itself be driven, or that the user refused it.
TEST_F(NowPlayingModelTest, EveryScriptRunRecordsWhetherSpotifyLetsItselfBeDriven)
{
    // The automation record is kept per bundle id.
    const QString key = QStringLiteral("automationStatus.com.spotify.client");
    const QString fullState = QStringLiteral("if player state is stopped");
    scripts->running = true;
    struct Case
    {
        const char *name;
        std::optional<bool> before;
        std::optional<QVariantMap> error; // none: the run worked
        std::optional<bool> after;
    };
    // A run that works sets the record to true. The refused case's error number sets it to false.
    // The other error numbers leave the record as it was, including never having been set.
    const Case cases[] = {
        {"a run that worked turns a refusal into a grant", false, std::nullopt, true},
        {"a refused run", true, QVariantMap{{"NSAppleScriptErrorNumber", -1743}}, false},
        {"another error keeps the grant", true, QVariantMap{{"NSAppleScriptErrorNumber", -600}}, true},
        {"another error keeps never tried", std::nullopt, QVariantMap{{"NSAppleScriptErrorNumber", -1728}},
         std::nullopt},
    };
    for (const Case &c : cases) {
        // The key is removed each round, so a case with no `before` really starts with no record.
        defaults->remove(key);
        if (c.before)
            defaults->set(key, *c.before);
        scripts->errors.clear();
        scripts->replies = {{fullState, "spotify:track:a\nN\nA\nB\n200000\n3\nplaying"}};
        if (c.error)
            scripts->errors = {{fullState, *c.error}};
        // refresh(true) sends the full-state script, which gets the case's reply or its error.
        model->refresh(true);
        EXPECT_EQ(defaults->boolValue(key), c.after) << c.name;
    }

    // A command records as well, once its run has ended.
    defaults->set(key, false);
    scripts->errors.clear();
    // hold keeps the command's run pending until release, which shows the record is written only
    // when the run ends.
    scripts->hold = true;
    model->runScriptCommand(QStringLiteral("next track"));
    EXPECT_EQ(defaults->boolValue(key), false) << "nothing recorded before the run ends";
    scripts->release();
    EXPECT_EQ(defaults->boolValue(key), true);
}

// The card named every other player "Musica" and a click on it could only start an application.
TEST_F(NowPlayingModelTest, AnotherPlayerIsNamedByItsApplicationElseByItselfAndRaisedWhenItCan)
{
    // Only the first item's bundle id has an application name.
    model->appName = [](const QString &bundle) {
        return bundle == QLatin1String("org.gnome.Lollypop") ? QStringLiteral("Lollypop") : QString();
    };
    NowPlayingItem named = item("Song", 100, 0);
    named.playerName = QStringLiteral("Lollypop player");
    // The application's name wins over the player's own name.
    model->handleSystemUpdate(named, QImage());
    EXPECT_EQ(model->sourceName(), QStringLiteral("Lollypop"));
    EXPECT_FALSE(model->raiseSource()) << "a player that can't raise itself is left to its application";

    NowPlayingItem unknown = item("Other", 100, 0, true, QStringLiteral("fixture-player"));
    unknown.playerName = QStringLiteral("Fixture");
    unknown.canRaise = true;
    model->handleSystemUpdate(unknown, QImage());
    // With no application name, the player's own name is used. canRaise is what lets raiseSource
    // succeed.
    EXPECT_EQ(model->sourceName(), QStringLiteral("Fixture"));
    EXPECT_TRUE(model->raiseSource());

    model->handleSystemUpdate(std::nullopt, QImage());
    // With no player at all, the card falls back to the default "Musica" and cannot raise
    // anything.
    EXPECT_EQ(model->sourceName(), QStringLiteral("Musica"));
    EXPECT_FALSE(model->raiseSource());
}

TEST_F(NowPlayingModelTest, AnotherPlayerIsSeekableWhileItSaysSoForTheTrackOnShow)
{
    QSignalSpy seekable(model.get(), &NowPlayingModel::canSeekChanged);
    NowPlayingItem radio = item("Live", 200, 10);
    radio.player = QStringLiteral("org.mpris.MediaPlayer2.radio");
    radio.trackId = QStringLiteral("/track/9");
    model->handleSystemUpdate(radio, {});
    EXPECT_FALSE(model->canSeek()) << "no CanSeek";

    radio.canSeek = true;
    // The same track, updated in place, becomes seekable and emits one change.
    model->handleSystemUpdate(radio, {});
    EXPECT_TRUE(model->canSeek());
    EXPECT_EQ(seekable.size(), 1) << "the same track, now seekable";

    radio.trackId.clear();
    // Seeking needs both CanSeek and a track id. Clearing the id turns seeking off and emits a
    // second change.
    model->handleSystemUpdate(radio, {});
    EXPECT_FALSE(model->canSeek()) << "a position needs the player's track id";
    EXPECT_EQ(seekable.size(), 2);
    EXPECT_EQ(scripts->scripts.size(), 0) << "nothing goes through Spotify's bridge";
}
