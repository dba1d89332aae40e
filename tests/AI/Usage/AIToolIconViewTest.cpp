/*
 * Loads the AIToolIcon QML type into a fresh QQmlEngine for each case. It checks which child
 * shows: the picture item, fed by the image provider, when the lookup returns an image for the
 * tool, and otherwise the symbol tile. The lookup is swapped through
 * AIToolIconImages::setLookupForTesting, and TearDown resets it to nullptr so a stub cannot reach
 * the next case. The last case calls AIToolIconProvider directly to check scaling and refused
 * names.
 */
#include "AI/Usage/AIToolIconImages.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace {

// Each case gets its own engine, so the provider is added with the view's first use of it.
class AIToolIconViewTest : public ::testing::Test
{
protected:
    void TearDown() override { AIToolIconImages::setLookupForTesting(nullptr); }

    // The image is 2:1 (64 × 32), so fitting it into a square shows whether the aspect ratio is
    // kept.
    static QImage wideRedPicture()
    {
        QImage image(64, 32, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    }

    // Builds the icon from inline QML with the given tool number, after adding the qrc import
    // path. The caller owns the returned item. Callers declare it after the engine, so it is
    // destroyed before the engine.
    std::unique_ptr<QQuickItem> load(QQmlEngine &engine, int tool)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import Quillanthor\nAIToolIcon { width: 36; height: 36; tool: %1; "
                                         "symbol: \"sparkle\"; tint: \"orange\"; shadowed: true }")
                              .arg(tool)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/AIToolIconViewTest.qml")));
        // qobject_cast gives null both when create fails and when the root is not a QQuickItem.
        // The EXPECT prints the component's errors, and callers stop with ASSERT_TRUE.
        auto *item = qobject_cast<QQuickItem *>(component.create());
        EXPECT_NE(item, nullptr) << component.errorString().toStdString();
        return std::unique_ptr<QQuickItem>(item);
    }
};

TEST_F(AIToolIconViewTest, APictureComesThroughTheProviderFittedIntoTheFrame)
{
    // Only claude gets a picture. Every other tool gets nullopt.
    AIToolIconImages::setLookupForTesting([](AITool tool) -> std::optional<QImage> {
        if (tool == AITool::claude)
            return wideRedPicture();
        return std::nullopt;
    });
    QQmlEngine engine;
    const std::unique_ptr<QQuickItem> icon = load(engine, int(AITool::claude));
    ASSERT_TRUE(icon);
    auto *picture = icon->findChild<QQuickItem *>(QStringLiteral("aiToolIconImage"));
    auto *tile = icon->findChild<QQuickItem *>(QStringLiteral("aiToolIconTile"));
    ASSERT_TRUE(picture && tile);
    // The source names the tool in lower case under the aitoolicon provider.
    EXPECT_EQ(picture->property("source").toUrl(), QUrl(QStringLiteral("image://aitoolicon/claude")));
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(tile->isVisible());
    // 64 × 32 fitted into 36 × 36 keeps its aspect: 36 × 18.
    EXPECT_DOUBLE_EQ(picture->property("paintedWidth").toDouble(), 36);
    EXPECT_DOUBLE_EQ(picture->property("paintedHeight").toDouble(), 18);
    // The engine was created bare, so this shows the icon itself installed the provider.
    EXPECT_NE(engine.imageProvider(QLatin1String(AIToolIconImages::providerName)), nullptr);
}

TEST_F(AIToolIconViewTest, WithoutAPictureTheSymbolTileShows)
{
    AIToolIconImages::setLookupForTesting([](AITool tool) -> std::optional<QImage> {
        if (tool == AITool::claude)
            return wideRedPicture();
        return std::nullopt;
    });
    struct Case
    {
        const char *name;
        int tool;
    };
    // A picture can be missing in three ways: a known tool the lookup refuses, -1, and 7. Each
    // gets its own engine inside the loop.
    for (const Case &c : {Case{"a tool without a picture", int(AITool::codex)}, Case{"no tool", -1},
                          Case{"an unknown tool number", 7}}) {
        QQmlEngine engine;
        const std::unique_ptr<QQuickItem> icon = load(engine, c.tool);
        ASSERT_TRUE(icon) << c.name;
        auto *picture = icon->findChild<QQuickItem *>(QStringLiteral("aiToolIconImage"));
        auto *tile = icon->findChild<QQuickItem *>(QStringLiteral("aiToolIconTile"));
        ASSERT_TRUE(picture && tile) << c.name;
        EXPECT_FALSE(picture->isVisible()) << c.name;
        EXPECT_TRUE(tile->isVisible()) << c.name;
    }
}

TEST_F(AIToolIconViewTest, TheProviderScalesToTheRequestedSizeAndRefusesUnknownNames)
{
    // Here the lookup answers for every tool. Asked for 20 × 20, the 64 × 32 image fits as 20 ×
    // 10, and size reports that. An empty requested size returns the image unscaled.
    AIToolIconImages::setLookupForTesting([](AITool) -> std::optional<QImage> { return wideRedPicture(); });
    AIToolIconProvider provider;
    QSize size;
    const QImage scaled = provider.requestImage(QStringLiteral("codex"), &size, QSize(20, 20));
    EXPECT_EQ(scaled.size(), QSize(20, 10));
    EXPECT_EQ(size, QSize(20, 10));
    EXPECT_EQ(provider.requestImage(QStringLiteral("codex"), &size, QSize()).size(), QSize(64, 32));
    // Names must match a tool's lower-case name exactly. Empty, capitalised or path-like names
    // give a null image and a size of 0 × 0.
    for (const char *name : {"", "Claude", "../claude", "claude/x"}) {
        EXPECT_TRUE(provider.requestImage(QString::fromLatin1(name), &size, QSize(20, 20)).isNull()) << name;
        EXPECT_EQ(size, QSize(0, 0)) << name;
    }
}

} // namespace
