#include "Platform/RawPointerSource.h"

#include "Platform/X11/X11RawPointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

namespace {

Qt::MouseButton qtButton(int number)
{
    switch (number) {
    case 1:
        return Qt::LeftButton;
    case 2:
        return Qt::MiddleButton;
    case 3:
        return Qt::RightButton;
    case 8:
        return Qt::BackButton;
    case 9:
        return Qt::ForwardButton;
    default:
        // X numbers the further buttons from 10 on; Qt's extra buttons go on from ExtraButton3.
        return number >= 10 && number <= 29 ? Qt::MouseButton(quint32(Qt::ExtraButton3) << (number - 10))
                                            : Qt::NoButton;
    }
}

// The button a drag is reported for: left before right before any other.
Qt::MouseButton draggedButton(Qt::MouseButtons held)
{
    if (held.testFlag(Qt::LeftButton))
        return Qt::LeftButton;
    if (held.testFlag(Qt::RightButton))
        return Qt::RightButton;
    for (quint32 bit = 1; bit; bit <<= 1) {
        if (held.testFlag(Qt::MouseButton(bit)))
            return Qt::MouseButton(bit);
    }
    return Qt::NoButton;
}

} // namespace

std::unique_ptr<RawPointerSource> RawPointerSource::create(X11Connection &connection, QString *reason)
{
    auto raw = std::make_unique<X11RawPointer>(connection);
    if (!raw->isAvailable()) {
        if (reason)
            *reason = raw->unavailableReason();
        return nullptr;
    }
    return std::unique_ptr<RawPointerSource>(new RawPointerSource(std::move(raw)));
}

RawPointerSource::RawPointerSource(std::unique_ptr<X11RawPointer> raw) : m_raw(std::move(raw))
{
    m_raw->onButton = [this](int number, bool pressed) { button(number, pressed); };
    m_raw->onMotion = [this] { moved(); };
}

RawPointerSource::~RawPointerSource()
{
    m_raw->onButton = nullptr;
    m_raw->onMotion = nullptr;
}

QPointF RawPointerSource::position() const
{
    return QPointF(QCursor::pos());
}

void RawPointerSource::start()
{
    m_started = true;
}

void RawPointerSource::stop()
{
    m_started = false;
}

void RawPointerSource::setMotionWanted(bool wanted)
{
    m_raw->setMotionWanted(wanted);
}

bool RawPointerSource::ownWindowIn(const QList<quint32> &windows)
{
    if (windows.isEmpty())
        return false;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // Only windows that exist on the server: asking winId() of another would create it.
        if (!window->handle() || !window->isVisible() || window->flags().testFlag(Qt::WindowTransparentForInput))
            continue;
        if (windows.contains(quint32(window->winId())))
            return true;
    }
    return false;
}

void RawPointerSource::button(int number, bool pressed)
{
    const Qt::MouseButton button = qtButton(number);
    if (button == Qt::NoButton)
        return;
    m_buttons.setFlag(button, pressed);
    bool ours = false;
    if (pressed) {
        const std::optional<X11RawPointer::Pointer> pointer = m_raw->pointer();
        ours = pointer && ownWindowIn(pointer->windows);
        m_ownButtons.setFlag(button, ours);
    } else {
        ours = m_ownButtons.testFlag(button);
        m_ownButtons.setFlag(button, false);
    }
    if (!ours)
        report(pressed ? PointerEvents::pressOf(button) : PointerEvents::releaseOf(button));
}

void RawPointerSource::moved()
{
    const Qt::MouseButton held = draggedButton(m_buttons);
    if (held == Qt::NoButton)
        report(PointerEventType::moved);
    else if (!m_ownButtons.testFlag(held))
        report(PointerEvents::dragOf(held));
}

void RawPointerSource::report(PointerEventType type)
{
    if (m_started && onEvent)
        onEvent(type);
}
