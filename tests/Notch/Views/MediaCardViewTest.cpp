/*
 * Stages the QML media card against a live now-playing model and audio output, then checks which
 * named items show and what text they carry. SetUp builds the model on the virtual scheduler and
 * plugs the model and the output into the shared MediaCardLayout services. play feeds one track
 * through the model's system-update path, and it must run before show so the card is built from
 * that state. item and shown find children by object name, and draw snapshots the card to a PNG
 * under the build directory.
 */
#include "Media/AudioOutput.h"
#include "Media/NowPlayingModel.h"
#include "Media/SpotifyScripting.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Views/CardRender.h"
#include "Notch/Views/CardViewStage.h"
#include "Media/MediaCardLayout.h"
#include "Notch/Views/ViewSnapshot.h"
#include "Notch/Views/WavyProgress.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// One size serves both the staged card and its snapshot, so draw captures exactly the laid-out
// card.
constexpr QSize mediaCardSize{380, 190};

// The media card staged as the front card group hands it on, with a now-playing model fed as
// the adapter feeds it and an output device.
class MediaCardViewTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the model below is built on its scheduler.
        VirtualTimeTest::SetUp();
        player = std::make_unique<NowPlayingModel>(*scheduler, std::make_unique<UnavailableSpotifyScripting>(),
                                                   SystemNowPlaying::Adapter{});
        output = std::make_unique<AudioOutput>(nullptr);
        // The card reaches the model and output through these process-wide service slots, so they
        // must point at live objects before show stages a view.
        MediaCardLayout::services().player = player.get();
        MediaCardLayout::services().output = output.get();
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The card's render clock starts at the virtual time, the same time that play stamps as
        // elapsedAt.
        render.setTime(scheduler->now().seconds());
    }
    void TearDown() override
    {
        // The stage goes first so no view is left using the services. The services are then
        // emptied so the next test starts without pointers into this fixture's objects.
        stage.reset();
        MediaCardLayout::services() = MediaCardServices{};
        VirtualTimeTest::TearDown();
    }
    void play(const QString &source, bool artwork = true)
    {
        NowPlayingItem item;
        item.bundleID = source;
        item.title = QStringLiteral("Notturno in blu");
        item.artist = QStringLiteral("Orchestra di prova");
        item.duration = 200;
        item.elapsed = 64;
        // The track is stamped at the current virtual time, so an elapsed of 64 out of a duration
        // of 200 reads as 1:04 played and -2:16 left.
        item.elapsedAt = scheduler->now().seconds();
        item.playing = true;
        const QImage image = artwork ? NowPlayingModel::previewArtwork() : QImage();
        if (artwork)
            item.artworkID = image.cacheKey();
        player->handleSystemUpdate(item, image);
    }
    void show(const NotchNotification &card)
    {
        stage = std::make_unique<CardViewStage>(engine, QStringLiteral("MediaCard"), card, &render,
                                                QSizeF(mediaCardSize), 28);
        // A fatal assertion inside a helper ends only the helper, so callers wrap show in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_TRUE(stage->view()) << stage->error().toStdString();
    }
    QQuickItem *item(const char *name) const
    {
        QQuickItem *root = stage ? stage->item() : nullptr;
        QQuickItem *found = root ? root->findChild<QQuickItem *>(QString::fromUtf8(name)) : nullptr;
        return found;
    }
    bool shown(const char *name) const
    {
        QQuickItem *found = item(name);
        // Both checks are needed, because a faded-out item can still report itself visible.
        return found && found->isVisible() && found->opacity() > 0;
    }
    QImage draw(const QString &file)
    {
        if (!stage || !stage->item())
            return {};
        // Snapshotted at a scale of 2. An empty image, from the early return or a failed render,
        // makes the tests' isNull checks fail.
        QImage image = ViewSnapshot::render(stage->item(), mediaCardSize, 2);
        const QString out = QStringLiteral(QUILL_BINARY_DIR "/renders");
        QDir().mkpath(out);
        image.save(out + QLatin1Char('/') + file);
        return image;
    }

    std::unique_ptr<NowPlayingModel> player;
    std::unique_ptr<AudioOutput> output;
    QQmlEngine engine;
    CardRender render;
    // Declared last so it is destroyed before render and engine, which it was built from.
    std::unique_ptr<CardViewStage> stage;
};

} // namespace

