#include "Notch/Core/NotchModel.h"
#include "Notch/Views/CardRender.h"
#include "Notch/Views/CardTextMasking.h"
#include "Notch/Views/CardViewStage.h"
#include "Notch/Views/FrontCardSwitch.h"
#include "Notch/Views/NotchBlobItem.h"
#include "Notch/Views/NotchFrame.h"
#include "Notch/Views/NotificationIconItem.h"
#include "Notch/Views/ViewSnapshot.h"
#include "sim/ScenarioRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

// Pixel pins of how the notch draws, on the GPU path (these tests run under Xvfb): the blob's
// neck, greyscale text, the icon tile's corners, the hidden-text blur and the neutral card.
namespace {

void save(const QImage &image, const QString &file)
{
    const QString out = QStringLiteral(QUILL_BINARY_DIR "/renders");
    QDir().mkpath(out);
    image.save(out + QLatin1Char('/') + file);
}

// The root view drawn for a fixture scenario at a scenario time. In-process windows draw at one
// pixel per point (a larger picture would be scaled up, blurring what these tests look at), so
// one point is one device pixel here; notch-render draws at the scenario's scale.
class ScenarioFrame
{
public:
    ScenarioFrame(const char *fixture, double at)
    {
        QString error;
        const std::optional<Scenario> scenario =
            Scenario::load(fixturePath(QStringLiteral("views/") + QString::fromUtf8(fixture)), &error);
        EXPECT_TRUE(scenario) << error.toStdString();
        if (!scenario)
            return;
        runner = std::make_unique<ScenarioRunner>(*scenario);
        runner->runUntil(at);
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import Quillanthor\nNotchRootView { live: false }",
                          QUrl(QStringLiteral("qrc:/test/Root.qml")));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        EXPECT_TRUE(root) << component.errorString().toStdString();
        if (!root)
            return;
        root->setProperty("model", QVariant::fromValue(static_cast<QObject *>(&runner->model())));
        frame = root->property("frame").value<NotchFrame *>();
        frame->advance(runner->modelTime(at));
        panel = runner->model().geometry().panelSize.toSize();
        root->setSize(QSizeF(panel));
    }
    ~ScenarioFrame()
    {
        root.reset();
        runner.reset();
    }

    QImage render(const QString &file)
    {
        const QImage image = ViewSnapshot::render(root.get(), panel, 1).convertToFormat(QImage::Format_ARGB32);
        save(image, file);
        return image;
    }
    QQuickItem *child(const char *name) const { return root->findChild<QQuickItem *>(QString::fromUtf8(name)); }

    std::unique_ptr<ScenarioRunner> runner;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
    NotchFrame *frame = nullptr;
    QSize panel;
};

int chroma(QRgb p)
{
    return std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
}

// The pixel columns of row `y` whose alpha lies strictly between 0 and 255.
QList<int> partialColumns(const QImage &image, int y, int from, int to)
{
    QList<int> columns;
    for (int x = from; x < to; ++x) {
        const int a = qAlpha(image.pixel(x, y));
        if (a > 0 && a < 255)
            columns.append(x);
    }
    return columns;
}

} // namespace

