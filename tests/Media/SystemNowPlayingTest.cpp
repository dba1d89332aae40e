/*
 * Tests SystemNowPlaying, which launches an adapter process, turns its JSON output lines into
 * items passed to onUpdate, and uses scheduler timers to relaunch it after an exit or a long
 * silence. The fixture tests run a shell script in place of the adapter, steered by FAKE_ADAPTER_*
 * environment variables and appending one line per launch to a log that logLines reads back, with
 * virtual time advanced by hand. The MprisAdapter tests instead run the real MPRIS adapter against
 * a Python fixture player on a PrivateBus. Any environment a child needs is set before start(),
 * because the child takes its environment at launch.
 */
#include "Media/MprisAdapterScript.h"
#include "Media/NowPlayingModel.h"
#include "Media/SpotifyScripting.h"
#include "Media/SystemNowPlaying.h"
#include "MprisStream.h"
#include "PrivateBus.h"
#include "support/EventLoopLatency.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

#include <sys/stat.h>

namespace {

// scheduler and tempDir come from VirtualTimeTest; timers in SystemNowPlaying fire only when a
// test calls scheduler->advance.
class SystemNowPlayingTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        log = tempDir.filePath(QStringLiteral("adapter.log"));
        // The log path is exported before any adapter starts, since each launch reads it from the
        // inherited environment.
        qputenv("FAKE_ADAPTER_LOG", log.toLocal8Bit());
    }
    void TearDown() override
    {
        // qputenv changes the whole process, so all three variables are cleared for the next test.
        qunsetenv("FAKE_ADAPTER_LOG");
        qunsetenv("FAKE_ADAPTER_MODE");
        qunsetenv("FAKE_ADAPTER_LINES");
        VirtualTimeTest::TearDown();
    }
    SystemNowPlaying::Adapter fake() const
    {
        // SystemNowPlaying appends its own arguments to these, which the log then shows, such as
        // stream with its options or send 2.
        return {QStringLiteral("/bin/sh"), {testToolPath(QStringLiteral("fake_nowplaying_adapter.sh"))}};
    }
    QStringList logLines() const
    {
        // Before any launch the file does not exist, open fails and the list is empty, so size()
        // counts launches from zero.
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString log;
    struct Update
    {
        std::optional<NowPlayingItem> item;
        bool image = false;
    };
    QList<Update> updates;
    void listen(SystemNowPlaying &adapter)
    {
        adapter.onUpdate = [this](const std::optional<NowPlayingItem> &item, const QImage &image) {
            // Only whether an image came is kept, not the image itself.
            updates << Update{item, !image.isNull()};
        };
    }
};

} // namespace

TEST_F(SystemNowPlayingTest, StreamsItemsAndSkipsUnusableLines)
{
    const QString lines = tempDir.filePath(QStringLiteral("lines.jsonl"));
    QFile file(lines);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three lines: one that is not JSON, one item the adapter is expected to turn into no item,
    // and one playing item.
    file.write("garbage\n"
               R"({"type":"data","payload":{"title":"A Teams call","bundleIdentifier":"com.microsoft.teams2"}})"
               "\n"
               R"({"type":"data","payload":{"title":"Song","bundleIdentifier":"org.gnome.Lollypop","playing":true}})"
               "\n");
    file.close();
    qputenv("FAKE_ADAPTER_MODE", "lines");
    qputenv("FAKE_ADAPTER_LINES", lines.toLocal8Bit());

    SystemNowPlaying adapter(*scheduler, fake());
    listen(adapter);
    EXPECT_EQ(adapter.status(), "spento");
    // stopped starts true, and start() does nothing until the owner clears it.
    adapter.start();
    EXPECT_FALSE(adapter.isRunning()) << "stopped until the owner clears the flag";
    adapter.stopped = false;
    adapter.start();
    EXPECT_EQ(adapter.status(), "in ascolto");
    (void)QTest::qWaitFor([&] { return updates.size() == 2; }, 10000);
    ASSERT_EQ(updates.size(), 2);
    // Two updates from three lines: the unparsable line yields none, the ignored item an empty
    // one.
    EXPECT_FALSE(updates[0].item.has_value()) << "a Teams item is (none, none)";
    EXPECT_FALSE(updates[0].image);
    ASSERT_TRUE(updates[1].item.has_value());
    EXPECT_EQ(updates[1].item->title, "Song");
    EXPECT_EQ(adapter.status(), "in ascolto · ultima app: org.gnome.Lollypop");
    // Shows the exact arguments start() passes to the adapter.
    EXPECT_EQ(logLines().value(0), "stream --no-diff --micros --debounce=150");
}

