#include "Notch/Core/NotchModel.h"
#include "Notch/Views/LiveCardMotion.h"
#include "Notch/Views/NotchCardShape.h"
#include "Notch/Views/ViewSnapshot.h"
#include "support/TestSupport.h"
#include "support/ToolRun.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// The live-swap fixture switches from the media card to the meeting at 1.5 s; at 1.7 s the
// swap's eased progress is 0.748.
constexpr double swapProgressAt1_7 = 0.748;

// Takes one variable out of the environment for the time of a scope (the tool run inherits it).
class UnsetEnv
{
public:
    explicit UnsetEnv(const char *name) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_value = qgetenv(name);
        qunsetenv(name);
    }
    ~UnsetEnv()
    {
        if (m_value)
            qputenv(m_name, *m_value);
    }

private:
    const char *m_name;
    std::optional<QByteArray> m_value;
};

int alphaAt(const QImage &image, QPointF point, double scale)
{
    return image.pixelColor((point * scale).toPoint()).alpha();
}

} // namespace

// The look of both cards at the moment the reviewers' picture is drawn: the outgoing card is
// translucent and nearly black by design (its card opacity falls from p = 0.45), and the
// incoming card is the one drawn above it, lower by 26 × bump; that dark card is what read as
// the blob having snapped to the incoming card.
TEST(LiveSwapLook, OutgoingCardFadesBelowTheIncomingOneAtThreeQuarters)
{
    NotchGeometry geometry;
    geometry.notchSize = QSizeF(185, 32);
    geometry.hasHardwareNotch = true;
    geometry.panelSize = QSizeF(520, 260);
    geometry.backingScale = 2;
    NotchModel model(geometry);
    NotchNotification media;
    media.kind = NotchNotification::Kind::media;
    NotchNotification meeting;
    meeting.kind = NotchNotification::Kind::meeting;
    const double p = swapProgressAt1_7;
    const double s = (p - 0.45) / 0.55;

    const LiveSwapCardLook out = LiveCardMotion::swapCard(model, media, meeting, p, false);
    EXPECT_NEAR(out.opacity, 1 - s * s * (3 - 2 * s), 1e-9);
    EXPECT_NEAR(out.opacity, 0.437, 0.005);
    EXPECT_NEAR(out.fillWhite, 0.08 * p, 1e-12);
    EXPECT_NEAR(out.contentOpacity, 1 - p, 1e-12);
    EXPECT_FALSE(out.above);

    const LiveSwapCardLook in = LiveCardMotion::swapCard(model, media, meeting, p, true);
    EXPECT_EQ(in.opacity, 1);
    EXPECT_TRUE(in.above);
    const double bump = std::sin(M_PI * p);
    EXPECT_NEAR(in.offsetY, 26 * bump, 1e-9);
    EXPECT_NEAR(out.offsetY, -8 * bump, 1e-9);
    // The incoming card rises from the under-card frame below the media card to its own frame.
    const QRectF under = model.liveSwapCardFrame(meeting, media);
    EXPECT_NEAR(in.frame.top(), under.top() + p * (model.cardFrame(meeting).top() - under.top()), 1e-9);
    EXPECT_GT(in.frame.top() + in.offsetY, out.frame.top() + out.offsetY);
}

// notch-render at 1.7 s of the live swap, drawn with no display at all, as a reviewer's shell
// runs it: the tool starts its own Xvfb and draws through GL. Used to be the software renderer,
// whose rectangular clip let the cards' contents show past their outlines.
TEST(LiveSwapRender, HeadlessRenderDrawsTheSwapThroughGL)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("swap.png"));
    ToolRun run;
    {
        UnsetEnv display("DISPLAY");
        UnsetEnv platform("QT_QPA_PLATFORM");
        run = runBuiltTool(QStringLiteral("notch-render"),
                           {QStringLiteral("--scenario"), fixturePath(QStringLiteral("views/render-live-swap.json")),
                            QStringLiteral("--at"), QStringLiteral("1.7"), QStringLiteral("--out"), out});
    }
    ASSERT_EQ(run.exitCode, 0) << run.errorText().toStdString();
    EXPECT_FALSE(run.outputText().contains(QStringLiteral("software renderer"))) << run.outputText().toStdString();
    const QImage image = QImage(out).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(1040, 520));
    // No card blob joins the notch to the cards while both are drawn by the swap.
    EXPECT_EQ(alphaAt(image, {260, 42}, 2), 0);
    // The outgoing card's upper band, above the incoming card: translucent, about 0.44.
    const int outgoing = alphaAt(image, {260, 76}, 2);
    EXPECT_GT(outgoing, 90);
    EXPECT_LT(outgoing, 150);
    // The incoming card on top, opaque.
    EXPECT_EQ(alphaAt(image, {260, 130}, 2), 255);
}

// The card clip, a NotchCardShape mask over its children, drawn through the GL scene graph: a
// pixel in the corner of the rectangle but outside the outline stays clear.
TEST(CardShapeClipRender, CornerOutsideTheOutlineIsClear)
{
    if (ViewSnapshot::offscreen())
        GTEST_SKIP() << "the software renderer draws no masks; this test runs under Xvfb";
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Quillanthor\n"
                      "CardShapeClip { width: 380; height: 84; radius: 28; half: 44\n"
                      "  Rectangle { anchors.fill: parent; color: 'white' } }",
                      QUrl(QStringLiteral("qrc:/test/Clip.qml")));
    std::unique_ptr<QQuickItem> clip(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(clip) << component.errorString().toStdString();
    const QImage image = ViewSnapshot::render(clip.get(), QSize(380, 84), 2).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    const QPainterPath outline = NotchCardShape::path(QRectF(0, 0, 380, 84), 28, 44);
    for (const QPointF corner : {QPointF(2, 2), QPointF(377, 2), QPointF(2, 81), QPointF(377, 81)}) {
        ASSERT_FALSE(outline.contains(corner));
        EXPECT_EQ(alphaAt(image, corner, 2), 0) << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(alphaAt(image, {190, 42}, 2), 255);
    EXPECT_EQ(alphaAt(image, {20, 42}, 2), 255);
}
