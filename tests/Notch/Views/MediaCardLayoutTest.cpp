/*
 * Tests the media card layout's formatting rules and its behaviour over virtual time. The fixture
 * builds a now-playing model on the test scheduler with Spotify scripting unavailable, plus an
 * audio output. It wires both, and an intro-end recorder, into MediaCardLayout's shared services
 * before any layout is made, and TearDown empties them. play() feeds a track as a system update,
 * and advancing the scheduler drives the layouts' ticks and intro timers.
 */
#include "Media/AudioOutput.h"
#include "Media/NowPlayingModel.h"
#include "Media/SpotifyScripting.h"
#include "Notch/Core/CardFactories.h"
#include "Media/MediaCardLayout.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

namespace {

// A now-playing model fed as the adapter feeds it, and the output device, as the media card's
// services for one test.
class MediaCardLayoutTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it provides the scheduler the model is built on.
        VirtualTimeTest::SetUp();
        player = std::make_unique<NowPlayingModel>(*scheduler, std::make_unique<UnavailableSpotifyScripting>(),
                                                   SystemNowPlaying::Adapter{});
        output = std::make_unique<AudioOutput>(nullptr);
        MediaCardLayout::services().player = player.get();
        MediaCardLayout::services().output = output.get();
        // Collects the ids of cards whose intro end is reported, so tests can check when and
        // whether that happens.
        MediaCardLayout::services().introEnded = [this](const QUuid &id) { introEnded << id; };
    }
    void TearDown() override
    {
        // Services are emptied before the model is destroyed, so the shared services never hold a
        // pointer to a freed model or a callback into a finished fixture.
        MediaCardLayout::services() = MediaCardServices{};
        player.reset();
        VirtualTimeTest::TearDown();
    }
    void play(const QString &source, double duration = 200, double position = 0, bool playing = true)
    {
        NowPlayingItem item;
        item.bundleID = source;
        item.title = QStringLiteral("Brano");
        item.artist = QStringLiteral("Artista");
        item.duration = duration;
        item.elapsed = position;
        // Stamped with the virtual clock, so the model measures playback from this moment; later
        // scheduler advances add to the position only while playing is true.
        item.elapsedAt = scheduler->now().seconds();
        item.playing = playing;
        player->handleSystemUpdate(item, QImage());
    }
    std::unique_ptr<MediaCardLayout> layoutFor(const NotchNotification &card)
    {
        auto layout = std::make_unique<MediaCardLayout>();
        layout->setCard(card);
        return layout;
    }

    std::unique_ptr<NowPlayingModel> player;
    std::unique_ptr<AudioOutput> output;
    QList<QUuid> introEnded;
};

} // namespace

