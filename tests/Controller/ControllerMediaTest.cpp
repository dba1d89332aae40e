#include "ControllerTestSupport.h"

#include "Media/ExternalDisplays.h"
#include "Media/OutputVolume.h"
#include "Platform/Backlight.h"

namespace {

using Key = MediaKeyInterceptor::Key;
using HUDKind = NotchHUD::Kind;

// The controller with a settable output, a built-in panel and one external monitor, whose
// pointer position the test chooses.
class ControllerMediaTest : public ControllerTest
{
protected:
    NotchController &makeWithMedia()
    {
        addSources = [this](NotchControllerSources &s) {
            s.volume = own(volume, std::make_unique<ScriptedOutputVolume>());
            s.brightness = own(brightness, std::make_unique<ScriptedBrightness>());
            brightness->current = 0.5;
            auto ddc = std::make_unique<FakeDdcBackend>();
            ddc->reply = DdcBackend::Luminance{50, 100};
            s.externalDisplays = std::make_unique<ExternalDisplays>(std::move(ddc));
            externals = s.externalDisplays.get();
            s.externalDisplayUnderPointer = [this] { return pointerOnExternal; };
        };
        NotchController &c = make();
        c.start();
        return c;
    }
    bool press(Key key, bool fine = false) { return mediaKeys->press(key, fine); }

    ScriptedOutputVolume *volume = nullptr;
    ScriptedBrightness *brightness = nullptr;
    ExternalDisplays *externals = nullptr;
    std::optional<quint32> pointerOnExternal;
};

} // namespace

TEST_F(ControllerMediaTest, VolumeKeysSnapToTheGridMoveOneStepAndMuteAtZero)
{
    struct Case
    {
        const char *name;
        double from;
        bool mutedBefore;
        Key key;
        bool fine;
        double to;
        bool mutedAfter;
    };
    const QList<Case> cases = {
        {"up from the middle", 0.5, false, Key::volumeUp, false, 0.5625, false},
        {"up near the top is clamped", 0.97, false, Key::volumeUp, false, 1.0, false},
        {"down to zero mutes", 0.03, false, Key::volumeDown, false, 0.0, true},
        {"up from zero unmutes", 0.0, true, Key::volumeUp, false, 0.0625, false},
        {"off the grid snaps first", 0.53, false, Key::volumeUp, false, 0.5625, false},
        {"the fine step", 0.5, false, Key::volumeUp, true, 0.515625, false},
    };
    makeWithMedia();
    for (const Case &c : cases) {
        volume->level = c.from;
        volume->isMuted = c.mutedBefore;
        EXPECT_TRUE(press(c.key, c.fine)) << c.name;
        EXPECT_DOUBLE_EQ(volume->level, c.to) << c.name;
        EXPECT_EQ(volume->isMuted, c.mutedAfter) << c.name;
        EXPECT_EQ(model().hud()->kind(), HUDKind::volume) << c.name;
        EXPECT_DOUBLE_EQ(model().hud()->targetLevel(), c.to) << c.name;
        EXPECT_FALSE(model().hud()->muted()) << c.name;
    }
}

TEST_F(ControllerMediaTest, MuteKeyTogglesAndTheHUDShowsTheCurrentVolume)
{
    makeWithMedia();
    volume->level = 0.4;
    volume->isMuted = true;
    EXPECT_TRUE(press(Key::mute));
    EXPECT_FALSE(volume->isMuted);
    EXPECT_FALSE(model().hud()->muted());
    EXPECT_DOUBLE_EQ(model().hud()->targetLevel(), 0.4);
    EXPECT_TRUE(press(Key::mute));
    EXPECT_TRUE(model().hud()->muted());
}

TEST_F(ControllerMediaTest, KeysNothingCanServeAreLeftToTheSystem)
{
    makeWithMedia();
    volume->isSettable = false;
    brightness->current.reset();
    for (Key key : {Key::volumeUp, Key::volumeDown, Key::mute, Key::brightnessUp, Key::brightnessDown})
        EXPECT_FALSE(press(key)) << int(key);
    EXPECT_TRUE(volume->volumeWrites.isEmpty());
    EXPECT_TRUE(volume->muteWrites.isEmpty());
    EXPECT_EQ(model().hud()->phase(), NotchHUD::Phase::hidden);
}

TEST_F(ControllerTest, WithoutOutputOrPanelTheMediaKeysAreLeftToTheSystem)
{
    make().start();
    EXPECT_FALSE(mediaKeys->press(MediaKeyInterceptor::Key::volumeUp));
    EXPECT_FALSE(mediaKeys->press(MediaKeyInterceptor::Key::brightnessUp));
}

