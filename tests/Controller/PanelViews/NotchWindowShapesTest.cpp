#include "Controller/NotchWindowShapes.h"
#include "Platform/X11Pointer.h"
#include "support/TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// The block of `width` as the bounding shape holds it, with the pixel at the window's top centre
// that keeps it exposed.
QRegion drawn(int width)
{
    return QRegion(10, 10, width, 20) + QRegion(100, 0, 1, 1);
}

// A window drawing one black block, cut to what it draws (the test server runs no compositing
// manager).
class NotchWindowShapesTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        if (!X11Pointer::available())
            GTEST_SKIP() << "needs the X11 platform (run under Xvfb)";
        window.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        window.setGeometry(100, 100, 200, 100);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nRectangle { x: 10; y: 10; width: 40; height: 20; color: \"black\" }",
                          QUrl(QStringLiteral("qrc:/test/Block.qml")));
        block.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(block) << component.errorString().toStdString();
        block->setParentItem(window.contentItem());
        shapes = NotchWindowShapes::forWindow(window);
        shapes->create();
        window.show();
        ASSERT_TRUE(boundingBecomes(drawn(40))) << "the first frames are read back";
    }

    void TearDown() override
    {
        shapes.reset();
        block.reset();
        VirtualTimeTest::TearDown();
    }

    // Waits (at most 5 s of real time) for the bounding shape to become `expected`.
    bool boundingBecomes(const QRegion &expected)
    {
        return QTest::qWaitFor(
            [&] {
                scheduler->advance(0.05);
                return shapes->bounding() == expected;
            },
            5000);
    }

    // Waits for the window to draw a frame, then for whatever that frame set off.
    void frameDrawn()
    {
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.update();
        ASSERT_TRUE(swapped.wait(5000));
        QCoreApplication::processEvents();
        scheduler->advance(1);
        QCoreApplication::processEvents();
    }

    // A frame, and the frame a read-back it set off asks for itself: no read-back is in flight
    // when a case begins (a frame drawn while one is in flight is not read back on its own).
    void settled()
    {
        frameDrawn();
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        swapped.wait(1000);
        QCoreApplication::processEvents();
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> block;
    std::unique_ptr<NotchWindowShapes> shapes;
};

} // namespace

// The missed pill's breath redrew the whole notch window and read it back on the CPU for every
// frame, though nothing but opacities changed: a third of a core while the pill simply stood.
TEST_F(NotchWindowShapesTest, OnlyFramesThatCanMoveTheOutlineAreReadBack)
{
    struct Case
    {
        const char *name;
        bool follows;
        std::function<void()> change;
        bool readBack;
        // Done, and its read-back finished, before the case's own frame.
        std::function<void()> before = {};
    };
    const Case cases[] = {
        {"every frame, until told what moves the outline", false,
         [this] { block->setOpacity(0.8); }, true},
        {"a fade in place", true, [this] { block->setOpacity(0.9); }, false},
        {"a frame of the notch's clock", true, [this] { shapes->outlineMayChange(); }, true},
        {"a new input region", true, [this] { shapes->setInputRegion(QRegion(0, 0, 60, 40)); },
         true},
        {"the same input region again", true,
         [this] { shapes->setInputRegion(QRegion(0, 0, 60, 40)); }, false},
        {"shown again after a fade out", true,
         [this] {
             shapes->setShown(false);
             shapes->setShown(true);
         },
         true},
        {"a breath at its top, the first since", true, [this] { shapes->outlineAtWidest(); }, true},
        // Every breath used to be read back at its top, though each reaches as far as the last.
        {"the next breath at its top", true, [this] { shapes->outlineAtWidest(); }, false},
        {"a breath at its top after a frame of the notch's clock", true, [this] { shapes->outlineAtWidest(); }, true,
         [this] { shapes->outlineMayChange(); }},
        {"a breath at its top after the window was shown again", true, [this] { shapes->outlineAtWidest(); },
         true,
         [this] {
             shapes->setShown(false);
             shapes->setShown(true);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.follows)
            shapes->followOutlineChanges();
        if (c.before)
            c.before();
        settled();
        const int before = shapes->readbacks();
        c.change();
        frameDrawn();
        EXPECT_EQ(shapes->readbacks() > before, c.readBack);
        EXPECT_EQ(shapes->bounding(), drawn(40));
    }

    // Told, a card that grows gets its new outline.
    block->setWidth(90);
    shapes->outlineMayChange();
    window.update();
    EXPECT_TRUE(boundingBecomes(drawn(90)));
}
