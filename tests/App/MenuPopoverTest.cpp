/*
 * Tests MenuPopover, the model behind the QML MenuPopoverView. The tests cover which rows it lists
 * before and after setup, what each row or tile does when activated, the states of the update row,
 * and the Pomodoro tile's text. Some tests load the view from qrc and measure the items it
 * creates. Others drive a real PopoverWindow to check the keyboard focus order and whether closing
 * gives the keyboard back to the window that had it. The fixture wires the popover to recording
 * settings, onboarding and update doubles, and counts both closeRequested signals and quit
 * requests.
 */
#include "App/MenuPopover.h"
#include "App/PopoverWindow.h"
#include "App/ShellTestSupport.h"
#include "Platform/ActiveWindow.h"
#include "Platform/FileProbe.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {

// Depth-first, with each item listed before its children, so a lookup by name returns the first
// match in tree order.
QList<QQuickItem *> popoverItems(QQuickItem *root)
{
    QList<QQuickItem *> items{root};
    for (QQuickItem *child : root->childItems())
        items << popoverItems(child);
    return items;
}

// Returns null when no item has the name. Tests assert on the result before using it.
QQuickItem *popoverItem(QQuickItem *root, const QString &name)
{
    for (QQuickItem *item : popoverItems(root))
        if (item->objectName() == name)
            return item;
    return nullptr;
}

// Walks up the parent chain, and any hidden item on the way makes the result false. A null item
// gives true, so callers check for null first.
bool popoverItemShown(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (!item->isVisible())
            return false;
    return true;
}

// Only real rows carry an id. Before setup the list is just "setup", with the title, separator and
// quit absent.
QStringList rowIds(const MenuPopover &popover)
{
    QStringList ids;
    for (const QVariant &row : popover.rows())
        ids << row.toMap().value(QStringLiteral("id")).toString();
    return ids;
}

// Returns an empty map when no row has the id, so value() lookups on it give invalid variants.
QVariantMap rowNamed(const MenuPopover &popover, const QString &id)
{
    for (const QVariant &row : popover.rows())
        if (row.toMap().value(QStringLiteral("id")) == id)
            return row.toMap();
    return {};
}

} // namespace

class MenuPopoverTest : public ShellTest
{
protected:
    void TearDown() override
    {
        // The view goes first because it was handed a pointer to the popover as an initial
        // property.
        view.reset();
        popover.reset();
        ShellTest::TearDown();
    }

    MenuPopover::Services services()
    {
        MenuPopover::Services services;
        services.defaults = defaults.get();
        services.scheduler = scheduler.get();
        services.settings = &settings;
        services.onboarding = &onboarding;
        services.updates = &updates;
        // Quit is only counted, which lets a test tell a quit apart from a close.
        services.quit = [this] { ++quitRequests; };
        return services;
    }

    MenuPopover &build()
    {
        // Reuses a controller the test has already made, so any earlier start() on it still holds.
        NotchController &c = controller ? *controller : make();
        popover = std::make_unique<MenuPopover>(c, services());
        QObject::connect(popover.get(), &MenuPopover::closeRequested, [this] { ++closes; });
        return *popover;
    }

    QQuickItem *buildView()
    {
        build();
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import Quillanthor\nMenuPopoverView { live: false }",
                          QUrl(QStringLiteral("qrc:/tests/Popover.qml")));
        if (component.isError()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // The popover is passed as an initial property, so the view's bindings see it from the
        // moment they are created.
        view.reset(component.createWithInitialProperties(
            {{QStringLiteral("popover"), QVariant::fromValue<QObject *>(popover.get())}}));
        EXPECT_NE(view, nullptr) << component.errorString().toStdString();
        return qobject_cast<QQuickItem *>(view.get());
    }

    QQmlEngine engine;
    std::unique_ptr<MenuPopover> popover;
    std::unique_ptr<QObject> view;
    int closes = 0;
    int quitRequests = 0;
};

