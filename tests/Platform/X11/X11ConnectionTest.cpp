#include "Platform/X11/X11Connection.h"

#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

bool haveDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// A second client of the same server, standing for another application.
struct OtherClient
{
    X11Connection x;
    void setText(quint32 window, const char *property, const QByteArray &text)
    {
        xcb_change_property(x.connection(), XCB_PROP_MODE_REPLACE, window, x.atom(property), x.atom("UTF8_STRING"), 8,
                            quint32(text.size()), text.constData());
        x.flush();
    }
    void setCardinals(quint32 window, const char *property, const QList<quint32> &values)
    {
        xcb_change_property(x.connection(), XCB_PROP_MODE_REPLACE, window, x.atom(property), XCB_ATOM_CARDINAL, 32,
                            quint32(values.size()), values.constData());
        x.flush();
    }
};

} // namespace

TEST(X11Connection, WithoutAServerEverythingAnswersNothing)
{
    X11Connection x(QByteArrayLiteral(":4099"));
    EXPECT_FALSE(x.isOpen());
    EXPECT_FALSE(x.closedReason().isEmpty());
    EXPECT_EQ(x.atom("WM_NAME"), 0u);
    EXPECT_FALSE(x.property32(1, 1).has_value());
    EXPECT_FALSE(x.textProperty(1, 1).has_value());
    EXPECT_FALSE(x.extension("XFIXES").has_value());
    EXPECT_EQ(x.subscribeExtension("XFIXES", 0, [](const xcb_generic_event_t &) {}), 0);
    x.selectEvents(1, XCB_EVENT_MASK_PROPERTY_CHANGE);
    x.dispatchPending();
}

TEST(X11Connection, ReadsPropertiesAnotherClientWrites)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs the X server the tests run under";
    X11Connection x;
    OtherClient other;
    ASSERT_TRUE(x.isOpen()) << x.closedReason().toStdString();
    other.setText(x.root(), "_QUILL_TEST_TEXT", QByteArrayLiteral("Riunione · caffè"));
    other.setCardinals(x.root(), "_QUILL_TEST_LIST", {7, 0, 4294967295u});

    EXPECT_EQ(x.textProperty(x.root(), x.atom("_QUILL_TEST_TEXT")), QStringLiteral("Riunione · caffè"));
    EXPECT_EQ(x.property32(x.root(), x.atom("_QUILL_TEST_LIST"), XCB_ATOM_CARDINAL), (QList<quint32>{7, 0, 4294967295u}));
    // The wrong type, an 8-bit property read as 32-bit values, and a property never set: nothing.
    EXPECT_FALSE(x.property32(x.root(), x.atom("_QUILL_TEST_LIST"), XCB_ATOM_WINDOW).has_value());
    EXPECT_FALSE(x.property32(x.root(), x.atom("_QUILL_TEST_TEXT")).has_value());
    EXPECT_FALSE(x.textProperty(x.root(), x.atom("_QUILL_TEST_NEVER_SET")).has_value());
    EXPECT_EQ(x.atomName(x.atom("_QUILL_TEST_TEXT")), QByteArrayLiteral("_QUILL_TEST_TEXT"));
    // A window that does not exist.
    EXPECT_FALSE(x.property32(0x3ffffff, x.atom("_QUILL_TEST_LIST")).has_value());
}

// Used to go wrong: the condition's atom look-up waited for a reply, which read the event into
// xcb's queue, and the quiet socket never woke the connection to hand it out.
TEST(X11Connection, HandsOutTheEventsItSelectedWhenTheyArrive)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs the X server the tests run under";
    X11Connection x;
    OtherClient other;
    QList<quint32> changed;
    int removedCalls = 0;
    int removed = 0;
    // The first handler unsubscribes the second: the second is not called, even for this event.
    x.subscribe(XCB_PROPERTY_NOTIFY, [&](const xcb_generic_event_t &event) {
        changed.append(reinterpret_cast<const xcb_property_notify_event_t &>(event).atom);
        x.unsubscribe(removed);
    });
    removed = x.subscribe(XCB_PROPERTY_NOTIFY, [&](const xcb_generic_event_t &) { ++removedCalls; });
    x.selectEvents(x.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);

    other.setText(x.root(), "_QUILL_TEST_WATCHED", QByteArrayLiteral("one"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.contains(x.atom("_QUILL_TEST_WATCHED")); }, 5000));
    EXPECT_EQ(removedCalls, 0);
}

TEST(X11Connection, KnowsTheServersExtensions)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs the X server the tests run under";
    X11Connection x;
    const std::optional<X11Connection::Extension> fixes = x.extension("XFIXES");
    ASSERT_TRUE(fixes.has_value());
    EXPECT_GT(fixes->majorOpcode, 127);
    EXPECT_FALSE(x.extension("QUILL-NO-SUCH-EXTENSION").has_value());
}
