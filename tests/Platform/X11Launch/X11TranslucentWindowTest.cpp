#include "Platform/X11/X11CompositorWatch.h"
#include "Platform/X11/X11TranslucentWindow.h"
#include "XInputTestSupport.h"

#include <QDropEvent>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

constexpr QRgb desktopBlue = 0x3060a0;
constexpr QRgb bodyGrey = 0xd8d8d8;
const QRect windowFrame(300, 200, 200, 120);
// The body drawn inside the window: a light rounded rectangle, as the popover's, across the
// window's top centre.
const QRect body(20, 0, 160, 80);

// The same colour but for the rounding of a blend.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

// The root window painted one colour for the test's life, so what hides it shows when the screen
// is read back.
class PaintedRoot
{
public:
    explicit PaintedRoot(X11Connection &x) : m_x(x) { paint(desktopBlue); }
    ~PaintedRoot() { paint(0); }

private:
    void paint(quint32 pixel)
    {
        xcb_change_window_attributes(m_x.connection(), m_x.root(), XCB_CW_BACK_PIXEL, &pixel);
        xcb_clear_area(m_x.connection(), 0, m_x.root(), 0, 0, 0, 0);
        m_x.sync();
    }
    X11Connection &m_x;
};

// A client that owns "_NET_WM_CM_S<screen>", as a compositing manager does.
struct StandInCompositor
{
    X11Connection x;
    xcb_window_t window = 0;

    void start()
    {
        window = xcb_generate_id(x.connection());
        xcb_create_window(x.connection(), XCB_COPY_FROM_PARENT, window, x.root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(x.screenNumber());
        xcb_set_selection_owner(x.connection(), window, x.atom(name.constData()), XCB_CURRENT_TIME);
        x.sync();
    }
    void quit()
    {
        xcb_destroy_window(x.connection(), window);
        x.sync();
    }
};

class X11TranslucentWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!haveDisplay() || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X11 platform (run under Xvfb)";
        ASSERT_FALSE(X11CompositorWatch::shared().isComposited()) << "the test server runs no compositor";
        root = std::make_unique<PaintedRoot>(x);
        window.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        window.setGeometry(windowFrame);
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nRectangle { x: %1; y: %2; width: %3; height: %4; radius: 16; "
                                         "color: \"#%5\"; antialiasing: true }")
                              .arg(body.x())
                              .arg(body.y())
                              .arg(body.width())
                              .arg(body.height())
                              .arg(bodyGrey, 6, 16, QLatin1Char('0'))
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/Body.qml")));
        content.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        content->setParentItem(window.contentItem());
        look = X11TranslucentWindow::forWindow(window);
        look->setEdgeColor(QColor::fromRgb(bodyGrey));
        look->followOutlineChanges();
        look->create();
        window.show();
    }

    void TearDown() override
    {
        look.reset();
        content.reset();
        root.reset();
    }

    int depth()
    {
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(x.connection(), xcb_get_geometry(x.connection(), quint32(window.winId())), nullptr),
            &std::free);
        return geometry ? geometry->depth : 0;
    }

    // The window's rectangle as the screen shows it.
    QImage onScreen()
    {
        Reply<xcb_get_image_reply_t> reply(
            xcb_get_image_reply(x.connection(),
                                xcb_get_image(x.connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, x.root(), qint16(windowFrame.x()),
                                              qint16(windowFrame.y()), quint16(windowFrame.width()),
                                              quint16(windowFrame.height()), ~0u),
                                nullptr),
            &std::free);
        if (!reply)
            return {};
        return QImage(xcb_get_image_data(reply.get()), windowFrame.width(), windowFrame.height(), windowFrame.width() * 4,
                      QImage::Format_RGB32)
            .copy();
    }

    // What is wrong with the screen in the window's rectangle: the desktop outside the body, the
    // body's own colour inside, and at the edges one or the other, never a darker pixel.
    QString screenFault()
    {
        const QImage image = onScreen();
        if (image.isNull())
            return QStringLiteral("no picture of the screen");
        const QRect inner = body.adjusted(16, 16, -16, -16);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y) & 0xffffff;
                const QPoint at(x, y);
                const bool outside = !body.contains(at);
                const bool isBody = near(pixel, bodyGrey);
                if ((outside && pixel != desktopBlue) || (inner.contains(at) && !isBody))
                    return QStringLiteral("%1,%2 is #%3").arg(x).arg(y).arg(pixel, 6, 16, QLatin1Char('0'));
                if (pixel != desktopBlue && !isBody)
                    return QStringLiteral("edge pixel %1,%2 is #%3").arg(x).arg(y).arg(pixel, 6, 16, QLatin1Char('0'));
            }
        }
        return {};
    }

    bool screenClean()
    {
        return QTest::qWaitFor([&] { return screenFault().isEmpty(); }, 10000);
    }

    X11Connection x;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> content;
    std::unique_ptr<PaintedRoot> root;
    std::unique_ptr<X11TranslucentWindow> look;
};

} // namespace

