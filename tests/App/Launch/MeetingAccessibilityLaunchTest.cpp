#include "Platform/Atspi/PrivateAccessibilityBus.h"
#include "Platform/PulseAudioServer.h"
#include "support/DesktopApps.h"
#include "support/RunningApplication.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// A call in Discord as the running application meets it: the Discord desktop entry's program is
// in a call (it records from the sound server) and shows its call controls on the desktop's
// accessibility bus; the application finds the meeting and reads the controls' states there.
TEST(MeetingAccessibilityLaunch, ADiscordCallIsFoundAndItsControlsReadOverTheAccessibilityBus)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server the tests run under";
    PrivateAccessibilityBus bus;
    if (!bus.error().isEmpty())
        GTEST_SKIP() << bus.error().toStdString();
    PulseAudioServer pulse;
    if (!pulse.start())
        GTEST_SKIP() << pulse.error();
    QProcessEnvironment sound = pulse.clientEnvironment();
    for (const QString &name : sound.keys()) {
        if (!name.startsWith(QLatin1String("PULSE_")))
            sound.remove(name);
    }

    DesktopApps apps;
    const QString fixtureProgram = QStringLiteral(QUILL_BINARY_DIR "/tests/atspi-fixture-app");
    apps.writeEntry(QStringLiteral("discord"), QStringLiteral("Name=Discord\nExec=") + fixtureProgram);
    QProcess *discord = bus.startApplication(
        {QStringLiteral("--tree"), QStringLiteral(QUILL_FIXTURES_DIR "/atspi/discord-window.json"),
         QStringLiteral("--record")},
        sound);
    ASSERT_NE(discord, nullptr);

    RunningApplication::Options options;
    options.logRules = {QStringLiteral("quillanthor.meetings.monitor.debug=true"),
                        QStringLiteral("quillanthor.platform.atspi.info=true"),
                        QStringLiteral("quillanthor.notch.phase.debug=true")};
    QProcessEnvironment extra = sound;
    extra.insert(apps.environment());
    // The desktop's own data (GSettings schemas among it) stays readable behind the test's entries.
    extra.insert(QStringLiteral("XDG_DATA_DIRS"),
                 extra.value(QStringLiteral("XDG_DATA_DIRS")) + QStringLiteral(":/usr/local/share:/usr/share"));
    extra.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.sessionAddress());
    options.extraEnvironment = extra;
    RunningApplication app(options);
    ASSERT_TRUE(app.start()) << app.error().toStdString();

    EXPECT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("riunione Discord \\(com\\.hnc\\.Discord\\)"))))
        << app.log().toStdString();
    // The call's own controls, read through the bus: the microphone and headphones toggles.
    EXPECT_TRUE(app.waitForLog(QRegularExpression(
        QStringLiteral("Discord · microfono acceso · audio attivo .*letti da: microfono interruttore \"Mute\"=0, "
                       "audio interruttore \"Deafen\"=0"))))
        << app.log().toStdString();
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("meeting-accessibility"));
    EXPECT_EQ(app.terminate(), 0);
}

} // namespace
