#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11DragWatch.h"

#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

// Another application that starts drags: its window lists the drag's types and takes the
// XdndSelection, as an XDND source does when a drag begins.
struct DragSource
{
    X11Connection x;
    quint32 window = 0;

    DragSource()
    {
        window = xcb_generate_id(x.connection());
        xcb_create_window(x.connection(), XCB_COPY_FROM_PARENT, window, x.root(), 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    void start(const QList<QByteArray> &types)
    {
        QList<quint32> atoms;
        for (const QByteArray &type : types)
            atoms << x.atom(type.constData());
        if (atoms.isEmpty())
            xcb_delete_property(x.connection(), window, x.atom("XdndTypeList"));
        else
            xcb_change_property(x.connection(), XCB_PROP_MODE_REPLACE, window, x.atom("XdndTypeList"), XCB_ATOM_ATOM,
                                32, quint32(atoms.size()), atoms.constData());
        xcb_set_selection_owner(x.connection(), window, x.atom("XdndSelection"), XCB_CURRENT_TIME);
        x.flush();
    }
};

} // namespace

TEST(X11DragWatch, WithoutAServerNoDragIsEverSeen)
{
    X11Connection x(QByteArrayLiteral(":4099"));
    X11DragWatch watch(x);
    EXPECT_FALSE(watch.isWatching());
    EXPECT_EQ(watch.changeCount(), 0);
}

TEST(X11DragWatch, CountsEveryDragAnotherApplicationStartsAndReadsWhatItCarries)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the X server the tests run under";
    X11Connection x;
    X11DragWatch watch(x);
    ASSERT_TRUE(watch.isWatching());
    DragSource source;

    struct Case
    {
        const char *name;
        QList<QByteArray> types;
        bool mayCarryFiles;
    };
    const QList<Case> cases{
        {"files from a file manager", {"text/uri-list", "text/plain", "UTF8_STRING", "x-special/gnome-copied-files"}, true},
        {"selected text", {"text/plain", "UTF8_STRING", "TEXT", "text/html"}, false},
        {"an image out of a web page", {"text/x-moz-url", "text/html", "image/png", "text/plain"}, true},
        {"a short list the source keeps to its messages", {}, true},
    };
    int count = 0;
    for (const Case &c : cases) {
        source.start(c.types);
        ++count;
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch.changeCount() == count; }, 5000)) << c.name;
        QStringList expected;
        for (const QByteArray &type : c.types)
            expected << QString::fromLatin1(type);
        EXPECT_EQ(watch.offeredTypes(), expected) << c.name;
        EXPECT_EQ(watch.mayCarryFiles(), c.mayCarryFiles) << c.name;
    }

    // The same source starting its next drag is a new drag too.
    source.start({"text/uri-list"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.changeCount() == count + 1; }, 5000));
}
