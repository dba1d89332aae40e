/*
 * Runs a disposable X desktop for one test: Xvfb chooses a free display and reports its number,
 * openbox is started on it, and the test's own X11Connection with an Ewmh view on it waits for the
 * manager and later answers questions about focus, activation and the screen. Fixture windows are
 * separate processes on that display, each kept with the window id it reported. Every child gets a
 * parent-death SIGTERM. The destructor closes the X connection first, then stops the windows, then
 * the manager, then the server.
 */
#include "support/PrivateDesktop.h"

#include "Platform/X11/Ewmh.h"
#include "Platform/X11/X11Connection.h"
#include "support/TestSupport.h"

#include <QProcessEnvironment>
#include <QTest>

#include <cstdlib>
#include <signal.h>
#include <sys/prctl.h>
#include <xcb/xcb.h>

namespace {

// Runs in the child between fork and exec, so the kernel sends it SIGTERM when the thread that
// started it dies; a crashed test leaves nothing running.
void endWithTheTest()
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // SIGTERM and up to five seconds, then SIGKILL and up to five more, so one stop blocks for
    // about ten seconds at most.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

PrivateDesktop::PrivateDesktop() = default;

PrivateDesktop::~PrivateDesktop()
{
    // Ewmh is built over *m_x, so it is dropped first; both close before any process is stopped,
    // and clients stop before the server they use.
    m_ewmh.reset();
    m_x.reset();
    for (auto &[window, process] : m_windows)
        stop(*process);
    if (m_manager)
        stop(*m_manager);
    if (m_server)
        stop(*m_server);
}

bool PrivateDesktop::start(int timeoutMs)
{
    // -displayfd: the server picks a free display and writes its number once it listens.
    m_server = std::make_unique<QProcess>();
    m_server->setChildProcessModifier(endWithTheTest);
    m_server->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1280x800x24"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    (void)QTest::qWaitFor([&] { return m_server->canReadLine() || m_server->state() == QProcess::NotRunning; }, timeoutMs);
    // The wait's result is not checked: an Xvfb that exits or stays silent leaves this line empty,
    // which fails below. A line "99" gives the display ":99".
    const QByteArray number = m_server->readLine().trimmed();
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb named no display");
        return false;
    }
    m_display = ':' + number;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    m_manager = std::make_unique<QProcess>();
    m_manager->setProcessEnvironment(environment);
    m_manager->setChildProcessModifier(endWithTheTest);
    m_manager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_manager->setStandardOutputFile(QProcess::nullDevice());
    m_manager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});

    m_x = std::make_unique<X11Connection>(m_display);
    if (!m_x->isOpen()) {
        m_error = QStringLiteral("no connection to ") + QString::fromLatin1(m_display);
        return false;
    }
    m_ewmh = std::make_unique<Ewmh>(*m_x);
    // Ends when a manager is announced or openbox has exited; the second hasWindowManager() tells
    // the two apart, so an openbox that dies early fails without waiting out timeoutMs.
    if (!QTest::qWaitFor([&] { return m_ewmh->hasWindowManager() || m_manager->state() == QProcess::NotRunning; },
                         timeoutMs)
        || !m_ewmh->hasWindowManager()) {
        m_error = QStringLiteral("openbox did not start");
        return false;
    }
    return true;
}

void PrivateDesktop::endServer()
{
    // Only the signal: the QProcess still holds the server until the destructor's stop() reaps it.
    if (m_server && m_server->state() == QProcess::Running)
        ::kill(pid_t(m_server->processId()), SIGTERM);
}

quint32 PrivateDesktop::openWindow(const QString &className, int x, int y, const QStringList &command)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    process->setProcessEnvironment(environment);
    process->setChildProcessModifier(endWithTheTest);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{className, QString::number(x), QString::number(y)};
    if (!command.isEmpty())
        arguments << QStringLiteral("--") << command;
    process->start(testToolPath(QStringLiteral("fixture-window")), arguments);
    (void)QTest::qWaitFor([&] { return process->canReadLine() || process->state() == QProcess::NotRunning; }, 20000);
    bool ok = false;
    // fixture-window prints its window id as one hex line on stdout; a missing, unparsable or zero
    // id fails, and the QProcess is then dropped on return instead of kept.
    const quint32 window = process->readLine().trimmed().toUInt(&ok, 16);
    if (!ok || !window) {
        m_error = QStringLiteral("the fixture window %1 did not open").arg(className);
        return 0;
    }
    // The window counts as open only once the manager's client list names it.
    if (!QTest::qWaitFor([&] { return m_ewmh->clientList().contains(window); }, 15000)) {
        m_error = QStringLiteral("the window manager does not list %1").arg(className);
        return 0;
    }
    m_windows.emplace_back(window, std::move(process));
    return window;
}

QProcess *PrivateDesktop::windowProcess(quint32 window) const
{
    for (const auto &[id, process] : m_windows) {
        if (id == window)
            return process.get();
    }
    return nullptr;
}

quint32 PrivateDesktop::inputFocus() const
{
    xcb_connection_t *c = m_x->connection();
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    // The reply's focus is None (0) or PointerRoot (1) when no real window holds the keyboard;
    // both, and a failed request, give 0.
    const quint32 focus = reply && reply->focus > XCB_INPUT_FOCUS_POINTER_ROOT ? reply->focus : 0;
    std::free(reply);
    return focus;
}

bool PrivateDesktop::waitForActive(quint32 window, int timeoutMs) const
{
    // Both the server's input focus and the manager's active-window property must name the window
    // in the same poll.
    return QTest::qWaitFor([&] { return inputFocus() == window && m_ewmh->activeWindow() == window; }, timeoutMs);
}

QImage PrivateDesktop::grab() const
{
    xcb_connection_t *c = m_x->connection();
    const xcb_setup_t *setup = xcb_get_setup(c);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
    const quint16 width = screen->width_in_pixels;
    const quint16 height = screen->height_in_pixels;
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_x->root(), 0, 0, width, height, ~0u), nullptr);
    if (!reply)
        return {};
    // 24-bit depth comes as 32 bits per pixel, blue first.
    const QImage image(xcb_get_image_data(reply), width, height, width * 4, QImage::Format_RGB32);
    // The QImage above only wraps the reply's bytes, so a deep copy is taken before the reply is
    // freed.
    QImage copy = image.copy();
    std::free(reply);
    return copy;
}
