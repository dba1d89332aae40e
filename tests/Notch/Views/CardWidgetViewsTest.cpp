/*
 * Loads small QML snippets that use the card widgets into a real, shown window and checks their
 * sizes, visibility, click handling, derived colours and accessible name. WidgetWindow compiles
 * each snippet with QtQuick and the widgets' own module imported. It parents the resulting root
 * item to the window's content item and waits until the window is exposed, so QTest clicks in
 * window coordinates land on it. Tests then find inner items by objectName and read or set their
 * QML properties directly.
 */
#include "support/TestSupport.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A widget in a shown window, so that clicks reach it.
class WidgetWindow
{
public:
    // When the snippet fails to compile, the error text is reported and the window is never shown,
    // so callers must ASSERT on item before using it.
    explicit WidgetWindow(const QByteArray &qml)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The URL only gives the component a name for QML error messages; its code comes from the
        // data passed here.
        component.setData("import QtQuick\nimport Quillanthor\n" + qml, QUrl(QStringLiteral("qrc:/test/Widget.qml")));
        item.reset(qobject_cast<QQuickItem *>(component.create()));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return;
        // 200 × 80 holds the largest snippet, the 200-point wide button with its 40-point height.
        window.resize(200, 80);
        item->setParentItem(window.contentItem());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void click(QPointF at) { QTest::mouseClick(&window, Qt::LeftButton, {}, at.toPoint()); }

    // Members are destroyed in reverse order: the item goes first, then the window, and last the
    // engine that created the item.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> item;
};

} // namespace

TEST(CardWidgetViews, WideButtonRunsItsActionUnlessDisabled)
{
    WidgetWindow w("Item { property int presses: 0\n"
                   "  WideCardButton { objectName: 'button'; width: 200; title: 'Partecipa'; symbol: 'video.fill'\n"
                   "    action: function() { parent.presses++ } } }");
    ASSERT_TRUE(w.item);
    auto *button = w.item->findChild<QQuickItem *>(QStringLiteral("button"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->height(), 40);
    EXPECT_EQ(button->opacity(), 1);
    // The centre of the 200 × 40 button.
    w.click(QPointF(100, 20));
    EXPECT_EQ(w.item->property("presses").toInt(), 1);

    // The opacity is read straight after the change, so the test expects 0.5 at once, with no
    // animation to wait for.
    button->setProperty("disabled", true);
    EXPECT_EQ(button->opacity(), 0.5);
    w.click(QPointF(100, 20));
    EXPECT_EQ(w.item->property("presses").toInt(), 1) << "a disabled button calls nothing";
}

TEST(CardWidgetViews, CloseButtonTakesClicksOnlyInsideItsCircle)
{
    WidgetWindow w("Item { property int presses: 0\n"
                   "  CardCloseButton { objectName: 'close'; help: 'Chiudi il vassoio'\n"
                   "    action: function() { parent.presses++ } } }");
    ASSERT_TRUE(w.item);
    auto *button = w.item->findChild<QQuickItem *>(QStringLiteral("close"));
    ASSERT_TRUE(button);
    // A 28-point square whose circle has radius 14 around (14, 14). The corner click at (1, 1)
    // lies about 18.4 points from the centre and must be ignored; the click at the centre counts.
    EXPECT_EQ(button->width(), 28);
    w.click(QPointF(1, 1)); // the square's corner lies outside the circle
    EXPECT_EQ(w.item->property("presses").toInt(), 0);
    w.click(QPointF(14, 14));
    EXPECT_EQ(w.item->property("presses").toInt(), 1);
}

TEST(CardWidgetViews, PastelCircleWithoutRingHasNoOutline)
{
    WidgetWindow w("PastelCircle { color: 'orange'; diameter: 40; ring: 0 }");
    ASSERT_TRUE(w.item);
    auto *ring = w.item->findChild<QQuickItem *>(QStringLiteral("pastelRing"));
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->isVisible());
    // Any positive ring shows the outline, and the circle's width stays at its diameter of 40
    // either way.
    w.item->setProperty("ring", 0.4);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(w.item->width(), 40);
}

TEST(CardWidgetViews, StackBadgeIsNeverNarrowerThanTall)
{
    WidgetWindow w("StackBadge { count: 3 }");
    ASSERT_TRUE(w.item);
    EXPECT_EQ(w.item->width(), 18);
    EXPECT_EQ(w.item->height(), 18);
    // A count of 3 fits the 18 × 18 minimum. A count of 150 is shown as the capped text, which
    // needs more width than the height.
    w.item->setProperty("count", 150);
    EXPECT_GT(w.item->width(), 18);
    EXPECT_EQ(w.item->findChild<QObject *>(QStringLiteral("badgeText"))->property("text").toString(),
              QStringLiteral("99+"));
}

// What a spinner draws when its user sets only where it stands: the reply views' spinner.
TEST(CardWidgetViews, SpinnerDefaultsAreTheReplySpinnerWithATrackOfItsOwnColour)
{
    WidgetWindow w("NotchSpinner { color: 'red' }");
    ASSERT_TRUE(w.item);
    auto *arc = w.item->findChild<QQuickItem *>(QStringLiteral("spinnerArc"));
    ASSERT_TRUE(arc);
    // These defaults are expected when only the colour is set; width and height follow the size of
    // 14.
    const struct
    {
        const char *name;
        double value;
    } defaults[] = {{"size", 14}, {"lineWidth", 2}, {"period", 0.9}, {"width", 14}, {"height", 14}};
    for (const auto &d : defaults)
        EXPECT_DOUBLE_EQ(w.item->property(d.name).toDouble(), d.value) << d.name;
    EXPECT_NEAR(arc->property("length").toDouble(), 0.3, 1e-9) << "a fixed arc of 30 % of the circle";
    const QColor track = arc->property("trackColor").value<QColor>();
    EXPECT_EQ(track.rgb(), QColor(Qt::red).rgb());
    // The alpha is compared within 0.01, so rounding of the stored alpha does not fail the check.
    EXPECT_NEAR(track.alphaF(), 0.25, 0.01) << "no track given: the arc's colour at 25 %";

    // An explicit track replaces the derived colour completely, alpha included.
    w.item->setProperty("track", QColor(Qt::blue));
    EXPECT_EQ(arc->property("trackColor").value<QColor>(), QColor(Qt::blue));

    // Assistive tools reach the spinner through Qt's accessibility interface, and the test expects
    // its name to be the loading label.
    QAccessibleInterface *spinner = QAccessible::queryAccessibleInterface(w.item.get());
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->text(QAccessible::Name), QStringLiteral("Caricamento"));
}