TEST_F(SystemNowPlayingTest, AnExitIsReportedAndRelaunchedAndAFifthQuickStartIsRefused)
{
    // In this mode the script exits at once with code 1; the status shows that code and the word
    // boom.
    qputenv("FAKE_ADAPTER_MODE", "boom");
    SystemNowPlaying adapter(*scheduler, fake());
    listen(adapter);
    adapter.stopped = false;
    adapter.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !adapter.isRunning(); }, 10000));
    EXPECT_EQ(adapter.status(), "adattatore chiuso (codice 1): boom");
    (void)QTest::qWaitFor([&] { return updates.size() == 1; }, 10000);
    ASSERT_EQ(updates.size(), 1);
    EXPECT_FALSE(updates[0].item.has_value());

    // Relaunch waits 3 s after an exit: at 2.9 s there is still one launch, and the 0.1 s step
    // below reaches 3.0.
    scheduler->advance(2.9);
    EXPECT_EQ(logLines().size(), 1) << "not relaunched before 3 s";
    for (int launch = 2; launch <= 4; ++launch) {
        scheduler->advance(0.1);
        (void)QTest::qWaitFor([&] { return logLines().size() == launch; }, 10000);
        ASSERT_EQ(logLines().size(), launch);
        // Each relaunched script must exit before time moves on, so that its own 3 s relaunch
        // timer is armed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !adapter.isRunning(); }, 10000));
        scheduler->advance(2.9);
    }
    // Launches came at virtual 0, 3, 6 and 9 s, so the fifth due at 12 s falls within 60 s of the
    // first and is refused.
    scheduler->advance(0.1);
    EXPECT_EQ(logLines().size(), 4) << "the fifth start within 60 s is refused";
    EXPECT_EQ(adapter.status(), "l'adattatore si chiude subito: riprovo tra 5 minuti");
    // After 300 s the fifth launch happens.
    scheduler->advance(300);
    (void)QTest::qWaitFor([&] { return logLines().size() == 5; }, 10000);
    ASSERT_EQ(logLines().size(), 5);
}

TEST_F(SystemNowPlayingTest, CommandsRunTheAdapterWithTheirNumber)
{
    SystemNowPlaying adapter(*scheduler, fake());
    // Each command starts its own adapter run with send and the command's number: togglePlayPause
    // is 2 and previousTrack 5; the runs may finish in either order, hence contains.
    adapter.send(SystemNowPlaying::Command::togglePlayPause);
    adapter.send(SystemNowPlaying::Command::previousTrack);
    (void)QTest::qWaitFor([&] { return logLines().size() == 2; }, 10000);
    ASSERT_EQ(logLines().size(), 2);
    EXPECT_TRUE(logLines().contains("send 2"));
    EXPECT_TRUE(logLines().contains("send 5"));

    // An empty Adapter has no program, so start() only sets an explanatory status.
    SystemNowPlaying missing(*scheduler, {});
    missing.stopped = false;
    missing.start();
    EXPECT_EQ(missing.status(), "adattatore non incluso nell'app (fase di build MediaRemoteAdapter)");
    missing.send(SystemNowPlaying::Command::nextTrack); // nothing to launch, nothing happens
}

