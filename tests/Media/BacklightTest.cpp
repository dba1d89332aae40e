/*
 * Tests the backlight reader and writer against a temporary folder laid out like the kernel's
 * backlight class, where each fixture panel becomes a subfolder with type, max_brightness and
 * brightness files. Table-driven cases check which panel is chosen and what fraction it reports.
 * Other tests check that watching reports changes of actual_brightness, or of brightness when that
 * file is absent. A fixture with a python3-dbusmock logind checks that writes go through a
 * session's SetBrightness and are read back from the folder. Each case builds its own folder, so
 * no state is shared between cases.
 */
#include "Platform/Backlight.h"
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString logindName = QStringLiteral("org.freedesktop.login1");
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

// One panel folder; the byte fields are written to the files as given, so a case can supply
// malformed, negative or empty contents.
struct FixturePanel
{
    QString name;
    QString type;
    QByteArray maxBrightness;
    QByteArray brightness;
};

// A write replaces the whole file; ASSERT_TRUE inside a void helper only returns from the helper,
// so a failed open does not stop the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Only type gets a trailing newline added here; max_brightness and brightness are written exactly
// as the fixture gives them, newline included.
void makePanels(const QString &root, const QList<FixturePanel> &panels)
{
    for (const FixturePanel &panel : panels) {
        const QString folder = root + QLatin1Char('/') + panel.name;
        ASSERT_TRUE(QDir().mkpath(folder));
        writeFile(folder + QStringLiteral("/type"), panel.type.toUtf8() + '\n');
        writeFile(folder + QStringLiteral("/max_brightness"), panel.maxBrightness);
        writeFile(folder + QStringLiteral("/brightness"), panel.brightness);
    }
}

} // namespace

TEST(BacklightTest, PicksTheBuiltInPanelFromTheBacklightFolder)
{
    // panel and level are nullopt where no panel should be found.
    struct Case
    {
        const char *name;
        QList<FixturePanel> panels;
        std::optional<QString> panel;
        std::optional<double> level;
    };
    // The level is brightness over maximum: 600/1200 gives 0.5, 7/10 gives 0.7 and 40/100 gives
    // 0.4. A firmware or platform panel is chosen over a raw one. A zero or unreadable maximum, or
    // a negative level, rules a panel out, and 140 over a maximum of 100 is capped at 1.0.
    const QList<Case> cases = {
        {"no backlight (a desktop)", {}, std::nullopt, std::nullopt},
        {"one raw panel", {{"intel_backlight", "raw", "1200\n", "600\n"}}, QStringLiteral("intel_backlight"), 0.5},
        {"firmware wins over raw",
         {{"intel_backlight", "raw", "1200\n", "300\n"}, {"acpi_video0", "firmware", "10\n", "7\n"}},
         QStringLiteral("acpi_video0"),
         0.7},
        {"platform wins over raw",
         {{"amdgpu_bl0", "raw", "255\n", "255\n"}, {"thinkpad_screen", "platform", "100\n", "40\n"}},
         QStringLiteral("thinkpad_screen"),
         0.4},
        {"a zero maximum is skipped", {{"a", "raw", "0\n", "0\n"}, {"b", "raw", "100\n", "25\n"}}, QStringLiteral("b"), 0.25},
        {"garbage is skipped", {{"a", "raw", "lots\n", "5\n"}, {"b", "raw", "100\n", "-3\n"}}, std::nullopt, std::nullopt},
        {"a level above the maximum reads as full", {{"a", "raw", "100\n", "140\n"}}, QStringLiteral("a"), 1.0},
    };
    for (const Case &c : cases) {
        QTemporaryDir root;
        makePanels(root.path(), c.panels);
        // Built on a connection under a name that nothing here opens, so these cases rely on the
        // folder alone.
        LogindBacklight backlight(QDBusConnection(QStringLiteral("none")), root.path());
        const std::optional<LogindBacklight::Panel> panel = backlight.panel();
        EXPECT_EQ(panel ? std::optional<QString>(panel->name) : std::nullopt, c.panel) << c.name;
        const std::optional<double> level = backlight.level();
        // The ASSERT stops the loop before an empty optional could be dereferenced on the next
        // line.
        ASSERT_EQ(level.has_value(), c.level.has_value()) << c.name;
        if (level)
            EXPECT_DOUBLE_EQ(*level, *c.level) << c.name;
    }
}

