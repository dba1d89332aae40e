/*
 * Builds the onboarding panel as a QQuickWindow from an inline QML component that wraps
 * OnboardingView bound to the model, then attaches an X11TranslucentWindow look to it. Every
 * OnboardingShape found in the window is wired to the look, so geometry or outline changes reach
 * it. create() does nothing while a window exists; orderOut() drops the look and then deletes the
 * window, and the destructor calls orderOut().
 */
#include "Onboarding/OnboardingPanelHost.h"

#include "Onboarding/OnboardingModel.h"
#include "Onboarding/OnboardingShape.h"
#include "Platform/X11/X11TranslucentWindow.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcOnboardingPanel, "quillanthor.onboarding.panel", QtWarningMsg)

namespace {

// The model is a required property, so the component can only be created with it passed as an
// initial property.
const char *kPanelSource = R"(
import QtQuick
import QtQuick.Window
import Quillanthor
Window {
    id: panel
    required property OnboardingModel model
    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.NoDropShadowWindowHint
    color: "transparent"
    OnboardingView { anchors.fill: parent; model: panel.model }
}
)";

} // namespace

QuickOnboardingPanel::QuickOnboardingPanel(QQmlEngine &engine) : m_engine(engine) {}

QuickOnboardingPanel::~QuickOnboardingPanel()
{
    orderOut();
}

bool QuickOnboardingPanel::create(OnboardingModel &model, const QRectF &frame)
{
    // A second create() keeps the existing window and leaves its frame unchanged.
    if (m_window)
        return true;
    QQmlComponent component(&m_engine);
    // The URL gives the inline source a name for error messages and a base for relative lookups.
    component.setData(kPanelSource, QUrl(QStringLiteral("qrc:/Quillanthor/OnboardingPanel.qml")));
    QObject *object =
        component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject *>(&model)}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    // The root object is deleted on failure, whether it is null or some other kind of object;
    // m_window stays null, so exists() remains false.
    if (!window) {
        qCWarning(lcOnboardingPanel) << "the onboarding panel could not be built:" << component.errorString();
        delete object;
        return false;
    }
    m_window = window;
    // Transparent around its outline where a compositor runs; cut to the outline where none does.
    // Only the outline's own changes can move it: the content is clipped inside.
    m_look = X11TranslucentWindow::forWindow(*window);
    m_look->followOutlineChanges();
    X11TranslucentWindow *look = m_look.get();
    // Only shapes already present when the window is built are wired; their position, size,
    // shoulder and radius changes are all forwarded.
    for (OnboardingShape *shape : window->findChildren<OnboardingShape *>()) {
        for (auto change : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            QObject::connect(shape, change, look, &X11TranslucentWindow::outlineMayChange);
        QObject::connect(shape, &OnboardingShape::shoulderChanged, look, &X11TranslucentWindow::outlineMayChange);
        QObject::connect(shape, &OnboardingShape::radiusChanged, look, &X11TranslucentWindow::outlineMayChange);
    }
    // The geometry is set before the look is created and the window is shown, so both start from
    // the final frame.
    setFrame(frame);
    m_look->create();
    orderFrontAndKey();
    return true;
}

void QuickOnboardingPanel::setFrame(const QRectF &frame)
{
    if (m_window)
        m_window->setGeometry(frame.toAlignedRect());
}

void QuickOnboardingPanel::orderFrontAndKey()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void QuickOnboardingPanel::orderOut()
{
    if (!m_window)
        return;
    m_window->hide();
    // The look is dropped before the window it was made for is deleted.
    m_look.reset();
    delete m_window.data();
    m_window = nullptr;
}
