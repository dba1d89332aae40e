#pragma once

#include "support/ScreenPointer.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

// What the drop launch tests share: the user's hand, another program's drag, and where the notch is.
namespace DropLaunch {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The user's hand: the pointer and the keyboard through XTest, and a look at the notch panel's
// input shape, on a connection of the test's own.
class Hand
{
public:
    Hand() : m_c(xcb_connect(nullptr, nullptr)) { m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root; }
    // A test that stops between press and release leaves no button held on the server that the
    // next tests share: every later drag would begin with the button already down.
    ~Hand()
    {
        if (m_held)
            release();
        xcb_disconnect(m_c);
    }

    void move(QPoint p) { fake(XCB_MOTION_NOTIFY, 0, p); }
    void press()
    {
        fake(XCB_BUTTON_PRESS, 1, {});
        m_held = true;
    }
    void release()
    {
        fake(XCB_BUTTON_RELEASE, 1, {});
        m_held = false;
    }
    void escape()
    {
        fake(XCB_KEY_PRESS, 9, {}); // Escape on the server's default keyboard map
        fake(XCB_KEY_RELEASE, 9, {});
    }

    // Whether the window titled `title` takes the pointer at `p` (root coordinates).
    bool takesPointerAt(const QByteArray &title, QPoint p)
    {
        const xcb_window_t window = windowTitled(title);
        if (!window)
            return false;
        Owned<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr),
                                                 &std::free);
        if (!geometry)
            return false;
        const QPoint local = p - QPoint(geometry->x, geometry->y);
        Owned<xcb_shape_get_rectangles_reply_t> shape(
            xcb_shape_get_rectangles_reply(m_c, xcb_shape_get_rectangles(m_c, window, XCB_SHAPE_SK_INPUT), nullptr),
            &std::free);
        if (!shape)
            return false;
        const xcb_rectangle_t *rects = xcb_shape_get_rectangles_rectangles(shape.get());
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(shape.get()); ++i) {
            if (QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height).contains(local))
                return true;
        }
        return false;
    }

    xcb_window_t windowTitled(const QByteArray &title) { return ScreenPointer::windowTitled({}, title); }

private:
    void fake(quint8 type, quint8 detail, QPoint p)
    {
        xcb_test_fake_input(m_c, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? m_root : XCB_NONE,
                            qint16(p.x()), qint16(p.y()), 0);
        xcb_flush(m_c);
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root = 0;
    bool m_held = false;
};

// Another program's window offering a drag (tests/support/DragSourceFixture.cpp).
class DragSource
{
public:
    static constexpr QPoint at{100, 400};

    // Starts the program offering `offer` (URIs, "--image" and a file, "--uri-file" and a file).
    bool start(const QStringList &offer)
    {
        m_process.setProgram(QStringLiteral(QUILL_BINARY_DIR "/tests/drag-source-fixture"));
        m_process.setArguments(QStringList{QString::number(at.x()), QString::number(at.y())} + offer);
        // Qt's own account of the drag (the window it finds under the pointer, what it sends
        // there) on the side: a drag lost on the way is read from it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.xdnd.debug=true"));
        m_process.setProcessEnvironment(environment);
        QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process,
                         [this] { m_account = (m_account + m_process.readAllStandardError()).right(accountKept); });
        m_process.start();
        return waitFor("ready");
    }
    bool waitFor(const QByteArray &line, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return said(line); }, timeoutMs);
    }
    QByteArray output() const { return m_output; }
    // The end of what Qt said of the drag.
    QByteArray account() const { return m_account; }
    bool said(const QByteArray &line)
    {
        m_output += m_process.readAllStandardOutput();
        return m_output.contains(line);
    }
    ~DragSource()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
    QByteArray m_output;
    static constexpr qsizetype accountKept = 20000;
    QByteArray m_account;
};

inline const QByteArray panelTitle = QByteArrayLiteral("Quillanthor notch");

inline QPoint notchCentre()
{
    return QPoint(QGuiApplication::primaryScreen()->geometry().center().x(), 16);
}

// In the drop zone under the notch, where nothing is drawn while the tray is closed.
inline QPoint belowNotch()
{
    return notchCentre() + QPoint(0, 50);
}

} // namespace DropLaunch
