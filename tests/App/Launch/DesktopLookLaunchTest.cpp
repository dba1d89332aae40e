#include "Platform/PulseAudioServer.h"
#include "Platform/X11/X11Connection.h"
#include "support/PrivateDesktop.h"
#include "support/RunningApplication.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

// How the notch looks on a desktop of the test's own (Xvfb with openbox, its root painted grey):
// what the screen shows, read back from the root window, without a compositing manager and while
// one (xcompmgr) comes and goes.

namespace {

constexpr QRgb desktopGrey = 0xff808080;
// The root's colour as the screen shows it (read back once it is painted).
QRgb shownDesktop = desktopGrey;
const QByteArray panelTitle = QByteArrayLiteral("Quillanthor notch");

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

bool isDesktop(QRgb pixel)
{
    return (pixel | 0xff000000) == (shownDesktop | 0xff000000);
}

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 40;
}

// The top-level windows titled `title` on `x`'s display.
QList<xcb_window_t> windowsTitled(X11Connection &x, const QByteArray &title)
{
    QList<xcb_window_t> found;
    xcb_connection_t *c = x.connection();
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, x.root()), nullptr), &std::free);
    if (!tree)
        return found;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        Reply<xcb_get_property_reply_t> name(
            xcb_get_property_reply(
                c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr),
            &std::free);
        if (name && QByteArray(static_cast<const char *>(xcb_get_property_value(name.get())),
                               xcb_get_property_value_length(name.get()))
                        == title)
            found << children[i];
    }
    return found;
}

struct WindowState
{
    QRect frame;
    int depth = 0;
    bool viewable = false;
};

WindowState stateOf(X11Connection &x, xcb_window_t window)
{
    xcb_connection_t *c = x.connection();
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr),
                                             &std::free);
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    WindowState state;
    if (geometry) {
        state.frame = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
        state.depth = geometry->depth;
    }
    state.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    return state;
}

// Where a run of drawn pixels along a row, from `from` in steps of `step`, gives way to the
// desktop: the first desktop pixel. Fails (-1) when a pixel that is neither dark nor the desktop
// stands between them (a fringe), or when the row never reaches the desktop.
int edgeAlongRow(const QImage &image, int y, int from, int step, QString *why)
{
    int x = from;
    while (x >= 0 && x < image.width() && !isDesktop(image.pixel(x, y)))
        x += step;
    if (x < 0 || x >= image.width()) {
        *why = QStringLiteral("row %1 never shows the desktop from x %2").arg(y).arg(from);
        return -1;
    }
    const QRgb inside = image.pixel(x - step, y);
    if (!isDark(inside)) {
        *why = QStringLiteral("row %1: the pixel before the desktop at x %2 is #%3, not the drawn black")
                   .arg(y)
                   .arg(x)
                   .arg(inside & 0xffffff, 6, 16, QLatin1Char('0'));
        return -1;
    }
    return x;
}

int edgeAlongColumn(const QImage &image, int x, int from, QString *why)
{
    int y = from;
    while (y < image.height() && !isDesktop(image.pixel(x, y)))
        ++y;
    if (y >= image.height()) {
        *why = QStringLiteral("column %1 never shows the desktop").arg(x);
        return -1;
    }
    return y;
}

// Share (percent) of `rect` that shows the bare desktop.
int desktopShare(const QImage &image, const QRect &rect)
{
    int bare = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            bare += isDesktop(image.pixel(x, y));
    }
    return bare * 100 / (rect.width() * rect.height());
}

QString hex(QRgb pixel)
{
    return QStringLiteral("#%1").arg(pixel & 0xffffff, 6, 16, QLatin1Char('0'));
}

class DesktopLookLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.start())
            GTEST_SKIP() << desktop.error().toStdString();
        xcb_connection_t *c = desktop.x().connection();
        const quint32 grey = desktopGrey & 0xffffff;
        xcb_change_window_attributes(c, desktop.x().root(), XCB_CW_BACK_PIXEL, &grey);
        xcb_clear_area(c, 0, desktop.x().root(), 0, 0, 0, 0);
        desktop.x().sync();
        shownDesktop = desktop.grab().pixel(5, 5);
    }

    void TearDown() override
    {
        stopCompositor();
        if (app && app->isRunning())
            EXPECT_EQ(app->terminate(), 0) << app->log().right(3000).toStdString();
        if (notifications.state() != QProcess::NotRunning) {
            notifications.kill();
            notifications.waitForFinished();
        }
    }

    void startApp(const QProcessEnvironment &extra = {}, const QJsonObject &defaults = {})
    {
        RunningApplication::Options options;
        // A screen without a notch of its own, as most Linux laptops have: the drawn notch stays on
        // screen at rest.
        options.simulatedNotch.clear();
        options.defaults.insert(QStringLiteral("fakeNotchAtRest"), true);
        options.logRules = {QStringLiteral("quillanthor.controller.panels.debug=true"),
                            QStringLiteral("quillanthor.notch.phase.debug=true"),
                            QStringLiteral("quillanthor.notch.hud.debug=true"),
                            QStringLiteral("quillanthor.media.pulse.debug=true"),
                            QStringLiteral("quillanthor.app.popover.debug=true"),
                            QStringLiteral("quillanthor.platform.x11.translucent.debug=true")};
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            options.defaults.insert(it.key(), it.value());
        options.extraEnvironment = extra;
        options.extraEnvironment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        app = std::make_unique<RunningApplication>(options);
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        ASSERT_TRUE(await(QStringLiteral("panel on screen at")));
        // The greeting comes and goes first.
        ASSERT_TRUE(await(QStringLiteral("phase shown")));
        ASSERT_TRUE(await(QStringLiteral("phase idle"), 20000));
    }

    bool await(const QString &pattern, int timeoutMs = 15000)
    {
        const bool found = app->waitForLog(QRegularExpression(pattern), timeoutMs);
        if (!found)
            ADD_FAILURE() << "no log line " << pattern.toStdString() << "\n" << app->log().right(4000).toStdString();
        return found;
    }

    xcb_window_t panel()
    {
        const QList<xcb_window_t> panels = windowsTitled(desktop.x(), panelTitle);
        return panels.isEmpty() ? 0 : panels.first();
    }

    QPoint topCentre() const
    {
        return QPoint(xcb_setup_roots_iterator(xcb_get_setup(desktop.x().connection())).data->width_in_pixels / 2, 0);
    }

    // The screen once it has come to rest looking right: six grabs in a row that agree and in
    // which `faults` finds nothing wrong. A loaded machine draws late, and a pause in the
    // program's drawing looks like rest, so agreeing grabs alone may hold a frame from the middle
    // of a motion; a program that leaves something drawn still fails here, with the last faults.
    QImage restingLook(const std::function<QStringList(const QImage &)> &faults, const char *what,
                       int timeoutMs = 20000)
    {
        QImage last;
        QStringList found;
        int agreeing = 0;
        const bool rested = QTest::qWaitFor(
            [&] {
                QImage next = desktop.grab();
                found = faults(next);
                agreeing = found.isEmpty() && next == last ? agreeing + 1 : 0;
                last = std::move(next);
                return agreeing >= 5;
            },
            timeoutMs);
        EXPECT_TRUE(rested) << "the screen never came to rest showing " << what << ": "
                            << found.join(QStringLiteral("; ")).toStdString() << "\n"
                            << app->log().right(3000).toStdString();
        return last;
    }

    // A row across the drawn notch.
    static constexpr int notchRow = 8;
    bool notchDrawn(const QImage &shot) const { return isDark(shot.pixel(topCentre() + QPoint(0, notchRow))); }

    // What keeps `shot` from showing the drawn notch alone, centred at the top, with the desktop
    // right beside and below it and in the four corners of the panel's rectangle.
    QStringList notchAloneFaults(const QImage &shot)
    {
        const QPoint centre = topCentre() + QPoint(0, notchRow);
        if (!isDark(shot.pixel(centre)))
            return {QStringLiteral("the notch is not drawn: ") + hex(shot.pixel(centre))};
        QStringList faults;
        QString why;
        const int right = edgeAlongRow(shot, centre.y(), centre.x(), 1, &why);
        if (right < 0)
            faults << why;
        const int left = edgeAlongRow(shot, centre.y(), centre.x(), -1, &why);
        if (left < 0)
            faults << why;
        if (right >= 0 && left >= 0) {
            if (std::abs((right - centre.x()) - (centre.x() - left)) > 2)
                faults << QStringLiteral("the notch is not centred: %1 to %2").arg(left).arg(right);
            if (right - left < 120)
                faults << QStringLiteral("the notch is too narrow: %1").arg(right - left);
            if (right - left > 260)
                faults << QStringLiteral("more than the notch is drawn: %1 wide").arg(right - left);
        }
        const int bottom = edgeAlongColumn(shot, centre.x(), centre.y(), &why);
        if (bottom < 0)
            faults << why;
        else if (bottom < 15)
            faults << QStringLiteral("the notch ends at %1").arg(bottom);
        else if (bottom > 40)
            faults << QStringLiteral("more than the notch is drawn below it: bottom at %1").arg(bottom);
        return faults + cornerFaults(shot);
    }

    QStringList cornerFaults(const QImage &shot)
    {
        const QRect frame = stateOf(desktop.x(), panel()).frame;
        if (!frame.isValid())
            return {QStringLiteral("no notch window")};
        QStringList faults;
        const QSize corner(20, 20);
        for (const QRect &rect : {QRect(frame.topLeft() + QPoint(2, 2), corner),
                                  QRect(frame.topRight() + QPoint(-21, 2), corner),
                                  QRect(frame.bottomLeft() + QPoint(2, -21), corner),
                                  QRect(frame.bottomRight() + QPoint(-21, -21), corner)}) {
            if (desktopShare(shot, rect) != 100)
                faults << QStringLiteral("the panel hides the desktop in its corner at %1,%2 (%3)")
                              .arg(rect.x())
                              .arg(rect.y())
                              .arg(hex(shot.pixel(rect.center())));
        }
        return faults;
    }

    // The card drawn whole below the notch: wide and deep, dark inside, the corners bare.
    QStringList cardFaults(const QImage &shot)
    {
        constexpr int row = 60;
        QString why;
        const int x = topCentre().x();
        const int right = edgeAlongRow(shot, row, x, 1, &why);
        const int left = right < 0 ? -1 : edgeAlongRow(shot, row, x, -1, &why);
        const int bottom = left < 0 ? -1 : edgeAlongColumn(shot, x - 30, row, &why);
        if (bottom < 0)
            return {why};
        QStringList faults;
        if (right - left - 1 < 300)
            faults << QStringLiteral("the card is not drawn: %1 wide").arg(right - left - 1);
        if (bottom - 1 < 70)
            faults << QStringLiteral("the card ends at %1").arg(bottom - 1);
        const QRect interior(QPoint(left + 17, row), QPoint(right - 17, bottom - 17));
        if (interior.isValid() && desktopShare(shot, interior) > 0)
            faults << QStringLiteral("the card's interior shows the desktop");
        return faults + cornerFaults(shot);
    }

    // The drawn blob hanging below the notch at `row`: its left and right edges and its bottom,
    // each with the desktop right outside.
    QRect blobAt(const QImage &shot, int row)
    {
        QString why;
        const int x = topCentre().x();
        const int right = edgeAlongRow(shot, row, x, 1, &why);
        EXPECT_GE(right, 0) << why.toStdString();
        const int left = edgeAlongRow(shot, row, x, -1, &why);
        EXPECT_GE(left, 0) << why.toStdString();
        const int bottom = edgeAlongColumn(shot, x - 30, row, &why);
        EXPECT_GE(bottom, 0) << why.toStdString();
        return QRect(QPoint(left + 1, 0), QPoint(right - 1, bottom - 1));
    }

    bool startNotificationServer()
    {
        QProcessEnvironment bus = app->environment();
        notifications.setProcessEnvironment(bus);
        notifications.start(QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                             QStringLiteral("notification_daemon")});
        if (!notifications.waitForStarted())
            return false;
        QDBusConnection connection = QDBusConnection::connectToBus(QString::fromUtf8(app->sessionBusAddress()),
                                                                   QStringLiteral("desktop-look"));
        const bool up = QTest::qWaitFor(
            [&] {
                return connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value();
            },
            10000);
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop-look"));
        return up;
    }

    bool run(const QString &program, const QStringList &arguments)
    {
        QProcess tool;
        QProcessEnvironment environment = app->environment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        tool.setProcessEnvironment(environment);
        tool.start(program, arguments);
        const bool ok = tool.waitForFinished(15000) && tool.exitCode() == 0;
        if (!ok)
            ADD_FAILURE() << program.toStdString() << ": " << tool.readAllStandardError().toStdString();
        return ok;
    }

    bool startCompositor()
    {
        compositor = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        compositor->setProcessEnvironment(environment);
        compositor->setProcessChannelMode(QProcess::ForwardedChannels);
        compositor->start(QStringLiteral("xcompmgr"), {});
        return compositor->waitForStarted();
    }

    void stopCompositor()
    {
        if (!compositor || compositor->state() == QProcess::NotRunning)
            return;
        compositor->terminate();
        if (!compositor->waitForFinished(5000)) {
            compositor->kill();
            compositor->waitForFinished(5000);
        }
    }

    // The notch windows now, for a failure's message.
    std::string panelsNow()
    {
        std::string text;
        for (xcb_window_t window : windowsTitled(desktop.x(), panelTitle)) {
            const WindowState state = stateOf(desktop.x(), window);
            text += QStringLiteral("0x%1: %2 bits, %3; ")
                        .arg(window, 0, 16)
                        .arg(state.depth)
                        .arg(state.viewable ? QStringLiteral("viewable") : QStringLiteral("not viewable"))
                        .toStdString();
        }
        return text.empty() ? std::string("no notch window") : text;
    }

    // Waits until the one notch window on screen has `depth` bits.
    bool panelBecomes(int depth)
    {
        return QTest::qWaitFor(
            [&] {
                const QList<xcb_window_t> panels = windowsTitled(desktop.x(), panelTitle);
                if (panels.size() != 1)
                    return false;
                const WindowState state = stateOf(desktop.x(), panels.first());
                return state.viewable && state.depth == depth;
            },
            15000);
    }

    PrivateDesktop desktop;
    std::unique_ptr<RunningApplication> app;
    std::unique_ptr<QProcess> compositor;
    QProcess notifications;
};

} // namespace

