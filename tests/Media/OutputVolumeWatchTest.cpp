/*
 * Tests PulseOutputVolume against a private PulseAudio server that the test can kill and start
 * again on the same socket. The fixture sets the server's default output to 50 %, points
 * PULSE_SERVER at it and starts the watch. Every reading is recorded with its freshness flag, and
 * awaitReading uses each recorded reading at most once. The tests change sinks with pactl and
 * check that readings follow the default output, and that a restart shows up as no output followed
 * by a fresh first reading.
 */
#include "Media/OutputVolume.h"
#include "Media/PulseAudio.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Reading = OutputVolume::Reading;

// A private PulseAudio server with two null sinks at a socket of its own, which the test can stop
// and start again at the same place, as a sound server restarts.
class RestartablePulse
{
public:
    ~RestartablePulse() { stop(); }

    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Home, runtime and state paths all point into the temporary directory, so the server's
        // files stay in it.
        for (const char *name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
            env.insert(QString::fromLatin1(name), m_dir.path());
        // Neither a session bus nor a display: parallel servers would fight over one bus name.
        for (const char *name : {"PULSE_SERVER", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY"})
            env.remove(QString::fromLatin1(name));
        m_server = std::make_unique<QProcess>();
        m_server->setProcessEnvironment(env);
        // Two null sinks, and a native socket in the temporary directory that accepts anonymous
        // clients.
        m_server->start(QStringLiteral("pulseaudio"),
                        {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm", "--use-pid-file=no",
                         "--log-target=stderr", "--log-level=info", "-L", "module-null-sink sink_name=first", "-L",
                         "module-null-sink sink_name=second", "-L",
                         "module-native-protocol-unix socket=" + m_dir.filePath("native") + " auth-anonymous=1"});
        // Reads stderr for up to 20 s until the startup line appears. It gives up early if the
        // server exits, and returns false on either failure.
        QDeadlineTimer deadline(20000);
        QByteArray log;
        while (!log.contains("Daemon startup complete.") && m_server->state() != QProcess::NotRunning
               && !deadline.hasExpired()) {
            // The wait is at least 1 ms, so it never gets a zero or negative timeout.
            m_server->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
            log += m_server->readAllStandardError();
        }
        return log.contains("Daemon startup complete.");
    }
    void stop()
    {
        if (!m_server)
            return;
        m_server->kill();
        m_server->waitForFinished(5000);
        // The directory outlives the process, so the next start reuses the same socket path.
        m_server.reset();
    }
    QString address() const { return "unix:" + m_dir.filePath("native"); }
    // True only if pactl finishes within 10 s and exits with code 0.
    bool pactl(const QStringList &arguments) const
    {
        QProcess tool;
        tool.start(QStringLiteral("pactl"), QStringList{"-s", address()} + arguments);
        return tool.waitForFinished(10000) && tool.exitCode() == 0;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_server;
};

class OutputVolumeWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << "pulseaudio did not start (scripts/setup.sh installs it)";
        // The first sink is made the default at 50 % before the watch connects, so the first
        // reading is known.
        ASSERT_TRUE(server.pactl({"set-default-sink", "first"}));
        ASSERT_TRUE(server.pactl({"set-sink-volume", "first", "50%"}));
        // PULSE_SERVER must be set before PulseOutputVolume is created, so that it connects to the
        // private server.
        qputenv("PULSE_SERVER", server.address().toUtf8());
        output = std::make_unique<PulseOutputVolume>();
        // Readings and freshness are appended together, so the same index refers to the same
        // callback in both lists.
        output->onReading = [this](const std::optional<Reading> &reading, bool fresh) {
            readings << reading;
            freshness << fresh;
        };
        output->watch();
    }
    void TearDown() override
    {
        output.reset();
        qunsetenv("PULSE_SERVER");
    }
    // Waits for a reading that satisfies `wanted`; true when one came.
    bool awaitReading(const std::function<bool(const std::optional<Reading> &, bool)> &wanted)
    {
        return QTest::qWaitFor(
            [&] {
                for (qsizetype i = seen; i < readings.size(); ++i) {
                    if (wanted(readings[i], freshness[i])) {
                        seen = i + 1;
                        return true;
                    }
                }
                return false;
            },
            15000);
    }

    RestartablePulse server;
    std::unique_ptr<PulseOutputVolume> output;
    QList<std::optional<Reading>> readings;
    QList<bool> freshness;
    qsizetype seen = 0;
};

} // namespace

