#include "Platform/X11/Ewmh.h"
#include "Platform/X11/EwmhWindowList.h"
#include "Platform/X11/X11Connection.h"
#include "WindowListFixture.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

std::optional<WindowEntry> titled(const QList<WindowEntry> &windows, const QString &name)
{
    for (const WindowEntry &window : windows) {
        if (window.name == name)
            return window;
    }
    return std::nullopt;
}

// Reads the list each time it says it changed until `holds` is true of it; no reading in between.
bool awaitList(EwmhWindowList &list, bool excludeDesktop,
               const std::function<bool(const QList<WindowEntry> &)> &holds, int timeoutMs = 15000)
{
    QSignalSpy changed(&list, &EwmhWindowList::changed);
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        const std::optional<QList<WindowEntry>> windows = list.windows(excludeDesktop);
        if (windows && holds(*windows))
            return true;
        if (deadline.hasExpired() || !changed.wait(int(deadline.remainingTime())))
            return false;
    }
}

// Whether the manager has framed `window`: the extents of its frame, a title bar among them.
bool framed(X11Connection &x, quint32 window)
{
    const std::optional<QList<quint32>> extents = x.property32(window, x.atom("_NET_FRAME_EXTENTS"));
    return extents && extents->size() == 4 && extents->at(2) > 0;
}

void setClientList(X11Connection &x, const QList<quint32> &bottomToTop)
{
    xcb_change_property(x.connection(), XCB_PROP_MODE_REPLACE, x.root(), x.atom("_NET_CLIENT_LIST_STACKING"),
                        XCB_ATOM_WINDOW, 32, quint32(bottomToTop.size()), bottomToTop.constData());
    x.sync();
    x.dispatchPending();
}

struct WindowListDesktop : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(desktop.start()) << desktop.error().toStdString();
        fixture = std::make_unique<WindowListFixture>(desktop);
        list = std::make_unique<EwmhWindowList>(desktop.x(), [this](qint32 pid) -> std::optional<QString> {
            if (pid == fixture->pid())
                return QStringLiteral("Fixture App");
            return std::nullopt;
        });
    }

    PrivateDesktop desktop;
    std::unique_ptr<WindowListFixture> fixture;
    std::unique_ptr<EwmhWindowList> list;
};

} // namespace

TEST_F(WindowListDesktop, ListsTheManagedWindowsFrontToBackWithTheirOwnersAndFrames)
{
    const quint32 back = fixture->open(QStringLiteral("Back"), 60, 80, 420, 260);
    const quint32 front = fixture->open(QStringLiteral("Front"), 300, 200, 500, 320);
    ASSERT_TRUE(back && front);
    // The manager lists a window, then frames it: the frame judged below is there once the
    // manager has said how wide it is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed(desktop.x(), front) && framed(desktop.x(), back); }, 15000))
        << "openbox never framed the windows";
    // Where the client is on the screen; the manager may still be placing it.
    const auto clientRect = [&]() -> std::optional<QRectF> {
        xcb_connection_t *c = desktop.x().connection();
        auto *origin = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, front, desktop.x().root(), 0, 0), nullptr);
        if (!origin)
            return std::nullopt;
        const QRectF rect(origin->dst_x, origin->dst_y, 500, 320);
        std::free(origin);
        return rect;
    };
    // The manager restacks, places and frames in its own time: the list is judged once it has
    // caught up with all of it, and fails with what it last held.
    QList<WindowEntry> windows;
    QRectF client;
    const bool caughtUp = awaitList(*list, true, [&](const QList<WindowEntry> &now) {
        windows = now;
        client = clientRect().value_or(QRectF());
        return now.size() == 2 && now.at(0).name == QStringLiteral("Front") && now.at(1).name == QStringLiteral("Back")
            && now.at(0).bounds && now.at(0).bounds->contains(client) && now.at(0).bounds->height() > client.height();
    });
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows.at(0).name, QStringLiteral("Front"));
    EXPECT_EQ(windows.at(1).name, QStringLiteral("Back"));
    const WindowEntry &entry = windows.at(0);
    EXPECT_EQ(entry.ownerPid, fixture->pid());
    EXPECT_EQ(entry.ownerName, QStringLiteral("Fixture App"));
    EXPECT_EQ(entry.layer, 0.0);
    EXPECT_EQ(entry.alpha, 1.0);
    ASSERT_TRUE(entry.bounds);
    // The frame the manager draws around the client is part of what covers other windows.
    EXPECT_TRUE(entry.bounds->contains(client)) << entry.bounds->x() << entry.bounds->y();
    EXPECT_GT(entry.bounds->height(), client.height()) << "the title bar is part of the window";
    EXPECT_TRUE(caughtUp);

    // Raising the back window brings it to the front of the list.
    ASSERT_TRUE(desktop.ewmh().activate(back, Ewmh::Source::pager));
    EXPECT_TRUE(awaitList(*list, true, [](const QList<WindowEntry> &now) {
        return !now.isEmpty() && now.first().name == QStringLiteral("Back");
    }));
}