// Used to go wrong: without a compositing manager the panel's 32-bit window was painted by the X
// server black over its whole 540 × 256 rectangle, hiding the top of the screen around the notch
// and every card.
TEST_F(DesktopLookLaunch, WithoutACompositorTheDesktopShowsAroundTheNotchAndTheCard)
{
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(stateOf(desktop.x(), panel()).depth, 24) << "the screen's own visual, without alpha";

    // Used to go wrong: judged as soon as six grabs agreed, a loaded machine's pause in drawing
    // showed the greeting's last drop still hanging below the notch.
    QImage rest = restingLook([this](const QImage &shot) { return notchAloneFaults(shot); }, "the notch alone");
    RunningApplication::keepShot(rest, QStringLiteral("no-compositor-rest"));

    ASSERT_TRUE(startNotificationServer());
    const qsizetype shownBefore = app->log().count(QStringLiteral("phase shown"));
    ASSERT_TRUE(run(QStringLiteral("notify-send"), {QStringLiteral("Anna"), QStringLiteral("Ci vediamo alle otto?")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->log().count(QStringLiteral("phase shown")) > shownBefore; }, 20000))
        << app->log().right(3000).toStdString();
    const QImage card = restingLook([this](const QImage &shot) { return cardFaults(shot); }, "the card");
    RunningApplication::keepShot(card, QStringLiteral("no-compositor-card"));
    const QRect blob = blobAt(card, 60);

    // Left unread, the card gives way to the missed pill under the notch: where the card's lower
    // half was, the desktop again.
    const QRect lowerHalf(QPoint(blob.left(), 80), blob.bottomRight());
    const QImage after = restingLook(
        [&](const QImage &shot) {
            QStringList faults = cornerFaults(shot);
            if (desktopShare(shot, lowerHalf) != 100)
                faults << QStringLiteral("the card left something drawn");
            if (!notchDrawn(shot))
                faults << QStringLiteral("the notch is not drawn");
            return faults;
        },
        "the card's place bare");
    RunningApplication::keepShot(after, QStringLiteral("no-compositor-missed-pill"));
}

