#include "Notch/Core/CardFactories.h"
#include "Notch/Views/CapsuleShadow.h"
#include "Notch/Views/ViewSnapshot.h"
#include "Platform/FixtureAppCatalog.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr double scale = 2;
// The pill sits this far from the picture's corner, so its shadow is drawn whole.
constexpr double margin = 24;

// A pill on a transparent picture, with a catalogue that knows one player whose icon is plain
// red, so its colour and saturation can be read off the picture.
class LiveTabsPillView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QImage red(64, 64, QImage::Format_ARGB32_Premultiplied);
        red.fill(QColor(230, 0, 0));
        catalog.install(InstalledApp{QStringLiteral("org.example.Player"), QStringLiteral("Player"), red});
        AppCatalog::setShared(&catalog);
        AppLookup::setShared(&lookup);
        engine.addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override
    {
        AppLookup::setShared(nullptr);
        AppCatalog::setShared(nullptr);
    }

    // A pill of `tabs` with `selected` on; returns its holder (the pill is its child "pill").
    std::unique_ptr<QQuickItem> pill(const QStringList &tabs, const QString &selected, const QString &media,
                                     const QString &meeting = {})
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Quillanthor\n"
                          "Item { LiveTabsPill { objectName: \"pill\"; x: 24; y: 24 } }",
                          QUrl(QStringLiteral("qrc:/Quillanthor/LiveTabsPillTest.qml")));
        std::unique_ptr<QQuickItem> holder(qobject_cast<QQuickItem *>(component.create()));
        EXPECT_TRUE(holder) << component.errorString().toStdString();
        if (!holder)
            return holder;
        QQuickItem *p = holder->findChild<QQuickItem *>(QStringLiteral("pill"));
        p->setProperty("tabs", tabs);
        p->setProperty("selected", selected);
        p->setProperty("position", tabs.indexOf(selected));
        p->setProperty("mediaBundleID", media);
        p->setProperty("meetingBundleID", meeting);
        holder->setSize(QSizeF(p->width() + 2 * margin, p->height() + 2 * margin));
        return holder;
    }
    static QImage render(QQuickItem *holder)
    {
        return ViewSnapshot::render(holder, holder->size().toSize(), scale);
    }
    // The picture's colour at the centre of tab `index`.
    static QColor tabColour(const QImage &image, int index)
    {
        const QPointF centre(margin + 4 + 42 * index + 19, margin + 23);
        return image.pixelColor((centre * scale).toPoint());
    }
    // Repeater delegates are the pill's visual children only, so the search walks the items.
    static QQuickItem *item(QQuickItem *under, const QString &name)
    {
        for (QQuickItem *child : under->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem *found = item(child, name))
                return found;
        }
        return nullptr;
    }
    static QQuickItem *tabChild(QQuickItem *holder, const QString &tab, const char *name)
    {
        QQuickItem *button = item(holder, QStringLiteral("liveTab-") + tab);
        return button ? item(button, QString::fromUtf8(name)) : nullptr;
    }

    FixtureAppCatalog catalog;
    AppLookup lookup{&catalog};
    QQmlEngine engine;
};

} // namespace

TEST_F(LiveTabsPillView, AKnownApplicationShowsItsIconElseTheSymbol)
{
    struct Case
    {
        const char *what;
        QString tab, media, meeting;
        bool icon;
    };
    const QList<Case> cases = {
        {"known player", "media", "org.example.Player", {}, true},
        {"unknown player", "media", "org.example.Nowhere", {}, false},
        {"known meeting application", "meeting", {}, "org.example.Player", true},
        {"meeting without application", "meeting", {}, {}, false},
    };
    for (const Case &c : cases) {
        const std::unique_ptr<QQuickItem> holder = pill({"media", "meeting"}, c.tab, c.media, c.meeting);
        ASSERT_TRUE(holder) << c.what;
        QQuickItem *icon = tabChild(holder.get(), c.tab, "liveTabAppIcon");
        QQuickItem *symbol = tabChild(holder.get(), c.tab, "liveTabSymbol");
        ASSERT_TRUE(icon && symbol) << c.what;
        EXPECT_EQ(icon->isVisible(), c.icon) << c.what;
        EXPECT_EQ(symbol->isVisible(), !c.icon) << c.what;
        // The selected tab sits on the white highlight: red where the icon is, else the black
        // symbol over white.
        const QImage image = render(holder.get());
        ASSERT_FALSE(image.isNull()) << c.what;
        const QColor colour = tabColour(image, c.tab == "media" ? 0 : 1);
        if (c.icon)
            EXPECT_TRUE(colour.red() > 200 && colour.green() < 30) << c.what << " " << colour.name().toStdString();
        else
            EXPECT_LT(colour.hsvSaturationF(), 0.1) << c.what << " " << colour.name().toStdString();
    }
}

