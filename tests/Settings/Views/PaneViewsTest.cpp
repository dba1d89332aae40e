/*
 * Tests the settings panes as QML views. Each test loads a pane from the Quillanthor module, with
 * the fake host and a navigation object as initial properties. It finds items by objectName across
 * the whole item tree and drives them by setting properties and invoking their methods. It then
 * checks the test defaults and the requests the host recorded. After changing host fields
 * directly, a test calls servicesChanged so the pane reads them again. PriorityViewTest adds a
 * shared AppPriority and shows the priority pane in a real window, where its rows are laid out for
 * a drag.
 */
#include "Notch/Core/AppPriority.h"
#include "Notifications/NotificationApps.h"
#include "Platform/HapticFeedback.h"
#include "Platform/MotionPreference.h"
#include "Platform/SystemMotionSetting.h"
#include "Platform/HomePaths.h"
#include "Settings/SettingsHost.h"
#include "Settings/SettingsKit.h"
#include "Settings/SettingsNavigation.h"
#include "Settings/SettingsPanes.h"
#include "Settings/TrayFolderSetting.h"
#include "support/TestSupport.h"
#include "Tray/TrayDesktop.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QSysInfo>
#include <QTemporaryDir>

namespace {

// A depth-first walk that lists the root before its children and includes hidden items.
QList<QQuickItem *> paneItems(QQuickItem *root)
{
    QList<QQuickItem *> items{root};
    for (QQuickItem *child : root->childItems())
        items << paneItems(child);
    return items;
}

// Returns the first item with that name in walk order, whether visible or not.
QQuickItem *paneFind(QQuickItem *root, const QString &name)
{
    for (QQuickItem *item : paneItems(root))
        if (item->objectName() == name)
            return item;
    return nullptr;
}

// Keeps only visible matches, so rows hidden by the list limit or a filter are not counted.
QList<QQuickItem *> paneFindAll(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : paneItems(root))
        if (item->objectName() == name && item->isVisible())
            found << item;
    return found;
}

// Apps get ids com.example.App0, App1 and so on, numbered display names, and an empty third field.
QList<NotificationApp> paneApps(int count)
{
    QList<NotificationApp> apps;
    for (int i = 0; i < count; ++i)
        apps << NotificationApp{QStringLiteral("com.example.App%1").arg(i), QStringLiteral("Applicazione %1").arg(i), {}};
    return apps;
}

// A pane on a fake host over the test's own defaults, the way the pane frame builds it.
class PaneViewTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // Adding qrc:/ as an import path lets "import Quillanthor" resolve from the resources.
        engine.addImportPath(QStringLiteral("qrc:/"));
        host = std::make_unique<DefaultsSettingsHost>(defaults.get());
    }
    void TearDown() override
    {
        // The pane is destroyed before the host it was given as a property.
        pane.reset();
        host.reset();
        VirtualTimeTest::TearDown();
    }
    QQuickItem *load(const QByteArray &type)
    {
        QQmlComponent component(&engine);
        // The pane is built from a one-line document at width 560; each load replaces the previous
        // pane.
        component.setData("import Quillanthor\n" + type + " { width: 560 }", QUrl(QStringLiteral("qrc:/test/Pane.qml")));
        // Qt 6.4 crashes creating a component that failed to compile.
        if (component.isError()) {
            ADD_FAILURE() << qPrintable(component.errorString());
            return nullptr;
        }
        pane.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{QStringLiteral("host"), QVariant::fromValue<QObject *>(host.get())},
             {QStringLiteral("navigation"), QVariant::fromValue<QObject *>(&navigation)}})));
        // The host and navigation are set as initial properties, so the pane's first bindings
        // already see them.
        EXPECT_TRUE(pane) << qPrintable(component.errorString());
        return pane.get();
    }
    QQuickItem *item(const QString &name)
    {
        // A missing name records a failure that names it and returns null.
        QQuickItem *found = paneFind(pane.get(), name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }
    static QString text(QQuickItem *item, const char *property = "text")
    {
        // A null item reads as an empty string, so a missing item fails the comparison that
        // follows.
        return item ? item->property(property).toString() : QString();
    }

    QQmlEngine engine;
    SettingsNavigation navigation;
    std::unique_ptr<DefaultsSettingsHost> host;
    std::unique_ptr<QQuickItem> pane;
};

