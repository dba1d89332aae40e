/*
 * Tests the settings window's QML views under a virtual-time fixture: accessible names and Tab
 * order, keyboard navigation, the Alt-revealed diagnostics group, pull-action menu titles,
 * rendering in both appearances, the render tool's command line, standalone kit components built
 * from inline QML, and mouse drags in the live priority list. SettingsViewTest builds a
 * SettingsWindowController over one scripted screen and the fixture's defaults, shows it with a
 * defaults-backed host, and gives each test the exposed window's root item. Tests locate items by
 * objectName through a pre-order walk of the item tree. PriorityDragTest installs a shared
 * AppPriority before the window is built, switches to the appearance section, scrolls the live
 * column into view and swaps in a recording haptics object so taps can be counted.
 */
#include "Notch/Core/AppPriority.h"
#include "Platform/ActivationPolicy.h"
#include "Platform/HapticFeedback.h"
#include "Platform/ScreenProvider.h"
#include "Settings/SettingsHost.h"
#include "Settings/SettingsNavigation.h"
#include "Settings/ReorderableColumn.h"
#include "Settings/SettingsPalette.h"
#include "Settings/SettingsWindowController.h"
#include "support/TestSupport.h"
#include "support/ToolRun.h"

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <cmath>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {

// Returns root followed by every descendant in pre-order, parents before their children, so the
// root itself can also be matched by findItem.
QList<QQuickItem *> allItems(QQuickItem *root)
{
    QList<QQuickItem *> items{root};
    for (QQuickItem *child : root->childItems())
        items << allItems(child);
    return items;
}

// Linear search over the pre-order list; with duplicate names the first item in that order wins,
// and a missing name gives nullptr, which callers assert against.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    for (QQuickItem *item : allItems(root))
        if (item->objectName() == name)
            return item;
    return nullptr;
}

// An item counts as shown only if it and every ancestor are visible with opacity above zero, so a
// visible child of a hidden or fully transparent parent is treated as hidden.
bool shown(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (!item->isVisible() || item->opacity() <= 0)
            return false;
    return true;
}

class SettingsViewTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the scheduler and defaults it provides exist before the
        // controller takes pointers to them.
        VirtualTimeTest::SetUp();
        screens.setScreens({plainScreen("main", QRectF(0, 0, 1920, 1200), 24)});
        SettingsWindowController::Dependencies deps;
        deps.scheduler = scheduler.get();
        deps.defaults = defaults.get();
        deps.screens = &screens;
        deps.activation = &activation;
        // The pointer is fixed at (900, 600), inside the single 1920x1200 screen, so the screen
        // the window opens on does not vary between runs.
        deps.pointer = [] { return QPointF(900, 600); };
        deps.readPermissions = [] { return PermissionSnapshot(); };
        controller = std::make_unique<SettingsWindowController>(deps);
        host = std::make_unique<DefaultsSettingsHost>(defaults.get());
        controller->show(host.get());
        window = controller->window();
        // Later key events, grabs and drags need an exposed window, so setup stops here if
        // exposure times out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        root = window->rootObject();
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override
    {
        // The shared palette outlives the fixture, so the appearance set by the rendering test is
        // reset before the next test builds its window.
        SettingsPalette::shared().setAppearance(QString());
        // Resetting the controller explicitly destroys the window before the base TearDown and
        // before the host member, which is declared later and would otherwise be destroyed first.
        controller.reset();
        VirtualTimeTest::TearDown();
    }
    // sendEvent delivers synchronously, so each key's effect can be checked right after the call;
    // passing KeyRelease as type sends a release instead.
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QEvent::Type type = QEvent::KeyPress)
    {
        QKeyEvent event(type, code, modifiers);
        QGuiApplication::sendEvent(window, &event);
    }

    ScriptedScreenProvider screens;
    ActivationPolicy activation;
    std::unique_ptr<SettingsWindowController> controller;
    std::unique_ptr<DefaultsSettingsHost> host;
    // Both pointers are borrowed from the controller and become dangling once it is reset in
    // TearDown.
    QQuickView *window = nullptr;
    QQuickItem *root = nullptr;
};