TEST(MediaCardRules, FormatsMediaTimes)
{
    struct Case
    {
        double seconds;
        const char *text;
    };
    // Seconds are truncated (59.9 shows 0:59), hours appear from 3600 on, and negative, NaN or
    // infinite input all show 0:00.
    for (const Case &c : {Case{0, "0:00"}, Case{59.9, "0:59"}, Case{61, "1:01"}, Case{3599, "59:59"},
                          Case{3600, "1:00:00"}, Case{3725, "1:02:05"}, Case{-4, "0:00"},
                          Case{std::numeric_limits<double>::quiet_NaN(), "0:00"},
                          Case{std::numeric_limits<double>::infinity(), "0:00"}})
        EXPECT_EQ(MediaCardLayout::formatMediaTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(MediaCardRules, SourceGlyphAndLayoutBySource)
{
    struct Case
    {
        const char *name;
        std::optional<QString> source;
        const char *glyph;
        bool video;
    };
    // Spotify is recognised only by its exact lower-case id, while browsers are matched in any
    // case. With no track, the Spotify glyph and the music layout are used.
    const QList<Case> cases = {
        {"no track", std::nullopt, "spotify", false},
        {"Spotify", QStringLiteral("com.spotify.client"), "spotify", false},
        {"Spotify in another case is no Spotify", QStringLiteral("Com.Spotify.Client"), "music.note", false},
        {"a music player", QStringLiteral("org.gnome.Rhythmbox3"), "music.note", false},
        {"a browser", QStringLiteral("firefox"), "play.rectangle.fill", true},
        {"a browser in mixed case", QStringLiteral("Com.Google.Chrome"), "play.rectangle.fill", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MediaCardLayout::glyphFor(c.source), QString::fromLatin1(c.glyph)) << c.name;
        EXPECT_EQ(MediaCardLayout::isVideoSource(c.source), c.video) << c.name;
    }
}

TEST_F(MediaCardLayoutTest, NoTrackShowsMusicAndZeroTimes)
{
    const auto layout = layoutFor(CardFactories::media(false));
    EXPECT_FALSE(layout->hasTrack());
    EXPECT_FALSE(layout->videoLayout());
    EXPECT_EQ(layout->title(), QStringLiteral("Musica"));
    EXPECT_EQ(layout->artist(), QString());
    EXPECT_EQ(layout->trackKey(), QStringLiteral("none"));
    // With no track, the text key differs from the track key; with a track they are equal.
    EXPECT_EQ(layout->textKey(), QStringLiteral("none-text"));
    EXPECT_EQ(layout->glyph(), QStringLiteral("spotify"));
    EXPECT_EQ(layout->elapsedText(), QStringLiteral("0:00"));
    EXPECT_EQ(layout->remainingText(), QStringLiteral("-0:00"));
    EXPECT_FALSE(layout->canSeek());
    EXPECT_EQ(layout->accent(), MediaCardLayout::defaultAccent());
    EXPECT_FALSE(layout->outputShown());

    // Without any now-playing model at all (nothing wired): the same card.
    MediaCardLayout::services() = MediaCardServices{};
    // The layout must still build its defaults when no player or output is wired.
    const auto bare = layoutFor(CardFactories::media(false));
    EXPECT_EQ(bare->title(), QStringLiteral("Musica"));
    EXPECT_EQ(bare->remainingText(), QStringLiteral("-0:00"));
}

TEST_F(MediaCardLayoutTest, AMixedCaseBrowserGivesTheVideoLayout)
{
    play(QStringLiteral("Org.Mozilla.Firefox"));
    const auto layout = layoutFor(CardFactories::media(false));
    EXPECT_TRUE(layout->videoLayout());
    EXPECT_EQ(layout->title(), QStringLiteral("Brano"));
    EXPECT_EQ(layout->textKey(), layout->trackKey());
}

TEST_F(MediaCardLayoutTest, ProgressLabelsTickWhilePlayingAndHoldWhilePaused)
{
    play(QStringLiteral("org.gnome.Rhythmbox3"), 200, 50);
    const auto layout = layoutFor(CardFactories::media(false));
    EXPECT_EQ(layout->elapsedText(), QStringLiteral("0:50"));
    EXPECT_EQ(layout->remainingText(), QStringLiteral("-2:30"));
    QSignalSpy ticks(layout.get(), &MediaCardLayout::ticked);
    // The tick runs about 20 times a second, so 10.52 s gives 209 to 211 ticks. Progress reads
    // 60.5 / 200, not 60.52 / 200, because it holds the value from the last tick at 10.5 s.
    scheduler->advance(10.52);
    EXPECT_GE(ticks.size(), 209);
    EXPECT_LE(ticks.size(), 211);
    EXPECT_EQ(layout->elapsedText(), QStringLiteral("1:00"));
    EXPECT_NEAR(layout->progress(), 60.5 / 200, 1e-6);

    // Feeding a paused update at 60 s stops the ticking, and the label stays at 1:00.
    play(QStringLiteral("org.gnome.Rhythmbox3"), 200, 60, false);
    ticks.clear();
    scheduler->advance(10);
    EXPECT_LE(ticks.size(), 1) << "a paused card keeps still";
    EXPECT_EQ(layout->elapsedText(), QStringLiteral("1:00"));

    // A position past the end shows the whole duration and nothing left.
    play(QStringLiteral("org.gnome.Rhythmbox3"), 200, 260, false);
    // 260 s is clamped to the 200 s duration, so elapsed reads 3:20.
    EXPECT_EQ(layout->elapsedText(), QStringLiteral("3:20"));
    EXPECT_EQ(layout->remainingText(), QStringLiteral("-0:00"));
}

TEST_F(MediaCardLayoutTest, TheOutputPillFollowsTheOutputName)
{
    const auto layout = layoutFor(CardFactories::media(false));
    QSignalSpy changed(layout.get(), &MediaCardLayout::changed);
    output->show(QStringLiteral("Altoparlanti MacBook Pro"), 0);
    EXPECT_TRUE(layout->outputShown());
    EXPECT_EQ(layout->outputName(), output->name());
    EXPECT_GE(changed.size(), 1);
    // An empty output name hides the pill again.
    output->show(QString(), 0);
    EXPECT_FALSE(layout->outputShown());
}

TEST_F(MediaCardLayoutTest, IntroEndsAfterTwoSecondsAndIsToldAt2Point3)
{
    const NotchNotification card = CardFactories::media(true);
    const auto layout = layoutFor(card);
    EXPECT_TRUE(layout->showingIntro());
    // The intro shows through 1.99 s and is gone by 2.01 s. Its end is reported later, between
    // 2.29 and 2.31 s.
    scheduler->advance(1.99);
    EXPECT_TRUE(layout->showingIntro());
    scheduler->advance(0.02);
    EXPECT_FALSE(layout->showingIntro());
    EXPECT_TRUE(introEnded.isEmpty());
    scheduler->advance(0.28);
    EXPECT_TRUE(introEnded.isEmpty());
    scheduler->advance(0.02);
    EXPECT_EQ(introEnded, QList<QUuid>{card.id()});

    // The same id again plays no second intro.
    layout->setCard(card);
    EXPECT_FALSE(layout->showingIntro());
}

TEST_F(MediaCardLayoutTest, ACardThatLeavesDuringTheIntroNeverReportsItsEnd)
{
    auto layout = layoutFor(CardFactories::media(true));
    // The layout is destroyed 1 s into its intro. Its pending report goes with it, so nothing is
    // recorded even 5 s later.
    scheduler->advance(1);
    layout.reset();
    scheduler->advance(5);
    EXPECT_TRUE(introEnded.isEmpty());
}

TEST_F(MediaCardLayoutTest, ACardWithoutIntroShowsItsContentAtOnce)
{
    const auto layout = layoutFor(CardFactories::media(false));
    EXPECT_FALSE(layout->showingIntro());
    scheduler->advance(5);
    EXPECT_TRUE(introEnded.isEmpty());
}

TEST_F(MediaCardLayoutTest, SkipsSetTheSlideAndReachTheAdapterForOtherPlayers)
{
    play(QStringLiteral("org.gnome.Rhythmbox3"));
    const auto layout = layoutFor(CardFactories::media(false));
    // A fresh layout slides forward. skip(false) turns the slide backward and stamps the model's
    // lastSkipAt with the current virtual time.
    EXPECT_TRUE(layout->slideForward());
    layout->skip(false);
    EXPECT_FALSE(layout->slideForward());
    EXPECT_DOUBLE_EQ(player->lastSkipAt, scheduler->now().seconds());
    layout->skip(true);
    EXPECT_TRUE(layout->slideForward());
}
