// The log-stream watcher with a stand-in log tool: a real child process that prints the tool's
// JSON lines, records its arguments and exits on cue.

#include "LogStreamLines.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Platform/SystemLogTool.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <memory>

namespace {
// The bundle identifier named in the scripted log lines; events, cards and diary entries are
// checked against it.
const QString chat = QStringLiteral("com.example.chat");
}

// Each test writes one script file per launch into a temporary folder and points SystemLogTool at
// the Python tool. The watcher's three callbacks all append to `events`, so one list shows both
// which callbacks fired and in what order.
class LogToolTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because tempDir and scheduler are used by the lines below.
        VirtualTimeTest::SetUp();
        folder = tempDir.filePath(QStringLiteral("logtool"));
        QDir().mkpath(folder);
        // Set before any start(), so every launched tool inherits it. The tests read argv-N.json
        // and runs from this folder and write their cue files into it.
        qputenv("FAKE_LOG_DIR", folder.toUtf8());
        SystemLogTool::setPath(testToolPath(QStringLiteral("fake_log_stream.py")));
        // The watcher is built on the virtual scheduler, so restart delays pass only when a test
        // calls advance().
        watcher = std::make_unique<NotificationLogWatcher>(*scheduler);
        watcher->onPresent = [this](const QString &app) { events.append(QStringLiteral("present ") + app); };
        watcher->onContent = [this](const NotchNotification &card) {
            events.append(QStringLiteral("content ") + card.title);
            cards.append(card);
        };
        watcher->onDatabaseSaved = [this] { events.append(QStringLiteral("saved")); };
    }

    void TearDown() override
    {
        // The watcher is reset before the tool path and variable are cleared, and before the base
        // tears down the scheduler it was built on.
        watcher.reset();
        SystemLogTool::setPath(QString());
        qunsetenv("FAKE_LOG_DIR");
        VirtualTimeTest::TearDown();
    }

    // Script of launch `run`: "out <line>", "part <text>", "wait <cue>", "exit <code>".
    void script(int run, const QList<QByteArray> &lines)
    {
        // Launch `run` reads script-<run>.txt; the first launch reads script-1.txt.
        QFile file(folder + QStringLiteral("/script-%1.txt").arg(run));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QByteArray &line : lines)
            file.write(line + '\n');
    }

    // Prefixes a line with the "out" command, so the tool prints that line whole.
    static QByteArray out(const QByteArray &line) { return "out " + line; }

    // Creates an empty file named after the cue; it releases a script that is waiting on "wait
    // <name>".
    void cue(const QString &name)
    {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The tool's launch counter, or 0 while the file does not exist, which means no launch has
    // happened yet.
    int launches() const
    {
        QFile file(folder + QStringLiteral("/runs"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
    }

    // Waits up to 10 s of real time while processing Qt events, so the child's output can reach
    // the watcher.
    bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 10000); }
    bool waitForEvents(int count)
    {
        // The check is "at least", so it succeeds once `count` events exist; the tests then
        // compare the whole list exactly.
        return waitFor([&] { return events.size() >= count; });
    }

    QString folder;
    std::unique_ptr<NotificationLogWatcher> watcher;
    QStringList events;
    QList<NotchNotification> cards;
};

