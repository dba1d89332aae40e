/*
 * Launches the unpacked package's binary under the X server and checks it as a user would see it.
 * The root window is painted grey so the black notch shows, and the test waits for the drawn notch
 * to cover its expected strip. It then reads the WM_CLASS of the process's top-level windows, and
 * finally waits for the log line that names the web module path inside the package. The helpers
 * wrap XCB round-trips; each frees its reply, and windowInstances opens and closes its own
 * connection.
 */
#include "support/RunningApplication.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Where the package check (scripts/check_package.sh, the test PackageCheck) unpacks the package.
const QString unpackedRoot = QStringLiteral(QUILL_BINARY_DIR "/package-check/root");

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // only_if_exists is 0, so the server creates the atom if it is missing. A failed reply yields
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, qstrlen(name), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return value;
}

QByteArray property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 256), nullptr);
    QByteArray value;
    if (reply)
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

// The WM_CLASS instance names of the top-level windows the process `pid` owns.
QStringList windowInstances(qint64 pid)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    QStringList instances;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    // Only the root's direct children are scanned.
    if (xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const QByteArray owner = property(c, children[i], netWmPid, XCB_ATOM_CARDINAL);
            // _NET_WM_PID is a single CARDINAL, so anything other than exactly 4 bytes, or a
            // different pid, skips the window.
            if (owner.size() != 4 || *reinterpret_cast<const quint32 *>(owner.constData()) != quint32(pid))
                continue;
            const QByteArray wmClass = property(c, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
            // WM_CLASS holds the instance and then the class, each NUL-terminated; the part before
            // the first NUL is the instance. With no NUL, left(-1) keeps the whole value.
            instances << QString::fromLatin1(wmClass.left(wmClass.indexOf('\0')));
        }
        std::free(tree);
    }
    xcb_disconnect(c);
    return instances;
}

int darkPercent(const QImage &image, const QRect &rect)
{
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 24;
    }
    // Integer percentage of near-black pixels (grey below 24). The notch strip of 184×26 = 4784
    // pixels needs 4306 dark ones to reach 90.
    return dark * 100 / (rect.width() * rect.height());
}

// The root window painted grey for the test's life: a black notch then shows only where it is drawn.
class GreyDesktop
{
public:
    GreyDesktop() { paint(0x808080); }
    ~GreyDesktop()
    {
        // Paints the root black again before the connection is closed.
        paint(0);
        xcb_disconnect(m_connection);
    }

private:
    void paint(quint32 pixel)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_change_window_attributes(m_connection, root, XCB_CW_BACK_PIXEL, &pixel);
        xcb_clear_area(m_connection, 0, root, 0, 0, 0, 0);
        // A synchronous round-trip flushes the paint requests, so the root is repainted before the
        // constructor or destructor returns.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // The connection opens in the member initializer, before the constructor's body paints with
    // it.
    xcb_connection_t *m_connection = xcb_connect(nullptr, nullptr);
};

} // namespace

// The package's program, unpacked anywhere, runs as the built one does: its notch window maps and
// draws, its windows carry the application id, and it loads the web module from the package's own
// library folder.
TEST(UnpackedPackageLaunch, TheUnpackedProgramShowsItsNotchAndFindsItsWebModule)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server the tests run under";
    const QString program = unpackedRoot + QStringLiteral("/usr/bin/quillanthor");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << "no unpacked package: the test PackageCheck makes it";

    GreyDesktop grey;
    const QPoint top(QGuiApplication::primaryScreen()->geometry().center().x(), 0);
    // A 184×26 strip centred on the primary screen's top, starting 2 px down, where the drawn
    // notch is expected.
    const QRect drawnNotch(top + QPoint(-92, 2), QSize(184, 26));
    // Checking that the strip is mostly grey first means the later dark reading can only come from
    // the program's notch.
    ASSERT_LT(darkPercent(RunningApplication::grabScreen(), drawnNotch), 10) << "the desktop is not grey";

    RunningApplication::Options options;
    options.program = program;
    // Enables the phase debug logging that the "phase shown" wait below depends on.
    options.logRules = {QStringLiteral("quillanthor.notch.phase.debug=true")};
    options.defaults.insert(QStringLiteral("whatsAppWebEnabled"), true);
    // The tests may run as root, where Chromium keeps its sandbox only when told not to.
    options.extraEnvironment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    RunningApplication app(options);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown")))) << app.log().toStdString();

    QImage shown;
    // Polls the screen for up to 5 s until at least 90% of the strip is dark, and keeps the last
    // grab for the saved shot.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shown = RunningApplication::grabScreen();
            return darkPercent(shown, drawnNotch) >= 90;
        },
        5000))
        << "the notch is not drawn";
    RunningApplication::keepShot(shown, QStringLiteral("unpacked-package-greeting"));

    const QStringList instances = windowInstances(app.pid());
    EXPECT_FALSE(instances.isEmpty());
    for (const QString &instance : instances)
        EXPECT_EQ(instance, QStringLiteral("app.quillanthor.Quillanthor"));

    // The path is escaped so its dots and slashes match literally; the pattern also allows a quote
    // before it.
    const QString module = QRegularExpression::escape(unpackedRoot + QStringLiteral("/usr/lib/quillanthor/quillanthor-web.so"));
    EXPECT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("Web engine module loaded from \"?") + module)))
        << app.log().toStdString();
    // The program is expected to exit with code 0 once it is terminated.
    EXPECT_EQ(app.terminate(), 0) << app.log().toStdString();
}