// Used to go wrong: without a compositing manager the X server showed a 32-bit window's whole
// rectangle black, whatever its bounding shape said.
TEST_F(X11TranslucentWindowTest, WithoutACompositorTheScreenShowsOnlyWhatIsDrawnWithCleanEdges)
{
    EXPECT_EQ(depth(), 24);
    EXPECT_FALSE(look->hasAlpha());
    EXPECT_TRUE(screenClean()) << screenFault().toStdString();
    ASSERT_TRUE(look->bounding().has_value());
    EXPECT_TRUE(look->bounding()->contains(body.center()));
    EXPECT_FALSE(look->bounding()->contains(QPoint(body.left() + 1, body.top() + 1))) << "the rounded corner";

    look->setShown(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen().pixel(body.center()) == (0xff000000 | desktopBlue); }, 5000))
        << "a hidden window still shows";
}

TEST_F(X11TranslucentWindowTest, ACompositorThatStartsAndQuitsGetsTheARGBWindowAndBack)
{
    ASSERT_TRUE(screenClean()) << screenFault().toStdString();
    const quint32 first = quint32(window.winId());
    QSignalSpy remade(look.get(), &X11TranslucentWindow::remade);

    StandInCompositor compositor;
    compositor.start();
    ASSERT_TRUE(remade.wait(5000));
    EXPECT_TRUE(look->hasAlpha());
    EXPECT_FALSE(look->bounding().has_value()) << "a compositor blends the whole window";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isExposed() && depth() == 32; }, 5000));
    EXPECT_NE(quint32(window.winId()), first);
    Reply<xcb_get_geometry_reply_t> gone(
        xcb_get_geometry_reply(x.connection(), xcb_get_geometry(x.connection(), first), nullptr), &std::free);
    EXPECT_FALSE(gone) << "the 24-bit window stayed";

    compositor.quit();
    ASSERT_TRUE(remade.wait(5000));
    EXPECT_FALSE(look->hasAlpha());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isExposed() && depth() == 24; }, 5000));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(screenClean()) << screenFault().toStdString();
}

// Used to go wrong: a frame drawn while another program's file was dragged over the panel (its
// outline morphing as the drop zone opened) left the point under the pointer out of the window's
// shape; the drag source, which finds its target by the shapes under the pointer, then saw the
// desktop there, told the panel the drag had left and dropped nothing on release.
TEST_F(X11TranslucentWindowTest, WhileADragIsOverTheWindowWhatItDrewStaysPartOfIt)
{
    ASSERT_TRUE(screenClean()) << screenFault().toStdString();
    const QPoint pointer = windowFrame.topLeft() + body.center();
    const auto windowUnder = [&](QPoint p) {
        Reply<xcb_translate_coordinates_reply_t> reply(
            xcb_translate_coordinates_reply(
                x.connection(), xcb_translate_coordinates(x.connection(), x.root(), x.root(), qint16(p.x()), qint16(p.y())),
                nullptr),
            &std::free);
        return reply ? reply->child : 0u;
    };
    ASSERT_EQ(windowUnder(pointer), quint32(window.winId()));

    QMimeData file;
    file.setUrls({QUrl(QStringLiteral("file:///tmp/nota.txt"))});
    QDragEnterEvent enter(body.center(), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &enter);
    // The content now draws only a strip below where the pointer is.
    const QRect strip(body.x(), 90, body.width(), 24);
    content->setY(strip.y());
    content->setHeight(strip.height());
    look->outlineMayChange();
    ASSERT_TRUE(QTest::qWaitFor([&] { return look->bounding() && look->bounding()->contains(strip.center()); }, 5000))
        << "the strip was never read back";
    EXPECT_TRUE(look->bounding()->contains(body.center()));
    EXPECT_EQ(windowUnder(pointer), quint32(window.winId())) << "the drag source would see the desktop under the pointer";

    QDragLeaveEvent leave;
    QGuiApplication::sendEvent(&window, &leave);
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowUnder(pointer) != quint32(window.winId()); }, 5000))
        << "once the drag has gone the window is again only what it draws";
    EXPECT_TRUE(look->bounding()->contains(strip.center()));
}
