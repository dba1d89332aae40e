#include "Controller/NotchScreens.h"
#include "Platform/ScreenProvider.h"

#include <gtest/gtest.h>

namespace {

QStringList names(const QList<ScreenDescription> &screens)
{
    QStringList result;
    for (const ScreenDescription &screen : screens)
        result << screen.name;
    return result;
}

ScreenDescription withoutRightStrip(ScreenDescription screen)
{
    screen.auxiliaryTopRight.reset();
    return screen;
}

} // namespace

TEST(NotchScreensTest, MeasuringAScreen)
{
    const struct
    {
        const char *name;
        ScreenDescription screen;
        QSizeF notch;
        bool hardware;
        QSizeF panel;
        double scale;
    } rows[] = {
        {"laptop with a 200 pt housing", notchedScreen("Built-in", QRectF(0, 0, 1512, 982), QSizeF(200, 32)),
         QSizeF(200, 32), true, QSizeF(540, 434), 2},
        {"very wide housing", notchedScreen("Built-in", QRectF(0, 0, 1512, 982), QSizeF(400, 32)), QSizeF(400, 32),
         true, QSizeF(560, 434), 2},
        {"housing on a screen away from the origin",
         notchedScreen("Built-in", QRectF(-1512, -200, 1512, 982), QSizeF(186, 38)), QSizeF(186, 38), true,
         QSizeF(540, 440), 2},
        {"external display, 25 pt menu bar", plainScreen("External", QRectF(1512, 0, 2560, 1440), 25), QSizeF(180, 25),
         false, QSizeF(540, 427), 1},
        {"hidden menu bar", plainScreen("External", QRectF(0, 0, 1920, 1080), 0), QSizeF(180, 24), false,
         QSizeF(540, 426), 1},
        {"thin menu bar", plainScreen("External", QRectF(0, 0, 1920, 1080), 22, 1.5), QSizeF(180, 24), false,
         QSizeF(540, 426), 1.5},
        {"inset without the right strip",
         withoutRightStrip(notchedScreen("Odd", QRectF(0, 0, 1512, 982), QSizeF(200, 32))), QSizeF(180, 32), false,
         QSizeF(540, 434), 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const NotchGeometry geometry = NotchScreens::measure(row.screen);
        EXPECT_EQ(geometry.notchSize, row.notch);
        EXPECT_EQ(geometry.hasHardwareNotch, row.hardware);
        EXPECT_EQ(geometry.panelSize, row.panel);
        EXPECT_EQ(geometry.backingScale, row.scale);
    }
}

TEST(NotchScreensTest, ChoosingTheNotchScreen)
{
    const ScreenDescription first = plainScreen("First", QRectF(0, 0, 1920, 1080), 25);
    const ScreenDescription laptop = notchedScreen("Laptop", QRectF(1920, 0, 1512, 982), QSizeF(200, 32));
    const ScreenDescription third = plainScreen("Third", QRectF(-1280, 0, 1280, 1024), 25);
    const ScreenDescription odd = withoutRightStrip(notchedScreen("Odd", QRectF(0, 0, 1512, 982), QSizeF(200, 32)));

    EXPECT_EQ(NotchScreens::notchScreen({first, laptop, third})->name, QStringLiteral("Laptop"));
    EXPECT_EQ(NotchScreens::notchScreen({first, third})->name, QStringLiteral("First"));
    // Only the left strip counts for the choice, though the measurement draws the notch.
    EXPECT_EQ(NotchScreens::notchScreen({first, odd})->name, QStringLiteral("Odd"));
    EXPECT_FALSE(NotchScreens::notchScreen({}).has_value());
}

TEST(NotchScreensTest, ScreensForEachTarget)
{
    const ScreenDescription first = plainScreen("First", QRectF(0, 0, 1920, 1080), 25);
    const ScreenDescription laptop = notchedScreen("Laptop", QRectF(1920, 0, 1512, 982), QSizeF(200, 32));
    const ScreenDescription third = plainScreen("Third", QRectF(-1280, 0, 1280, 1024), 25);
    const QList<ScreenDescription> three{first, laptop, third};
    const QList<ScreenDescription> plain{first, third};

    const struct
    {
        const char *name;
        ScreenTarget target;
        QList<ScreenDescription> screens;
        QStringList expected;
    } rows[] = {
        {"mac, notch second", ScreenTarget::mac, three, {"Laptop"}},
        {"main, notch second", ScreenTarget::main, three, {"First"}},
        {"all, notch second", ScreenTarget::all, three, {"Laptop", "First", "Third"}},
        {"mac without a notch", ScreenTarget::mac, plain, {"First"}},
        {"all without a notch", ScreenTarget::all, plain, {"First", "Third"}},
        {"mac, no screen", ScreenTarget::mac, {}, {}},
        {"main, no screen", ScreenTarget::main, {}, {}},
        {"all, no screen", ScreenTarget::all, {}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(names(NotchScreens::screensFor(row.target, row.screens)), row.expected);
    }
}

TEST(NotchScreensTest, APanelHangsFromTheTopCentre)
{
    const ScreenDescription laptop = notchedScreen("Laptop", QRectF(1920, -100, 1512, 982), QSizeF(200, 32));
    EXPECT_EQ(NotchScreens::panelFrame(laptop, QSizeF(540, 434)), QRectF(1920 + 756 - 270, -100, 540, 434));
}

TEST(NotchScreensTest, RawValuesRoundTripAndNothingElseParses)
{
    for (ScreenTarget target : {ScreenTarget::mac, ScreenTarget::main, ScreenTarget::all})
        EXPECT_EQ(NotchScreens::screenTargetFromRawValue(NotchScreens::rawValue(target)), target);
    for (NotificationScreens screens :
         {NotificationScreens::all, NotificationScreens::primary, NotificationScreens::others})
        EXPECT_EQ(NotchScreens::notificationScreensFromRawValue(NotchScreens::rawValue(screens)), screens);
    EXPECT_EQ(NotchScreens::rawValue(ScreenTarget::main), QStringLiteral("main"));
    EXPECT_EQ(NotchScreens::rawValue(NotificationScreens::others), QStringLiteral("others"));
    for (const char *bad : {"Mac", "", "primary ", "every"})
        EXPECT_FALSE(NotchScreens::screenTargetFromRawValue(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_FALSE(NotchScreens::notificationScreensFromRawValue(QStringLiteral("mac")).has_value());
}

TEST(NotchScreensTest, ASimulatedNotchSizeIsReadStrictly)
{
    EXPECT_EQ(QtScreenProvider::parseNotchSize(QStringLiteral("200x32")), QSizeF(200, 32));
    EXPECT_EQ(QtScreenProvider::parseNotchSize(QStringLiteral(" 186.5 X 38 ")), QSizeF(186.5, 38));
    for (const char *bad : {"", "200", "200x", "x32", "0x32", "200x0", "-200x32", "200x32x4", "abcxdef"})
        EXPECT_FALSE(QtScreenProvider::parseNotchSize(QString::fromLatin1(bad)).has_value()) << bad;
    // Found by fuzzing: 400 digits read as an infinite width, and the first screen got a notch
    // wider than any screen.
    EXPECT_FALSE(QtScreenProvider::parseNotchSize(QString(400, QLatin1Char('9')) + QStringLiteral("x32")));
    EXPECT_FALSE(QtScreenProvider::parseNotchSize(QStringLiteral("200x") + QString(400, QLatin1Char('9'))));
}