TEST(MprisAdapter, WritesTheLineOfAFixturePlayerAndTurnsSendTwoIntoPlayPause)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QProcess player;
    player.setProcessEnvironment(bus.environment());
    // The fixture player prints a ready line, which waitForLine waits for before the adapter
    // looks.
    player.start(QStringLiteral("/usr/bin/python3"), {testToolPath(QStringLiteral("mpris_fixture_player.py"))});
    ASSERT_FALSE(waitForLine(player, QStringLiteral("ready")).isEmpty()) << player.readAllStandardError().toStdString();

    QString errors;
    // errors is printed only when the parse check fails.
    const QString line = firstMprisStreamLine(bus, &errors);
    const NowPlayingLine parsed = NowPlayingLine::parse(line.toUtf8(), 0, QString());
    ASSERT_EQ(parsed.kind, NowPlayingLine::Kind::item) << line.toStdString() << errors.toStdString();
    EXPECT_EQ(parsed.item.bundleID, "fixture-player");
    EXPECT_EQ(parsed.item.title, "Luce dell'alba");
    EXPECT_EQ(parsed.item.artist, "Notturno");
    EXPECT_DOUBLE_EQ(parsed.item.duration, 214.0);
    EXPECT_DOUBLE_EQ(parsed.item.elapsed, 12.5);
    EXPECT_TRUE(parsed.item.playing);

    const SystemNowPlaying::Adapter adapter = SystemNowPlaying::mprisAdapter();
    QProcess send;
    send.setProcessEnvironment(bus.environment());
    // send 2 is the same command number as togglePlayPause in the fake test; the fixture then
    // prints the method it received on a called line.
    send.start(adapter.program, adapter.arguments + QStringList{"send", "2"});
    ASSERT_TRUE(send.waitForFinished(10000));
    EXPECT_EQ(send.exitCode(), 0) << send.readAllStandardError().toStdString();
    EXPECT_EQ(waitForLine(player, QStringLiteral("called")), "called PlayPause");
    player.kill();
    player.waitForFinished();
}

TEST(MprisAdapter, ReportsThePlayersNameAndRaisesOnlyAPlayerThatSaysItCan)
{
    const SystemNowPlaying::Adapter adapter = SystemNowPlaying::mprisAdapter();
    // Each round gets a fresh bus and player, so the two settings never share a bus.
    for (const bool canRaise : {true, false}) {
        PrivateBus bus;
        ASSERT_TRUE(bus.isRunning());
        QProcess player;
        player.setProcessEnvironment(bus.environment());
        QStringList arguments{testToolPath(QStringLiteral("mpris_fixture_player.py")), QStringLiteral("--identity"),
                              QStringLiteral("Fixture Player"), QStringLiteral("--desktop-entry"),
                              QStringLiteral("org.example.Player")};
        // Only with this flag does the fixture report that it can be raised.
        if (canRaise)
            arguments << QStringLiteral("--can-raise");
        player.start(QStringLiteral("/usr/bin/python3"), arguments);
        ASSERT_FALSE(waitForLine(player, QStringLiteral("ready")).isEmpty())
            << player.readAllStandardError().toStdString();

        const NowPlayingLine parsed = NowPlayingLine::parse(firstMprisStreamLine(bus).toUtf8(), 0, QString());
        EXPECT_EQ(parsed.item.bundleID, QStringLiteral("org.example.Player"));
        EXPECT_EQ(parsed.item.playerName, QStringLiteral("Fixture Player"));
        EXPECT_EQ(parsed.item.canRaise, canRaise);

        QProcess raise;
        raise.setProcessEnvironment(bus.environment());
        raise.start(adapter.program, adapter.arguments + QStringList{"raise"});
        ASSERT_TRUE(raise.waitForFinished(10000));
        // raise exits 0 after raising a player that can be raised and 1 otherwise.
        EXPECT_EQ(raise.exitCode(), canRaise ? 0 : 1) << raise.readAllStandardError().toStdString();
        if (canRaise)
            EXPECT_EQ(waitForLine(player, QStringLiteral("called")), "called Raise");
        player.kill();
        player.waitForFinished();
        // Read after the kill, the whole remaining output must show no Raise call.
        if (!canRaise)
            EXPECT_FALSE(player.readAllStandardOutput().contains("called Raise"));
    }
}

