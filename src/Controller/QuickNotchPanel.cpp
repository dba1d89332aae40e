#include "Controller/QuickNotchPanel.h"

#include "Controller/NotchWindowShapes.h"
#include "Missed/MissedTimeline.h"
#include "Missed/MissedViewRules.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Views/NotchFrame.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

Q_DECLARE_LOGGING_CATEGORY(lcPanels)

namespace {

// Frameless and undecorated; over everything, on every desktop, out of the task bar and the
// window cycle; placed exactly where asked, even over the top bar; never focused by a click.
constexpr Qt::WindowFlags panelFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
    | Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus;

QRect pixels(const QRectF &frame)
{
    return QRect(qRound(frame.x()), qRound(frame.y()), qRound(frame.width()), qRound(frame.height()));
}

} // namespace

std::unique_ptr<QQuickItem> QuickNotchPanel::buildRoot(QQmlEngine &engine, NotchModel &model,
                                                       const NotchRootSources &sources)
{
    QQmlComponent component(&engine);
    component.setData("import Quillanthor\nNotchRootView {}", QUrl(QStringLiteral("qrc:/Quillanthor/NotchPanel.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    if (!root) {
        qCWarning(lcPanels) << "notch root view:" << component.errorString();
        return nullptr;
    }
    root->setProperty("model", QVariant::fromValue(static_cast<QObject *>(&model)));
    if (sources.meetings)
        root->setProperty("meetings", QVariant::fromValue(sources.meetings));
    if (sources.nowPlaying)
        root->setProperty("spotify", QVariant::fromValue(sources.nowPlaying));
    return root;
}

std::unique_ptr<QuickNotchPanel> QuickNotchPanel::create(QQmlEngine &engine, NotchModel &model, const QRectF &frame,
                                                         NotchRootSources sources)
{
    std::unique_ptr<QQuickItem> root = buildRoot(engine, model, sources);
    if (!root)
        return nullptr;

    std::unique_ptr<QuickNotchPanel> panel(new QuickNotchPanel);
    panel->m_engine = &engine;
    panel->m_model = &model;
    panel->m_sources = sources;
    panel->m_window = std::make_unique<QQuickWindow>();
    QQuickWindow *window = panel->m_window.get();
    window->setTitle(QStringLiteral("Quillanthor notch"));
    window->setFlags(panelFlags);
    panel->attachRoot(std::move(root));
    QQuickWindow *w = window;
    QuickNotchPanel *raw = panel.get();
    auto fit = [w, raw] {
        if (raw->m_root)
            raw->m_root->setSize(QSizeF(w->width(), w->height()));
    };
    QObject::connect(window, &QWindow::widthChanged, panel.get(), fit);
    QObject::connect(window, &QWindow::heightChanged, panel.get(), fit);
    window->installEventFilter(panel.get());
    QObject::connect(window, &QQuickWindow::afterAnimating, panel.get(), [raw] {
        if (raw->onFrame)
            raw->onFrame();
    });
    panel->setFrame(frame);
    fit();
    // Made now, so it takes no click anywhere before the panel logic says where it may, with the
    // visual the desktop can show: transparent where a compositor runs, cut to what it draws where
    // none does.
    panel->m_shapes = NotchWindowShapes::forWindow(*window);
    panel->followOutline();
    panel->m_shapes->create();
    return panel;
}

void QuickNotchPanel::attachRoot(std::unique_ptr<QQuickItem> root)
{
    root->setParentItem(m_window->contentItem());
    root->setSize(QSizeF(m_window->width(), m_window->height()));
    m_root = std::move(root);
}

bool QuickNotchPanel::rebuildContent()
{
    if (!m_engine || !m_model || !m_root)
        return false;
    std::unique_ptr<QQuickItem> root = buildRoot(*m_engine, *m_model, m_sources);
    if (!root)
        return false;
    m_root.reset();
    attachRoot(std::move(root));
    followOutline();
    return true;
}

QuickNotchPanel::~QuickNotchPanel()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_shapes.reset();
    m_root.reset();
}

void QuickNotchPanel::followOutline()
{
    // Everything that moves or reshapes what the notch draws moves on the notch frame's clock,
    // and a card's content is clipped to its blob: frames drawn between the notch's frames (the
    // missed views' breath, hover fades) only change colours inside what is already drawn.
    auto *frame = m_root ? m_root->property("frame").value<NotchFrame *>() : nullptr;
    if (!frame || !m_shapes)
        return;
    m_shapes->followOutlineChanges();
    m_shapes->outlineMayChange();
    NotchWindowShapes *shapes = m_shapes.get();
    QObject::connect(frame, &NotchFrame::frameChanged, shapes, &NotchWindowShapes::outlineMayChange);
    // The one exception: the missed beacon's core, under the notch's lower edge, is drawn at
    // least half opaque near the top of its breath. The outline is read there, where it reaches
    // furthest: at the first top after anything else may have moved it, not at every breath.
    if (auto *beacon = m_root->findChild<MissedTimeline *>(QStringLiteral("missedBeaconTimeline"))) {
        QObject::connect(beacon, &MissedTimeline::timeChanged, shapes, [beacon, shapes] {
            if (MissedViewRules::breath(beacon->time()) > 1 - 1e-6)
                shapes->outlineAtWidest();
        });
    }
}

void QuickNotchPanel::setFrame(const QRectF &frame)
{
    m_frame = frame;
    m_window->setGeometry(pixels(frame));
    if (m_shapes)
        m_shapes->outlineMayChange();
}

void QuickNotchPanel::setInputRegion(const QRegion &region)
{
    m_shapes->setInputRegion(region);
}

void QuickNotchPanel::setAlpha(double alpha)
{
    m_alpha = alpha;
    m_window->setOpacity(alpha);
    m_shapes->setShown(alpha > 0);
}

void QuickNotchPanel::setAllowsKey(bool allows)
{
    m_allowsKey = allows;
    m_window->setFlag(Qt::WindowDoesNotAcceptFocus, !allows);
    if (allows)
        m_window->requestActivate();
}

void QuickNotchPanel::orderFront()
{
    m_window->show();
    m_window->raise();
    qCDebug(lcPanels) << "panel on screen at" << m_window->geometry();
}

void QuickNotchPanel::close()
{
    m_window->hide();
    m_root.reset();
}

bool QuickNotchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window.get())
        return false;
    if (event->type() != QEvent::Wheel && !onPointerEvent)
        return false;
    switch (event->type()) {
    case QEvent::Wheel:
        return onScroll && onScroll(NotchScrollEvent::of(*static_cast<QWheelEvent *>(event)));
    case QEvent::MouseButtonPress:
        onPointerEvent(PointerEvents::pressOf(static_cast<QMouseEvent *>(event)->button()));
        break;
    case QEvent::MouseButtonRelease:
        onPointerEvent(PointerEvents::releaseOf(static_cast<QMouseEvent *>(event)->button()));
        break;
    case QEvent::MouseMove: {
        const Qt::MouseButtons held = static_cast<QMouseEvent *>(event)->buttons();
        if (held.testFlag(Qt::LeftButton))
            onPointerEvent(PointerEventType::leftDragged);
        else if (held.testFlag(Qt::RightButton))
            onPointerEvent(PointerEventType::rightDragged);
        else if (held != Qt::NoButton)
            onPointerEvent(PointerEventType::otherDragged);
        else
            onPointerEvent(PointerEventType::moved);
        break;
    }
    default:
        break;
    }
    return false;
}
