#include "Notch/Views/ViewSnapshot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>

namespace {

QImage renderOffscreen(QQuickItem *item, QSize size, double scale)
{
    QQuickRenderControl control;
    QQuickWindow window(&control);
    window.setColor(Qt::transparent);
    window.setGeometry(0, 0, size.width(), size.height());
    window.contentItem()->setSize(QSizeF(size));
    item->setParentItem(window.contentItem());

    QImage image(QSize(qCeil(size.width() * scale), qCeil(size.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    window.setRenderTarget(QQuickRenderTarget::fromPaintDevice(&image));
    // The software scene graph needs no graphics initialisation.
    // Layouts may settle over more than one polish pass.
    control.polishItems();
    control.polishItems();
    // A layer (a card's content cut to its outline) shows from the frame after the one that
    // asks for it.
    for (int frame = 0; frame < 2; ++frame) {
        control.beginFrame();
        control.sync();
        control.render();
        control.endFrame();
    }
    item->setParentItem(nullptr);
    return image;
}

QImage renderInWindow(QQuickItem *item, QSize size, double scale)
{
    QQuickWindow window;
    window.setColor(Qt::transparent);
    window.setFlag(Qt::FramelessWindowHint);
    window.resize(size);
    item->setParentItem(window.contentItem());
    window.show();
    const QDeadlineTimer deadline(5000);
    while (!window.isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QImage image;
    if (window.isExposed()) {
        // A first frame lets layouts settle that need more than one polish pass.
        window.grabWindow();
        QCoreApplication::processEvents();
        image = window.grabWindow();
    }
    item->setParentItem(nullptr);
    if (!image.isNull() && !qFuzzyCompare(image.devicePixelRatio(), scale))
        image = image.scaled(QSize(qCeil(size.width() * scale), qCeil(size.height() * scale)), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    image.setDevicePixelRatio(scale);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage ViewSnapshot::renderInSoftware(QQuickItem *item, QSize size, double scale)
{
    if (!item || size.isEmpty())
        return {};
    // Windows made later keep the renderer the process chose.
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    const QString backend = QQuickWindow::sceneGraphBackend();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
    QImage image = renderOffscreen(item, size, scale);
    QQuickWindow::setGraphicsApi(api);
    QQuickWindow::setSceneGraphBackend(backend);
    return image;
}

bool ViewSnapshot::offscreen()
{
    return QGuiApplication::platformName() == QStringLiteral("offscreen");
}

QImage ViewSnapshot::render(QQuickItem *item, QSize size, double scale)
{
    if (!item || size.isEmpty())
        return {};
    if (!offscreen())
        return renderInWindow(item, size, scale);
    // This process has no GPU path: every window it makes draws in software from now on.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
    return renderOffscreen(item, size, scale);
}