TEST_F(LiveTabsPillView, AnIdleTabIsDrawnLessSaturated)
{
    const std::unique_ptr<QQuickItem> on = pill({"media", "meeting"}, "media", "org.example.Player");
    const std::unique_ptr<QQuickItem> idle = pill({"media", "meeting"}, "meeting", "org.example.Player");
    ASSERT_TRUE(on && idle);
    const QColor selected = tabColour(render(on.get()), 0);
    const QColor dimmed = tabColour(render(idle.get()), 0);
    if (ViewSnapshot::offscreen())
        GTEST_SKIP() << "the software renderer draws no effects";
    EXPECT_GT(selected.hsvSaturationF(), 0.97) << selected.name().toStdString();
    // Red mixed 40 % towards its grey keeps about 0.8 of its saturation; the 0.55 opacity over
    // the black pill dims it without changing the hue's saturation.
    EXPECT_LT(dimmed.hsvSaturationF(), 0.88) << dimmed.name().toStdString();
    EXPECT_GT(dimmed.hsvSaturationF(), 0.7) << dimmed.name().toStdString();
    EXPECT_GT(dimmed.red(), dimmed.green()) << "still red, only paler";
}

TEST_F(LiveTabsPillView, TheShadowFadesOutBelowThePill)
{
    const std::unique_ptr<QQuickItem> holder = pill({"media", "meeting", "pomodoro"}, "media", {});
    ASSERT_TRUE(holder);
    const QImage image = render(holder.get());
    ASSERT_FALSE(image.isNull());
    // Down the pill's middle from its bottom edge: the shadow's opacity falls step by step
    // rather than ending at one line.
    const int x = int((margin + holder->findChild<QQuickItem *>(QStringLiteral("pill"))->width() / 2) * scale);
    const int bottom = int((margin + 46) * scale);
    QList<int> alphas;
    for (int y = bottom + 1; y < bottom + int(16 * scale); ++y)
        alphas.append(qAlpha(image.pixel(x, y)));
    int softSteps = 0;
    for (int i = 0; i < alphas.size(); ++i) {
        if (i > 0)
            EXPECT_LE(alphas[i], alphas[i - 1] + 1) << "row " << i;
        if (alphas[i] > 2 && alphas[i] < 80)
            ++softSteps;
    }
    EXPECT_LE(alphas.first(), 90) << "at most the shadow's 0.35";
    EXPECT_GE(softSteps, 8) << "a hard edge has no ramp";
    EXPECT_GT(alphas[int(5 * scale)], 2) << "still shadowed 2 pt past the shifted capsule";
    EXPECT_LT(alphas.last(), 3) << "faded out within twice the radius";
}

TEST(CapsuleShadow, CoverageIsHalfAtTheEdgeAndFullInside)
{
    const QSizeF size(130 + 32, 46 + 32);
    // The capsule spans 16 … 146 across and 16 … 62 down.
    EXPECT_NEAR(CapsuleShadow::coverage(size, 8, QPointF(81, 39)), 1, 1e-6);
    EXPECT_NEAR(CapsuleShadow::coverage(size, 8, QPointF(81, 62)), 0.5, 1e-9);
    EXPECT_NEAR(CapsuleShadow::coverage(size, 8, QPointF(146, 39)), 0.5, 1e-9);
    EXPECT_LT(CapsuleShadow::coverage(size, 8, QPointF(81, 77)), 1e-3);
    EXPECT_EQ(CapsuleShadow::coverage(size, 0, QPointF(81, 40)), 1);
    EXPECT_EQ(CapsuleShadow::coverage(size, 0, QPointF(81, 79)), 0);
}