// Used to go wrong: an adapter blocked for good (in the open() of a FIFO cover) was never
// restarted, and no media card came again for any player.
TEST_F(SystemNowPlayingTest, AnAdapterThatFallsSilentIsKilledAndRelaunched)
{
    const QString lines = tempDir.filePath(QStringLiteral("lines.jsonl"));
    QFile file(lines);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"type":"data","payload":{"title":"Song","bundleIdentifier":"org.gnome.Lollypop"}})" "\n");
    file.close();
    qputenv("FAKE_ADAPTER_MODE", "lines"); // one line, then silence
    qputenv("FAKE_ADAPTER_LINES", lines.toLocal8Bit());

    SystemNowPlaying adapter(*scheduler, fake());
    listen(adapter);
    adapter.stopped = false;
    adapter.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.size() == 1; }, 10000));
    // Just under silenceLimit with no new line the adapter is kept; 0.2 s more passes the limit by
    // 0.1 s and it is killed.
    scheduler->advance(SystemNowPlaying::silenceLimit - 0.1);
    EXPECT_TRUE(adapter.isRunning()) << "silence shorter than the limit is fine";
    scheduler->advance(0.2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !adapter.isRunning(); }, 10000));
    EXPECT_TRUE(adapter.status().endsWith(QStringLiteral("non risponde"))) << adapter.status().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.size() == 2; }, 10000));
    EXPECT_FALSE(updates[1].item.has_value()) << "the stuck adapter's card goes";
    // The same 3 s delay as after an exit; the relaunched script writes the second log line and
    // repeats its one item as the third update.
    scheduler->advance(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines().size() == 2 && updates.size() == 3; }, 10000));
    EXPECT_EQ(updates[2].item->title, "Song") << "the relaunched adapter reports again";
}

// Used to go wrong: a 5600 × 5600 cover was decoded at full size (120 MB) on the main thread, for
// 0.4–0.8 s per track. Covers are decoded on a worker, at the size shown, within a pixel cap.
TEST_F(SystemNowPlayingTest, LargeCoversAreDecodedSmallAndOffTheMainThread)
{
    // Builds one JSON line whose artworkData is a base64 PNG of a side × side single-colour
    // square.
    auto coverLine = [](int side, const char *title) {
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return QByteArray(R"({"type":"data","payload":{"title":")") + title
            + R"(","bundleIdentifier":"org.gnome.Lollypop","artworkData":")" + png.toBase64() + "\"}}\n";
    };
    const QString lines = tempDir.filePath(QStringLiteral("covers.jsonl"));
    QFile file(lines);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 5600 × 5600 is 31,360,000 pixels, past the cap, so no image; 3000 × 3000 is decoded scaled
    // to artworkPixels square; 300 × 300 keeps its size.
    file.write(coverLine(5600, "Huge") + coverLine(3000, "Large") + coverLine(300, "Small"));
    file.close();
    qputenv("FAKE_ADAPTER_MODE", "lines");
    qputenv("FAKE_ADAPTER_LINES", lines.toLocal8Bit());

    QList<QImage> images;
    SystemNowPlaying adapter(*scheduler, fake());
    adapter.onUpdate = [&](const std::optional<NowPlayingItem> &item, const QImage &image) {
        // Only updates with an item count, so images stays in the order of the three lines.
        if (item)
            images << image;
    };
    EventLoopLatency latency;
    adapter.stopped = false;
    adapter.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return images.size() == 3; }, 60000));
    // The longest event-loop stall measured while the covers decode must stay under 50 ms.
    EXPECT_LT(latency.longest(), 0.05) << "the main thread is never held";
    EXPECT_TRUE(images[0].isNull()) << "past the pixel cap: no cover, but the track shows";
    EXPECT_EQ(images[1].size(), QSize(NowPlayingLine::artworkPixels, NowPlayingLine::artworkPixels));
    EXPECT_EQ(images[2].size(), QSize(300, 300)) << "a small cover keeps its size";
}