// --- Notifications ----------------------------------------------------------------------------

TEST_F(PaneViewTest, EightAppsShowEightRowsNineShowEightAndTheButtonAndABlankQueryShowsAll)
{
    host->notificationApps()->setApps(paneApps(8));
    load("NotificationSettings");
    // The list shows at most eight rows; a ninth app brings the show-all button with the total
    // count.
    EXPECT_EQ(paneFindAll(pane.get(), "appRow").size(), 8);
    EXPECT_FALSE(item("showAllButton")->isVisible());

    host->notificationApps()->setApps(paneApps(9));
    EXPECT_EQ(paneFindAll(pane.get(), "appRow").size(), 8);
    ASSERT_TRUE(item("showAllButton")->isVisible());
    EXPECT_EQ(text(item("showAllButton")), "Mostra tutte (9)");
    QMetaObject::invokeMethod(item("showAllButton"), "press");
    EXPECT_EQ(paneFindAll(pane.get(), "appRow").size(), 9);
    EXPECT_EQ(text(item("showAllButton")), "Mostra meno");
    // The second press collapses the list again before the search checks.
    QMetaObject::invokeMethod(item("showAllButton"), "press");

    // Setting the text does not filter; the textEdited call does. A query of only spaces counts as
    // no query, so all nine rows show and the button hides.
    item("searchField")->setProperty("text", QStringLiteral("   "));
    QMetaObject::invokeMethod(item("searchField"), "textEdited");
    EXPECT_EQ(paneFindAll(pane.get(), "appRow").size(), 9) << "blanks list every application";
    EXPECT_FALSE(item("showAllButton")->isVisible());

    item("searchField")->setProperty("text", QStringLiteral("nulla"));
    QMetaObject::invokeMethod(item("searchField"), "textEdited");
    // A query that matches nothing empties the list and shows the no-match item.
    EXPECT_TRUE(paneFindAll(pane.get(), "appRow").isEmpty());
    EXPECT_TRUE(item("noMatch")->isVisible());
}

TEST_F(PaneViewTest, TheCountNamesTheSwitchedOffAppsAndAnEmptyListShowsOneRow)
{
    load("NotificationSettings");
    // With no apps, the single no-apps row shows and the search is hidden.
    EXPECT_TRUE(item("noAppsRow")->isVisible());
    EXPECT_FALSE(item("appSearch")->isVisible());

    host->notificationApps()->setApps(paneApps(12));
    EXPECT_FALSE(item("noAppsRow")->isVisible());
    EXPECT_EQ(text(item("appCount")), "12 app");
    for (int i = 0; i < 3; ++i)
        host->setAppShown(QStringLiteral("com.example.App%1").arg(i), false);
    EXPECT_EQ(text(item("appCount")), QString::fromUtf8("12 app · 3 spente"));
    EXPECT_EQ(host->requests.count(QStringLiteral("scheduleBannerReapply")), 3);
    QQuickItem *first = paneFindAll(pane.get(), "appSwitch").value(0);
    ASSERT_NE(first, nullptr);
    // The first switch belongs to App0, one of the three turned off.
    EXPECT_FALSE(first->property("isOn").toBool());
}

TEST_F(PaneViewTest, WithTheMasterOffItsDependantsAreDimmedAndShowOff)
{
    // Banners are stored on and full disk access is marked missing, so the hint shows while
    // notifications are on.
    defaults->set(QStringLiteral("hideSystemBanners"), true);
    host->fullDiskAccessMissing = true;
    host->servicesChanged();
    load("NotificationSettings");
    EXPECT_TRUE(item("bannersSwitch")->property("isOn").toBool());
    EXPECT_TRUE(item("fullDiskAccessHint")->isVisible());

    // With the master off, each dependant row is disabled at 0.45 opacity and its switch shows
    // off, while the stored values stay as they were.
    defaults->set(QStringLiteral("realNotificationsEnabled"), false);
    for (const char *row : {"durationRow", "missedRow", "bannersRow", "sharingRow", "lockRow", "lockTextRow",
                            "notificationApps"}) {
        EXPECT_FALSE(item(row)->isEnabled()) << row;
        EXPECT_DOUBLE_EQ(item(row)->opacity(), 0.45) << row;
    }
    EXPECT_FALSE(item("bannersSwitch")->property("isOn").toBool());
    EXPECT_FALSE(item("missedSwitch")->property("isOn").toBool());
    EXPECT_FALSE(item("fullDiskAccessHint")->isVisible());
    // The meeting-soon switch does not depend on the master.
    EXPECT_TRUE(item("meetingSoonSwitch")->isEnabled());

    // Turning the master back on shows the stored banner value again, but the lock-text row still
    // depends on lock-screen notifications, which are off.
    defaults->set(QStringLiteral("realNotificationsEnabled"), true);
    EXPECT_TRUE(item("bannersSwitch")->property("isOn").toBool()) << "the stored value shows again";
    EXPECT_FALSE(item("lockTextRow")->isEnabled()) << "lock-screen notifications are off";
}