// A standard card 0.25 s into its drop hangs from the notch by a narrow neck. Used to go wrong:
// the smooth union's field is flat there, so the neck was drawn at alpha ~246 with sides
// blurred over a dozen pixels. Now it is opaque, with an edge as wide as the shader's edge
// argument (under a device pixel): at most two partly covered pixels on each side.
TEST(NotchDrawing, NeckOfADropIsOpaqueWithAHairlineEdge)
{
    ScenarioFrame f("render-plain.json", 0.25);
    ASSERT_TRUE(f.root);
    const QImage image = f.render(QStringLiteral("drawing-neck.png"));
    ASSERT_EQ(image.size(), QSize(480, 160));
    const NotchRenderState state = f.frame->renderState();
    const int notchBottom = int(std::ceil(state.notchRect.bottom()));
    const int blobTop = int(std::floor(state.blobRect.top()));
    ASSERT_GT(blobTop - notchBottom, 3) << "at 0.25 s the card hangs below the notch";

    // The narrowest row between the two is the neck.
    const int centre = int(state.notchRect.center().x());
    int neckRow = -1, neckWidth = 1 << 20;
    for (int y = notchBottom; y < blobTop; ++y) {
        int width = 0;
        for (int x = 0; x < image.width(); ++x)
            width += qAlpha(image.pixel(x, y)) > 0;
        if (width > 0 && width < neckWidth) {
            neckWidth = width;
            neckRow = y;
        }
    }
    ASSERT_GE(neckRow, 0) << "the card is joined to the notch";
    for (int y = neckRow - 1; y <= neckRow + 1; ++y) {
        EXPECT_EQ(qAlpha(image.pixel(centre, y)), 255) << "neck centre, row " << y;
        const QList<int> partial = partialColumns(image, y, 0, image.width());
        EXPECT_LE(partial.size(), 4) << "row " << y << ": " << partial.size() << " partly covered pixels";
        int opaque = 0;
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255;
        EXPECT_GE(opaque, neckWidth - 4) << "row " << y;
    }

    // The CPU twin draws the same neck.
    auto *blob = qobject_cast<NotchBlobItem *>(f.child("notchBlob"));
    ASSERT_TRUE(blob);
    const QImage twin = NotchBlobShape::render(blob->args(), f.panel, 1).convertToFormat(QImage::Format_ARGB32);
    save(twin, QStringLiteral("drawing-neck-software.png"));
    EXPECT_EQ(qAlpha(twin.pixel(centre, neckRow)), 255);
    EXPECT_LE(partialColumns(twin, neckRow, 0, twin.width()).size(), 4);
}

// The card's text is antialiased in greyscale: white text on the black card has no colour.
// Used to go wrong: subpixel antialiasing on the transparent window left red and blue fringes.
TEST(NotchDrawing, TextOnTheCardHasNoChroma)
{
    ScenarioFrame f("render-plain.json", 1.2);
    ASSERT_TRUE(f.root);
    const QImage image = f.render(QStringLiteral("drawing-text.png"));
    const QRectF blob = f.frame->renderState().blobRect;
    // The text column: right of the icon column, inside the card's padding.
    const QRect text(int(blob.left() + 72), int(blob.top() + 8), int(blob.width() - 90), int(blob.height() - 16));
    int worst = 0, bright = 0;
    for (int y = text.top(); y <= text.bottom(); ++y) {
        for (int x = text.left(); x <= text.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            worst = std::max(worst, chroma(p));
            bright += qGray(p) > 128;
        }
    }
    EXPECT_GT(bright, 50) << "the title and body are drawn";
    EXPECT_LE(worst, 2) << "coloured fringes on white text";
}

// The symbol tile's corners are continuous: the corner leaves the straight side earlier than a
// circle of the same radius would. At 8 pixels per point, 0.9 radii from the corner, the top
// row of pixels lies wholly outside the continuous corner but half inside a circular one.
TEST(NotchDrawing, IconTileHasContinuousCorners)
{
    NotificationIconItem item;
    item.setSize(QSizeF(42, 42));
    item.setCard(
        NotchNotification(QStringLiteral("Mail"), QStringLiteral("T"), QString(),
                          NotchNotification::Icon::symbol(QStringLiteral("envelope.fill"), QColor(10, 132, 255))));
    QImage image(42 * 8, 42 * 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(8, 8);
        item.paint(&painter);
    }
    save(image, QStringLiteral("drawing-icon-tile.png"));
    const double r = 11;
    EXPECT_EQ(qAlpha(image.pixel(int((42 - 1.8 * r) * 8), 0)), 255) << "the straight part of the top side";
    EXPECT_LT(qAlpha(image.pixel(int((42 - 0.9 * r) * 8), 0)), 40) << "where a circular corner would still cover";
    EXPECT_EQ(qAlpha(image.pixel(21 * 8, 21 * 8)), 255);
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
}