TEST(BacklightTest, WithoutAPanelNothingIsWrittenAndTheAnswerIsFalse)
{
    QTemporaryDir root;
    // An empty folder yields no panel, so both the availability check and a write answer false.
    LogindBacklight backlight(QDBusConnection(QStringLiteral("none")), root.path());
    EXPECT_FALSE(backlight.isAvailable());
    EXPECT_FALSE(backlight.setLevel(0.5));
}

// The kernel as a folder of files: a write to actual_brightness is what the kernel's own
// notification of a change looks like to inotify.
TEST(BacklightTest, AWatchedPanelReportsEachChangeOfItsActualLevel)
{
    QTemporaryDir root;
    makePanels(root.path(), {{"intel_backlight", "raw", "1200\n", "600\n"}});
    const QString actual = root.filePath(QStringLiteral("intel_backlight/actual_brightness"));
    // actual_brightness starts at 600 of 1200, the same 0.5 that brightness gives.
    writeFile(actual, "600\n");
    LogindBacklight backlight(QDBusConnection(QStringLiteral("none")), root.path());
    QList<double> levels;
    // The callback records every reported level in order.
    backlight.onLevelChanged = [&](double level) { levels << level; };
    ASSERT_TRUE(backlight.watch());
    EXPECT_TRUE(backlight.watch()) << "a second watch keeps the first";

    // 900 of 1200 is reported as 0.75.
    writeFile(actual, "900\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !levels.isEmpty(); }, 5000));
    EXPECT_EQ(levels, QList<double>{0.75});
    // A write of the same level, and one caught half-written, report nothing.
    writeFile(actual, "900\n");
    writeFile(actual, "");
    // 1500 over 1200 is capped to 1.0. Waiting for exactly a second report also shows that the two
    // writes before it added none.
    writeFile(actual, "1500\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return levels.size() >= 2; }, 5000));
    EXPECT_EQ(levels, (QList<double>{0.75, 1.0})) << "above the maximum reads as full";
}

TEST(BacklightTest, WatchingNeedsAPanel)
{
    const struct
    {
        const char *name;
        QList<FixturePanel> panels;
        bool watches;
    } cases[] = {
        {"no backlight", {}, false},
        {"a zero maximum", {{"acpi_video0", "firmware", "0\n", "0\n"}}, false},
        {"no actual_brightness: brightness is watched", {{"intel_backlight", "raw", "100\n", "40\n"}}, true},
    };
    for (const auto &c : cases) {
        QTemporaryDir root;
        makePanels(root.path(), c.panels);
        LogindBacklight backlight(QDBusConnection(QStringLiteral("none")), root.path());
        QList<double> levels;
        backlight.onLevelChanged = [&](double level) { levels << level; };
        EXPECT_EQ(backlight.watch(), c.watches) << c.name;
        if (!c.watches)
            continue;
        // Only the third case reaches this write: with no actual_brightness file, 80 of 100 is
        // read from brightness as 0.8.
        writeFile(root.filePath(QStringLiteral("intel_backlight/brightness")), "80\n");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !levels.isEmpty(); }, 5000)) << c.name;
        EXPECT_EQ(levels, QList<double>{0.8}) << c.name;
    }
}

