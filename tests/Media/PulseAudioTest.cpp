/*
 * Tests the PulseAudio and AudioOutput classes against a private PulseAudio server that each
 * fixture test starts in a temporary directory with two null sinks. SetUp waits for the server's
 * startup message, then exports PULSE_SERVER so the classes under test connect to it, and makes
 * the first sink the default; TearDown clears the variable before killing the server. One test
 * runs with no server at all, and the last checks AudioOutput's static naming and symbol rules
 * without any server.
 */
#include "Media/AudioOutput.h"
#include "Media/PulseAudio.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A private PulseAudio server with two null sinks, never the machine's own sound server.
class PulseAudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString socket = dir.filePath("native");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.path());
        env.insert("XDG_RUNTIME_DIR", dir.path());
        env.insert("PULSE_RUNTIME_PATH", dir.path());
        env.insert("PULSE_STATE_PATH", dir.path());
        // A PULSE_SERVER inherited from the caller must not reach the server, which gets this
        // environment.
        env.remove("PULSE_SERVER");
        // No session bus and no X display: a server finding either would claim the one name
        // "org.PulseAudio1" there, and a second test's server would then refuse to start.
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.remove("DISPLAY");
        server.setProcessEnvironment(env);
        // The socket is loaded last, so once it exists both sinks do too.
        server.start(
            "pulseaudio",
            {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm", "--use-pid-file=no", "--log-target=stderr",
             "--log-level=info", "-L",
             "module-null-sink sink_name=first sink_properties=\"device.description='Altoparlanti MacBook Pro'\"", "-L",
             "module-null-sink sink_name=second sink_properties=\"device.description='JBL Flip 5'\"", "-L",
             "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"});
        // -n skips the default configuration script, so only the three -L modules load;
        // --daemonize=no keeps the server a child that TearDown can kill, and stderr logging feeds
        // the startup wait below.
        ASSERT_TRUE(server.waitForStarted(5000));
        address = "unix:" + socket;
        // The server says when it accepts clients; the socket file appears a moment before.
        QDeadlineTimer deadline(20000);
        QByteArray log;
        // Stops on the startup message, on the server exiting, or after 20 s; each wait gets the
        // remaining time, at least 1 ms.
        while (!log.contains("Daemon startup complete.") && server.state() != QProcess::NotRunning
               && !deadline.hasExpired()) {
            server.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
            log += server.readAllStandardError();
        }
        // On failure the last 2000 bytes of the server log show why.
        ASSERT_TRUE(log.contains("Daemon startup complete.")) << log.right(2000).toStdString();
        // Set only once the server accepts clients; the no-server test shows that PulseAudio takes
        // its server from this variable.
        qputenv("PULSE_SERVER", address.toUtf8());
        pactl({"set-default-sink", "first"});
    }
    void TearDown() override
    {
        qunsetenv("PULSE_SERVER");
        server.kill();
        server.waitForFinished(3000);
    }
    // An ASSERT here ends only this helper, not the calling test, but its failure is still
    // recorded.
    void pactl(const QStringList &arguments)
    {
        QProcess tool;
        tool.start("pactl", QStringList{"-s", address} + arguments);
        ASSERT_TRUE(tool.waitForFinished(10000) && tool.exitCode() == 0)
            << arguments.join(' ').toStdString() << ": " << tool.readAllStandardError().toStdString();
    }

    // Declared before server, so the server is destroyed before the temporary directory is
    // removed.
    QTemporaryDir dir;
    QProcess server;
    QString address;
};

} // namespace