TEST_F(MediaCardViewTest, NoTrackDrawsTheMusicLayoutWithSpotifyAndZeroes)
{
    // With no track, the card falls back to the music layout with a placeholder title, zeroed
    // times, no output pill, the note instead of artwork and a wave that cannot be seeked.
    ASSERT_NO_FATAL_FAILURE(show(CardFactories::media(false)));
    EXPECT_TRUE(shown("musicLayout"));
    EXPECT_FALSE(shown("videoLayout"));
    EXPECT_TRUE(shown("spotifyGlyph"));
    ASSERT_TRUE(item("mediaTitle"));
    EXPECT_EQ(item("mediaTitle")->property("text").toString(), QStringLiteral("Musica"));
    EXPECT_EQ(item("mediaElapsed")->property("text").toString(), QStringLiteral("0:00"));
    EXPECT_EQ(item("mediaRemaining")->property("text").toString(), QStringLiteral("-0:00"));
    EXPECT_FALSE(shown("mediaOutputPill"));
    EXPECT_TRUE(shown("artworkNote"));
    EXPECT_FALSE(item("mediaWave")->property("seekable").toBool());
    EXPECT_FALSE(draw(QStringLiteral("media-none.png")).isNull());
}

TEST_F(MediaCardViewTest, AMusicPlayerWithArtworkAndOutput)
{
    // The output is shown before the track plays and before staging, so the pill is present when
    // the card is built.
    output->show(QStringLiteral("Altoparlanti MacBook Pro"), 0);
    play(QStringLiteral("org.gnome.Rhythmbox3"));
    ASSERT_NO_FATAL_FAILURE(show(CardFactories::media(false)));
    EXPECT_TRUE(shown("musicLayout"));
    EXPECT_TRUE(shown("mediaOutputPill"));
    EXPECT_FALSE(shown("spotifyGlyph"));
    EXPECT_TRUE(shown("artworkImage"));
    EXPECT_EQ(item("mediaTitle")->property("text").toString(), QStringLiteral("Notturno in blu"));
    EXPECT_EQ(item("mediaElapsed")->property("text").toString(), QStringLiteral("1:04"));
    // Remaining is the duration minus the elapsed time: 200 - 64 = 136 s, which shows as -2:16.
    EXPECT_EQ(item("mediaRemaining")->property("text").toString(), QStringLiteral("-2:16"));
    EXPECT_TRUE(item("mediaWave")->property("playing").toBool());
    EXPECT_FALSE(draw(QStringLiteral("media-music.png")).isNull());
}

TEST_F(MediaCardViewTest, ABrowserInMixedCaseDrawsTheVideoLayout)
{
    // The mixed-case bundle ID pins that the choice of the video layout does not depend on letter
    // case.
    play(QStringLiteral("Org.Mozilla.Firefox"));
    ASSERT_NO_FATAL_FAILURE(show(CardFactories::media(false)));
    EXPECT_TRUE(shown("videoLayout"));
    EXPECT_FALSE(shown("musicLayout"));
    EXPECT_TRUE(shown("openVideoButton"));
    EXPECT_FALSE(draw(QStringLiteral("media-video.png")).isNull());
}

TEST_F(MediaCardViewTest, TheIntroHidesTheContentUntilItEnds)
{
    play(QStringLiteral("org.gnome.Rhythmbox3"));
    ASSERT_NO_FATAL_FAILURE(show(CardFactories::media(true)));
    // With the intro on, only the intro line shows at first. The content is faded out and disabled
    // so it cannot take input.
    EXPECT_EQ(item("mediaIntroLine")->opacity(), 1.0);
    EXPECT_EQ(item("mediaContent")->opacity(), 0.0);
    EXPECT_FALSE(item("mediaContent")->isEnabled());
    EXPECT_FALSE(draw(QStringLiteral("media-intro.png")).isNull());
    // Advancing the virtual clock by 2.1 s runs the intro to its end, after which the content is
    // enabled again.
    scheduler->advance(2.1);
    EXPECT_TRUE(item("mediaContent")->isEnabled());
}