TEST_F(MenuPopoverTest, BeforeSetupOnlyTheTitleTheSetupRowTheSeparatorAndQuitShow)
{
    QQuickItem *root = buildView();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(popover->setupDone());
    EXPECT_EQ(rowIds(*popover), QStringList{QStringLiteral("setup")});
    EXPECT_EQ(rowNamed(*popover, QStringLiteral("setup")).value(QStringLiteral("label")).toString(),
              QStringLiteral("Completa la configurazione…"));
    EXPECT_EQ(rowNamed(*popover, QStringLiteral("setup")).value(QStringLiteral("symbol")).toString(),
              QStringLiteral("wand.and.stars"));

    EXPECT_TRUE(popoverItemShown(popoverItem(root, QStringLiteral("popoverTitle"))));
    EXPECT_FALSE(popoverItemShown(popoverItem(root, QStringLiteral("popoverVersion"))));
    EXPECT_FALSE(popoverItemShown(popoverItem(root, QStringLiteral("popoverTiles"))));
    QQuickItem *setupRow = popoverItem(root, QStringLiteral("row_setup"));
    QQuickItem *separator = popoverItem(root, QStringLiteral("popoverSeparator"));
    QQuickItem *quitRow = popoverItem(root, QStringLiteral("row_quit"));
    ASSERT_TRUE(setupRow && separator && quitRow);
    EXPECT_TRUE(popoverItemShown(setupRow) && popoverItemShown(separator) && popoverItemShown(quitRow));
    // Card: 16 on top, the title, 14 below; the card hangs 6 from the top.
    QQuickItem *card = popoverItem(root, QStringLiteral("popoverCard"));
    QQuickItem *title = popoverItem(root, QStringLiteral("popoverTitle"));
    EXPECT_DOUBLE_EQ(card->height(), 6 + 16 + title->height() + 14);
    // Top to bottom: card, setup row, separator, quit row.
    const auto top = [root](QQuickItem *item) { return item->mapToItem(root, QPointF(0, 0)).y(); };
    EXPECT_LT(top(card), top(setupRow));
    EXPECT_LT(top(setupRow), top(separator));
    EXPECT_LT(top(separator), top(quitRow));
    EXPECT_DOUBLE_EQ(separator->height(), 1);
    EXPECT_GE(root->width(), 220);
    // The root must be at least the setup row's implicit width plus 12, so its label is shown in
    // full.
    EXPECT_GE(root->width(), setupRow->implicitWidth() + 12) << "no row elides";
}

TEST_F(MenuPopoverTest, OnceSetupIsDoneTheTilesAndTheFullRowsShow)
{
    setSetupDone(true);
    QQuickItem *root = buildView();
    ASSERT_NE(root, nullptr);
    // Once setup is done, "setup" goes away and these three rows appear in this order.
    EXPECT_EQ(rowIds(*popover), (QStringList{"aiUsage", "permissions", "update"}));
    EXPECT_EQ(rowNamed(*popover, QStringLiteral("permissions")).value(QStringLiteral("symbol")).toString(),
              QStringLiteral("hand.raised")) << "the outline form we ship";
    EXPECT_TRUE(popoverItemShown(popoverItem(root, QStringLiteral("popoverVersion"))));
    EXPECT_TRUE(popover->versionText().startsWith(QLatin1Char('v')));
    QQuickItem *tiles = popoverItem(root, QStringLiteral("popoverTiles"));
    ASSERT_TRUE(popoverItemShown(tiles));
    QQuickItem *appearance = popoverItem(root, QStringLiteral("appearanceTile"));
    QQuickItem *settingsTile = popoverItem(root, QStringLiteral("settingsTile"));
    QQuickItem *pomodoroTile = popoverItem(root, QStringLiteral("pomodoroTile"));
    ASSERT_TRUE(appearance && settingsTile && pomodoroTile);
    EXPECT_DOUBLE_EQ(appearance->width(), settingsTile->width());
    EXPECT_DOUBLE_EQ(appearance->width(), pomodoroTile->width());
    EXPECT_DOUBLE_EQ(appearance->height(), 40);
    QStringList tileSymbols;
    for (QQuickItem *tile : {appearance, settingsTile}) {
        for (QQuickItem *item : popoverItems(tile))
            if (item->property("symbolName").isValid())
                tileSymbols << item->property("symbolName").toString();
    }
    EXPECT_EQ(tileSymbols, (QStringList{"paintpalette", "gearshape"}));
    // Three tiles and two 6 pt gaps fill the card's inner width (the popover's less 12 and 20).
    EXPECT_NEAR(3 * appearance->width() + 12, root->width() - 32, 1e-6);
}