TEST_F(SettingsViewTest, EveryFocusableControlHasAnAccessibleNameAndTabVisitsThemInOrder)
{
    QList<QQuickItem *> focusable;
    for (QQuickItem *item : allItems(root)) {
        // Only items that take Tab focus and are actually shown are checked; each must expose an
        // accessibility interface with a non-empty name.
        if (!item->activeFocusOnTab() || !shown(item))
            continue;
        focusable << item;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(accessible, nullptr) << qPrintable(item->objectName());
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << "no accessible name: " << item->metaObject()->className() << " " << qPrintable(item->objectName());
    }
    // The sidebar, the pull menu, three switches and the reset button.
    ASSERT_GE(focusable.size(), 6);

    // Tab moves focus only in the active window; the display server activates it some time after
    // it is exposed.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QStringList visited;
    // Six Tabs starting from the window's initial focus; the expected list starts with the
    // sidebar, so the first Tab is expected to land on it.
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        visited << focused->objectName();
    }
    EXPECT_EQ(visited,
              (QStringList{"sidebar", "pullActionMenu", "musicHoverSwitch", "aiLiveTabsSwitch", "meetingSwitch",
                           "unlockSwitch"}));
}

TEST_F(SettingsViewTest, ArrowsMoveTheSidebarAndSpaceFlipsASwitch)
{
    QQuickItem *sidebar = findItem(root, "sidebar");
    ASSERT_NE(sidebar, nullptr);
    sidebar->forceActiveFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(controller->navigation()->selectionName(), "appearance");
    key(Qt::Key_Down);
    EXPECT_EQ(controller->navigation()->selectionName(), "notifications");
    // From notifications, two Ups reach general and the third has no further effect, so the
    // sidebar stops at its first section instead of wrapping.
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(controller->navigation()->selectionName(), "general");

    QQuickItem *unlock = findItem(root, "unlockSwitch");
    ASSERT_NE(unlock, nullptr);
    unlock->forceActiveFocus();
    // Space on the focused switch stores false under unlockAnimationEnabled and the switch's isOn
    // follows the stored value.
    key(Qt::Key_Space);
    EXPECT_EQ(defaults->value("unlockAnimationEnabled"), QJsonValue(false));
    EXPECT_FALSE(unlock->property("isOn").toBool());
}

TEST_F(SettingsViewTest, AltShowsTheDiagnosticsRowAndReleaseHidesIt)
{
    QQuickItem *group = findItem(root, "diagnosticsGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->property("visible").toBool() && group->opacity() > 0.5);
    // Shift alone must not reveal the group: after 250 ms its opacity is still below 0.5, while
    // Alt fades it to full and releasing Alt hides it entirely.
    key(Qt::Key_Shift, Qt::ShiftModifier);
    QTest::qWait(250);
    EXPECT_LT(group->opacity(), 0.5);
    key(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return group->opacity() >= 1.0; }, 2000));
    key(Qt::Key_Alt, Qt::NoModifier, QEvent::KeyRelease);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !group->isVisible(); }, 2000));
}