TEST_F(LogToolTest, RunsTheToolWithTheExactArgumentsAndPredicate)
{
    watcher->start();
    // argv-1.json exists once the first launch has recorded its arguments.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(folder + "/argv-1.json"); }));
    QFile file(folder + "/argv-1.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray argv = QJsonDocument::fromJson(file.readAll()).array();
    // An exact list, so any change in argument order or in the predicate's text fails the test.
    const QJsonArray expected{
        "stream",
        "--style",
        "ndjson",
        "--level",
        "default",
        "--predicate",
        R"((process == "usernoted" AND subsystem == "com.apple.unc" AND (category == "application" OR category == "storage")) OR (subsystem == "com.apple.usernotificationsd" AND category == "Spotlight"))"};
    EXPECT_EQ(argv, expected);
    // The test waits for the listening status before the second start(), so that call meets a tool
    // that is already running.
    ASSERT_TRUE(waitFor([&] { return watcher->statusText() == QStringLiteral("Log di sistema: in ascolto"); }));

    watcher->start(); // already running: no second tool
    watcher->stop();
    EXPECT_EQ(watcher->statusText(), QStringLiteral("Log di sistema: spento"));
    // A single launch in all proves the second start() spawned nothing.
    EXPECT_EQ(launches(), 1);
    EXPECT_FALSE(watcher->hasProcess());
}

TEST_F(LogToolTest, PresentationThenText)
{
    // The presentation comes before the text, so both callbacks fire from the first output:
    // present, then content.
    script(1,
           {out(logline::presenting(chat, "REQ-1")),
            out(logline::associating(chat, "REQ-1",
                                     R"(_title: Optional("Marco"), _subtitle: nil, _body: Optional("Ci sei?"))"))});
    watcher->start();
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events, (QStringList{"present com.example.chat", "content Marco"}));
    EXPECT_EQ(cards[0].body, QStringLiteral("Ci sei?"));
    EXPECT_EQ(cards[0].bundleIdentifier, chat);
    // The card is dated with the scheduler's virtual now, not with a time taken from the log line.
    EXPECT_EQ(cards[0].date, scheduler->now());
    ASSERT_EQ(watcher->events().size(), 2);
    EXPECT_TRUE(watcher->events()[0].endsWith(QStringLiteral(" com.example.chat")));
    EXPECT_TRUE(watcher->events()[1].endsWith(QStringLiteral(" com.example.chat · testo dal log (dopo il suono)")));
    EXPECT_EQ(watcher->contentStatus(), QStringLiteral("testo nel log: visibile"));
}

TEST_F(LogToolTest, TextThenPresentation)
{
    // The text arrives first; the tool then blocks on the "presented" cue so the test can move the
    // clock between the two lines.
    script(
        1,
        {out(logline::associating(
             chat, "REQ-2", R"(_title: Optional("Giulia"), _subtitle: Optional("Gruppo"), _body: Optional("Arrivo"))")),
         "wait presented", out(logline::presenting(chat, "REQ-2"))});
    watcher->start();
    // contentStatus shows the text has been read even though no callback has fired yet.
    ASSERT_TRUE(waitFor([&] { return watcher->contentStatus() == QStringLiteral("testo nel log: visibile"); }));
    EXPECT_TRUE(events.isEmpty()); // the text waits for its presentation

    // 1.25 s of virtual time pass before the presentation; the diary entry below reports exactly
    // that gap.
    scheduler->advance(1.25);
    cue("presented");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events, QStringList{"content Giulia"});
    // With a subtitle present, the body is the subtitle and the body joined by " · ".
    EXPECT_EQ(cards[0].body, QStringLiteral("Gruppo · Arrivo"));
    EXPECT_EQ(cards[0].subtitle, QStringLiteral("Gruppo"));
    EXPECT_TRUE(watcher->events().last().endsWith(
        QStringLiteral(" com.example.chat · testo dal log (pronto 1.25 s prima del suono)")));
}

TEST_F(LogToolTest, RestartsFiveSecondsAfterTheToolEnds)
{
    // Launch 1 exits at once with code 3; launch 2 prints one closing-database line.
    script(1, {"exit 3"});
    script(2, {out(logline::closingDb())});
    watcher->start();
    ASSERT_TRUE(waitFor([&] { return watcher->isRestartPending(); }));
    EXPECT_EQ(watcher->statusText(), QStringLiteral("Log di sistema: terminato (codice 3), riparto"));
    EXPECT_FALSE(watcher->hasProcess());

    // At restartDelay minus 0.01 s there is still one launch; the next 0.01 s reaches the delay
    // exactly.
    scheduler->advance(NotificationLogWatcher::restartDelay - 0.01);
    EXPECT_EQ(launches(), 1);
    scheduler->advance(0.01);
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events, QStringList{"saved"});
    EXPECT_EQ(launches(), 2);
    EXPECT_TRUE(watcher->events().last().endsWith(QStringLiteral(" database salvato")));
}

TEST_F(LogToolTest, StopDuringThePendingRestartPreventsTheLaunch)
{
    script(1, {"exit 1"});
    watcher->start();
    ASSERT_TRUE(waitFor([&] { return watcher->isRestartPending(); }));
    watcher->stop();
    // Thirty seconds is far past any five-second restart, yet the count stays at one.
    scheduler->advance(30.0);
    EXPECT_EQ(launches(), 1);
    EXPECT_EQ(watcher->statusText(), QStringLiteral("Log di sistema: spento"));
}