TEST_F(DesktopLookLaunch, WithoutACompositorTheVolumeHudShowsTheDesktopAroundIt)
{
    PulseAudioServer pulse;
    if (!pulse.start())
        GTEST_SKIP() << pulse.error();
    QProcessEnvironment extra;
    const QProcessEnvironment client = pulse.clientEnvironment();
    for (const QString &name : client.keys()) {
        if (name.startsWith(QLatin1String("PULSE_")))
            extra.insert(name, client.value(name));
    }
    startApp(extra);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(await(QStringLiteral("default output quill_null")));
    ASSERT_TRUE(run(QStringLiteral("pactl"), {"set-sink-volume", "@DEFAULT_SINK@", "30%"}));
    ASSERT_TRUE(await(QStringLiteral("show volume 0.30 unmuted")));
    // The HUD is a ring under the notch that lives a second or two: the first picture that shows
    // it is the one judged.
    const QRect hudArea(topCentre() + QPoint(-48, 60), QSize(96, 96));
    QImage hud;
    int looks = 0;
    int least = 100;
    const bool drawn = QTest::qWaitFor(
        [&] {
            hud = desktop.grab();
            ++looks;
            least = std::min(least, desktopShare(hud, hudArea));
            return least <= 60;
        },
        20000);
    RunningApplication::keepShot(hud, QStringLiteral("no-compositor-volume-hud"));
    ASSERT_TRUE(drawn) << "no HUD drawn below the notch: " << looks << " looks, the desktop at least " << least
                       << " % of its place\n"
                       << app->log().right(3000).toStdString();
    EXPECT_TRUE(notchDrawn(hud));
    for (const QPoint &beside : {hudArea.topLeft() + QPoint(-24, 0), hudArea.topRight() + QPoint(24, 0),
                                 hudArea.bottomLeft() + QPoint(-24, 0), hudArea.bottomRight() + QPoint(24, 0)})
        EXPECT_TRUE(isDesktop(hud.pixel(beside))) << "the desktop is hidden beside the HUD at " << beside.x() << ","
                                                  << beside.y() << " (" << hex(hud.pixel(beside)).toStdString() << ")";
    for (const QString &fault : cornerFaults(hud))
        ADD_FAILURE() << fault.toStdString();

    // The HUD goes: the notch alone again.
    (void)restingLook(
        [&](const QImage &shot) {
            QStringList faults = notchAloneFaults(shot);
            if (desktopShare(shot, hudArea) != 100)
                faults << QStringLiteral("the HUD is still drawn");
            return faults;
        },
        "the notch alone after the HUD", 30000);
}

TEST_F(DesktopLookLaunch, ACompositorThatComesAndGoesGetsTheTransparentWindowAndBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xcompmgr")).isEmpty())
        GTEST_SKIP() << "xcompmgr is not installed; scripts/setup.sh installs it";
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(panelBecomes(24));

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(startCompositor());
        ASSERT_TRUE(panelBecomes(32)) << "no ARGB window while a compositor runs: " << panelsNow() << "\n"
                                      << app->log().right(3000).toStdString();
        const QImage composited =
            restingLook([this](const QImage &shot) { return notchAloneFaults(shot); }, "the composited notch alone");
        if (round == 1)
            RunningApplication::keepShot(composited, QStringLiteral("compositor-rest"));

        stopCompositor();
        ASSERT_TRUE(panelBecomes(24)) << "the ARGB window stayed after the compositor quit: " << panelsNow() << "\n"
                                      << app->log().right(3000).toStdString();
        (void)restingLook([this](const QImage &shot) { return notchAloneFaults(shot); },
                          "the notch alone after the compositor");
    }
    EXPECT_EQ(windowsTitled(desktop.x(), panelTitle).size(), 1) << "a stray notch window";
    EXPECT_TRUE(app->isRunning());
}