TEST_F(PaneViewTest, TheAppListIsReadAgainAMomentAfterTheWindowOpens)
{
    // An empty temporary home gives the reload a desktop of the test's own to read.
    const QString home = tempDir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    HomePaths::shared().setHome(home);
    load("NotificationSettings");
    host->notificationApps()->setApps(paneApps(3));
    navigation.setOpen(true);
    // At 0.11 s after opening, the three apps set by hand are still listed.
    scheduler->advance(0.11);
    EXPECT_EQ(host->notificationApps()->apps().size(), 3);
    // The reload reads what the desktop knows, which holds none of the three the test put in.
    scheduler->advance(0.02);
    for (const NotificationApp &app : host->notificationApps()->apps())
        EXPECT_FALSE(app.id().startsWith(QLatin1String("com.example.app"))) << app.id().toStdString();
    // Resets the home for later tests.
    HomePaths::shared().reset();
}

// --- HUD and devices --------------------------------------------------------------------------

TEST_F(PaneViewTest, HudTilesAreInertWhileTheSwitchIsOffAndTheMiniBarKeepsTwelvePoints)
{
    // The notch is 20 points tall, and the mini bar's 12 points equal 0.6 × 20, the same ratio the
    // 32-point check uses at the end.
    host->notch = QSizeF(180, 20);
    // With media keys not running, the hint shows its explanation and no primary button.
    host->mediaKeysRunning = false;
    host->servicesChanged();
    load("HUDSettings");
    EXPECT_TRUE(item("accessibilityHint")->isVisible());
    // No permission decides it here: the hint says what does, with no button that would open nothing.
    EXPECT_EQ(item("accessibilityHint")->property("text").toString(),
              QString::fromUtf8("Non attivo: i tasti del volume e della luminosità si possono prendere solo in una "
                                "sessione X11 o XWayland."));
    EXPECT_FALSE(item("accessibilityHintStrip")->findChild<QQuickItem *>(QStringLiteral("hintPrimary"))->isVisible());
    EXPECT_DOUBLE_EQ(item("miniMenuBar")->height(), 12);
    // Choosing the pill tile stores the ring flag as false and moves the selection from ring to
    // pill.
    QMetaObject::invokeMethod(item("pillTile"), "chosen");
    EXPECT_EQ(defaults->value("volumeRingHUD"), QJsonValue(false));
    EXPECT_FALSE(item("ringTile")->property("selected").toBool());
    EXPECT_TRUE(item("pillTile")->property("selected").toBool());

    // With the HUD switch off, the style tiles are dimmed and inert and the hint hides. The
    // caps-lock switch stays usable and reads on while its key is absent.
    defaults->set(QStringLiteral("systemHUDEnabled"), false);
    EXPECT_FALSE(item("styleTiles")->isEnabled());
    EXPECT_DOUBLE_EQ(item("styleTiles")->opacity(), 0.45);
    EXPECT_FALSE(item("accessibilityHint")->isVisible());
    EXPECT_TRUE(item("capsLockSwitch")->isEnabled());
    EXPECT_TRUE(item("capsLockSwitch")->property("isOn").toBool()) << "absent reads as on";

    host->notch = QSizeF(180, 32);
    host->servicesChanged();
    EXPECT_DOUBLE_EQ(item("miniMenuBar")->height(), 0.6 * 32);
}