TEST_F(MenuPopoverTest, TheFullDiskAccessRowNeedsNotificationsOnAndTheDatabaseUnreadable)
{
    setSetupDone(true);
    make().start();
    build();
    // With no database folder under home, the row is absent even after start().
    EXPECT_FALSE(rowIds(*popover).contains(QStringLiteral("fullDiskAccess"))) << "no database at all";

    // The controller is dropped so the next make() builds a fresh one, which probes the database
    // again.
    controller.reset();
    const QString folder = home + QStringLiteral("/Library/Group Containers/group.com.apple.usernoted/db2");
    ASSERT_TRUE(QDir().mkpath(folder));
    ScriptedFileProbe probe;
    // Opening the database file fails with EACCES, so it counts as unreadable and the row is added
    // at the end of the list.
    probe.setOpenError(folder + QStringLiteral("/db"), EACCES);
    FileProbe::setShared(&probe);
    make().start();
    build();
    EXPECT_EQ(rowIds(*popover).last(), QStringLiteral("fullDiskAccess"));
    popover->activate(QStringLiteral("fullDiskAccess"));
    ASSERT_EQ(workspace->openedUrls.size(), 1);
    EXPECT_TRUE(workspace->openedUrls.first().toString().endsWith(QStringLiteral("Privacy_AllFiles")));
    EXPECT_EQ(closes, 1);

    // Turning real notifications off removes the row from the open popover, even though the file
    // is still unreadable.
    controller->setRealNotificationsEnabled(false);
    EXPECT_FALSE(rowIds(*popover).contains(QStringLiteral("fullDiskAccess")));
    // The shared probe is cleared before the local one goes out of scope.
    FileProbe::setShared(nullptr);
}

TEST_F(MenuPopoverTest, EachShortcutActsThenClosesThePopover)
{
    setSetupDone(true);
    build();
    popover->activate(QStringLiteral("appearance"));
    popover->activate(QStringLiteral("settings"));
    popover->activate(QStringLiteral("permissions"));
    ASSERT_EQ(settings.shown.size(), 3);
    EXPECT_EQ(settings.shown[0], SettingsSection::appearance);
    // nullopt means the settings open at no particular section.
    EXPECT_EQ(settings.shown[1], std::nullopt);
    EXPECT_EQ(settings.shown[2], SettingsSection::privacy);
    popover->activate(QStringLiteral("aiUsage"));
    EXPECT_EQ(settingsOpened.size(), 1) << "no tool connected: the controller opens the AI settings";
    EXPECT_EQ(closes, 4);
    popover->activate(QStringLiteral("quit"));
    EXPECT_EQ(quitRequests, 1);
    EXPECT_EQ(closes, 4) << "quitting leaves through the goodbye, not a close";
}

TEST_F(MenuPopoverTest, TheSetupRowOpensTheOnboarding)
{
    build();
    popover->activate(QStringLiteral("setup"));
    EXPECT_EQ(onboarding.shown, QList<bool>{false});
    EXPECT_EQ(closes, 1);
}

TEST_F(MenuPopoverTest, TheUpdateRowFollowsTheChecker)
{
    setSetupDone(true);
    build();
    // Holding checks keeps the check pending, so the in-progress state of the row can be read.
    updates.holdChecks = true;
    popover->activate(QStringLiteral("update"));
    QVariantMap row = rowNamed(*popover, QStringLiteral("update"));
    EXPECT_EQ(row.value(QStringLiteral("label")).toString(), QStringLiteral("Controllo in corso…"));
    EXPECT_FALSE(row.value(QStringLiteral("enabled")).toBool());
    popover->activate(QStringLiteral("update"));
    EXPECT_EQ(updates.checks, QList<bool>{true}) << "a disabled row starts no second check";

    updates.finish(UpdateChecking::State::failed);
    row = rowNamed(*popover, QStringLiteral("update"));
    EXPECT_EQ(row.value(QStringLiteral("label")).toString(), QStringLiteral("Non riesco a controllare. Riprova"));
    EXPECT_EQ(row.value(QStringLiteral("symbol")).toString(), QStringLiteral("exclamationmark.circle"));
    EXPECT_EQ(closes, 0) << "a failed check keeps the popover open";

    popover->activate(QStringLiteral("update"));
    // An up-to-date result closes the popover, and on the next scheduler turn it shows a notch
    // notification.
    updates.finish(UpdateChecking::State::upToDate);
    EXPECT_EQ(closes, 1);
    // Advancing by zero runs work queued for the current virtual time.
    scheduler->advance(0);
    ASSERT_TRUE(model().current());
    EXPECT_EQ(model().current()->title, QStringLiteral("Hai già l'ultima versione di Quillanthor!"));

    popover->activate(QStringLiteral("update"));
    updates.finish(UpdateChecking::State::available, QStringLiteral("2.0"));
    row = rowNamed(*popover, QStringLiteral("update"));
    EXPECT_EQ(row.value(QStringLiteral("label")).toString(), QStringLiteral("Aggiorna alla 2.0"));
    EXPECT_EQ(row.value(QStringLiteral("badge")).toString(), QStringLiteral("NUOVA"));
    // Once an update is available, activating the row opens settings at the feedback section
    // instead of starting another check.
    popover->activate(QStringLiteral("update"));
    ASSERT_EQ(settings.shown.size(), 1);
    EXPECT_EQ(settings.shown.first(), SettingsSection::feedback);
}

