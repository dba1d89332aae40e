/*
 * Tests the settings helpers: SettingsKit's row symbols, stored switches and side effects;
 * CopyFeedback's timing; pull-action titles; the palette's appearance choice; the Bluetooth rune's
 * path; and the flow background's frames. The fixture builds a MotionPreference over a scripted
 * system motion setting and the test defaults, then a SettingsKit over both. It gives the kit a
 * recording haptics object and keeps a raw pointer to it for inspection, while the kit holds the
 * object itself. Timed behaviour runs on the virtual scheduler, so advance moves time.
 */
#include "Platform/HapticFeedback.h"
#include "Platform/MotionPreference.h"
#include "Platform/SystemMotionSetting.h"
#include "Settings/BluetoothGlyph.h"
#include "Settings/CopyFeedback.h"
#include "Settings/FlowBackground.h"
#include "Settings/SettingsHost.h"
#include "Settings/SettingsKit.h"
#include "Settings/SettingsPalette.h"
#include "Platform/ColorSchemeSource.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

class SettingsKitTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The motion preference is made first because the kit is built over its pointer.
        motion = std::make_unique<MotionPreference>(&system, defaults.get());
        kit = std::make_unique<SettingsKit>(defaults.get(), motion.get());
        auto recording = std::make_unique<RecordingHapticFeedback>();
        // The raw pointer is taken before the object is moved into the kit; it stays usable as
        // long as the kit lives.
        haptics = recording.get();
        kit->setHaptics(std::move(recording));
    }

    ScriptedSystemMotionSetting system;
    std::unique_ptr<MotionPreference> motion;
    std::unique_ptr<SettingsKit> kit;
    RecordingHapticFeedback *haptics = nullptr;
};

TEST_F(SettingsKitTest, RowSymbolsTakeTheOutlineOnlyWhereTheCatalogueHasIt)
{
    QStringList asked;
    // The fake catalogue records every name it is asked about and knows only bell and gearshape.
    const auto catalogue = [&](const QString &name) {
        asked << name;
        return name == QLatin1String("bell") || name == QLatin1String("gearshape");
    };
    // A .fill name is looked up without its suffix and the outline is kept only when it exists.
    // For example, video.fill asks for video, finds none and stays video.fill.
    EXPECT_EQ(SettingsKit::rowSymbol("bell.fill", catalogue), "bell");
    EXPECT_EQ(SettingsKit::rowSymbol("gearshape.fill", catalogue), "gearshape");
    EXPECT_EQ(SettingsKit::rowSymbol("video.fill", catalogue), "video.fill");
    EXPECT_EQ(SettingsKit::rowSymbol("headphones", catalogue), "headphones");
    // A name without .fill is never looked up, so headphones adds nothing to the asked list.
    EXPECT_EQ(asked, (QStringList{"bell", "gearshape", "video"}));

    asked.clear();
    EXPECT_EQ(SettingsKit::rowSymbol("custom.bluetooth", catalogue), "custom.bluetooth");
    // The custom Bluetooth symbol is returned as it is, without asking the catalogue.
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SettingsKitTest, DefaultsSwitchShowsTheFallbackAndWritesNothingUntilFlipped)
{
    // A missing key reads as the given fallback, and reading it stores nothing.
    EXPECT_TRUE(kit->storedBool("someSwitch", true));
    EXPECT_FALSE(kit->storedBool("someSwitch", false));
    EXPECT_FALSE(defaults->contains("someSwitch"));
    defaults->set("someSwitch", QStringLiteral("true"));
    EXPECT_FALSE(kit->storedBool("someSwitch", false)); // a non-Bool reads as the fallback
    // Only an explicit store writes, and it writes a JSON boolean.
    kit->storeBool("someSwitch", true);
    EXPECT_EQ(defaults->value("someSwitch"), QJsonValue(true));
}

TEST_F(SettingsKitTest, HapticSwitchTapsOnceWhenTurnedOnAndNeverWhenOff)
{
    // Turning the switch off stores false but plays nothing; turning it on plays exactly one
    // alignment pattern.
    kit->setHapticFeedback(false);
    EXPECT_TRUE(haptics->played.isEmpty());
    EXPECT_EQ(defaults->value("hapticFeedback"), QJsonValue(false));
    kit->setHapticFeedback(true);
    EXPECT_EQ(haptics->played, QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::alignment});
}

TEST_F(SettingsKitTest, MeetingSwitchStoresThenPollsAtOnce)
{
    DefaultsSettingsHost host(defaults.get());
    // The value is stored first, then the host is asked once to poll meetings.
    kit->setMeetingControls(false, &host);
    EXPECT_EQ(defaults->value("meetingControls"), QJsonValue(false));
    EXPECT_EQ(host.requests, QStringList{"pollMeetings"});
}

