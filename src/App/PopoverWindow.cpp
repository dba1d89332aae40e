#include "App/PopoverWindow.h"

#include "App/MenuPopover.h"
#include "App/PopoverStyle.h"
#include "Platform/ActiveWindow.h"
#include "Platform/X11/X11TranslucentWindow.h"

#include <QCursor>
#include <algorithm>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <utility>

Q_LOGGING_CATEGORY(lcPopoverWindow, "quillanthor.app.popover", QtWarningMsg)

PopoverWindow::PopoverWindow(QQmlEngine &engine, std::function<MenuPopover *()> makeModel,
                             std::unique_ptr<ActiveWindow> activeWindow, QObject *parent)
    : QObject(parent), m_engine(engine), m_makeModel(std::move(makeModel)), m_activeWindow(std::move(activeWindow))
{
}

PopoverWindow::~PopoverWindow()
{
    onClosed = nullptr;
    teardown();
}

bool PopoverWindow::isShown() const
{
    return m_window && m_window->isVisible();
}

QPointF PopoverWindow::placement(const QRectF &anchor, const QSizeF &size, const QRectF &available)
{
    double x = anchor.center().x() - size.width() / 2;
    double y = anchor.bottom() + anchorGap;
    if (available.isEmpty())
        return {x, y};
    x = std::clamp(x, available.left(), std::max(available.left(), available.right() - size.width()));
    // A tray at the bottom of the screen: the popover stands above its icon.
    if (y + size.height() > available.bottom() && anchor.top() - anchorGap - size.height() >= available.top())
        y = anchor.top() - anchorGap - size.height();
    y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() - size.height()));
    return {x, y};
}

void PopoverWindow::open(const QRectF &anchor)
{
    if (isShown())
        return;
    teardown();
    m_model = m_makeModel();
    if (!m_model)
        return;
    m_window = std::make_unique<QQuickView>(&m_engine, nullptr);
    // Outside the window manager's care, as the notch is: asked to activate, it sets the input
    // focus on itself instead of asking a manager that ignores unmanaged windows.
    m_window->setFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint
                       | Qt::X11BypassWindowManagerHint);
    m_window->setResizeMode(QQuickView::SizeViewToRootObject);
    m_window->setInitialProperties({{QStringLiteral("popover"), QVariant::fromValue<QObject *>(m_model.data())}});
    m_window->setSource(QUrl(QStringLiteral("qrc:/Quillanthor/MenuPopoverView.qml")));
    if (!m_window->rootObject()) {
        qCWarning(lcPopoverWindow) << "the popover view could not be built:" << m_window->errors();
        teardown();
        return;
    }
    connect(m_model.data(), &MenuPopover::closeRequested, this, &PopoverWindow::close, Qt::QueuedConnection);
    connect(m_window.get(), &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible && !(m_look && m_look->isRemaking()))
            close();
    });
    // Transparent around its rounded body where a compositor runs; cut to the body where none
    // does, its edge pixels in the body's own colour.
    m_look = X11TranslucentWindow::forWindow(*m_window);
    m_look->setEdgeColor(PopoverStyle::popoverBacking(m_window->rootObject()->property("dark").toBool()));
    m_look->followOutlineChanges();

    // No anchor (a tray that doesn't tell where it is): hang from the pointer.
    const QRectF where = anchor.isEmpty() ? QRectF(QCursor::pos(), QSizeF(1, 1)) : anchor;
    QScreen *screen = QGuiApplication::screenAt(where.center().toPoint());
    const QRectF available = screen ? QRectF(screen->availableGeometry()) : QRectF();
    const QSizeF size(m_window->rootObject()->width(), m_window->rootObject()->height());
    m_window->resize(size.toSize());
    m_window->setPosition(placement(where, size, available).toPoint());
    m_look->create();
    // Noted before the popover takes the keyboard from it.
    m_windowBefore = m_activeWindow ? m_activeWindow->current() : std::nullopt;
    m_window->show();
    m_window->requestActivate();
    qCDebug(lcPopoverWindow) << "popover shown at" << m_window->geometry();
}

void PopoverWindow::close()
{
    if (m_closing || !m_window)
        return;
    m_closing = true;
    // A row that opened a window leaves the keyboard to it; a dismissal gives it back.
    const bool givesBack = !(m_model && m_model->broughtWindowForward());
    const std::optional<quint64> before = std::exchange(m_windowBefore, std::nullopt);
    m_window->hide();
    m_look.reset();
    // The view goes on the next turn: this may run inside one of its own handlers.
    QQuickView *window = m_window.release();
    window->deleteLater();
    if (m_model)
        m_model->deleteLater();
    m_model = nullptr;
    m_closing = false;
    if (givesBack && before && m_activeWindow)
        m_activeWindow->activate(*before);
    qCDebug(lcPopoverWindow) << "popover closed" << (givesBack && before ? "and the keyboard given back" : "");
    if (onClosed)
        onClosed();
}

void PopoverWindow::teardown()
{
    if (m_window) {
        m_window->hide();
        m_look.reset();
        m_window.reset();
    }
    delete m_model.data();
    m_model = nullptr;
}
