#include "support/RunningApplication.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QStringList launchLogRules{QStringLiteral("quillanthor.controller.panels.debug=true"),
                                 QStringLiteral("quillanthor.notch.phase.debug=true")};

// The simulated notch (200 × 32) hangs from the top centre of the primary screen.
QRect notchRect()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QRect(screen.center().x() - 100, 0, 200, 32).adjusted(8, 2, -8, -2);
}

// Where the greeting card hangs below it.
QRect cardRect()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QRect(screen.center().x() - 150, 36, 300, 90);
}

int darkShare(const QImage &image, const QRect &rect)
{
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 24;
    }
    return dark * 100 / (rect.width() * rect.height());
}

} // namespace

// Used to go wrong: as root, Chromium's refused sandbox ended the whole application at launch,
// although every web session is off until the user switches one on.
TEST(ApplicationLaunch, StartsWithItsNotchDrawnAndKeepsRunningWhateverTheWebEngineMayDo)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server the tests run under";
    const QImage before = RunningApplication::grabScreen();

    RunningApplication::Options options;
    options.logRules = launchLogRules;
    RunningApplication app(options);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("panel on screen at")))) << app.log().toStdString();
    // The greeting is the first card; once it is shown the notch and its card are on screen.
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown")))) << app.log().toStdString();

    // Its content fades in over the next frames.
    QImage after;
    QTest::qWaitFor(
        [&] {
            after = RunningApplication::grabScreen();
            return darkShare(after, cardRect()) < darkShare(before, cardRect());
        },
        5000);
    RunningApplication::keepShot(after, QStringLiteral("launch-greeting"));
    EXPECT_GE(darkShare(after, notchRect()), 90) << "the notch is not drawn black";
    // The greeting's text and hand stand out below the notch, where nothing was before.
    EXPECT_LT(darkShare(after, cardRect()), darkShare(before, cardRect())) << "no card below the notch";
    EXPECT_TRUE(app.isRunning()) << app.log().toStdString();
    EXPECT_FALSE(app.log().contains(QStringLiteral("Running as root without --no-sandbox")));
    if (::geteuid() == 0)
        EXPECT_TRUE(app.log().contains(QStringLiteral("non disponibili quando l'applicazione gira come root")))
            << app.log().toStdString();
}
