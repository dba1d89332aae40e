/*
 * Runs the settings window: it fills any missing dependencies, builds one QQuickView around
 * SettingsNavigation and a host, and places, opens and activates it on request. The window's frame
 * goes to the defaults as "x y width height" text on every move or resize and is read back when
 * the window is built. Two scheduler timers hang off navigation signals: a permission poll that
 * runs only while the navigation is open, and a delayed scroll that fires scrollRequested once for
 * the latest target. Closing the window saves the frame, switches to the accessory policy and
 * marks the navigation closed, which stops the poll.
 */
#include "Settings/SettingsWindowController.h"

#include "Platform/ActivationPolicy.h"
#include "Platform/ScreenProvider.h"
#include "Settings/PermissionProbes.h"
#include "Settings/SettingsHost.h"
#include "Settings/SettingsNavigation.h"
#include "Settings/WindowPlacement.h"
#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

Q_LOGGING_CATEGORY(lcSettingsWindow, "quillanthor.settings.window", QtWarningMsg)

namespace {

// Turns a frame into the space-separated text savedFrame parses, e.g. QRect(40, 60, 820, 600)
// gives "40 60 820 600".
QString frameText(const QRect &frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

} // namespace

SettingsWindowController::SettingsWindowController(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies)), m_navigation(new SettingsNavigation(this))
{
    // Screens are the only filled dependency with an owner: m_ownScreens keeps the created
    // provider alive and m_deps.screens borrows it. Scheduler and defaults stay null and are
    // resolved on each use by scheduler() and defaults().
    if (!m_deps.screens) {
        m_ownScreens = ScreenProvider::create();
        m_deps.screens = m_ownScreens.get();
    }
    if (!m_deps.activation)
        m_deps.activation = &ActivationPolicy::shared();
    if (!m_deps.pointer)
        m_deps.pointer = [] { return QPointF(QCursor::pos()); };
    if (!m_deps.readPermissions)
        m_deps.readPermissions = [] { return PermissionProbes::current(); };
    connect(m_navigation, &SettingsNavigation::scrollTargetChanged, this, &SettingsWindowController::scheduleScroll);
    // The poll runs only while the window is open: closed, the application has no timer for it.
    connect(m_navigation, &SettingsNavigation::isOpenChanged, this, [this] {
        // Any running poll is cancelled first, so repeated open signals never leave two polls.
        scheduler().cancel(m_poll);
        m_poll = 0;
        if (m_navigation->isOpen())
            m_poll = scheduler().every(pollSeconds, this, [this] { refreshPermissions(); });
    });
}

SettingsWindowController::~SettingsWindowController()
{
    // Writes the last frame before the window, which m_window owns, goes away with this object.
    saveFrame();
    scheduler().cancel(m_poll);
    scheduler().cancel(m_scroll);
}

SettingsWindowController &SettingsWindowController::shared()
{
    // Created on first call and never deleted, so it lives for the rest of the process.
    static auto *controller = new SettingsWindowController;
    return *controller;
}

Scheduler &SettingsWindowController::scheduler() const
{
    return m_deps.scheduler ? *m_deps.scheduler : Scheduler::shared();
}

Defaults &SettingsWindowController::defaults() const
{
    return m_deps.defaults ? *m_deps.defaults : Defaults::shared();
}

void SettingsWindowController::show(SettingsHost *host, std::optional<SettingsSection> section)
{
    // The section is set before the window is built, so a new view starts at that section.
    if (section)
        m_navigation->setSelection(section);
    QQuickView *window = ensureWindow(host);
    // Only a hidden window is moved; a window already on screen keeps its place.
    if (!window->isVisible())
        placeOnPointerScreen();
    m_navigation->setOpen(true);
    window->show();
    window->raise();
    window->requestActivate();
    m_deps.activation->setPolicy(ActivationPolicy::Policy::regular);
    m_deps.activation->setApplicationIcon(QStringLiteral("AppIcon"));
    m_deps.activation->activate();
    // The zero-delay callback checks through the guarded pointer that the controller still exists
    // and that the window was not closed in between, before activating again and reading fresh
    // permissions.
    QPointer<SettingsWindowController> self(this);
    scheduler().after(0, this, [self] {
        if (!self || !self->m_navigation->isOpen())
            return;
        self->m_deps.activation->activate();
        self->m_window->raise();
        self->m_window->requestActivate();
        self->refreshPermissions();
    });
}