TEST_F(PaneViewTest, AComputerWithoutABatteryShowsOnlyNessunaBatteria)
{
    // With no battery, only the no-battery row shows; after the host reports one and calls
    // servicesChanged, the plug switch appears.
    host->macBattery = false;
    load("DeviceSettings");
    EXPECT_TRUE(item("noBatteryRow")->isVisible());
    EXPECT_FALSE(item("macPlugSwitch")->isVisible());
    host->macBattery = true;
    host->servicesChanged();
    EXPECT_FALSE(item("noBatteryRow")->isVisible());
    EXPECT_TRUE(item("macPlugSwitch")->isVisible());
    // Flipping the connection switch from its default on stores false.
    QMetaObject::invokeMethod(item("connectionSwitch"), "flip");
    EXPECT_EQ(defaults->value("connectionLostAlert"), QJsonValue(false));
}

// --- AI tools ---------------------------------------------------------------------------------

TEST_F(PaneViewTest, AToolConnectedWithoutASourceStillOffersCollega)
{
    // The tool is enabled in the defaults but the host has no state for it, so the card offers
    // Collega and hides the details.
    defaults->set(QStringLiteral("aiUsageEnabled.claude"), true);
    load("AIToolsSettings");
    QQuickItem *claude = item("claudeCard");
    QQuickItem *button = paneFind(claude, "connectButton");
    EXPECT_EQ(text(button), "Collega");
    EXPECT_FALSE(paneFind(claude, "toolDetails")->isVisible());

    // A found CLI with a failed status gives the Scollega button, the status line as the subtitle,
    // and a failure hint. The ask row appears on this card only.
    SettingsAIToolState state;
    state.cliFound = true;
    state.status = AIUsageStatus::failed(QString());
    state.statusLine = QStringLiteral("Aggiornato ora");
    host->monitors.insert(AITool::claude, state);
    host->servicesChanged();
    EXPECT_EQ(text(button), "Scollega");
    EXPECT_EQ(text(paneFind(claude, "toolHeader"), "subtitle"), "Aggiornato ora");
    QQuickItem *hint = paneFind(claude, "failureHint");
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(text(hint), "Non riesco a leggere i limiti.");
    EXPECT_TRUE(paneFind(claude, "askRow")->isVisible());
    EXPECT_FALSE(paneFind(item("codexCard"), "askRow")->isVisible());

    // The secondary action copies a report beginning with a newline, two spaces and the app name,
    // and ending with the system's product name. The primary action asks the host to sign in.
    QMetaObject::invokeMethod(hint, "secondaryAction");
    EXPECT_TRUE(host->copied.startsWith(QStringLiteral("\n  Quillanthor "))) << qPrintable(host->copied);
    EXPECT_TRUE(host->copied.endsWith(QSysInfo::prettyProductName()));
    QMetaObject::invokeMethod(hint, "action");
    EXPECT_EQ(host->requests.last(), "signIn:claude");
}