// Used to go wrong: a player that took longer than the adapter's wait to answer its first read (mpv
// starting on a busy machine) was left without a card until it changed something, and a looping
// track never does.
TEST(MprisAdapter, APlayerTooSlowForItsFirstReadHasItsCardOnceItAnswers)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QProcess player;
    player.setProcessEnvironment(bus.environment());
    // --slow-start 3 makes the fixture slow to answer its first reads.
    player.start(QStringLiteral("/usr/bin/python3"), {testToolPath(QStringLiteral("mpris_fixture_player.py")),
                                                      QStringLiteral("--slow-start"), QStringLiteral("3")});
    ASSERT_FALSE(waitForLine(player, QStringLiteral("ready")).isEmpty()) << player.readAllStandardError().toStdString();

    // These tests have no fixture, so they build their own scheduler.
    VirtualScheduler scheduler;
    SystemNowPlaying adapter(scheduler, SystemNowPlaying::mprisAdapter());
    QList<std::optional<NowPlayingItem>> items;
    adapter.onUpdate = [&](const std::optional<NowPlayingItem> &item, const QImage &) { items << item; };
    // The adapter reads its bus from the environment it starts with.
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
    adapter.stopped = false;
    adapter.start();
    // Restored right after start(): the child already holds the private address, and the test
    // process keeps its own bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
    // Waits for an update carrying an item, not just any update, since empty items may come first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items.isEmpty() && items.last(); }, 20000))
        << "the player's card never came";
    EXPECT_EQ(items.last()->title, QStringLiteral("Luce dell'alba"));
    player.kill();
    player.waitForFinished();
}

// Used to go wrong: mpv, asked before its file is loaded, answers as a stopped player that already
// has the title it will play. That was taken for a paused track, and when the same title then
// played it was no new track, so its media card never came (one launch in eight on a busy machine).
TEST(MprisAdapter, APlayerFirstSeenStoppedHasItsTrackAnnouncedWhenItStartsPlaying)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QProcess player;
    player.setProcessEnvironment(bus.environment());
    player.start(QStringLiteral("/usr/bin/python3"),
                 {testToolPath(QStringLiteral("mpris_fixture_player.py")), QStringLiteral("--status"),
                  QStringLiteral("Stopped")});
    ASSERT_FALSE(waitForLine(player, QStringLiteral("ready")).isEmpty()) << player.readAllStandardError().toStdString();

    VirtualScheduler scheduler;
    // The model gets scripting that is unavailable, so only the MPRIS adapter feeds it.
    NowPlayingModel model(scheduler, std::make_unique<UnavailableSpotifyScripting>(), SystemNowPlaying::mprisAdapter());
    int announced = 0;
    model.onNewTrack = [&](bool) { ++announced; };
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
    model.start();
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
    // The first report, taken while the player is stopped, reaches the model before it plays.
    int reports = 0;
    // Wrapped after start() yet before the first report, which arrives only through the event loop
    // that qWaitFor runs; the wrapper counts and still forwards every report to the model.
    const auto forward = model.system().onUpdate;
    model.system().onUpdate = [&](const std::optional<NowPlayingItem> &item, const QImage &image) {
        ++reports;
        forward(item, image);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports > 0; }, 20000)) << "the adapter never reported";
    // One virtual second lets the model's pending timers fire; a stopped player must still give no
    // new track.
    scheduler.advance(1);
    EXPECT_EQ(announced, 0) << "a stopped player plays nothing";

    // A named connection of its own to call Play on the fixture, dropped right after the reply.
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("stopped-player"));
    const QDBusMessage play = connection.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.mpris.MediaPlayer2.fixture"), QStringLiteral("/org/mpris/MediaPlayer2"),
        QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Play")));
    QDBusConnection::disconnectFromBus(QStringLiteral("stopped-player"));
    ASSERT_EQ(play.type(), QDBusMessage::ReplyMessage) << play.errorMessage().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll moves virtual time by 50 ms so the model's timers run while the real wait
            // goes on.
            scheduler.advance(0.05);
            return announced > 0;
        },
        20000))
        << "the track that began to play got no card";
    // Exactly one announcement, for the track that started playing.
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(model.title(), QStringLiteral("Luce dell'alba"));
    EXPECT_TRUE(model.isPlaying());
    player.kill();
    player.waitForFinished();
}

