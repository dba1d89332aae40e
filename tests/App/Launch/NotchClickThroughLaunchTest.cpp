#include "Platform/X11/X11Connection.h"
#include "support/PrivateDesktop.h"
#include "support/RunningApplication.h"
#include "support/ScreenPointer.h"

#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

// Where a click on the notch goes, on a desktop of the test's own (Xvfb with openbox): the notch
// at rest lets it through to the window of another program below (a top bar's clock, say), and
// takes it only while missed notifications wait on it.

namespace {

const QByteArray notchWindowTitle = QByteArrayLiteral("Quillanthor notch");

// A window of this test program across the top of the screen under the notch, as a top bar lies;
// it counts the buttons pressed on it.
class WindowUnderTheNotch
{
public:
    explicit WindowUnderTheNotch(X11Connection &x) : m_x(x)
    {
        xcb_connection_t *c = x.connection();
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        m_window = xcb_generate_id(c);
        const quint32 values[] = {0xd0d0d0, 1, XCB_EVENT_MASK_BUTTON_PRESS};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, x.root(), qint16(screen->width_in_pixels / 2 - 300), 0,
                          600, 60, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(c, m_window);
        m_token = x.subscribe(XCB_BUTTON_PRESS, [this](const xcb_generic_event_t &event) {
            const auto &press = reinterpret_cast<const xcb_button_press_event_t &>(event);
            if (press.event == m_window)
                m_presses << press.detail;
        });
        lower();
    }
    ~WindowUnderTheNotch()
    {
        m_x.unsubscribe(m_token);
        xcb_destroy_window(m_x.connection(), m_window);
        m_x.sync();
    }

    // Under every other window, as a desktop's bar lies under the panels over it.
    void lower()
    {
        const quint32 below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(m_x.connection(), m_window, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        m_x.sync();
    }

    quint32 id() const { return m_window; }
    // The buttons pressed on it so far.
    const QList<int> &presses() const { return m_presses; }

private:
    X11Connection &m_x;
    xcb_window_t m_window = 0;
    int m_token = 0;
    QList<int> m_presses;
};

class NotchClickThroughLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.start())
            GTEST_SKIP() << desktop.error().toStdString();
        below = std::make_unique<WindowUnderTheNotch>(desktop.x());
    }

    void TearDown() override
    {
        if (app && app->isRunning())
            EXPECT_EQ(app->terminate(), 0) << app->log().right(3000).toStdString();
        below.reset();
    }

    void startApp(const QJsonObject &defaults = {})
    {
        RunningApplication::Options options;
        options.logRules = {QStringLiteral("quillanthor.controller.panels.debug=true"),
                            QStringLiteral("quillanthor.notch.phase.debug=true"),
                            QStringLiteral("quillanthor.app.popover.debug=true")};
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            options.defaults.insert(it.key(), it.value());
        options.extraEnvironment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        app = std::make_unique<RunningApplication>(options);
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        ASSERT_TRUE(await(QStringLiteral("panel on screen at")));
        ASSERT_TRUE(await(QStringLiteral("phase shown")));
        ASSERT_TRUE(await(QStringLiteral("phase idle"), 20000));
        below->lower();
    }

    bool await(const QString &pattern, int timeoutMs = 15000)
    {
        const bool found = app->waitForLog(QRegularExpression(pattern), timeoutMs);
        if (!found)
            ADD_FAILURE() << "no log line " << pattern.toStdString() << "\n" << app->log().right(4000).toStdString();
        return found;
    }

    bool awaitAfter(qsizetype mark, const QString &text, int timeoutMs = 10000)
    {
        const bool found = QTest::qWaitFor([&] { return app->log().indexOf(text, mark) >= 0; }, timeoutMs);
        if (!found)
            ADD_FAILURE() << "no log line " << text.toStdString() << "\n" << app->log().mid(mark).toStdString();
        return found;
    }

    // On the simulated 200 × 32 notch, at the top centre of the screen.
    QPoint onTheNotch() const
    {
        return QPoint(xcb_setup_roots_iterator(xcb_get_setup(desktop.x().connection())).data->width_in_pixels / 2, 12);
    }

    void clickWith(int button)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)});
        ASSERT_TRUE(tool.waitForFinished(10000) && tool.exitCode() == 0);
    }

    PrivateDesktop desktop;
    std::unique_ptr<WindowUnderTheNotch> below;
    std::unique_ptr<RunningApplication> app;
};

} // namespace

// Used to go wrong: the drawn notch took every click at rest, so a click on the top bar's centre
// (its clock and calendar menu on GNOME) never reached the window under the notch.
TEST_F(NotchClickThroughLaunch, AClickOnTheNotchAtRestReachesTheWindowBelowAndItsGesturesStillWork)
{
    startApp();
    ASSERT_FALSE(HasFatalFailure());

    qsizetype mark = app->log().size();
    const QString failure = ScreenPointer::clickWhenTaken(desktop.display(), onTheNotch(), below->id(), 10000);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return below->presses().contains(1); }, 10000)) << "the window below got no click";
    // The application still hears of the click through the X input extension.
    EXPECT_TRUE(awaitAfter(mark, QStringLiteral("press elsewhere")));
    EXPECT_EQ(app->log().indexOf(QStringLiteral("press on the panel"), mark), -1);

    // The right click on the notch still opens the menu under it.
    mark = app->log().size();
    clickWith(3);
    EXPECT_TRUE(awaitAfter(mark, QStringLiteral("popover shown at")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return below->presses().contains(3); }, 10000));
}
