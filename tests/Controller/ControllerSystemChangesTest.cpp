#include "ControllerTestSupport.h"

#include "Media/OutputVolume.h"
#include "Platform/Backlight.h"

namespace {

using Key = MediaKeyInterceptor::Key;
using HUDKind = NotchHUD::Kind;
using Reading = OutputVolume::Reading;

Reading speakers(double level, bool muted = false)
{
    return Reading{QStringLiteral("alsa_output.pci.analog-stereo"), level, muted, true};
}

// The controller with an output and a panel that report changes made elsewhere.
class ControllerSystemChangesTest : public ControllerTest
{
protected:
    NotchController &makeWatching()
    {
        addSources = [this](NotchControllerSources &s) {
            s.volume = own(volume, std::make_unique<ScriptedOutputVolume>());
            s.brightness = own(brightness, std::make_unique<ScriptedBrightness>());
            brightness->current = 0.5;
        };
        NotchController &c = make();
        c.start();
        return c;
    }
    NotchHUD &hud() { return *model().hud(); }
    // Lets any HUD close, so the next one is seen opening.
    void settle() { scheduler->advance(3.0); }
    bool hudOpened() const { return controller->model()->hud()->isUp(); }

    ScriptedOutputVolume *volume = nullptr;
    ScriptedBrightness *brightness = nullptr;
};

} // namespace

TEST_F(ControllerSystemChangesTest, VolumeChangedElsewhereShowsItsHud)
{
    const struct
    {
        const char *name;
        std::optional<Reading> reading;
        bool fresh;
        bool shown;
        double level;
        bool muted;
        double direction;
    } steps[] = {
        {"the first reading is only recorded", speakers(0.5), true, false},
        {"down to 30 %", speakers(0.3), false, true, 0.3, false, -1},
        {"muted: no direction", speakers(0.3, true), false, true, 0.3, true, 0},
        {"the same reading again", speakers(0.3, true), false, false},
        {"unmuted and up at once", speakers(0.45), false, true, 0.45, false, 0},
        {"another output became the default",
         Reading{QStringLiteral("bluez_sink.headphones"), 0.9, false, true}, false, false},
        {"a change on the new output", Reading{QStringLiteral("bluez_sink.headphones"), 0.95, false, true}, false,
         true, 0.95, false, 1},
        {"the sound server went away", std::nullopt, false, false},
        {"its first reading after coming back", speakers(0.2), true, false},
        {"an output without a volume", Reading{QStringLiteral("hdmi"), 0, false, false}, false, false},
        {"a change of it", Reading{QStringLiteral("hdmi"), 0.7, false, false}, false, false},
    };
    makeWatching();
    ASSERT_TRUE(volume->watching);
    for (const auto &step : steps) {
        settle();
        volume->report(step.reading, step.fresh);
        EXPECT_EQ(hudOpened(), step.shown) << step.name;
        if (!step.shown)
            continue;
        EXPECT_EQ(hud().kind(), HUDKind::volume) << step.name;
        EXPECT_DOUBLE_EQ(hud().targetLevel(), step.level) << step.name;
        EXPECT_EQ(hud().muted(), step.muted) << step.name;
        EXPECT_EQ(hud().direction(), step.direction) << step.name;
    }
}

TEST_F(ControllerSystemChangesTest, TheNotchsOwnWritesDoNotComeBackAsASecondHud)
{
    makeWatching();
    volume->report(speakers(0.5), true);

    const struct
    {
        const char *name;
        Key key;
        QList<Reading> echoes; // what the server reports of the key's writes, in order
    } presses[] = {
        {"volume up", Key::volumeUp, {speakers(0.5625)}},
        {"volume down", Key::volumeDown, {speakers(0.5)}},
        {"the mute key", Key::mute, {speakers(0.5, true)}},
    };
    for (const auto &press : presses) {
        settle();
        ASSERT_TRUE(mediaKeys->press(press.key)) << press.name;
        ASSERT_TRUE(hudOpened()) << press.name;
        // The echoes arrive a moment later; the HUD still closes 1.6 s after the press.
        scheduler->advance(0.3);
        for (const Reading &echo : press.echoes)
            volume->report(echo);
        scheduler->advance(1.3 + 0.01);
        EXPECT_EQ(hud().phase(), NotchHUD::Phase::closing) << press.name << ": the echo restarted the hold";
    }

    // A change made elsewhere inside the same second still shows.
    settle();
    ASSERT_TRUE(mediaKeys->press(Key::volumeUp));
    scheduler->advance(0.3);
    volume->report(speakers(0.25));
    scheduler->advance(1.3 + 0.01);
    EXPECT_TRUE(hudOpened()) << "another level during the echo window is no echo";
    EXPECT_DOUBLE_EQ(hud().targetLevel(), 0.25);
}