// Used to go wrong: a cover at file:///dev/zero was read for ever (3.8 GB in 20 s), a FIFO cover
// blocked the adapter in open() for good, and a player that stopped answering held every other
// player's card for 25 s a call. Beside a stuck player and a hostile cover, the playing player's
// card still comes, without a cover.
TEST(MprisAdapter, HostileCoversAndAStuckPlayerHoldNoOtherPlayersCard)
{
    struct Case
    {
        const char *name;
        QString artUrl;
    };
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("cover.fifo"));
    // Opening a FIFO for reading blocks until a writer appears, and none ever does here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QList<Case> cases{{"a device that never ends", QStringLiteral("file:///dev/zero")},
                            {"a FIFO nobody writes to", QUrl::fromLocalFile(fifo).toString()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrivateBus bus;
        ASSERT_TRUE(bus.isRunning());
        auto startPlayer = [&](QProcess &player, const QStringList &arguments) {
            player.setProcessEnvironment(bus.environment());
            player.start(QStringLiteral("/usr/bin/python3"),
                         QStringList{testToolPath(QStringLiteral("mpris_fixture_player.py"))} + arguments);
            return !waitForLine(player, QStringLiteral("ready")).isEmpty();
        };
        QProcess stuck, hostile;
        // The stuck player and the hostile-cover player both report Playing; only the hostile
        // one's title is expected below.
        ASSERT_TRUE(startPlayer(stuck, {"--name", "aaa.stuck", "--stuck", "--status", "Playing"}));
        ASSERT_TRUE(startPlayer(hostile, {"--name", "hostile", "--title", "Ostile", "--status", "Playing",
                                          "--art-url", c.artUrl}));

        VirtualScheduler scheduler;
        SystemNowPlaying adapter(scheduler, SystemNowPlaying::mprisAdapter());
        QList<std::optional<NowPlayingItem>> items;
        QList<bool> images;
        adapter.onUpdate = [&](const std::optional<NowPlayingItem> &item, const QImage &image) {
            items << item;
            images << !image.isNull();
        };
        // The adapter reads its bus from the environment it starts with.
        const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
        adapter.stopped = false;
        adapter.start();
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
        // The hostile player's card must come despite the stuck player and the cover, without an
        // image.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !items.isEmpty() && items.last(); }, 20000));
        EXPECT_EQ(items.last()->title, QStringLiteral("Ostile"));
        EXPECT_FALSE(images.last()) << "the cover is not read";

        // Another player that starts later is seen at once, with the stuck one still there.
        QProcess later;
        ASSERT_TRUE(startPlayer(later, {"--name", "later", "--title", "Dopo", "--status", "Playing"}));
        // With the hostile player gone, later is the playing player whose card must follow.
        hostile.kill();
        hostile.waitForFinished();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !items.isEmpty() && items.last() && items.last()->title == "Dopo"; },
                                    20000));
        EXPECT_TRUE(adapter.isRunning());
        for (QProcess *player : {&stuck, &later}) {
            player->kill();
            player->waitForFinished();
        }
    }
}