TEST_F(MenuPopoverTest, ThePomodoroTileShowsTheTimeLeftAndOpensTheRightCard)
{
    setSetupDone(true);
    make();
    build();
    EXPECT_TRUE(popover->pomodoroIdle());
    EXPECT_EQ(popover->pomodoroHelp(), QStringLiteral("Attiva pomodoro"));
    popover->activate(QStringLiteral("pomodoro"));
    scheduler->advance(0);
    ASSERT_TRUE(model().current());
    EXPECT_EQ(model().current()->kind, NotchNotification::Kind::pomodoroSetup);
    EXPECT_EQ(closes, 1);

    pomodoro->current.phase = PomodoroTimer::State::Phase::running;
    // 125.2 s left shows as 02:06 because seconds round up. One second later, 124.2 s shows as
    // 02:05.
    pomodoro->current.end = scheduler->now().addingSeconds(125.2);
    EXPECT_FALSE(popover->pomodoroIdle());
    EXPECT_EQ(popover->pomodoroHelp(), QStringLiteral("Pomodoro"));
    EXPECT_EQ(popover->pomodoroText(), QStringLiteral("02:06"));
    QSignalSpy ticks(popover.get(), &MenuPopover::pomodoroChanged);
    scheduler->advance(1.0);
    // While the timer runs, pomodoroChanged fires once per elapsed second.
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_EQ(popover->pomodoroText(), QStringLiteral("02:05"));
    pomodoro->current.phase = PomodoroTimer::State::Phase::paused;
    pomodoro->current.left = 3600;
    // When paused, the text comes from left instead of end: 3600 s shows with hours, as 1:00:00.
    EXPECT_EQ(popover->pomodoroText(), QStringLiteral("1:00:00"));
}

// The opened popover has the keyboard on its first tile; Tab and Shift+Tab walk the tiles, then
// the rows, in reading order.
TEST_F(MenuPopoverTest, TheOpenedPopoverIsWalkedByTabInReadingOrder)
{
    setSetupDone(true);
    NotchController &notch = make();
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The factory returns a new MenuPopover each time the window opens.
    PopoverWindow window(engine, [&] { return new MenuPopover(notch, services()); });
    window.open(QRectF(400, 0, 40, 20));
    ASSERT_TRUE(window.isShown());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
    auto focused = [&] {
        QQuickItem *item = window.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    };
    // Focus is waited for for up to 2 s, because activating the window is asynchronous.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == QLatin1String("appearanceTile"); }, 2000)) << focused().toStdString();

    QStringList forward{focused()};
    // Tabs at most 12 times and stops when focus comes back to the first item, so forward holds
    // exactly one full cycle.
    for (int step = 0; step < 12; ++step) {
        QTest::keyClick(window.window(), Qt::Key_Tab);
        if (focused() == forward.first())
            break;
        forward << focused();
    }
    QStringList rows;
    // The expected rows are read from the live popover, so the order follows whatever rows the
    // current state lists.
    for (const QVariant &row : window.window()->rootObject()->property("popover").value<MenuPopover *>()->rows())
        rows << QStringLiteral("row_") + row.toMap().value(QStringLiteral("id")).toString();
    EXPECT_EQ(forward, QStringList({QStringLiteral("appearanceTile"), QStringLiteral("settingsTile"),
                                    QStringLiteral("pomodoroTile")})
                           + rows + QStringList{QStringLiteral("row_quit")});
    QTest::keyClick(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), QStringLiteral("row_quit")) << "Shift+Tab from the first tile goes round to the last row";
    // From row_quit, the first Tab wraps round to appearanceTile and the second moves to
    // settingsTile.
    QTest::keyClick(window.window(), Qt::Key_Tab);
    QTest::keyClick(window.window(), Qt::Key_Tab);
    QTest::keyClick(window.window(), Qt::Key_Space);
    ASSERT_EQ(settings.shown.size(), 1) << "Space on the settings tile opens the settings";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isShown(); }, 2000));
}

