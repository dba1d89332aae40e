/*
 * Loads NotchBlank from the QML module bundled in the resources, renders it in a transparent
 * window, saves the grab as a PNG under the build tree and checks two of its pixels, then
 * instantiates the same type through a plain import.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

// The module loads, a view instantiates, and it renders to pixels the way the notch tools will.
TEST(QmlModule, LoadsAndRendersATrivialViewToPng)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Quillanthor/NotchBlank.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();

    QQuickWindow window;
    window.setColor(Qt::transparent);
    std::unique_ptr<QObject> object(component.create());
    auto *item = qobject_cast<QQuickItem *>(object.get());
    ASSERT_NE(item, nullptr);
    item->setParentItem(window.contentItem());
    window.resize(int(item->width()), int(item->height()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QImage image = window.grabWindow();
    ASSERT_FALSE(image.isNull());
    const QString out = QStringLiteral(QUILL_BINARY_DIR "/renders");
    QDir().mkpath(out);
    EXPECT_TRUE(image.save(out + "/notch-blank.png"));

    // The grab is in device pixels, so scene points are scaled by the device pixel ratio before
    // sampling.
    const qreal dpr = image.devicePixelRatio();
    auto *shape = item->findChild<QQuickItem *>("notchShape");
    ASSERT_NE(shape, nullptr);
    const QPointF centre = shape->mapToScene(QPointF(shape->width() / 2, shape->height() / 2));
    EXPECT_EQ(image.pixelColor(int(centre.x() * dpr), int(centre.y() * dpr)), QColor(Qt::black));
    // Near the bottom-left corner, outside the notch shape, the transparent window colour must
    // show through.
    EXPECT_EQ(image.pixelColor(1, int(item->height() * dpr) - 2).alpha(), 0);

    QQmlComponent byImport(&engine);
    // With an empty URL, the module resolves through the import path added at the start of the
    // test.
    byImport.setData("import QtQuick\nimport Quillanthor\nNotchBlank {}", QUrl());
    std::unique_ptr<QObject> imported(byImport.create());
    EXPECT_NE(imported, nullptr) << byImport.errorString().toStdString();
}