TEST_F(PaneViewTest, TheCodexCardSwitchesTheFirstDesktopAppInTheList)
{
    // The card's row names the first desktop app in the list, not the second.
    defaults->set(QStringLiteral("aiUsageEnabled.codex"), true);
    SettingsAIToolState state;
    state.webLoggedIn = true;
    host->monitors.insert(AITool::codex, state);
    host->notificationApps()->setApps({NotificationApp{QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"), {}},
                                       NotificationApp{QStringLiteral("com.openai.codex"), QStringLiteral("Codex"), {}}});
    load("AIToolsSettings");
    QQuickItem *row = paneFind(item("codexCard"), "desktopAppRow");
    ASSERT_TRUE(row->isVisible());
    EXPECT_EQ(text(row, "title"), "Notifiche di ChatGPT");
    // Flipping its switch adds that app's id to the excluded list and shows the switch off.
    QMetaObject::invokeMethod(paneFind(row, "desktopAppSwitch"), "flip");
    EXPECT_TRUE(host->notificationApps()->excluded().contains(QStringLiteral("com.openai.chat")));
    EXPECT_FALSE(paneFind(row, "desktopAppSwitch")->property("isOn").toBool());
    EXPECT_FALSE(paneFind(item("claudeCard"), "desktopAppRow")->isVisible());
}

// --- Appearance and priority lists --------------------------------------------------------------

TEST_F(PaneViewTest, NoChoiceReadsNessunoAndDimsBothMenusAndAnUnconnectedToolGetsTheHint)
{
    load("AppearanceSettings");
    // With no usage choice, the menu reads Nessuno and both dependent menus are dimmed to 0.45.
    EXPECT_EQ(text(item("usageMenu"), "title"), "Nessuno");
    EXPECT_DOUBLE_EQ(item("styleMenu")->opacity(), 0.45);
    EXPECT_DOUBLE_EQ(item("backgroundMenu")->opacity(), 0.45);
    EXPECT_FALSE(item("connectHint")->isVisible());

    // Picking a choice stores it, titles the menu, undims the style menu, and shows the connect
    // hint because that tool is not connected; the hint's action hides it.
    QMetaObject::invokeMethod(item("usageMenu"), "picked", Q_ARG(QVariant, QStringLiteral("codex.weekly")));
    EXPECT_EQ(defaults->string("menuBarUsageChoice"), QStringLiteral("codex.weekly"));
    EXPECT_EQ(text(item("usageMenu"), "title"), QString::fromUtf8("ChatGPT – Sessione settimanale"));
    ASSERT_TRUE(item("connectHint")->isVisible());
    EXPECT_EQ(text(item("connectHint")), "Collega ChatGPT per vedere la percentuale.");
    EXPECT_DOUBLE_EQ(item("styleMenu")->opacity(), 1);
    QMetaObject::invokeMethod(item("connectHint"), "action");
    EXPECT_FALSE(item("connectHint")->isVisible());

    QMetaObject::invokeMethod(item("styleMenu"), "picked", Q_ARG(QVariant, QStringLiteral("ring")));
    // Picking an empty choice removes the key and dims the menus again, while the chosen style
    // stays stored.
    QMetaObject::invokeMethod(item("usageMenu"), "picked", Q_ARG(QVariant, QString()));
    EXPECT_FALSE(defaults->contains("menuBarUsageChoice"));
    EXPECT_EQ(defaults->string("menuBarUsageStyle"), QStringLiteral("ring"));
    EXPECT_DOUBLE_EQ(item("styleMenu")->opacity(), 0.45);
}

TEST_F(PaneViewTest, TheFixedNotchSwitchKeepsTheUsersChoiceAndIsSeededOnce)
{
    // The switch takes the stored value once when the pane loads; a later write to the defaults
    // does not change what it shows.
    defaults->set(QStringLiteral("fakeNotchAtRest"), false);
    load("AppearanceSettings");
    EXPECT_FALSE(item("fakeNotchSwitch")->property("isOn").toBool());
    QMetaObject::invokeMethod(item("fakeNotchSwitch"), "flip");
    EXPECT_TRUE(item("fakeNotchSwitch")->property("isOn").toBool());
    EXPECT_EQ(defaults->value("fakeNotchAtRest"), QJsonValue(true));
    defaults->set(QStringLiteral("fakeNotchAtRest"), false);
    EXPECT_TRUE(item("fakeNotchSwitch")->property("isOn").toBool()) << "not read again while the pane stays";
}

// The haptic row on a computer that can tap and on one that cannot (this desktop's own).
TEST_F(PaneViewTest, TheHapticRowSaysWhenNothingCanTapAndItsSwitchThenStaysOff)
{
    ScriptedSystemMotionSetting system;
    MotionPreference motion(&system, defaults.get());
    SettingsKit kit(defaults.get(), &motion);
    // The pane reads this kit as the shared one, so it must be set before each load and cleared at
    // the end.
    SettingsKit::setShared(&kit);
    struct Case
    {
        const char *name;
        std::unique_ptr<HapticFeedback> haptics;
        QString subtitle;
        bool enabled;
        bool shownOn;
    };
    // With haptics that can tap, the switch is enabled and shows on while the key is absent. With
    // none, it is disabled and shows off.
    Case cases[] = {
        {"a trackpad that taps", std::make_unique<RecordingHapticFeedback>(),
         QStringLiteral("Un colpetto sul trackpad mentre usi il notch."), true, true},
        {"nothing that taps", std::make_unique<NoHapticFeedback>(), QStringLiteral("Non disponibile su questo computer."),
         false, false},
    };
    // Each case gets its own haptics and a fresh pane, and the stored key is removed before the
    // next case.
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        kit.setHaptics(std::move(c.haptics));
        load("AppearanceSettings");
        EXPECT_EQ(text(item("hapticRow"), "subtitle"), c.subtitle);
        QQuickItem *toggle = item("hapticSwitch");
        ASSERT_TRUE(toggle);
        EXPECT_EQ(toggle->isEnabled(), c.enabled);
        EXPECT_EQ(toggle->property("isOn").toBool(), c.shownOn) << "the stored switch is on while absent";
        QMetaObject::invokeMethod(toggle, "flip");
        // Flipping stores the key only when the switch is enabled.
        EXPECT_EQ(defaults->contains("hapticFeedback"), c.enabled) << "a disabled switch stores nothing";
        defaults->remove(QStringLiteral("hapticFeedback"));
        pane.reset();
    }
    SettingsKit::setShared(nullptr);
}

