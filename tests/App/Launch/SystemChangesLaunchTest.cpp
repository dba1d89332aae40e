#include "Platform/PulseAudioServer.h"
#include "support/DesktopSchemas.h"
#include "support/RunningApplication.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// Where the HUD opens below the simulated 200 × 32 notch: a ring of 116 × 116 or a pill.
QRect hudRect()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QRect(screen.center().x() - 58, 50, 116, 116).adjusted(10, 10, -10, -10);
}

// Share of the HUD's area drawn in colour: the ring's segments, the badge, the symbol.
int colouredShare(const QImage &image, const QRect &rect)
{
    int coloured = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c(image.pixel(x, y));
            coloured += qGray(c.rgb()) > 40;
        }
    }
    return coloured * 100 / (rect.width() * rect.height());
}

// The application's time stamp on its first log line matching `pattern` after `from` (the pattern
// below puts one before each line).
std::optional<QDateTime> stampOf(const QString &log, const QRegularExpression &pattern, qsizetype from)
{
    const QStringList lines = log.mid(from).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (pattern.match(line).hasMatch())
            return QDateTime::fromString(line.left(23), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
    return std::nullopt;
}

class SystemChangesLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server the tests run under";
        if (!schemas.ok())
            GTEST_SKIP() << schemas.error().toStdString();
        if (!pulse.start())
            GTEST_SKIP() << pulse.error();
        RunningApplication::Options options;
        options.logRules = {QStringLiteral("quillanthor.controller.panels.debug=true"),
                            QStringLiteral("quillanthor.notch.phase.debug=true"),
                            QStringLiteral("quillanthor.notch.hud.debug=true"),
                            QStringLiteral("quillanthor.media.pulse.debug=true"),
                            QStringLiteral("quillanthor.platform.motionpreference.debug=true")};
        QProcessEnvironment extra = pulse.clientEnvironment();
        for (const QString &name : extra.keys()) {
            if (!name.startsWith(QLatin1String("PULSE_")))
                extra.remove(name);
        }
        extra.insert(QStringLiteral("GSETTINGS_SCHEMA_DIR"), schemas.path());
        extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        extra.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
                     QStringLiteral("%{time yyyy-MM-ddTHH:mm:ss.zzz} %{category} %{message}"));
        options.extraEnvironment = extra;
        app = std::make_unique<RunningApplication>(options);
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        ASSERT_TRUE(await("panel on screen at"));
        ASSERT_TRUE(await("default output quill_null")) << "the sound server was not reached";
        // The greeting comes and goes first; the HUDs are looked at on a quiet notch.
        ASSERT_TRUE(await("phase shown"));
        ASSERT_TRUE(await("phase idle", 20000));
    }
    void TearDown() override
    {
        if (app && app->isRunning())
            EXPECT_EQ(app->terminate(), 0) << app->log().toStdString();
    }

    bool await(const QString &pattern, int timeoutMs = 15000)
    {
        const bool found = app->waitForLog(QRegularExpression(pattern), timeoutMs);
        if (!found)
            ADD_FAILURE() << "no log line " << pattern.toStdString() << "\n" << app->log().right(4000).toStdString();
        return found;
    }
    // Runs a desktop tool with the application's environment (its buses, home and schemas).
    bool run(const QString &program, const QStringList &arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(app->environment());
        tool.start(program, arguments);
        const bool ok = tool.waitForFinished(15000) && tool.exitCode() == 0;
        if (!ok)
            ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                          << tool.readAllStandardError().toStdString();
        return ok;
    }
    // Waits until the HUD is drawn below the notch and keeps the screen for a person to look at.
    void shotOfHud(const QString &name)
    {
        // The HUD lives a second or two, counted from its request: on a loaded machine a grab of
        // the whole screen can take longer than the HUD is drawn, so only the band it opens in is read.
        const QRect band(0, 0, QGuiApplication::primaryScreen()->geometry().width(), hudRect().bottom() + 40);
        QImage shot;
        const bool drawn = QTest::qWaitFor(
            [&] {
                shot = RunningApplication::grabScreenArea(band);
                return colouredShare(shot, hudRect()) >= 3;
            },
            5000);
        RunningApplication::keepShot(shot, name);
        EXPECT_TRUE(drawn) << name.toStdString() << ": no HUD drawn below the notch\n"
                           << app->log().right(3000).toStdString();
    }
    int count(const QString &pattern) const { return int(app->log().count(QRegularExpression(pattern))); }

    DesktopSchemas schemas;
    PulseAudioServer pulse;
    std::unique_ptr<RunningApplication> app;
};

} // namespace

TEST_F(SystemChangesLaunch, TheDesktopsOwnChangesShowTheNotchsHuds)
{
    // The volume, changed by another program on the sound server.
    qsizetype mark = app->log().size();
    const QDateTime sent = QDateTime::currentDateTime();
    ASSERT_TRUE(run(QStringLiteral("pactl"), {"set-sink-volume", "@DEFAULT_SINK@", "30%"}));
    ASSERT_TRUE(await("show volume 0.30 unmuted"));
    if (const std::optional<QDateTime> shown = stampOf(app->log(), QRegularExpression("show volume 0.30"), mark))
        std::cout << "[ figure ] pactl → volume HUD request in the application: " << sent.msecsTo(*shown)
                  << " ms (pactl's own start included)\n";
    shotOfHud(QStringLiteral("system-changes-volume-30"));

    ASSERT_TRUE(run(QStringLiteral("pactl"), {"set-sink-mute", "@DEFAULT_SINK@", "1"}));
    ASSERT_TRUE(await("show volume 0.30 muted"));
    shotOfHud(QStringLiteral("system-changes-volume-muted"));

    // No desktop holds the volume keys here: the notch takes them, sets the volume and shows
    // one HUD; the server's report of that write is no second one.
    ASSERT_TRUE(run(QStringLiteral("xdotool"), {"key", "XF86AudioRaiseVolume"}));
    ASSERT_TRUE(await("show volume 0.3[78] unmuted"));
    ASSERT_TRUE(run(QStringLiteral("pactl"), {"set-sink-volume", "@DEFAULT_SINK@", "50%"}));
    ASSERT_TRUE(await("show volume 0.50 unmuted"));
    EXPECT_EQ(count("show volume 0.3[78]"), 1) << app->log().toStdString();

    // Caps lock, toggled on the keyboard.
    mark = app->log().size();
    ASSERT_TRUE(run(QStringLiteral("xdotool"), {"key", "Caps_Lock"}));
    ASSERT_TRUE(await("show capsLock 0.00 unmuted"));
    shotOfHud(QStringLiteral("system-changes-caps-lock"));
    ASSERT_TRUE(run(QStringLiteral("xdotool"), {"key", "Caps_Lock"}));
    ASSERT_TRUE(await("show capsLock 0.00 muted"));

    // GNOME's Do Not Disturb, switched on in its settings (through the session's dconf).
    ASSERT_TRUE(run(QStringLiteral("gsettings"), {"set", "org.gnome.desktop.notifications", "show-banners", "false"}));
    ASSERT_TRUE(await("show focus"));
    shotOfHud(QStringLiteral("system-changes-focus"));

    // GNOME's animations switched off: reduced motion takes effect at once.
    ASSERT_TRUE(run(QStringLiteral("gsettings"), {"set", "org.gnome.desktop.interface", "enable-animations", "false"}));
    ASSERT_TRUE(await("reduced motion on \\(system true"));
    ASSERT_TRUE(run(QStringLiteral("gsettings"), {"set", "org.gnome.desktop.interface", "enable-animations", "true"}));
    ASSERT_TRUE(await("reduced motion off"));
}