// logind as python3-dbusmock serves it on a private bus, with a session whose SetBrightness
// writes the fixture's brightness file as the real one writes the kernel's.
class LogindBacklightBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each step stops SetUp on failure. The fixture lays out one raw panel at 600 of 1200,
        // starts dbusmock's logind template on the private bus as its system bus, and waits up to
        // 15 seconds for the logind name to appear.
        ASSERT_TRUE(bus.isRunning());
        makePanels(root.path(), {{"intel_backlight", "raw", "1200\n", "600\n"}});
        mock.setProcessEnvironment(bus.environment());
        mock.setProcessChannelMode(QProcess::MergedChannels);
        mock.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                    QStringLiteral("--template"), QStringLiteral("logind")});
        ASSERT_TRUE(mock.waitForStarted(5000));
        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("backlight-test")));
        ASSERT_TRUE(connection->isConnected());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return connection->interface()->isServiceRegistered(logindName).value(); }, 15000));
        // Adds a session through the mock interface of the manager object, so that SetBrightness
        // can then be attached to it.
        ASSERT_TRUE(ok(callMock(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("AddSession"),
                                {QStringLiteral("auto"), QStringLiteral("seat0"), uint(1000), QStringLiteral("utente"),
                                 true})));
        const QString file = root.filePath(QStringLiteral("intel_backlight/brightness"));
        // The Python body runs inside the mock with args holding the call's arguments. For a
        // subsystem of backlight it writes the third argument, the raw value, into the fixture's
        // brightness file, so a successful write can be read back.
        const QString code = QStringLiteral("open('%1', 'w').write('%d\\n' % args[2]) "
                                            "if args[0] == 'backlight' else None")
                                 .arg(file);
        ASSERT_TRUE(ok(callMock(LogindBacklight::sessionPath, QStringLiteral("AddMethod"),
                                {QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"),
                                 QStringLiteral("ssu"), QString(), code})));
    }
    void TearDown() override
    {
        // The connection object is released before its name is disconnected, and the mock is
        // killed last.
        connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("backlight-test"));
        mock.kill();
        mock.waitForFinished(3000);
    }

    // Calls a method of the mock interface on the logind name, blocking for up to 10 seconds;
    // callers check the reply with ok.
    QDBusMessage callMock(const QString &path, const QString &method, const QVariantList &arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(logindName, path, mockInterface, method);
        call.setArguments(arguments);
        return connection->call(call, QDBus::Block, 10000);
    }
    // Any error reply or timeout counts as failure.
    static bool ok(const QDBusMessage &reply) { return reply.type() == QDBusMessage::ReplyMessage; }

    PrivateBus bus;
    QTemporaryDir root;
    QProcess mock;
    std::unique_ptr<QDBusConnection> connection;
};

TEST_F(LogindBacklightBusTest, WritesGoThroughTheSessionAndReadBackFromTheFolder)
{
    LogindBacklight backlight(*connection, root.path());
    ASSERT_EQ(backlight.level(), 0.5);

    EXPECT_TRUE(backlight.setLevel(0.5625));
    // 0.5625 of 1200 is 675, which the mock writes and which is read back as 675/1200.
    EXPECT_DOUBLE_EQ(*backlight.level(), 675.0 / 1200);

    // Out-of-range levels are clamped before they reach logind.
    EXPECT_TRUE(backlight.setLevel(1.3));
    EXPECT_EQ(backlight.level(), 1.0);
    EXPECT_TRUE(backlight.setLevel(-0.2));
    EXPECT_EQ(backlight.level(), 0.0);
    // NaN has no clamped value, so the write answers false and the folder still reads 0.0.
    EXPECT_FALSE(backlight.setLevel(std::nan("")));
    EXPECT_EQ(backlight.level(), 0.0);
}

TEST_F(LogindBacklightBusTest, ARefusalIsAFalseAnswerAndLeavesTheLevel)
{
    // A second AddMethod replaces the SetBrightness body with one that raises AccessDenied, before
    // the backlight is built.
    ASSERT_TRUE(ok(callMock(LogindBacklight::sessionPath, QStringLiteral("AddMethod"),
                            {QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"),
                             QStringLiteral("ssu"), QString(),
                             QStringLiteral("raise dbus.exceptions.DBusException('no', "
                                            "name='org.freedesktop.DBus.Error.AccessDenied')")})));
    LogindBacklight backlight(*connection, root.path());
    EXPECT_FALSE(backlight.setLevel(0.9));
    // The folder is unchanged, so the level still reads 600/1200.
    EXPECT_EQ(backlight.level(), 0.5);
}