class PriorityViewTest : public PaneViewTest
{
protected:
    void SetUp() override
    {
        PaneViewTest::SetUp();
        // The priority model is built over the test defaults and installed as shared for the pane
        // to read.
        priority = std::make_unique<AppPriority>(defaults.get());
        AppPriority::setShared(priority.get());
    }
    void TearDown() override
    {
        // The view is destroyed before the shared priority pointer is cleared and the base fixture
        // tears down.
        view.reset();
        AppPriority::setShared(nullptr);
        PaneViewTest::TearDown();
    }
    std::unique_ptr<AppPriority> priority;
    std::unique_ptr<QQuickView> view;
};

TEST_F(PriorityViewTest, DraggingTheFirstLiveTabDownOneAndAHalfRowsPutsItLast)
{
    priority->setLiveOrder({QStringLiteral("meeting"), QStringLiteral("pomodoro"), QStringLiteral("media")});
    // The view uses the test's engine, so the qrc import path added in SetUp applies to it.
    view = std::make_unique<QQuickView>(&engine, nullptr);
    view->setInitialProperties({{QStringLiteral("navigation"), QVariant::fromValue<QObject *>(&navigation)}});
    view->setSource(QUrl(QStringLiteral("qrc:/Quillanthor/PrioritySettings.qml")));
    ASSERT_EQ(view->status(), QQuickView::Ready);
    view->resize(560, 700);
    view->show();
    // The view is shown and exposed so the rows are laid out before the drag is fed in.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QQuickItem *root = view->rootObject();
    root->setWidth(560);
    EXPECT_TRUE(paneFind(root, "noPriorityApps")->isVisible()) << "no counted application yet";
    QQuickItem *live = paneFind(root, "liveColumn");
    ASSERT_NE(live, nullptr);
    QQuickItem *first = paneFind(live, "priorityRow0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->property("badge").toString(), "Davanti");

    // The drag as the rows' handler feeds it: 87 pt down from the first row, then released.
    QObject *column = live->property("column").value<QObject *>();
    ASSERT_NE(column, nullptr);
    // An 87-point drag of row 0 sets the target to index 2. The dragged row's rank becomes 3 and
    // it is lifted, and the second row now carries the front badge.
    QMetaObject::invokeMethod(column, "change", Q_ARG(int, 0), Q_ARG(double, 87), Q_ARG(double, 87));
    EXPECT_EQ(column->property("target").toInt(), 2);
    EXPECT_EQ(first->property("rank").toInt(), 3);
    EXPECT_EQ(paneFind(live, "priorityRow1")->property("badge").toString(), "Davanti");
    EXPECT_TRUE(first->property("lifted").toBool());
    // Releasing commits the order with the dragged tab last.
    QMetaObject::invokeMethod(column, "end", Q_ARG(int, 0));
    EXPECT_EQ(priority->liveOrder(), (QStringList{"pomodoro", "media", "meeting"}));
}

// --- Tray and web messengers --------------------------------------------------------------------

TEST_F(PaneViewTest, TheFolderMenuAsksEachTimeUntilAFolderIsChosen)
{
    load("TraySettings");
    // With no folder stored, the menu reads Chiedi ogni volta.
    EXPECT_EQ(text(item("trayFolderMenu"), "title"), "Chiedi ogni volta");
    auto chooser = std::make_unique<RecordingFolderChooser>();
    chooser->answer = tempDir.filePath(QStringLiteral("Esportati"));
    RecordingFolderChooser *recording = chooser.get();
    SettingsPanes::shared().setFolderChooser(std::move(chooser));
    // The choose action asks the chooser once and stores the folder it answers; an empty value
    // stores an empty string.
    SettingsPanes::shared().pickTrayFolder(QStringLiteral("choose"));
    ASSERT_EQ(recording->requests.size(), 1);
    EXPECT_EQ(TrayFolderSetting::stored(*defaults), tempDir.filePath(QStringLiteral("Esportati")));
    SettingsPanes::shared().pickTrayFolder(QString());
    EXPECT_EQ(defaults->value("trayDownloadFolder"), QJsonValue(QString()));
    // The chooser is removed because the shared panes object outlives the test.
    SettingsPanes::shared().setFolderChooser(nullptr);

    QMetaObject::invokeMethod(item("trayDropSwitch"), "flip");
    // Flipping the drop switch from its default on stores false.
    EXPECT_EQ(defaults->value("trayDropOnNotch"), QJsonValue(false));
}

TEST_F(PaneViewTest, MessengerRowsFollowTheSessionsStatus)
{
    load("PrivacySettings");
    QQuickItem *whatsApp = item("messenger0");
    // The first messenger starts unconnected, showing Collega and no QR block.
    EXPECT_EQ(text(paneFind(whatsApp, "messengerBadge")), "Non collegato");
    EXPECT_EQ(text(paneFind(whatsApp, "messengerButton")), QString::fromUtf8("Collega…"));
    EXPECT_FALSE(paneFind(whatsApp, "qrBlock")->isVisible());

    // Pressing connect enables it in the defaults, shows the loading badge and Scollega, and shows
    // the QR block with its progress.
    QMetaObject::invokeMethod(paneFind(whatsApp, "messengerButton"), "press");
    whatsApp = item("messenger0");
    EXPECT_EQ(defaults->value("whatsAppWebEnabled"), QJsonValue(true));
    EXPECT_EQ(text(paneFind(whatsApp, "messengerBadge")), QString::fromUtf8("Caricamento…"));
    EXPECT_EQ(text(paneFind(whatsApp, "messengerButton")), "Scollega");
    EXPECT_TRUE(paneFind(whatsApp, "qrBlock")->isVisible());
    EXPECT_TRUE(paneFind(whatsApp, "qrProgress")->isVisible());

    // The second messenger is loading while its enabled key is still false, so it shows no QR
    // tile.
    host->messengers[1].status = WebMessengerRowRules::Status::loading; // key still false
    host->messengers[0].status = WebMessengerRowRules::Status::needsPassword;
    host->servicesChanged();
    EXPECT_FALSE(paneFind(item("messenger1"), "qrBlock")->isVisible()) << "loading without the key shows no tile";
    QQuickItem *password = paneFind(item("messenger0"), "passwordHint");
    ASSERT_TRUE(password->isVisible());
    EXPECT_EQ(password->property("button").toString(), "Mostra la pagina");
    // The password hint's action flips its button label from showing the page to hiding it.
    QMetaObject::invokeMethod(password, "action");
    EXPECT_EQ(paneFind(item("messenger0"), "passwordHint")->property("button").toString(), "Nascondi");

    EXPECT_TRUE(paneFind(item("messenger0"), "messengerRow")->property("subtitle").toString().contains(
        QStringLiteral("le notifiche dell'app WhatsApp del computer non arrivano nel notch")))
        << "a session waiting for its password leaves the client's cards out";

    // Once ready, the subtitle asks for the QR code, and the badge and password hint hide.
    host->messengers[0].status = WebMessengerRowRules::Status::ready;
    host->servicesChanged();
    EXPECT_EQ(paneFind(item("messenger0"), "messengerRow")->property("subtitle").toString(),
              QStringLiteral("Collega col codice QR."));
    EXPECT_FALSE(paneFind(item("messenger0"), "messengerBadge")->isVisible());
    EXPECT_FALSE(paneFind(item("messenger0"), "passwordHint")->isVisible());
}

TEST_F(PaneViewTest, AppsOfAMessengerThatIsNotReadyAreLeftOutOfTheList)
{
    host->notificationApps()->setApps({NotificationApp{QStringLiteral("net.whatsapp.WhatsApp"), "WhatsApp", {}},
                                       NotificationApp{QStringLiteral("com.example.Mail"), "Posta", {}}});
    load("NotificationSettings");
    // The app whose messenger session is not ready is left out, so only one row shows until that
    // session becomes ready.
    EXPECT_EQ(paneFindAll(pane.get(), "appRow").size(), 1);
    host->messengers[0].status = WebMessengerRowRules::Status::ready;
    host->servicesChanged();
    EXPECT_EQ(paneFindAll(pane.get(), "appRow").size(), 2);
}

} // namespace
