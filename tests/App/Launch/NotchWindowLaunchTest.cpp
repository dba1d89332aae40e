#include "support/RunningApplication.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

const QStringList panelLogRules{QStringLiteral("quillanthor.controller.panels.debug=true"),
                                QStringLiteral("quillanthor.notch.phase.debug=true")};

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QPoint screenCentreTop()
{
    return QPoint(QGuiApplication::primaryScreen()->geometry().center().x(), 0);
}

// Inside the notch panel's rectangle, away from the notch and from any card: only the panel's
// transparent part is there.
QRect emptyPanelCorner()
{
    return QRect(screenCentreTop() + QPoint(-262, 4), QSize(24, 24));
}

QRect drawnNotch()
{
    return QRect(screenCentreTop() + QPoint(-92, 2), QSize(184, 26));
}

int darkPercent(const QImage &image, const QRect &rect)
{
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 24;
    }
    return dark * 100 / (rect.width() * rect.height());
}

int changedShare(const QImage &before, const QImage &after, const QRect &rect)
{
    int changed = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    }
    return changed * 100 / (rect.width() * rect.height());
}

bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The root window painted grey for the test's life, so what hides it shows in a screenshot.
class GreyDesktop
{
public:
    GreyDesktop() { paint(0x808080); }
    ~GreyDesktop()
    {
        paint(0);
        xcb_disconnect(m_connection);
    }

private:
    void paint(quint32 pixel)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_change_window_attributes(m_connection, root, XCB_CW_BACK_PIXEL, &pixel);
        xcb_clear_area(m_connection, 0, root, 0, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t *m_connection = xcb_connect(nullptr, nullptr);
};

} // namespace

// Used to go wrong: the panel let clicks through until a 30 Hz poll had seen the pointer over the
// card, so `xdotool mousemove X Y click 1` right after a card appeared clicked the window below.
TEST(NotchWindowLaunch, AClickRightAfterTheCardAppearsReachesTheCard)
{
    if (!onX11() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs the X server the tests run under and xdotool";
    GreyDesktop grey;
    RunningApplication::Options options;
    options.logRules = panelLogRules;
    RunningApplication app(options);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown")))) << app.log().toStdString();

    // The click comes as soon as the card is on screen where it lands, as a user's would.
    const QPoint card = screenCentreTop() + QPoint(0, 80);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (RunningApplication::grabScreen().pixel(card) & 0xffffff) != 0x808080; }, 20000))
        << "the card never showed at the click's place";
    ASSERT_TRUE(runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(card.x()),
                                                   QString::number(card.y()), QStringLiteral("click"),
                                                   QStringLiteral("1")}));
    EXPECT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("press on the panel")), 5000)) << app.log().toStdString();
    EXPECT_FALSE(app.log().contains(QStringLiteral("press elsewhere")));

    // Beside the card the same click goes through, and the monitor still hears about it.
    const QPoint beside = screenCentreTop() + QPoint(500, 300);
    ASSERT_TRUE(runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(beside.x()),
                                                   QString::number(beside.y()), QStringLiteral("click"),
                                                   QStringLiteral("1")}));
    EXPECT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("press elsewhere")), 5000)) << app.log().toStdString();
    EXPECT_EQ(app.terminate(), 0);
}

// Used to go wrong: without a compositing manager the X server ignored the panel's transparency
// and showed its whole 540 × 256 rectangle black at the top of the screen.
TEST(NotchWindowLaunch, WithoutACompositorOnlyWhatIsDrawnHidesTheDesktop)
{
    if (!onX11())
        GTEST_SKIP() << "needs the X server the tests run under";
    GreyDesktop grey;
    const QImage desktop = RunningApplication::grabScreen();
    RunningApplication::Options options;
    options.logRules = panelLogRules;
    RunningApplication app(options);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown")))) << app.log().toStdString();

    QImage shown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shown = RunningApplication::grabScreen();
            return darkPercent(shown, drawnNotch()) >= 90;
        },
        5000))
        << "the notch is not drawn";
    RunningApplication::keepShot(shown, QStringLiteral("no-compositor-greeting"));
    EXPECT_EQ(changedShare(desktop, shown, emptyPanelCorner()), 0) << "the panel's transparent part hides the desktop";

    EXPECT_EQ(app.terminate(), 0);
}