// The placeholder lines of hidden text are blurred: their light spills past their edges.
TEST(NotchDrawing, HiddenTextLinesAreBlurred)
{
    CardTextMasking::shared().setSharingHidesText(true);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    CardRender render;
    render.setBlobWidth(380);
    NotchNotification card(QStringLiteral("WhatsApp"), QStringLiteral("Anna Rossi"),
                           QStringLiteral("Ci vediamo alle otto?"),
                           NotchNotification::Icon::symbol(QStringLiteral("message.fill"), QColor(37, 211, 102)));
    CardViewStage stage(engine, QStringLiteral("NotificationCard"), card, &render, QSizeF(380, 84), 28);
    ASSERT_TRUE(stage.view()) << stage.error().toStdString();
    auto *blur = stage.item()->findChild<QQuickItem *>(QStringLiteral("hiddenCapsulesBlur"));
    ASSERT_TRUE(blur);
    const QImage image = ViewSnapshot::render(stage.item(), QSize(380, 84), 1).convertToFormat(QImage::Format_ARGB32);
    save(image, QStringLiteral("drawing-hidden-text.png"));
    // The first line: 74 × 7 pt, white at 0.26 on black; read before the masking ends, which
    // takes the line away.
    const QRectF line = blur->mapRectToItem(stage.item(), QRectF(0, 0, 74, 7));
    CardTextMasking::shared().setSharingHidesText(false);

    const int x = int(line.center().x());
    const int inside = qGray(image.pixel(x, int(line.center().y())));
    const int above = qGray(image.pixel(x, int(line.top() - 1.5)));
    const int below = qGray(image.pixel(x, int(line.bottom() + 1.5)));
    EXPECT_GT(inside, 30) << "the line shows";
    EXPECT_LT(inside, 66) << "its peak is softened";
    EXPECT_GT(above, 5) << "light spills above the line";
    EXPECT_GT(below, 5) << "light spills below the line";
}

// A kind whose view this build lacks is drawn as the neutral card: the empty black card of the
// kind's own size. Used to go wrong: a missed pill was a squeezed notification card ("Notif…").
TEST(NotchDrawing, MissingViewDrawsTheNeutralCard)
{
    if (!FrontCardSwitch::viewUrl(FrontCardSwitch::View::UpdateCelebration).isEmpty())
        GTEST_SKIP() << "every card kind has its view in this build";
    ScenarioFrame f("render-neutral-card.json", 1.5);
    ASSERT_TRUE(f.root);
    ASSERT_TRUE(f.frame->hasCard());
    ASSERT_TRUE(f.frame->card().updateCelebration);
    auto *loader = f.root->findChild<QObject *>(QStringLiteral("frontCard"));
    ASSERT_TRUE(loader);
    auto *view = loader->property("item").value<QQuickItem *>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->objectName(), QStringLiteral("neutralCard"));
    EXPECT_EQ(view->size(), f.frame->cardSize()) << "the pill's own size";
    EXPECT_FALSE(view->findChild<QObject *>(QStringLiteral("cardTitle")));
    // Other layers (live and behind cards) may hold a card's text, but none shows here.
    for (QQuickItem *title : f.root->findChildren<QQuickItem *>(QStringLiteral("cardTitle")))
        EXPECT_FALSE(title->isVisible() && title->opacity() > 0);

    const QImage image = f.render(QStringLiteral("drawing-neutral.png"));
    const QRectF blob = f.frame->renderState().blobRect;
    int lit = 0;
    for (int y = int(blob.top()) + 1; y < int(blob.bottom()) - 1; ++y) {
        for (int x = int(blob.left()) + 1; x < int(blob.right()) - 1; ++x)
            lit += qGray(image.pixel(x, y)) > 8;
    }
    EXPECT_EQ(lit, 0) << "nothing is drawn on the neutral card";
}