TEST_F(WindowListDesktop, FollowsWindowsThatOpenAreRenamedMinimisedAndClosedWithoutReadingInBetween)
{
    const quint32 first = fixture->open(QStringLiteral("Lobby"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(awaitList(*list, false, [](const auto &w) { return titled(w, QStringLiteral("Lobby")).has_value(); }));
    const int reads = list->serverReads();
    (void)list->windows(false);
    (void)list->windows(true);
    EXPECT_EQ(list->serverReads(), reads) << "an unchanged desktop is not read again";

    const quint32 second = fixture->open(QStringLiteral("Meeting"));
    ASSERT_TRUE(second);
    EXPECT_TRUE(awaitList(*list, false, [](const auto &w) { return titled(w, QStringLiteral("Meeting")).has_value(); }));

    ASSERT_TRUE(fixture->command("rename", second, "Zoom Meeting"));
    EXPECT_TRUE(awaitList(*list, false, [](const auto &w) { return titled(w, QStringLiteral("Zoom Meeting")).has_value(); }));

    // A minimised window is not on screen.
    ASSERT_TRUE(fixture->command("iconify", second));
    EXPECT_TRUE(awaitList(*list, false, [](const auto &w) {
        return !titled(w, QStringLiteral("Zoom Meeting")) && titled(w, QStringLiteral("Lobby"));
    }));

    ASSERT_TRUE(fixture->command("close", first));
    EXPECT_TRUE(awaitList(*list, false, [](const auto &w) { return w.isEmpty(); }));
}

// Used to go wrong: a window's changes were asked for only after its first read, so a change made
// in between (the manager putting its frame round the window, a rename) was never told and the
// list kept the old value until something else changed. The owner's name is looked up in the
// middle of the read: there another client renames the window.
TEST_F(WindowListDesktop, AChangeMadeWhileAWindowIsFirstReadIsToldLater)
{
    // A window of the test's own that the manager leaves alone, listed by hand: nothing but the
    // rename changes the desktop.
    xcb_connection_t *other = xcb_connect(desktop.display().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t window = xcb_generate_id(other);
    const quint32 overrideRedirect = 1;
    xcb_create_window(other, XCB_COPY_FROM_PARENT, window, desktop.x().root(), 50, 50, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    const auto name = [&](const QByteArray &text) {
        xcb_change_property(other, XCB_PROP_MODE_REPLACE, window, desktop.x().atom("_NET_WM_NAME"),
                            desktop.x().atom("UTF8_STRING"), 8, quint32(text.size()), text.constData());
        std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    };
    const quint32 pid = 4242;
    xcb_change_property(other, XCB_PROP_MODE_REPLACE, window, desktop.x().atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32,
                        1, &pid);
    xcb_map_window(other, window);
    name("Before");
    setClientList(desktop.x(), {window});

    bool renamed = false;
    EwmhWindowList watching(desktop.x(), [&](qint32) -> std::optional<QString> {
        if (!renamed) {
            name("After");
            renamed = true;
        }
        return QStringLiteral("Owner");
    });
    const std::optional<QList<WindowEntry>> first = watching.windows(true);
    ASSERT_TRUE(first && first->size() == 1);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(first->first().name, QStringLiteral("Before")) << "read before the rename";
    EXPECT_TRUE(awaitList(watching, true, [](const auto &w) { return titled(w, QStringLiteral("After")).has_value(); },
                          5000))
        << "the rename during the read was never told";
    xcb_disconnect(other);
}

TEST_F(WindowListDesktop, LayersTellRaisedWindowsAndTheDesktopsOwnElementsAreLeftOutOnRequest)
{
    ASSERT_TRUE(fixture->open(QStringLiteral("Wallpaper"), 0, 0, 1280, 800, QStringLiteral("desktop")));
    ASSERT_TRUE(fixture->open(QStringLiteral("Panel"), 0, 0, 1280, 30, QStringLiteral("dock")));
    const quint32 overlay = fixture->open(QStringLiteral("Overlay"));
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(fixture->command("above", overlay));
    ASSERT_TRUE(awaitList(*list, false, [](const auto &w) {
        const std::optional<WindowEntry> raised = titled(w, QStringLiteral("Overlay"));
        return titled(w, QStringLiteral("Wallpaper")) && titled(w, QStringLiteral("Panel")) && raised
            && raised->layer == 3.0;
    }));
    const QList<WindowEntry> all = *list->windows(false);
    EXPECT_EQ(titled(all, QStringLiteral("Wallpaper"))->layer, -1.0);
    EXPECT_EQ(titled(all, QStringLiteral("Panel"))->layer, 20.0);
    const QList<WindowEntry> applications = *list->windows(true);
    ASSERT_EQ(applications.size(), 1);
    EXPECT_EQ(applications.first().name, QStringLiteral("Overlay"));
}

TEST_F(WindowListDesktop, HostileTitlesArriveCleaned)
{
    const quint32 window = fixture->open(QStringLiteral("Plain"));
    ASSERT_TRUE(window);
    // A bell, a terminal colour sequence, a newline and bytes that are no UTF-8.
    ASSERT_TRUE(fixture->command("rename", window, QByteArray("Team\x07s \x1b[31mCall\n\xff\xfe\xc3", 20)));
    std::optional<QString> name;
    ASSERT_TRUE(awaitList(*list, true, [&name](const QList<WindowEntry> &windows) {
        name = windows.isEmpty() ? std::nullopt : windows.first().name;
        return name && name->startsWith(QStringLiteral("Teams"));
    }));
    EXPECT_TRUE(name->startsWith(QStringLiteral("Teams [31mCall")));
    EXPECT_TRUE(name->contains(QChar(0xfffd)));
    for (const QChar c : *name)
        EXPECT_FALSE(c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0)) << int(c.unicode());
}

TEST_F(WindowListDesktop, ListedWindowsThatAreGoneAreSkippedAndAHugeListIsReadOnlyAtItsFront)
{
    const quint32 window = fixture->open(QStringLiteral("Survivor"));
    const quint32 gone = fixture->open(QStringLiteral("Gone"));
    ASSERT_TRUE(window && gone);
    ASSERT_TRUE(awaitList(*list, true, [](const auto &w) { return w.size() == 2; }));
    ASSERT_TRUE(fixture->command("close", gone));
    ASSERT_TRUE(awaitList(*list, true, [](const auto &w) { return w.size() == 1; })); // the manager is done

    // A stale list, as one read while the window went: ids of windows that no longer exist.
    QList<quint32> stale;
    for (quint32 id = 1; id <= 200; ++id)
        stale.append(0x3f00000 + id);
    stale << gone << window;
    setClientList(desktop.x(), stale);
    std::optional<QList<WindowEntry>> windows = list->windows(true);
    ASSERT_TRUE(windows);
    ASSERT_EQ(windows->size(), 1);
    EXPECT_EQ(windows->first().name, QStringLiteral("Survivor"));

    // Far more windows than are read: the frontmost ones count; the survivor lies beneath them.
    QList<quint32> huge{window};
    for (quint32 id = 1; id <= 200000; ++id)
        huge.append(0x3f00000 + id);
    setClientList(desktop.x(), huge);
    windows = list->windows(true);
    ASSERT_TRUE(windows);
    EXPECT_TRUE(windows->isEmpty());
}

TEST_F(WindowListDesktop, WithoutAnEwmhManagerTheListIsUnreadable)
{
    ASSERT_TRUE(list->windows(true));
    QSignalSpy changed(list.get(), &EwmhWindowList::changed);
    // As when the manager quits: its check window is no longer named on the root.
    xcb_delete_property(desktop.x().connection(), desktop.x().root(), desktop.x().atom("_NET_SUPPORTING_WM_CHECK"));
    desktop.x().sync();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(list->windows(true));

    X11Connection nowhere(QByteArrayLiteral(":4099"));
    EwmhWindowList closed(nowhere);
    EXPECT_FALSE(closed.windows(false));
}