TEST_F(SettingsKitTest, ReduceMotionSwitchIsOnAndLockedUnderTheSystemOption)
{
    kit->setReduceMotion(true);
    EXPECT_TRUE(motion->appReduce());
    kit->setReduceMotion(false);
    // With the system option off, the shown value is the in-app one, which is now false.
    EXPECT_FALSE(kit->reduceMotionShown());

    system.setReduceMotion(true);
    motion->refresh();
    EXPECT_TRUE(kit->systemReduceMotion());
    // Under the system option, the row shows on whatever the in-app value holds.
    EXPECT_TRUE(kit->reduceMotionShown());
    kit->setReduceMotion(true); // disabled: nothing is written
    EXPECT_EQ(defaults->value("reduceMotionInApp"), QJsonValue(false));

    system.setReduceMotion(false);
    motion->refresh();
    // After the system option is cleared and the preference is refreshed, the stored in-app false
    // is shown again.
    EXPECT_FALSE(kit->reduceMotionShown()); // the in-app value shows again
}

TEST_F(SettingsKitTest, TwoCopiesOneSecondApartShowCopiedUntilOnePointSixAfterTheFirst)
{
    CopyFeedback feedback;
    // Worked trace: presses at 0 s and 1.0 s. At 1.59 s the second press is 0.59 s old and copied
    // still shows. At 1.61 s it is gone, so the window runs 1.6 s from the first press and the
    // second press did not extend it.
    feedback.pressed();
    scheduler->advance(1.0);
    feedback.pressed();
    EXPECT_TRUE(feedback.copied());
    scheduler->advance(0.59);
    EXPECT_TRUE(feedback.copied());
    scheduler->advance(0.02);
    EXPECT_FALSE(feedback.copied());
    scheduler->advance(1.0);
    EXPECT_FALSE(feedback.copied());
}

TEST(SettingsHost, PullActionTitlesReadAnUnknownValueAsTheTray)
{
    EXPECT_EQ(SettingsHost::pullActionTitle("none"), "Niente");
    EXPECT_EQ(SettingsHost::pullActionTitle("aiUsage"), "Mostra i consumi AI");
    EXPECT_EQ(SettingsHost::pullActionTitle("fileTray"), "Apri il vassoio file");
    // Any value other than the known ones, including an empty string, gets the file-tray title.
    EXPECT_EQ(SettingsHost::pullActionTitle("teleport"), "Apri il vassoio file");
    EXPECT_EQ(SettingsHost::pullActionTitle(""), "Apri il vassoio file");
}

TEST(SettingsPalette, AppearanceChoosesTheValuesAndNoPreferenceIsLight)
{
    // The fixed scheme stands for the desktop's preference, and false gives light values: black
    // ink on white.
    FixedColorScheme scheme(false);
    SettingsPalette palette(&scheme);
    EXPECT_EQ(palette.settingsInk(), QColor(Qt::black));
    EXPECT_EQ(palette.settingsBackground(), QColor(Qt::white));
    scheme.setDark(true);
    EXPECT_TRUE(palette.dark());
    EXPECT_EQ(palette.settingsInk(), QColor(Qt::white));
    EXPECT_EQ(palette.settingsInkInverse(), QColor(Qt::black));
    EXPECT_NE(palette.settingsBackground(), QColor(Qt::white));
    palette.setAppearance("light");
    EXPECT_FALSE(palette.dark());
    // An appearance value other than light is taken as following the desktop, and the scheme is
    // dark at this point.
    palette.setAppearance("high-contrast");
    EXPECT_TRUE(palette.dark()); // back to following the desktop
}

TEST(BluetoothGlyph, TheRuneIsAnOpenPathThroughItsSixPoints)
{
    // For the rect at (10, 20) sized 8 × 16, x runs from 10 to 18 with 14 in the middle, and y
    // runs from 20 to 36, with 24 and 32 at a quarter and three quarters of the height.
    const QPainterPath path = BluetoothGlyph::runePath(QRectF(10, 20, 8, 16));
    // Six elements: one move and five line segments, with none joining back to the start.
    ASSERT_EQ(path.elementCount(), 6);
    const QList<QPointF> expected = {{10, 24}, {18, 32}, {14, 36}, {14, 20}, {18, 24}, {10, 32}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(QPointF(path.elementAt(i)), expected[i]) << i;
}

QImage flowFrame(bool dark, QSize size, double t)
{
    // Each frame is drawn on a fresh transparent premultiplied image, so two calls with the same
    // inputs can be compared pixel for pixel.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    FlowBackground::drawFlow(painter, dark, size.width(), size.height(), t);
    return image;
}

TEST(FlowBackground, AFrameIsAPureFunctionOfSizeLookAndTime)
{
    EXPECT_EQ(flowFrame(false, {320, 200}, 8), flowFrame(false, {320, 200}, 8));
    // Same size, look and time give identical images; changing only the time from 8 to 20 changes
    // them.
    EXPECT_NE(flowFrame(false, {320, 200}, 8), flowFrame(false, {320, 200}, 20));
    const QImage dark = flowFrame(true, {320, 200}, 8);
    const QImage light = flowFrame(false, {320, 200}, 8);
    EXPECT_NE(dark, light);
    // Corners show mostly the base colour: dark purple-grey against near-white.
    EXPECT_LT(qGray(dark.pixel(2, 198)), qGray(light.pixel(2, 198)));
    // With the flag on, an input of 1000 maps to 8.0; with it off, the same input gives 2600.0.
    EXPECT_DOUBLE_EQ(FlowBackground::flowTime(1000, true), 8.0);
    EXPECT_DOUBLE_EQ(FlowBackground::flowTime(1000, false), 2600.0);
}

} // namespace