// The popover borrows the keyboard: dismissed, or after a row that brings no window forward, it
// hands it back to the window that had it; a tile or row that opened a window leaves the
// keyboard to that window.
TEST_F(MenuPopoverTest, TheClosedPopoverGivesTheKeyboardBackUnlessItOpenedAWindow)
{
    setSetupDone(true);
    NotchController &notch = make();
    engine.addImportPath(QStringLiteral("qrc:/"));
    struct Case
    {
        const char *name;
        Qt::Key key; // pressed on the open popover; none activates `item` instead
        QString item;
        bool givesBack;
    };
    const QList<Case> cases = {
        {"Escape", Qt::Key_Escape, {}, true},
        {"settings tile", Qt::Key_unknown, QStringLiteral("settings"), false},
        {"appearance tile by Return", Qt::Key_Return, {}, false},
        {"setup row", Qt::Key_unknown, QStringLiteral("setup"), false},
        {"Pomodoro tile", Qt::Key_unknown, QStringLiteral("pomodoro"), true},
    };
    for (const Case &c : cases) {
        auto desktop = std::make_unique<RecordingActiveWindow>();
        RecordingActiveWindow &seen = *desktop;
        // A window id is recorded as active before opening, so giving the keyboard back shows up
        // as an activation of that id.
        seen.active = 0x2a;
        QPointer<MenuPopover> model;
        PopoverWindow window(
            engine, [&] { return model = new MenuPopover(notch, services()); }, std::move(desktop));
        window.open(QRectF(400, 0, 40, 20));
        ASSERT_TRUE(window.isShown()) << c.name;
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.window())) << c.name;
        seen.active = std::nullopt; // the desktop names no window while the popover has the keyboard
        if (c.key != Qt::Key_unknown)
            QTest::keyClick(window.window(), c.key);
        else
            model->activate(c.item);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isShown(); }, 2000)) << c.name;
        // Escape and the Pomodoro tile bring no other window forward, so the keyboard goes back to
        // the recorded window. The settings tile, the appearance tile (which has focus when Return
        // is pressed) and the setup row open a window, so no activation is recorded.
        EXPECT_EQ(seen.activations, c.givesBack ? QList<quint64>{0x2a} : QList<quint64>{}) << c.name;
    }
}

// Negative and NaN values show as 00:00, and fractions round up. For example, 0.2 shows as 00:01,
// 59.5 becomes 60 and shows as 01:00, 3599.1 becomes 3600 and shows as 1:00:00, and 7261 is 2 h 1
// min 1 s.
TEST(PomodoroTileTime, FormatsMinutesOrHoursWithSecondsRoundedUp)
{
    EXPECT_EQ(MenuPopover::pomodoroTime(0), QStringLiteral("00:00"));
    EXPECT_EQ(MenuPopover::pomodoroTime(-4), QStringLiteral("00:00"));
    EXPECT_EQ(MenuPopover::pomodoroTime(0.2), QStringLiteral("00:01"));
    EXPECT_EQ(MenuPopover::pomodoroTime(59.5), QStringLiteral("01:00"));
    EXPECT_EQ(MenuPopover::pomodoroTime(3599.1), QStringLiteral("1:00:00"));
    EXPECT_EQ(MenuPopover::pomodoroTime(7261), QStringLiteral("2:01:01"));
    EXPECT_EQ(MenuPopover::pomodoroTime(qQNaN()), QStringLiteral("00:00"));
}

TEST(PopoverSymbols, TheOutlineFormIsUsedOnlyWhenItExists)
{
    // The ".fill" suffix is removed only when the outline symbol exists. "moon.fill" therefore
    // stays as it is, and a name without ".fill" comes back unchanged.
    EXPECT_EQ(MenuPopover::outlineSymbol(QStringLiteral("gearshape.fill")), QStringLiteral("gearshape"));
    EXPECT_EQ(MenuPopover::outlineSymbol(QStringLiteral("paintpalette.fill")), QStringLiteral("paintpalette"));
    EXPECT_EQ(MenuPopover::outlineSymbol(QStringLiteral("lock.open.fill")), QStringLiteral("lock.open"));
    EXPECT_EQ(MenuPopover::outlineSymbol(QStringLiteral("moon.fill")), QStringLiteral("moon.fill"))
        << "no outline moon";
    EXPECT_EQ(MenuPopover::outlineSymbol(QStringLiteral("sparkles")), QStringLiteral("sparkles"));
}