TEST_F(ControllerMediaTest, BrightnessRampsInEightEasedStepsToTheNewLevel)
{
    NotchController &c = makeWithMedia();
    EXPECT_TRUE(press(Key::brightnessUp));
    EXPECT_EQ(model().hud()->kind(), HUDKind::brightness);
    EXPECT_DOUBLE_EQ(model().hud()->targetLevel(), 0.5625);
    ASSERT_EQ(brightness->writes.size(), 1);
    EXPECT_DOUBLE_EQ(brightness->writes[0], 0.5 + 0.0625 * 0.330078125);
    EXPECT_EQ(c.brightnessTarget(), 0.5625);
    scheduler->advance(0.2);
    EXPECT_EQ(brightness->writes.size(), 8);
    EXPECT_DOUBLE_EQ(brightness->writes.last(), 0.5625);
    EXPECT_FALSE(c.brightnessTarget().has_value());
}

TEST_F(ControllerMediaTest, ASecondPressDuringARampStartsFromTheFirstOnesGoal)
{
    NotchController &c = makeWithMedia();
    brightness->followWrites = false; // the panel still reads 0.5 while the ramp runs
    EXPECT_TRUE(press(Key::brightnessUp));
    scheduler->advance(0.03);
    EXPECT_TRUE(press(Key::brightnessUp));
    EXPECT_DOUBLE_EQ(model().hud()->targetLevel(), 0.625);
    EXPECT_EQ(c.brightnessTarget(), 0.625);
    scheduler->advance(0.2);
    EXPECT_DOUBLE_EQ(brightness->writes.last(), 0.625);
    // The first ramp stopped when the second began: 3 of its steps, then 8 of the second.
    EXPECT_EQ(brightness->writes.size(), 3 + 8);
}

TEST_F(ControllerMediaTest, BrightnessKeysOverAnExternalMonitorDriveItOverDDC)
{
    makeWithMedia();
    pointerOnExternal = 7;
    EXPECT_TRUE(press(Key::brightnessUp));
    EXPECT_EQ(model().hud()->kind(), HUDKind::externalBrightness);
    EXPECT_DOUBLE_EQ(model().hud()->targetLevel(), 0.5625);
    EXPECT_TRUE(brightness->writes.isEmpty());
    externals->waitForWrites();

    // With "externalBrightnessHUD" off the keys keep to the built-in panel.
    defaults->set(QStringLiteral("externalBrightnessHUD"), false);
    EXPECT_TRUE(press(Key::brightnessDown));
    EXPECT_EQ(model().hud()->kind(), HUDKind::brightness);
    EXPECT_DOUBLE_EQ(model().hud()->targetLevel(), 0.4375);
}

TEST_F(ControllerMediaTest, AFocusChangeShowsItsHUDWhileTheSwitchIsOn)
{
    makeWithMedia();
    focus->change({QStringLiteral("dnd"), QStringLiteral("Non disturbare"), QStringLiteral("moon.fill")}, true);
    EXPECT_EQ(model().hud()->kind(), HUDKind::focus);
    EXPECT_EQ(model().hud()->focusName(), QStringLiteral("Non disturbare"));
    EXPECT_EQ(model().hud()->focusSymbol(), QStringLiteral("moon.fill"));
    EXPECT_TRUE(model().hud()->focusActive());

    scheduler->advance(5);
    defaults->set(QStringLiteral("focusHUD"), false);
    focus->change({QStringLiteral("work"), QStringLiteral("Lavoro"), QStringLiteral("briefcase.fill")}, true);
    EXPECT_EQ(model().hud()->focusName(), QStringLiteral("Non disturbare"));
}

TEST_F(ControllerMediaTest, ANewTrackPostsTheMediaCardWithItsIntroButNotWhileLocked)
{
    NotchController &c = makeWithMedia();
    c.screenDidLock();
    spotify->onNewTrack(true);
    scheduler->advance(0);
    EXPECT_FALSE(model().current().has_value());
    EXPECT_TRUE(model().queue.isEmpty());

    c.screenDidUnlock();
    scheduler->advance(3);
    spotify->onNewTrack(true);
    scheduler->advance(0);
    ASSERT_TRUE(model().current().has_value());
    EXPECT_EQ(model().current()->kind, NotchNotification::Kind::media);
    EXPECT_TRUE(model().current()->mediaIntro);

    // The next track while the card is up replaces it in place, keeping its tabs.
    scheduler->advance(2);
    ASSERT_EQ(model().phase(), NotchModel::Phase::shown);
    const QUuid first = model().current()->id();
    spotify->onNewTrack(false);
    EXPECT_NE(model().current()->id(), first);
    EXPECT_FALSE(model().current()->mediaIntro);
}