TEST_F(OutputVolumeWatchTest, FollowsVolumeMuteAndTheDefaultOutput)
{
    ASSERT_TRUE(awaitReading([](const auto &r, bool fresh) { return fresh && r && r->output == "first"; }))
        << "the first reading of a connection is marked fresh";
    // The 50 % set in SetUp reads as a level of 0.5.
    EXPECT_NEAR(readings.last()->level, 0.5, 0.001);

    const struct
    {
        const char *name;
        QStringList command;
        std::function<bool(const Reading &)> expected;
    } steps[] = {
        {"the volume", {"set-sink-volume", "@DEFAULT_SINK@", "30%"},
         [](const Reading &r) { return r.output == "first" && std::abs(r.level - 0.3) < 0.001 && !r.muted; }},
        {"the mute", {"set-sink-mute", "@DEFAULT_SINK@", "1"},
         [](const Reading &r) { return r.output == "first" && r.muted; }},
        {"amplified above 100 % reads as full", {"set-sink-volume", "@DEFAULT_SINK@", "130%"},
         [](const Reading &r) { return r.level == 1.0; }},
        {"another output becomes the default", {"set-default-sink", "second"},
         [](const Reading &r) { return r.output == "second" && !r.muted; }},
        {"a change of the new default output", {"set-sink-volume", "second", "20%"},
         [](const Reading &r) { return r.output == "second" && std::abs(r.level - 0.2) < 0.001; }},
    };
    for (const auto &step : steps) {
        ASSERT_TRUE(server.pactl(step.command)) << step.name;
        EXPECT_TRUE(awaitReading([&](const auto &r, bool fresh) { return !fresh && r && step.expected(*r); }))
            << step.name;
    }
    // A change of an output that is not the default tells nothing new.
    const qsizetype before = readings.size();
    ASSERT_TRUE(server.pactl({"set-sink-volume", "first", "70%"}));
    // The 70 % on the first sink, which is no longer the default, must produce no reading. After
    // waiting for the 25 % of the second sink, every reading since `before` names "second".
    ASSERT_TRUE(server.pactl({"set-sink-volume", "second", "25%"}));
    ASSERT_TRUE(awaitReading([](const auto &r, bool) { return r && std::abs(r->level - 0.25) < 0.001; }));
    for (qsizetype i = before; i < readings.size(); ++i)
        EXPECT_EQ(readings[i]->output, "second");
}

TEST_F(OutputVolumeWatchTest, AServerThatRestartsMidChangeIsFoundAgain)
{
    ASSERT_TRUE(awaitReading([](const auto &r, bool fresh) { return fresh && r; }));
    server.stop();
    // While the server is away, the watch reports no output.
    EXPECT_TRUE(awaitReading([](const auto &r, bool) { return !r; })) << "no output while the server is away";
    // Writes while it is away do nothing, and answer at once.
    output->setVolume(0.8);
    output->setMuted(true);
    EXPECT_FALSE(output->settable());
    // With no connection, the setters do nothing, settable is false and volume reads 0.
    EXPECT_EQ(output->volume(), 0);

    ASSERT_TRUE(server.start());
    ASSERT_TRUE(awaitReading([](const auto &r, bool fresh) { return fresh && r; }))
        << "the new connection's first reading is fresh: a restart is no change";
    ASSERT_TRUE(server.pactl({"set-sink-volume", "@DEFAULT_SINK@", "40%"}));
    EXPECT_TRUE(awaitReading([](const auto &r, bool fresh) { return !fresh && r && std::abs(r->level - 0.4) < 0.001; }));
    EXPECT_TRUE(output->settable());
    output->setVolume(0.6);
    // After reconnecting, a write is applied and reads back as 0.6.
    EXPECT_NEAR(output->volume(), 0.6, 0.001);
}