QQuickView *SettingsWindowController::ensureWindow(SettingsHost *host)
{
    // The host is remembered on every call, but the view's "host" property is set only once below,
    // from whichever host is current when the window is first built.
    if (host)
        m_host = host;
    if (m_window)
        return m_window.get();

    // With an engine from setEngine the view is built in it; otherwise the view makes its own.
    m_window = m_engine ? std::make_unique<QQuickView>(m_engine, nullptr) : std::make_unique<QQuickView>();
    m_window->engine()->addImportPath(QStringLiteral("qrc:/"));
    m_window->setResizeMode(QQuickView::SizeRootObjectToView);
    m_window->setInitialProperties({{QStringLiteral("navigation"), QVariant::fromValue(m_navigation)},
                                    {QStringLiteral("host"), QVariant::fromValue(m_host.data())}});
    m_window->setSource(QUrl(QStringLiteral("qrc:/Quillanthor/SettingsView.qml")));
    // A load error is logged, and the window is still titled, sized and returned.
    if (m_window->status() == QQuickView::Error)
        qCWarning(lcSettingsWindow) << "the settings view did not load:" << m_window->errors();
    m_window->setTitle(QCoreApplication::translate("SettingsWindow", "Impostazioni di Quillanthor"));
    m_window->setMinimumSize(minimumSize);
    m_window->resize(contentSize);

    // While this flag is set, saveFrame writes nothing, so the frame being applied is not stored
    // back. A saved frame wins; else the window is centred on the pointer's screen; with no
    // screens it keeps the contentSize set above.
    m_restoringFrame = true;
    if (const std::optional<QRectF> frame = savedFrame()) {
        m_window->setGeometry(frame->toRect());
    } else if (const std::optional<QRectF> centred = WindowPlacement::centredOnPointerScreen(
                   QSizeF(contentSize), m_deps.pointer(), m_deps.screens->screens())) {
        m_window->setGeometry(centred->toRect());
    }
    m_restoringFrame = false;

    connect(m_window.get(), &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            windowClosed();
    });
    // Each of the four geometry signals triggers a save, so every move or resize rewrites the
    // stored frame.
    for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(m_window.get(), signal, this, &SettingsWindowController::saveFrame);
    return m_window.get();
}

void SettingsWindowController::refreshPermissions()
{
    m_navigation->setPermissions(m_deps.readPermissions());
}

void SettingsWindowController::windowClosed()
{
    saveFrame();
    // The frame is saved before the navigation closes; closing it fires isOpenChanged, which
    // cancels the poll.
    m_deps.activation->setPolicy(ActivationPolicy::Policy::accessory);
    m_navigation->setOpen(false);
}

void SettingsWindowController::saveFrame()
{
    if (m_restoringFrame || !m_window)
        return;
    defaults().set(frameKey, frameText(m_window->geometry()));
}

// Rejects anything but four integers, each at most 100000 in size, with width and height at least
// minimumSize. For example "100 200 820 600" gives that rectangle, while "100 200 700 600" fails
// the 760 width minimum and the caller centres the window instead.
std::optional<QRectF> SettingsWindowController::savedFrame() const
{
    const std::optional<QString> stored = defaults().string(frameKey);
    if (!stored)
        return std::nullopt;
    const QStringList parts = stored->split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4) {
        qCWarning(lcSettingsWindow) << "saved settings frame is not four numbers; centring";
        return std::nullopt;
    }
    std::array<int, 4> numbers{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok || std::abs(numbers[i]) > 100000) {
            qCWarning(lcSettingsWindow) << "saved settings frame holds a bad number; centring";
            return std::nullopt;
        }
    }
    if (numbers[2] < minimumSize.width() || numbers[3] < minimumSize.height()) {
        qCWarning(lcSettingsWindow) << "saved settings frame is below the minimum size; centring";
        return std::nullopt;
    }
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}

void SettingsWindowController::placeOnPointerScreen()
{
    // No result means the window already lies inside the visible area of the pointer's screen, so
    // its geometry is left alone.
    const std::optional<QRectF> placed = WindowPlacement::placeOnPointerScreen(
        QRectF(m_window->geometry()), m_deps.pointer(), m_deps.screens->screens());
    if (placed)
        m_window->setGeometry(placed->toRect());
}

void SettingsWindowController::scheduleScroll()
{
    // A new target replaces any pending scroll, so only the last one set within the delay fires.
    scheduler().cancel(m_scroll);
    m_scroll = 0;
    if (m_navigation->scrollTarget().isEmpty())
        return;
    m_scroll = scheduler().after(scrollDelaySeconds, this, [this] {
        // The id is cleared first because this timer has already fired. The target is read again
        // at fire time, so a target cleared during the delay sends nothing. After sending, the
        // target is reset to empty.
        m_scroll = 0;
        const QString target = m_navigation->scrollTarget();
        if (target.isEmpty())
            return;
        Q_EMIT m_navigation->scrollRequested(target);
        m_navigation->setScrollTarget(QString());
    });
}