TEST_F(LogToolTest, AnAdministratorMessageStopsTheRestarts)
{
    // The tool prints the administrator message and exits with 64. The watcher is expected to stop
    // wanting to run, so no restart follows.
    script(1, {"out log: Must be ADMIN to run 'stream' command", "exit 64"});
    watcher->start();
    ASSERT_TRUE(waitFor([&] { return !watcher->hasProcess(); }));
    EXPECT_EQ(watcher->statusText(), QStringLiteral("Log di sistema: serve un utente amministratore"));
    EXPECT_FALSE(watcher->wantsRunning());
    // Ten seconds would cover two five-second restart delays; there is still one launch.
    scheduler->advance(10.0);
    EXPECT_EQ(launches(), 1);
}

// Used to go wrong: a log tool that is not there (every system but a Mac) was launched again
// every 5 s for as long as the application ran.
TEST_F(LogToolTest, AMissingToolIsLaunchedWhenItAppearsAndNeverOnATimer)
{
    // A path under tempDir with no file behind it yet.
    const QString tool = tempDir.filePath(QStringLiteral("bin/log"));
    SystemLogTool::setPath(tool);
    watcher->start();
    ASSERT_TRUE(waitFor([&] { return watcher->isWaitingForTool(); }));
    EXPECT_TRUE(watcher->statusText().startsWith(QStringLiteral("Log di sistema: non avviato (")));
    EXPECT_FALSE(watcher->isRestartPending());
    // After an hour of virtual time no timer is pending, which shows nothing polls for the tool.
    scheduler->advance(3600);
    EXPECT_EQ(scheduler->pendingCount(), 0) << "no timer looks for it";

    ASSERT_TRUE(QDir().mkpath(QFileInfo(tool).absolutePath()));
    // Only the link is created and the clock is not advanced, so the launch that follows must come
    // from the file appearing.
    ASSERT_TRUE(QFile::link(testToolPath(QStringLiteral("fake_log_stream.py")), tool));
    ASSERT_TRUE(waitFor([&] { return watcher->statusText() == QStringLiteral("Log di sistema: in ascolto"); }));
    EXPECT_TRUE(waitFor([&] { return launches() == 1; }));
    EXPECT_FALSE(watcher->isWaitingForTool());
}

TEST_F(LogToolTest, AToolThatKeepsEndingWaitsTwiceAsLongEachTimeUntilItAnswers)
{
    // Runs 1 to 4 exit at once, run 5 prints one line before exiting, and run 6 exits.
    for (int run = 1; run <= 4; ++run)
        script(run, {"exit 1"});
    script(5, {out(logline::closingDb()), "exit 1"});
    script(6, {"exit 1"});
    watcher->start();
    // The wait doubles after each silent run: 5, 10, 20 and 40 s after runs 1 to 4. Each pass
    // checks that there is no launch 0.01 s early and exactly one at the full delay.
    for (const double wait : {5.0, 10.0, 20.0, 40.0}) {
        ASSERT_TRUE(waitFor([&] { return watcher->isRestartPending(); }));
        const int before = launches();
        scheduler->advance(wait - 0.01);
        EXPECT_EQ(launches(), before) << "restarted before " << wait << " s";
        scheduler->advance(0.01);
        ASSERT_TRUE(waitFor([&] { return launches() == before + 1; }));
    }
    // The fifth run delivered a line: the next end waits the shortest time again.
    ASSERT_TRUE(waitForEvents(1));
    // After run 5 ends, only restartDelay is needed; without the reset, 80 s would have come next.
    ASSERT_TRUE(waitFor([&] { return watcher->isRestartPending(); }));
    scheduler->advance(NotificationLogWatcher::restartDelay);
    EXPECT_TRUE(waitFor([&] { return launches() == 6; }));
}

TEST_F(LogToolTest, ALineSplitAcrossReadsIsHandledOnce)
{
    const QByteArray line = logline::closingDb();
    // The first 30 bytes go out with no newline and the tool then waits; the rest follows as a
    // full line, then one more whole line.
    script(1, {"part " + line.left(30), "wait rest", out(line.mid(30)), out(logline::closingDb())});
    watcher->start();
    ASSERT_TRUE(waitFor([&] { return watcher->statusText() == QStringLiteral("Log di sistema: in ascolto"); }));
    cue("rest");
    ASSERT_TRUE(waitForEvents(2));
    // Exactly two saved events: one for the split line and one for the whole line. A piece handled
    // on its own would change this count.
    EXPECT_EQ(events, (QStringList{"saved", "saved"}));
}
