/*
 * Asks an X display, named per call, about the pointer and its windows, and drives it with XTest
 * input; each public function opens its own DisplayConnection, asks or sends, and closes it on
 * return. clickWhenTaken() moves the pointer, polls until the wanted window is under it and an
 * optional readiness test passes, then clicks button 1, giving an empty string on success or a
 * description of what it found. settledPicture() polls a grab function until the picture stops
 * changing.
 */
#include "support/ScreenPointer.h"

#include <QElapsedTimer>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

// xcb replies are malloc'ed and freed with free(); a null reply means the request failed.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// One short-lived connection per question: the tests' own Qt connection may be on another display.
class DisplayConnection
{
public:
    // An empty name passes null, so xcb takes the display from DISPLAY.
    explicit DisplayConnection(const QByteArray &name)
        : m_c(xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr))
    {
        // m_root stays 0 on a failed connection, which is what isOpen() tests.
        if (!xcb_connection_has_error(m_c))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~DisplayConnection() { xcb_disconnect(m_c); }
    DisplayConnection(const DisplayConnection &) = delete;
    DisplayConnection &operator=(const DisplayConnection &) = delete;

    bool isOpen() const { return m_root != 0; }
    xcb_connection_t *c() const { return m_c; }
    xcb_window_t root() const { return m_root; }

    quint32 underPointer() const
    {
        Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(m_c, xcb_query_pointer(m_c, m_root), nullptr),
                                               &std::free);
        // child is the root's direct child under the pointer, 0 when the pointer is over the bare
        // root or the request fails.
        return reply ? reply->child : 0;
    }

    // Input as XTest sends it: the server treats it as the user's own. Waits until the server
    // has handled it, so the next question sees its effect.
    void fake(quint8 type, quint8 detail, QPoint at = {})
    {
        xcb_test_fake_input(m_c, type, detail, XCB_CURRENT_TIME, m_root, qint16(at.x()), qint16(at.y()), 0);
        // A round trip: the focus reply comes only after the server has processed the fake input
        // sent before it.
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

    xcb_window_t windowTitled(const QByteArray &title) const
    {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr), &std::free);
        if (!tree)
            return 0;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            // WM_NAME is read up to 256 32-bit units (1024 bytes) and must equal the title byte
            // for byte; only the root's direct children are searched, and the first match wins.
            Reply<xcb_get_property_reply_t> name(
                xcb_get_property_reply(
                    m_c, xcb_get_property(m_c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                    nullptr),
                &std::free);
            if (name
                && QByteArray(static_cast<const char *>(xcb_get_property_value(name.get())),
                              xcb_get_property_value_length(name.get()))
                    == title)
                return children[i];
        }
        return 0;
    }

    QString shape(xcb_window_t window, quint8 kind) const
    {
        Reply<xcb_shape_get_rectangles_reply_t> shape(
            xcb_shape_get_rectangles_reply(m_c, xcb_shape_get_rectangles(m_c, window, kind), nullptr), &std::free);
        if (!shape)
            return QStringLiteral("?");
        QStringList rects;
        const xcb_rectangle_t *r = xcb_shape_get_rectangles_rectangles(shape.get());
        const int count = xcb_shape_get_rectangles_rectangles_length(shape.get());
        // At most 12 rectangles are listed, then the total: 14 give 12 entries and "… 14 in all".
        // No reply gives "?", zero rectangles "empty".
        for (int i = 0; i < count && i < 12; ++i)
            rects << QStringLiteral("%1,%2 %3x%4").arg(r[i].x).arg(r[i].y).arg(r[i].width).arg(r[i].height);
        if (count > 12)
            rects << QStringLiteral("… %1 in all").arg(count);
        return rects.isEmpty() ? QStringLiteral("empty") : rects.join(QStringLiteral("; "));
    }

private:
    xcb_connection_t *m_c;
    xcb_window_t m_root = 0;
};

} // namespace

