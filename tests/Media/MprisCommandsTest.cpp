/*
 * Drives the now-playing model through the real MPRIS adapter against fixture players on a private
 * session bus, and checks which player each command reaches. MprisFixture starts one fixture
 * player, waits for its "ready" line, then collects the "called …" lines it prints as method calls
 * arrive. The test class points the session-bus variable at the private bus before it builds the
 * model, so any adapter process the model launches joins that bus. The tests read the adapter's
 * first stream line, hand the parsed item to the model, call its commands and then compare the
 * calls each fixture printed.
 */
#include "Media/NowPlayingModel.h"
#include "Media/SpotifyScripting.h"
#include "Media/SystemNowPlaying.h"
#include "MprisStream.h"
#include "PrivateBus.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// One fixture player on the private bus; `calls` holds the "called …" lines read so far.
struct MprisFixture
{
    QProcess process;
    QStringList calls;

    // Returns true only once the fixture prints "ready"; an empty line from waitForLine means it
    // timed out or exited first.
    bool start(const PrivateBus &bus, const QStringList &options)
    {
        process.setProcessEnvironment(bus.environment());
        process.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{testToolPath(QStringLiteral("mpris_fixture_player.py"))} + options);
        // The player must be on the bus before the adapter is asked about it, so start blocks
        // until it announces itself.
        return !waitForLine(process, QStringLiteral("ready")).isEmpty();
    }
    // Waits until `count` calls have arrived (or 10 s passed).
    QStringList await(int count)
    {
        while (calls.size() < count) {
            const QString line = waitForLine(process, QStringLiteral("called "));
            if (line.isEmpty())
                break;
            // Drops the 7-character "called " prefix, so a line "called Next" is stored as "Next".
            calls << line.mid(7);
        }
        return calls;
    }
    // Kills the player so that a failed assertion cannot leave it running on the bus.
    ~MprisFixture()
    {
        process.kill();
        process.waitForFinished();
    }
};

// The adapter's first stream line on `bus`, parsed.
NowPlayingLine firstStreamLine(const PrivateBus &bus)
{
    // Time 0 and an empty string are enough here, because these tests only read the player fields,
    // the artwork address and the image.
    return NowPlayingLine::parse(firstMprisStreamLine(bus).toUtf8(), 0, QString());
}

// The model runs the real adapter's commands, which reach the players of a private bus.
class MprisCommandsTest : public VirtualTimeTest
{
protected:
    // The adapter reads the session-bus address from the environment, so the variable is swapped
    // before the model is built and restored in TearDown.
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ASSERT_TRUE(bus.isRunning());
        savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
        model = std::make_unique<NowPlayingModel>(*scheduler, std::make_unique<UnavailableSpotifyScripting>(),
                                                  SystemNowPlaying::mprisAdapter());
    }
    void TearDown() override
    {
        // The model is dropped before the saved address is put back, reversing the order of SetUp.
        model.reset();
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
        VirtualTimeTest::TearDown();
    }

    PrivateBus bus;
    QByteArray savedBus;
    std::unique_ptr<NowPlayingModel> model;
};

} // namespace

TEST_F(MprisCommandsTest, CommandsAndSeeksReachThePlayerWhoseTrackTheCardShows)
{
    MprisFixture second;
    ASSERT_TRUE(second.start(bus, {"--name", "second", "--title", "Due", "--track-id", "/track/2", "--can-seek"}));
    // Captured while only "second" is on the bus, so this item names "second" and its track id.
    const NowPlayingLine shown = firstStreamLine(bus);
    ASSERT_EQ(shown.kind, NowPlayingLine::Kind::item);
    EXPECT_EQ(shown.item.player, "org.mpris.MediaPlayer2.second");
    EXPECT_EQ(shown.item.trackId, "/track/2");
    EXPECT_TRUE(shown.item.canSeek);

    // A player that comes first in bus-name order and plays too: the adapter's own choice now.
    MprisFixture first;
    ASSERT_TRUE(first.start(bus, {"--name", "first", "--title", "Uno", "--can-seek"}));
    EXPECT_EQ(firstStreamLine(bus).item.player, "org.mpris.MediaPlayer2.first");

    // The model is given the older item, although the adapter now prefers "first". Commands must
    // follow the item's player field and not the adapter's current choice.
    model->handleSystemUpdate(shown.item, {});
    ASSERT_EQ(model->title(), "Due");
    ASSERT_TRUE(model->canSeek());
    model->togglePlayback();
    model->skip(true);
    model->skip(false);
    // Half of the track's length as the fixture reports it, 107 s. The call below carries it as
    // 107000000 microseconds together with the item's track id.
    model->seek(0.5);
    EXPECT_DOUBLE_EQ(model->anchorPosition(), 107.0);

    // The four calls come from separate adapter runs and may arrive in any order, so they are
    // sorted before comparing.
    QStringList calls = second.await(4);
    calls.sort();
    EXPECT_EQ(calls, (QStringList{"Next", "PlayPause", "Previous", "SetPosition /track/2 107000000"}));
    // Anything "first" printed is still unread on its stdout, so a single read here shows whether
    // any call reached it.
    EXPECT_FALSE(first.process.readAllStandardOutput().contains("called")) << "nothing went to the other player";
}