TEST_F(SettingsViewTest, AnUnknownPullActionShowsTheTraysTitle)
{
    // Changing the default after the window is shown checks that the menu title follows the stored
    // value live; the unknown value falls back to the tray's title.
    defaults->set("notchPullAction", QStringLiteral("teleport"));
    QQuickItem *menu = findItem(root, "pullActionMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->property("title").toString(), "Apri il vassoio file");
    defaults->set("notchPullAction", QStringLiteral("aiUsage"));
    EXPECT_EQ(menu->property("title").toString(), "Mostra i consumi AI");
}

TEST_F(SettingsViewTest, TheWindowDrawsEverySectionInBothAppearances)
{
    // Each render is saved under the build directory as section-appearance.png so it can be
    // inspected after the run.
    const QString out = QDir(QStringLiteral(QUILL_BINARY_DIR)).filePath("settings-renders");
    QDir().mkpath(out);
    for (const char *appearance : {"light", "dark"}) {
        SettingsPalette::shared().setAppearance(QString::fromLatin1(appearance));
        for (const char *section : {"general", "privacy"}) {
            controller->navigation()->selectRaw(QString::fromLatin1(section));
            // The 300 ms wait lets the section change and the appearance change settle before the
            // grab.
            QTest::qWait(300);
            const QImage image = window->grabWindow();
            ASSERT_FALSE(image.isNull());
            image.save(QStringLiteral("%1/%2-%3.png").arg(out, section, appearance));
            // The sidebar's background follows the appearance.
            const int gray = qGray(image.pixel(5, image.height() / 2));
            if (QLatin1String(appearance) == QLatin1String("light"))
                EXPECT_GT(gray, 230) << section;
            else
                EXPECT_LT(gray, 90) << section;
        }
    }
}

} // namespace

namespace {

TEST(SettingsRenderTool, DrawsTheWindowAtASectionAndTheKitInBothAppearances)
{
    QTemporaryDir dir;
    // Each argument set must exit with 0 and write a readable image; removing the file between
    // runs stops an earlier image from satisfying the next check.
    for (const QStringList &arguments :
         {QStringList{"--settings", "general", "--appearance", "dark"}, QStringList{"--settings", "privacy"},
          QStringList{"--kit", "--appearance", "dark"}}) {
        const QString out = dir.filePath("render.png");
        const ToolRun run = runBuiltTool("notch-render", arguments + QStringList{"--out", out});
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.errorText());
        EXPECT_FALSE(QImage(out).isNull()) << qPrintable(arguments.join(' '));
        QFile::remove(out);
    }
    // An unknown section name must make the tool fail with a message containing "--settings
    // takes".
    const ToolRun bad = runBuiltTool("notch-render", {"--settings", "x", "--out", dir.filePath("x.png")});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.errorText().contains("--settings takes"));
}

} // namespace

namespace {

// Prepends the QtQuick and Quillanthor imports to the snippet; on a creation error it records a
// test failure with the component's errors and returns an empty pointer, so callers assert before
// use.
std::unique_ptr<QQuickItem> makeItem(QQmlEngine &engine, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Quillanthor\n" + qml, QUrl(QStringLiteral("qrc:/test/Item.qml")));
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
    EXPECT_TRUE(item) << qPrintable(component.errorString());
    return item;
}

TEST(SettingsKitViews, VaiQuiOpensTheNotificationAppsInsideTheApplication)
{
    QQmlEngine engine;
    // The Quillanthor module is resolved from resources, so qrc:/ must be an import path.
    engine.addImportPath(QStringLiteral("qrc:/"));
    SettingsNavigation navigation;
    navigation.setSelection(SettingsSection::appearance);
    std::unique_ptr<QQuickItem> note = makeItem(engine, "NotificationAppsDisclaimer {}");
    ASSERT_TRUE(note);
    note->setProperty("navigation", QVariant::fromValue<QObject *>(&navigation));
    // Calls linkActivated directly, as a click on the link would; the navigation must leave
    // appearance for notifications and record the scroll target.
    QMetaObject::invokeMethod(note.get(), "linkActivated", Q_ARG(QString, "quillanthor://settings/notification-apps"));
    EXPECT_EQ(navigation.scrollTarget(), "notificationApps");
    EXPECT_EQ(navigation.selection(), SettingsSection::notifications);
}

TEST(SettingsKitViews, TheFootnoteIsFourHundredWideUnlessGivenAWidthAndWrapsToIt)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    std::unique_ptr<QQuickItem> free = makeItem(engine, "LinkFootnote {}");
    std::unique_ptr<QQuickItem> narrow = makeItem(engine, "LinkFootnote { width: 180 }");
    ASSERT_TRUE(free && narrow);
    // Without a width the footnote takes 400; at 180 its text wraps onto more lines, so it is
    // taller, and its height is rounded up to a whole number.
    EXPECT_EQ(free->width(), 400);
    EXPECT_GT(narrow->height(), free->height());
    EXPECT_EQ(narrow->height(), std::ceil(narrow->height()));
}

