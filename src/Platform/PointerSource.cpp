#include "Platform/PointerSource.h"

#include "Platform/EventPoster.h"
#include "Platform/RawPointerSource.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11Pointer.h"
#include "Support/Scheduler.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>

Q_LOGGING_CATEGORY(lcPointerSource, "quillanthor.platform.pointer.source", QtWarningMsg)

namespace {

constexpr double samplesPerSecond = 30;
constexpr Qt::MouseButton sampledButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};

// Posts to the X server's window under the pointer.
class X11EventPoster final : public EventPoster
{
public:
    bool postRelease(PointerEventType type, QPointF at) override { return X11Pointer::sendRelease(type, at); }
};

} // namespace

std::unique_ptr<PointerSource> PointerSource::create(Scheduler &scheduler)
{
    QString reason = QStringLiteral("the session is not X11");
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (std::unique_ptr<RawPointerSource> raw = RawPointerSource::create(X11Connection::shared(), &reason))
            return raw;
    }
    qCWarning(lcPointerSource).noquote() << "clicks elsewhere are sampled 30 times a second:" << reason;
    return std::make_unique<DesktopPointerSource>(scheduler);
}

std::unique_ptr<EventPoster> EventPoster::create()
{
    if (X11Pointer::available())
        return std::make_unique<X11EventPoster>();
    return std::make_unique<NoEventPoster>();
}

DesktopPointerSource::DesktopPointerSource(Scheduler &scheduler) : m_scheduler(scheduler)
{
}

DesktopPointerSource::~DesktopPointerSource()
{
    stop();
}

QPointF DesktopPointerSource::position() const
{
    return QPointF(QCursor::pos());
}

Qt::MouseButtons DesktopPointerSource::buttons() const
{
    if (const std::optional<Qt::MouseButtons> held = X11Pointer::buttons())
        return *held;
    return QGuiApplication::mouseButtons();
}

void DesktopPointerSource::start()
{
    if (m_started)
        return;
    m_started = true;
    m_lastPosition = position();
    m_lastButtons = buttons();
    m_ownButtons = {};
    m_timer = m_scheduler.every(1.0 / samplesPerSecond, [this] {
        const QPointF now = position();
        sample(now, buttons(), ownWindowTakesInputAt(now));
    });
}

void DesktopPointerSource::stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_scheduler.cancel(m_timer);
    m_timer = 0;
}

bool DesktopPointerSource::ownWindowTakesInputAt(QPointF position)
{
    QWindow *window = QGuiApplication::topLevelAt(position.toPoint());
    return window && window->isVisible() && !(window->flags() & Qt::WindowTransparentForInput);
}

void DesktopPointerSource::sample(QPointF position, Qt::MouseButtons buttons, bool ownWindowAt)
{
    const bool moved = position != m_lastPosition;
    m_lastPosition = position;
    QList<PointerEventType> events;
    for (Qt::MouseButton button : sampledButtons) {
        const bool was = m_lastButtons.testFlag(button);
        const bool is = buttons.testFlag(button);
        if (was == is)
            continue;
        // A press on one of our windows reaches that window, which reports it and its release.
        const bool ours = is ? ownWindowAt : m_ownButtons.testFlag(button);
        m_ownButtons.setFlag(button, is && ownWindowAt);
        if (!ours)
            events << (is ? PointerEvents::pressOf(button) : PointerEvents::releaseOf(button));
    }
    m_lastButtons = buttons;
    if (moved) {
        Qt::MouseButton held = Qt::NoButton;
        for (Qt::MouseButton button : sampledButtons) {
            if (buttons.testFlag(button)) {
                held = button;
                break;
            }
        }
        if (held == Qt::NoButton)
            events << PointerEventType::moved;
        else if (!m_ownButtons.testFlag(held))
            events << PointerEvents::dragOf(held);
    }
    for (PointerEventType type : events) {
        if (onEvent)
            onEvent(type);
    }
}
