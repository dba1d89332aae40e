/*
 * Checks that rounded outlines cut content when Qt Quick renders in software. Each case builds a
 * CardShapeClip filled with red from inline QML and renders it at 2 pixels per point. It then
 * expects transparent pixels at and near each corner and red at the middle of each edge and at the
 * centre. The HUD test loads a scenario, runs its model to 1 s, and builds the NotchRootView on
 * that model. It then applies the same corner and edge checks, in points, to the HUD's rectangle.
 */
#include "Notch/Views/NotchFrame.h"
#include "Notch/Views/ViewSnapshot.h"
#include "sim/ScenarioRunner.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>

// Under Qt Quick's software renderer, which runs no shaders, a card's content and the HUD are
// still shown through their rounded outlines: the corners stay clear, the edges are drawn.
namespace {

// Renders `item` with the software scene graph at 2 pixels a point, whatever the process uses.
QImage renderInSoftware(QQuickItem *item, QSize size)
{
    // Converting to ARGB32 gives qAlpha and pixelColor one known format to read, whatever format
    // the renderer returns.
    return ViewSnapshot::renderInSoftware(item, size, 2).convertToFormat(QImage::Format_ARGB32);
}

// One parameter set. name labels failures and the instantiated test; size is in points; radius and
// half are passed unchanged to the clip's properties of the same names.
struct Outline
{
    const char *name;
    QSize size;
    double radius;
    double half;
};

class CardOutlineSoftware : public ::testing::TestWithParam<Outline>
{};

TEST_P(CardOutlineSoftware, ContentShowsThroughTheRoundedOutline)
{
    const Outline outline = GetParam();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // A CardShapeClip sized from the parameter, with a red Rectangle filling it, so any pixel
    // inside the outline reads red and any pixel cut away reads transparent.
    component.setData(QStringLiteral("import QtQuick\nimport Quillanthor\n"
                                     "CardShapeClip { width: %1; height: %2; radius: %3; half: %4\n"
                                     "    Rectangle { anchors.fill: parent; color: \"red\" } }\n")
                          .arg(outline.size.width())
                          .arg(outline.size.height())
                          .arg(outline.radius)
                          .arg(outline.half)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/outline-check.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto *item = qobject_cast<QQuickItem *>(object.get());
    ASSERT_TRUE(item) << component.errorString().toStdString();
    const QImage image = renderInSoftware(item, outline.size);
    const int w = image.width(), h = image.height();
    // Corner pixels and a point on each corner's diagonal, outside the arc.
    const int in = int(outline.radius * 2 * 0.12);
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1),
                                QPoint(in, in), QPoint(w - 1 - in, in), QPoint(in, h - 1 - in),
                                QPoint(w - 1 - in, h - 1 - in)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << outline.name << " corner " << corner.x() << "," << corner.y();
    // The middle of each edge and the centre are the content's.
    for (const QPoint edge : {QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2), QPoint(w - 1, h / 2),
                              QPoint(w / 2, h / 2)})
        EXPECT_EQ(image.pixelColor(edge), QColor(Qt::red)) << outline.name << " edge " << edge.x() << "," << edge.y();
}

// Three shapes: a wide card, a HUD bar and a near-circular HUD ring. The last argument names each
// instantiation after Outline::name.
INSTANTIATE_TEST_SUITE_P(Shapes, CardOutlineSoftware,
                         ::testing::Values(Outline{"card", QSize(380, 190), 28, 0},
                                           Outline{"hudBar", QSize(264, 74), 22, 22},
                                           Outline{"hudRing", QSize(116, 114), 50, 50}),
                         [](const auto &info) { return std::string(info.param.name); });

// The root view shows the HUD through its shape's rounded corner, here a circle round the ring.
TEST(HUDOutlineSoftware, TheRingIsCutToTheHUDShape)
{
    // The scenario fixture is run to 1 s of simulated time before any view exists, so the frame
    // advanced below reads a model already in that state.
    QString error;
    const std::optional<Scenario> scenario =
        Scenario::load(fixturePath(QStringLiteral("views/render-hud-volume-ring-muted.json")), &error);
    ASSERT_TRUE(scenario) << error.toStdString();
    ScenarioRunner runner(*scenario);
    runner.runUntil(1.0);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import Quillanthor\nNotchRootView { live: false }", QUrl(QStringLiteral("qrc:/test/Root.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    root->setProperty("model", QVariant::fromValue(static_cast<QObject *>(&runner.model())));
    auto *frame = root->property("frame").value<NotchFrame *>();
    ASSERT_TRUE(frame);
    frame->advance(runner.modelTime(1.0));
    const QSize panel = runner.model().geometry().panelSize.toSize();
    root->setSize(QSizeF(panel));

    const QImage image = renderInSoftware(root.get(), panel);
    auto *hud = root->findChild<QQuickItem *>(QStringLiteral("hudClip"));
    ASSERT_TRUE(hud);
    // The HUD clip must be cutting, with a radius above half a point that equals the frame's
    // hudClipRadius.
    EXPECT_TRUE(hud->property("cut").toBool());
    EXPECT_GT(frame->hudClipRadius(), 0.5);
    EXPECT_DOUBLE_EQ(hud->property("radius").toDouble(), frame->hudClipRadius());

    // The HUD's corners are clear, its edges and centre drawn (2 pixels a point).
    const QRectF rect = frame->renderState().hudRect;
    // hudRect is in points and the image is at 2 pixels per point, so each point is doubled before
    // it is read. The 1.5 pt inset is 3 px inside each side.
    const auto alphaAt = [&image](QPointF point) { return qAlpha(image.pixel((point * 2).toPoint())); };
    const double in = 1.5;
    for (const QPointF corner : {rect.topLeft() + QPointF(in, in), rect.topRight() + QPointF(-in, in),
                                 rect.bottomLeft() + QPointF(in, -in), rect.bottomRight() + QPointF(-in, -in)})
        EXPECT_EQ(alphaAt(corner), 0) << corner.x() << "," << corner.y();
    for (const QPointF edge : {QPointF(rect.center().x(), rect.top() + in), QPointF(rect.center().x(), rect.bottom() - in),
                               QPointF(rect.left() + in, rect.center().y()), QPointF(rect.right() - in, rect.center().y()),
                               rect.center()})
        EXPECT_EQ(alphaAt(edge), 255) << edge.x() << "," << edge.y();
}

} // namespace