TEST(SettingsKitViews, ArrowsMoveTheSegmentedChoiceAndAnUnknownSelectionShowsNone)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // "bogus" matches no option, so nothing is selected and the capsule is hidden; onPicked writes
    // the picked value back, so each arrow key changes selection.
    std::unique_ptr<QQuickItem> picker = makeItem(engine, R"(TovrinSegmented {
        accessibleName: "Stile"
        options: [{value: "ticks", title: "Tacche"}, {value: "ring", title: "Anello"}]
        selection: "bogus"
        onPicked: (value) => selection = value
    })");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->property("selectedIndex").toInt(), -1);
    QQuickItem *capsule = findItem(picker.get(), "segmentCapsule");
    ASSERT_NE(capsule, nullptr);
    EXPECT_FALSE(capsule->isVisible());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(picker.get(), &right);
    // Right with nothing selected picks the first option; Right on the last option keeps it, and
    // Left steps back.
    EXPECT_EQ(picker->property("selection").toString(), "ticks");
    QCoreApplication::sendEvent(picker.get(), &right);
    EXPECT_EQ(picker->property("selection").toString(), "ring");
    QCoreApplication::sendEvent(picker.get(), &right);
    EXPECT_EQ(picker->property("selection").toString(), "ring");
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(picker.get(), &left);
    EXPECT_EQ(picker->property("selection").toString(), "ticks");
}

} // namespace

namespace {

// The priority lists in the settings window, dragged with the mouse as a user does: the rows sit
// inside the pane's scrolling view.
class PriorityDragTest : public SettingsViewTest
{
protected:
    void SetUp() override
    {
        // The shared priority object and its live order are set before the base SetUp shows the
        // window.
        priority = std::make_unique<AppPriority>(defaults.get());
        AppPriority::setShared(priority.get());
        priority->setLiveOrder({QStringLiteral("meeting"), QStringLiteral("pomodoro"), QStringLiteral("media")});
        SettingsViewTest::SetUp();
        controller->navigation()->selectRaw(QStringLiteral("appearance"));
        QTest::qWait(300);
        live = findItem(root, "liveColumn");
        ASSERT_NE(live, nullptr);
        column = qobject_cast<ReorderableColumn *>(live->property("column").value<QObject *>());
        ASSERT_NE(column, nullptr);
        // The column owns the recorder after the move; taps is only a borrowed pointer into it.
        auto recorder = std::make_unique<RecordingHapticFeedback>();
        taps = recorder.get();
        column->setHaptics(std::move(recorder));
        // Scroll the list into the window's middle, as the user would before dragging.
        for (QQuickItem *item = live; item; item = item->parentItem()) {
            if (item->inherits("QQuickFlickable")) {
                // Maps the live column's origin into the flickable's content item; for y 650,
                // contentY becomes 450, putting the column 200 px below the view's top, clamped at
                // 0 near the start.
                const double y = live->mapToItem(item->childItems().first(), QPointF()).y();
                item->setProperty("contentY", std::max(0.0, y - 200));
                break;
            }
        }
        QTest::qWait(50);
    }
    void TearDown() override
    {
        SettingsViewTest::TearDown();
        // The shared pointer is cleared only after the window is gone, and before the priority
        // member is destroyed.
        AppPriority::setShared(nullptr);
    }