TEST_F(PulseAudioTest, VolumeIsClampedAndMuteFollows)
{
    PulseAudio pulse;
    ASSERT_TRUE(pulse.isConnected());
    EXPECT_TRUE(pulse.outputVolumeSettable());
    // Out-of-range values are clamped: -0.2 reads back as 0 and 1.3 as 1; 0.5 is compared within
    // 0.001, not exactly.
    pulse.setOutputVolume(-0.2);
    EXPECT_DOUBLE_EQ(pulse.outputVolume(), 0);
    pulse.setOutputVolume(1.3);
    EXPECT_DOUBLE_EQ(pulse.outputVolume(), 1);
    pulse.setOutputVolume(0.5);
    EXPECT_NEAR(pulse.outputVolume(), 0.5, 0.001);
    pulse.setOutputMuted(true);
    EXPECT_TRUE(pulse.outputMuted());
    pulse.setOutputMuted(false);
    EXPECT_FALSE(pulse.outputMuted());
}

TEST_F(PulseAudioTest, ASinkSwitchUpdatesTheOutput)
{
    PulseAudio pulse;
    AudioOutput output(&pulse);
    EXPECT_EQ(output.name(), "MacBook Pro");
    QSignalSpy name(&output, &AudioOutput::nameChanged);
    // Changing the default sink from outside the process must reach AudioOutput, which is polled
    // for up to 10 s; the ASSERT below gives the message on timeout.
    pactl({"set-default-sink", "second"});
    (void)QTest::qWaitFor([&] { return output.name() == QStringLiteral("JBL Flip 5"); }, 10000);
    ASSERT_EQ(output.name(), QStringLiteral("JBL Flip 5"));
}

TEST(PulseAudioWithoutServer, AnswersAreNeutral)
{
    // A socket path that cannot exist, so connecting fails.
    qputenv("PULSE_SERVER", "unix:/nonexistent/quillanthor-test");
    PulseAudio pulse;
    EXPECT_FALSE(pulse.isConnected());
    EXPECT_FALSE(pulse.outputVolumeSettable());
    EXPECT_EQ(pulse.outputVolume(), 0);
    EXPECT_FALSE(pulse.outputMuted());
    // Setting a volume while disconnected must be harmless.
    pulse.setOutputVolume(0.5);
    AudioOutput output(&pulse);
    EXPECT_EQ(output.name(), "");
    EXPECT_EQ(output.symbol(), "speaker.wave.2.fill");
    qunsetenv("PULSE_SERVER");
}

TEST(AudioOutput, SymbolTable)
{
    const struct
    {
        const char *name;
        const char *transport;
        const char *symbol;
    } cases[] = {
        {"Altoparlanti MacBook Pro", "bltn", "laptopcomputer"},
        {"Cuffie esterne", "bltn", "headphones"},
        {"AirPods Pro di Ada", "blue", "airpods.pro"},
        {"AirPods Max", "blue", "airpods.max"},
        {"AirPods", "blue", "airpods"},
        {"HomePod salotto", "airp", "homepod.fill"},
        {"Apple TV", "airp", "airplayaudio"},
        {"DELL U2720Q", "hdmi", "display"},
        {"LG UltraFine", "dprt", "display"},
        {"JBL Flip 5", "blue", "hifispeaker.fill"},
        {"WH-1000XM4", "blue", "headphones"},
        {"Scarlett 2i2", "usb ", "headphones"},
        {"USB Speaker", "usb ", "hifispeaker.fill"},
        {"Aggregate", "grup", "speaker.wave.2.fill"},
    };
    for (const auto &c : cases) {
        // fourCC takes a five-byte array, so each transport literal must be exactly four
        // characters plus its terminator, hence the trailing space in the USB code.
        const char(&code)[5] = *reinterpret_cast<const char(*)[5]>(c.transport);
        EXPECT_EQ(AudioOutput::symbolFor(c.name, PulseAudio::fourCC(code)), c.symbol) << c.name;
    }
    // Both a leading and a trailing "Speakers" word are dropped.
    EXPECT_EQ(AudioOutput::shortName("Speakers Studio Speakers"), "Studio");
    EXPECT_EQ(AudioOutput::shortName("MacBook Pro Speakers"), "MacBook Pro");
}