TEST_F(MprisCommandsTest, APlayerThatCannotSeekIsNotMovedAndTheAdapterRefusesIt)
{
    MprisFixture player;
    ASSERT_TRUE(player.start(bus, {"--name", "fixed", "--title", "Radio"}));
    const NowPlayingLine shown = firstStreamLine(bus);
    ASSERT_EQ(shown.kind, NowPlayingLine::Kind::item);
    EXPECT_FALSE(shown.item.canSeek);

    // The fixture was started without --can-seek, so the item says it cannot seek, and seek(0.5)
    // must leave the anchor where it was.
    model->handleSystemUpdate(shown.item, {});
    const double anchor = model->anchorPosition();
    EXPECT_FALSE(model->canSeek());
    model->seek(0.5);
    EXPECT_DOUBLE_EQ(model->anchorPosition(), anchor) << "the progress stays where the player is";

    // Asked directly, the adapter leaves such a player alone too.
    const SystemNowPlaying::Adapter adapter = SystemNowPlaying::mprisAdapter();
    QProcess seek;
    seek.setProcessEnvironment(bus.environment());
    // Calls the adapter's seek verb directly, skipping the model, to check that the adapter
    // refuses too and exits with code 1.
    seek.start(adapter.program,
               adapter.arguments + QStringList{"seek", "org.mpris.MediaPlayer2.fixed", "/track/1", "5000000"});
    ASSERT_TRUE(seek.waitForFinished(10000));
    EXPECT_EQ(seek.exitCode(), 1) << seek.readAllStandardError().toStdString();

    model->togglePlayback();
    // If any seek had reached the player, its first call would not be PlayPause.
    EXPECT_EQ(player.await(1), QStringList{"PlayPause"}) << "the first call the player saw is the toggle";
}

TEST(MprisAdapterCover, AWebCoverIsPassedOnAsAnAddressAndALocalOneAsData)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("cover.png"));
    ASSERT_TRUE(picture.save(file));

    struct Case
    {
        QString artUrl;
        QString artworkUrl; // expected; "" for none
        bool data;
    };
    // Cases: an https address with a query and an http loopback address are passed through
    // unchanged; a local file comes back as image data with no address; ftp and an https address
    // with a 2100-character host give neither.
    const QList<Case> cases{
        {QStringLiteral("https://covers.example/a.jpg?size=300"),
         QStringLiteral("https://covers.example/a.jpg?size=300"), false},
        {QStringLiteral("http://127.0.0.1:8080/b.png"), QStringLiteral("http://127.0.0.1:8080/b.png"), false},
        {QUrl::fromLocalFile(file).toString(), QString(), true},
        {QStringLiteral("ftp://covers.example/c.png"), QString(), false},
        {QStringLiteral("https://") + QString(2100, QLatin1Char('a')) + QStringLiteral(".example/"), QString(), false},
    };
    for (const Case &c : cases) {
        // The label is cut to 60 characters so that the long-host case stays readable in failure
        // output.
        SCOPED_TRACE(c.artUrl.left(60).toStdString());
        // Each case gets a fresh bus and player, so the first stream line can only describe that
        // one player.
        PrivateBus bus;
        ASSERT_TRUE(bus.isRunning());
        MprisFixture player;
        ASSERT_TRUE(player.start(bus, {"--art-url", c.artUrl}));
        const NowPlayingLine line = firstStreamLine(bus);
        ASSERT_EQ(line.kind, NowPlayingLine::Kind::item);
        EXPECT_EQ(line.item.artworkUrl.toString(), c.artworkUrl);
        EXPECT_EQ(!line.image.isNull(), c.data);
    }
}