    // Presses on the middle of `row`, moves the pointer down by `dy` in `steps` moves, releases.
    void drag(QQuickItem *row, double dy, int steps)
    {
        // Intermediate moves land at dy*i/steps rounded; for dy 87 in 12 steps the first move is 7
        // px, and the last reaches the full 87 before release.
        const QPoint start = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(window, start + QPoint(0, int(std::lround(dy * i / steps))));
            QTest::qWait(5);
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, int(std::lround(dy))));
        QTest::qWait(0);
    }
    // Rows are named priorityRow0, priorityRow1 and so on inside the live column.
    QQuickItem *row(int index) const { return findItem(live, QStringLiteral("priorityRow%1").arg(index)); }
    // Reads contentY of the nearest enclosing flickable, or -1 if none encloses the column.
    double paneScroll() const
    {
        for (QQuickItem *item = live; item; item = item->parentItem())
            if (item->inherits("QQuickFlickable"))
                return item->property("contentY").toDouble();
        return -1;
    }

    std::unique_ptr<AppPriority> priority;
    QQuickItem *live = nullptr;
    ReorderableColumn *column = nullptr;
    RecordingHapticFeedback *taps = nullptr;
};

// A real drag used to fail: a quick first movement was taken by the pane's scrolling view for a
// scroll, so the row never lifted; a slower one moved the row but scrolled the pane along under
// it and flicked it on release.
TEST_F(PriorityDragTest, AMouseDragOfTheFirstLiveTabPutsItLastWithItsTapsAndThePaneStaysPut)
{
    struct Case
    {
        const char *name;
        int steps;
    };
    // Each case restores the order and clears recorded taps first, so the two drags are checked
    // independently.
    for (const Case &c : {Case{"one quick movement", 1}, Case{"twelve small movements", 12}}) {
        priority->setLiveOrder({QStringLiteral("meeting"), QStringLiteral("pomodoro"), QStringLiteral("media")});
        QTest::qWait(50);
        taps->played.clear();
        const double scrolled = paneScroll();
        drag(row(0), 87, c.steps);
        // Dragging meeting down 87 px from first place must leave it last, starting with one
        // generic tap; the single jump gives one alignment tap and the twelve steps give two.
        EXPECT_EQ(priority->liveOrder(), (QStringList{"pomodoro", "media", "meeting"})) << c.name;
        const QList<HapticFeedback::Pattern> started{HapticFeedback::Pattern::generic};
        EXPECT_EQ(taps->played.mid(0, 1), started) << c.name;
        EXPECT_EQ(taps->played.count(HapticFeedback::Pattern::alignment), c.steps == 1 ? 1 : 2)
            << c.name << ": one tap per new target";
        // After release no row is still dragging, and 100 ms later the pane's contentY equals its
        // value before the drag.
        EXPECT_EQ(column->dragging(), -1) << c.name;
        QTest::qWait(100);
        EXPECT_EQ(paneScroll(), scrolled) << c.name << ": the pane did not scroll";
    }
}

TEST_F(PriorityDragTest, WithHapticsOffTheDragStillMovesButTapsNothingAndATinyMoveMovesNothing)
{
    defaults->set(QStringLiteral("hapticFeedback"), false);
    // Dragging media up 116 px moves it to first place, with no taps recorded while hapticFeedback
    // is false.
    drag(row(2), -116, 12);
    EXPECT_EQ(priority->liveOrder(), (QStringList{"media", "meeting", "pomodoro"}));
    EXPECT_TRUE(taps->played.isEmpty());

    defaults->set(QStringLiteral("hapticFeedback"), true);
    // A 1 px move on the first row leaves the order unchanged and plays no tap, even with haptics
    // back on.
    drag(row(0), 1, 1);
    EXPECT_EQ(priority->liveOrder(), (QStringList{"media", "meeting", "pomodoro"})) << "under 2 pt: no drag";
    EXPECT_TRUE(taps->played.isEmpty());
}

} // namespace