namespace ScreenPointer {

quint32 windowUnderPointer(const QByteArray &display)
{
    const DisplayConnection x(display);
    return x.isOpen() ? x.underPointer() : 0;
}

quint32 windowTitled(const QByteArray &display, const QByteArray &title)
{
    const DisplayConnection x(display);
    return x.isOpen() ? x.windowTitled(title) : 0;
}

QString describeWindow(const QByteArray &display, const QByteArray &title)
{
    const DisplayConnection x(display);
    if (!x.isOpen())
        return QStringLiteral("no X display");
    const xcb_window_t window = x.windowTitled(title);
    if (!window)
        return QStringLiteral("no window titled \"%1\"").arg(QString::fromUtf8(title));
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x.c(), xcb_get_geometry(x.c(), window), nullptr),
                                             &std::free);
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(x.c(), xcb_get_window_attributes(x.c(), window), nullptr), &std::free);
    // Missing geometry shows as -1,-1 0x0, and a window without attributes counts as not viewable.
    return QStringLiteral("window 0x%1 at %2,%3 %4x%5, %6; input shape: %7; bounding shape: %8")
        .arg(window, 0, 16)
        .arg(geometry ? geometry->x : -1)
        .arg(geometry ? geometry->y : -1)
        .arg(geometry ? geometry->width : 0)
        .arg(geometry ? geometry->height : 0)
        .arg(attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE ? QStringLiteral("viewable")
                                                                           : QStringLiteral("not viewable"))
        .arg(x.shape(window, XCB_SHAPE_SK_INPUT), x.shape(window, XCB_SHAPE_SK_BOUNDING));
}

QString clickWhenTaken(const QByteArray &display, QPoint point, quint32 window, int timeoutMs,
                       const std::function<bool()> &ready)
{
    DisplayConnection x(display);
    if (!x.isOpen())
        return QStringLiteral("no X display");
    x.fake(XCB_MOTION_NOTIFY, 0, point);
    int wiggle = 0;
    const bool taken = QTest::qWaitFor(
        [&] {
            const quint32 under = x.underPointer();
            // window 0 accepts any window under the pointer; ready, when given, must hold in the
            // same poll.
            if ((window ? under == window : under != 0) && (!ready || ready()))
                return true;
            // A still pointer over a card that is still settling: a move makes it look again.
            if (++wiggle % 20 == 0)
                x.fake(XCB_MOTION_NOTIFY, 0, point + QPoint(wiggle / 20 % 2, 0));
            return false;
        },
        timeoutMs);
    const quint32 under = x.underPointer();
    // Checked after the wait: a window that took the pointer but never passed ready gets its own
    // message.
    if (!taken && ready && (window ? under == window : under != 0))
        return QStringLiteral("taken at %1,%2, but never ready to be clicked").arg(point.x()).arg(point.y());
    if (!taken) {
        return QStringLiteral("nothing took the pointer at %1,%2 (under it: 0x%3); notch %4")
            .arg(point.x())
            .arg(point.y())
            .arg(x.underPointer(), 0, 16)
            .arg(describeWindow(display, QByteArrayLiteral("Quillanthor notch")));
    }
    // Press and release happen wherever the pointer is; the (0, 0) that fake() passes does not
    // move it for button events.
    x.fake(XCB_BUTTON_PRESS, 1);
    x.fake(XCB_BUTTON_RELEASE, 1);
    return {};
}

QImage settledPicture(const std::function<QImage()> &grab, const QImage &unlike, int timeoutMs, bool *settled)
{
    QImage last = grab();
    int unchanged = 0;
    const bool still = QTest::qWaitFor(
        [&] {
            QImage next = grab();
            // A grab equal to unlike, or different from the previous one, resets the count; five
            // equal polls in a row end the wait.
            unchanged = next == last && next != unlike ? unchanged + 1 : 0;
            last = std::move(next);
            return unchanged >= 5;
        },
        timeoutMs);
    if (settled)
        *settled = still;
    // The last grab is returned even after a time-out; settled, when given, tells which.
    return last;
}

} // namespace ScreenPointer