TEST_F(ControllerSystemChangesTest, VolumeDownToZeroEchoesBothWrites)
{
    makeWatching();
    volume->level = 0.0625;
    volume->report(speakers(0.0625), true);
    ASSERT_TRUE(mediaKeys->press(Key::volumeDown));
    scheduler->advance(0.2);
    // The level is read between the two writes, then with the mute.
    volume->report(speakers(0.0));
    volume->report(speakers(0.0, true));
    scheduler->advance(1.4 + 0.01);
    EXPECT_EQ(hud().phase(), NotchHUD::Phase::closing);
}

TEST_F(ControllerSystemChangesTest, BrightnessChangedElsewhereShowsItsHudButTheRampDoesNot)
{
    makeWatching();
    ASSERT_TRUE(brightness->watching);
    brightness->change(0.8);
    ASSERT_TRUE(hudOpened()) << "a change from the desktop";
    EXPECT_EQ(hud().kind(), HUDKind::brightness);
    EXPECT_DOUBLE_EQ(hud().targetLevel(), 0.8);
    EXPECT_EQ(hud().direction(), 1);

    settle();
    ASSERT_TRUE(mediaKeys->press(Key::brightnessDown));
    // The panel reports each step of the ramp as the kernel takes it.
    for (double level : brightness->writes)
        brightness->change(level);
    scheduler->advance(0.2);
    for (double level : brightness->writes)
        brightness->change(level);
    scheduler->advance(1.4 + 0.01);
    EXPECT_EQ(hud().phase(), NotchHUD::Phase::closing) << "the ramp's steps showed as changes";

    settle();
    brightness->change(0.2);
    EXPECT_TRUE(hudOpened()) << "after the ramp, a change elsewhere shows again";
    EXPECT_EQ(hud().direction(), -1);
}

TEST_F(ControllerSystemChangesTest, TheHudSwitchGovernsChangesMadeElsewhereToo)
{
    NotchController &c = makeWatching();
    volume->report(speakers(0.5), true);
    c.setSystemHUDEnabled(false);
    volume->report(speakers(0.2));
    brightness->change(0.9);
    EXPECT_FALSE(hudOpened());
    c.setSystemHUDEnabled(true);
    volume->report(speakers(0.3));
    EXPECT_TRUE(hudOpened()) << "the level recorded while off is the one the next change starts from";
    EXPECT_EQ(hud().direction(), 1);
}

TEST_F(ControllerTest, CapsLockShowsItsHudWhileItsSwitchIsOn)
{
    NotchController &c = make();
    c.start();
    NotchHUD &hud = *model().hud();

    modifierKeys->setCapsLock(true);
    EXPECT_TRUE(hud.isUp());
    EXPECT_EQ(hud.kind(), NotchHUD::Kind::capsLock);
    EXPECT_FALSE(hud.muted()) << "on";
    scheduler->advance(1.1 + 0.01);
    EXPECT_EQ(hud.phase(), NotchHUD::Phase::closing) << "held 1.1 s";

    scheduler->advance(2.0);
    defaults->set(QStringLiteral("capsLockHUD"), false);
    modifierKeys->setCapsLock(false);
    EXPECT_FALSE(hud.isUp());
    EXPECT_FALSE(c.capsLockOn()) << "the state follows while the switch is off";
    defaults->set(QStringLiteral("capsLockHUD"), true);
    modifierKeys->setCapsLock(true);
    EXPECT_TRUE(hud.isUp()) << "only the next change shows";
}
