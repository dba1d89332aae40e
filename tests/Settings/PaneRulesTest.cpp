/*
 * Checks the settings panes' rule helpers, which are mostly pure functions that turn flags, lists
 * and states into the Italian labels, counts and button choices a pane shows, along with a few
 * stateful parts: the banner debounce, the drag-to-reorder column, the priority store, the login
 * item and the tray folder chooser. Tests that need time use the virtual scheduler from the
 * controller and virtual-time fixtures, so delays can be checked to a hundredth of a second. Tests
 * that write settings use a Defaults file in a QTemporaryDir, or the fixture's defaults, so no
 * value carries over between tests. Most tests are tables of cases, with the case name streamed or
 * traced so a failure names its row.
 */
#include "Controller/ControllerTestSupport.h"
#include "Notch/Core/AppPriority.h"
#include "Settings/AIToolCardRules.h"
#include "Settings/AppLanguage.h"
#include "Settings/AppearanceRules.h"
#include "Settings/HUDPaneRules.h"
#include "Settings/LaunchAtLogin.h"
#include "Settings/NotificationAppsRules.h"
#include "Settings/PriorityMoves.h"
#include "Settings/PrivacyPaneRules.h"
#include "Settings/ReorderableColumn.h"
#include "Settings/TrayFolderSetting.h"
#include "Settings/UpdateTexts.h"
#include "Settings/WebMessengerRowRules.h"
#include "Tray/TrayDesktop.h"

#include <QJsonArray>
#include <QSysInfo>

namespace {

// Builds count apps with ids com.example.App0 to App(count-1) and display names "Applicazione 0"
// onward, leaving the third field at its default. The names let one query match every app
// ("applicazione") or a single one (" 11 " matches only "Applicazione 11", since "Applicazione 1"
// does not contain "11").
QList<NotificationApp> someApps(int count)
{
    QList<NotificationApp> apps;
    for (int i = 0; i < count; ++i)
        apps << NotificationApp{QStringLiteral("com.example.App%1").arg(i), QStringLiteral("Applicazione %1").arg(i), {}};
    return apps;
}

// The collapsed list shows at most eight rows. The "show all" button is offered only when there is
// no query and more than eight apps match. For example, nine apps give eight rows and a button,
// and expanding them gives nine rows with the button still offered so the list can collapse again.
TEST(NotificationAppsRulesTest, CollapsedListShowsEightRowsAndOffersTheRestByCount)
{
    namespace R = NotificationAppsRules;
    struct Case
    {
        const char *name;
        int count;
        QString query;
        bool showAll;
        int rows;
        bool button;
    };
    // A query of only spaces still counts as a query here: it lifts the eight-row cap and hides
    // the button, yet filters nothing out, so all 12 rows show. The " 11 " case shows the query is
    // trimmed before it is matched.
    const Case cases[] = {{"eight", 8, "", false, 8, false},
                          {"nine collapsed", 9, "", false, 8, true},
                          {"nine expanded", 9, "", true, 9, true},
                          {"blank query lists all, no button", 12, "   ", false, 12, false},
                          {"query hides the button", 12, "applicazione", false, 12, false},
                          {"query matches one", 12, " 11 ", false, 1, false},
                          {"query matches none", 12, "Safari", false, 0, false}};
    for (const Case &c : cases) {
        // The button decision takes the filtered count, not the raw app count, so it must be
        // computed after filtering.
        const auto filtered = R::filtered(someApps(c.count), c.query);
        EXPECT_EQ(R::visible(filtered, c.query, c.showAll).size(), c.rows) << c.name;
        EXPECT_EQ(R::offersShowAll(int(filtered.size()), c.query), c.button) << c.name;
    }
    // The collapsed title carries the full filtered count; the expanded title carries none.
    EXPECT_EQ(R::showAllTitle(9, false), "Mostra tutte (9)");
    EXPECT_EQ(R::showAllTitle(9, true), "Mostra meno");
    EXPECT_EQ(R::countText(12, 0), "12 app");
    // Built with fromUtf8 because of the middle dot. The disabled-app part is added only when the
    // second count is non-zero, as the 12/0 case shows.
    EXPECT_EQ(R::countText(12, 3), QString::fromUtf8("12 app · 3 spente"));
    // With the first flag set, the second flag picks between the two footer sentences.
    EXPECT_EQ(R::footer(true, true), "Le app spente tornano ai banner del sistema.");
    EXPECT_EQ(R::footer(true, false), "Le app spente non compaiono nel notch.");
}

// An app whose id is in the not-ready set is dropped from the list and reported as off. The id in
// the set is lower case while the app's id is mixed case, so the match ignores case.
TEST(NotificationAppsRulesTest, AppsOfAMessengerThatIsNotReadyAreLeftOutInAnyCase)
{
    QList<NotificationApp> known = someApps(2);
    known.insert(1, NotificationApp{QStringLiteral("net.WhatsApp.WhatsApp"), QStringLiteral("WhatsApp"), {}});
    // With an empty not-ready set, nothing is dropped.
    EXPECT_EQ(NotificationAppsRules::apps(known, {}).size(), 3);
    const auto listed = NotificationAppsRules::apps(known, {QStringLiteral("net.whatsapp.whatsapp")});
    ASSERT_EQ(listed.size(), 2);
    // The remaining apps keep their order: the messenger sat at index 1, so the app that followed
    // it moves up to index 1.
    EXPECT_EQ(listed[1].name, "Applicazione 1");
    EXPECT_FALSE(NotificationAppsRules::isOn(known[1], {QStringLiteral("net.whatsapp.whatsapp")}));
}

// Gives the pane tests the controller fixture's fake defaults, scheduler and banner recorder under
// their own suite name.
class PaneControllerTest : public ControllerTest
{
};

// Three exclusions made 0.3 s apart apply the banners only once. Each call restarts a 1.2 s wait,
// so the apply comes 1.2 s after the last call, not after the first.
TEST_F(PaneControllerTest, ThreeQuickExclusionsApplyTheBannersOnce)
{
    defaults->set(QStringLiteral("hideSystemBanners"), true);
    NotchController &c = make();
    c.start();
    // Lets any banner apply from start-up finish before the recorder is cleared, so only applies
    // caused by the exclusions are counted.
    scheduler->advance(5);
    banners->applied.clear();
    NotificationApps apps(defaults.get());
    apps.setApps(someApps(3));
    for (int i = 0; i < 3; ++i) {
        NotificationAppsRules::setShown(apps, QStringLiteral("com.example.App%1").arg(i), false,
                                        [&] { c.scheduleBannerReapply(); });
        // After the loop, 0.3 s has passed since the third exclusion.
        scheduler->advance(0.3);
    }
    EXPECT_EQ(apps.excludedCount(), 3);
    // 0.3 + 0.89 = 1.19 s after the last call, just under the 1.2 s wait, so nothing has been
    // applied yet. Had the wait been timed from the first call (0.9 s earlier), it would already
    // have fired.
    scheduler->advance(1.2 - 0.3 - 0.01);
    EXPECT_TRUE(banners->applied.isEmpty());
    // 1.21 s after the last call: exactly one apply has happened.
    scheduler->advance(0.02);
    EXPECT_EQ(banners->applied.size(), 1);
    // Five more seconds bring no repeat apply.
    scheduler->advance(5);
    EXPECT_EQ(banners->applied.size(), 1);
}

// Clearing the usage choice removes only its key from defaults; the style and background the user
// picked stay stored.
TEST_F(PaneControllerTest, ChoosingNoneRemovesOnlyTheChoiceKey)
{
    NotchController &c = make();
    // A tag of the form tool.kind selects a tool and limit kind; "codex.weekly" is stored
    // unchanged as the choice key.
    c.setMenuBarUsage(AppearanceRules::choiceFromTag(QStringLiteral("codex.weekly")));
    c.setMenuBarUsageStyle(MenuBarUsageStyle::ring);
    c.setMenuBarUsageBackground(MenuBarUsageBackground::dark);
    EXPECT_EQ(defaults->string(QStringLiteral("menuBarUsageChoice")), QStringLiteral("codex.weekly"));
    EXPECT_EQ(AppearanceRules::menuTitle(c.menuBarUsage()), QString::fromUtf8("ChatGPT – Sessione settimanale"));
    // The connect hint is shown while the chosen tool has no entry in aiConnected; the fresh
    // controller has none.
    EXPECT_TRUE(AppearanceRules::connectHintShown(c.menuBarUsage(), c.aiConnected().count(AITool::codex) > 0));
    EXPECT_EQ(AppearanceRules::connectHintText(AITool::codex), "Collega ChatGPT per vedere la percentuale.");

    // An empty tag maps to "no choice".
    c.setMenuBarUsage(AppearanceRules::choiceFromTag(QString()));
    EXPECT_FALSE(defaults->contains(QStringLiteral("menuBarUsageChoice")));
    EXPECT_TRUE(defaults->contains(QStringLiteral("menuBarUsageStyle")));
    EXPECT_TRUE(defaults->contains(QStringLiteral("menuBarUsageBackground")));
    EXPECT_EQ(AppearanceRules::menuTitle(c.menuBarUsage()), "Nessuno");
    // With nothing chosen, the style and background menus report an opacity of 0.45.
    EXPECT_EQ(AppearanceRules::menusOpacity(c.menuBarUsage()), 0.45);
    EXPECT_FALSE(AppearanceRules::connectHintShown(c.menuBarUsage(), false));
}

// The menu lists "none" with an empty value first, then five tool and limit pairs. The codex model
// kind still has a title but is not one of the options.
TEST(AppearanceRulesTest, MenuOffersNoneThenFiveChoicesWithoutTheCodexModel)
{
    const QVariantList options = AppearanceRules::menuOptions();
    ASSERT_EQ(options.size(), 6);
    EXPECT_EQ(options[0].toMap().value("value").toString(), "");
    EXPECT_EQ(options[0].toMap().value("title").toString(), "Nessuno");
    EXPECT_EQ(options[1].toMap().value("value").toString(), "claude.session");
    EXPECT_EQ(options[3].toMap().value("title").toString(), QString::fromUtf8("Claude – Fable"));
    EXPECT_EQ(options[5].toMap().value("value").toString(), "codex.weekly");
    EXPECT_EQ(AppearanceRules::menuTitle(MenuBarUsageChoice{AITool::codex, AIUsageLimit::Kind::model}),
              QString::fromUtf8("ChatGPT – Modello"));
    EXPECT_EQ(AppearanceRules::styleTitle(MenuBarUsageStyle::ticks), "Tacche");
    EXPECT_EQ(AppearanceRules::backgroundTitle(MenuBarUsageBackground::translucent), "Fondo opacizzato");
    EXPECT_TRUE(AppearanceRules::motionFooter(false).isEmpty());
    EXPECT_TRUE(AppearanceRules::motionFooter(true).startsWith("Le animazioni sono spente"));
}

// The fixture gives each test a three-row column whose haptic recorder is owned by the column. The
// raw pointer stays valid for the test's lifetime because the column is a member. Every committed
// move is recorded as a (from, to) pair.
class ReorderTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        auto recording = std::make_unique<RecordingHapticFeedback>();
        haptics = recording.get();
        column.setHaptics(std::move(recording));
        column.setCount(3);
        column.onMove = [this](int from, int to) { moves << qMakePair(from, to); };
    }

    ReorderableColumn column;
    RecordingHapticFeedback *haptics = nullptr;
    QList<QPair<int, int>> moves;
};

// With a pitch of 58, dragging row 0 by 87 (87 / 58 = 1.5 pitches) targets slot 2. The other rows
// shift up to fill the gap: row 1 goes to slot 0 and row 2 to slot 1.
TEST_F(ReorderTest, FirstRowDraggedOneAndAHalfPitchesLandsInTheLastSlot)
{
    EXPECT_EQ(column.pitch(), 58);
    // Both values are under 2, so no drag starts and dragging() stays at -1.
    column.change(0, 1, 1.5);
    EXPECT_EQ(column.dragging(), -1) << "under 2 pt starts nothing";
    column.change(0, 87, 87);
    EXPECT_EQ(column.target(), 2);
    EXPECT_EQ(column.slot(0), 2);
    EXPECT_EQ(column.slot(1), 0);
    EXPECT_EQ(column.slot(2), 1);
    EXPECT_TRUE(column.lifted(0));
    // The lifted row follows the drag offset from its home position (0 + 87), not its target slot.
    EXPECT_DOUBLE_EQ(column.rowY(0), 87);
    // Once row 0 is being dragged, a change or end for another row is ignored and commits nothing.
    column.change(1, 30, 30);
    EXPECT_EQ(column.dragging(), 0) << "another row's gesture does nothing";
    column.end(1);
    EXPECT_TRUE(moves.isEmpty());
    column.end(0);
    // Ending the drag reports one move from the row's index to its target slot and then clears
    // dragging().
    EXPECT_EQ(moves, (QList<QPair<int, int>>{{0, 2}}));
    EXPECT_EQ(column.dragging(), -1);
    // Downward moves come out one higher than the target slot (0 to 2 gives 3); upward moves keep
    // it (2 to 0 gives 0).
    EXPECT_EQ(PriorityMoves::destination(0, 2), 3);
    EXPECT_EQ(PriorityMoves::destination(2, 0), 0);
    // Two taps are played: a generic tap when the drag starts and an alignment tap when the target
    // slot changes.
    EXPECT_EQ(haptics->played,
              (QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::generic, HapticFeedback::Pattern::alignment}));
}

// The row's drawn position is clamped between 0 and span(). The target is clamped to the first and
// last slot. A drag that ends on the starting slot reports no move.
TEST_F(ReorderTest, DragsBeyondTheEndsClampAndADragBackHomeCommitsNothing)
{
    column.change(1, -500, 500);
    EXPECT_EQ(column.target(), 0);
    EXPECT_DOUBLE_EQ(column.rowY(1), 0);
    column.change(1, 500, 500);
    EXPECT_EQ(column.target(), 2);
    EXPECT_DOUBLE_EQ(column.rowY(1), column.span());
    // An offset of 10 is under half a pitch (29), so the target returns to row 1's own slot.
    column.change(1, 10, 10);
    EXPECT_EQ(column.target(), 1);
    column.end(1);
    EXPECT_TRUE(moves.isEmpty());

    haptics->played.clear();
    // 28 / 58 is about 0.48 of a pitch, which rounds to no slot change, so only the start tap
    // plays and no move is reported.
    column.change(0, 28, 28);
    column.end(0);
    EXPECT_EQ(haptics->played.size(), 1) << "less than half a pitch: only the start tap";

    // With a single row there is nowhere to move: even a 200 offset leaves the target and drawn
    // position at 0.
    column.setCount(1);
    column.change(0, 200, 200);
    EXPECT_EQ(column.target(), 0);
    EXPECT_DOUBLE_EQ(column.rowY(0), 0);
}

// The haptics setting is written after SetUp installed the recorder, so it is read when a tap
// would play. The move is still committed; only the taps are skipped.
TEST_F(ReorderTest, WithHapticsOffTheDragPlaysNoTap)
{
    defaults->set(QStringLiteral("hapticFeedback"), false);
    column.change(0, 87, 87);
    column.end(0);
    EXPECT_EQ(moves.size(), 1);
    EXPECT_TRUE(haptics->played.isEmpty());
}

// AppPriority is registered as the shared instance for the test's duration. The reset at the end
// matters because the instance is a local that goes away when the test returns.
TEST_F(ReorderTest, LiveTabsAndAppsCommitTheMoveToTheStoredOrder)
{
    AppPriority priority(defaults.get());
    AppPriority::setShared(&priority);
    const QStringList before = priority.liveOrder();
    ASSERT_GE(before.size(), 3);
    // Moving live tab 0 to 2 puts the old first entry third, and the other two move up one place.
    PriorityMoves::moveLiveTab(priority, 0, 2);
    EXPECT_EQ(priority.liveOrder().mid(0, 3), (QStringList{before[1], before[2], before[0]}));

    // a, x (excluded), b, c: moving b above a puts it just before a; x stays behind a.
    defaults->set(QStringLiteral("notificationExcludedApps"), QJsonArray{QStringLiteral("com.x")});
    // com.x is excluded through the stored key, so apps() lists only a, b and c. The indices
    // moveApp takes count over that shorter list.
    priority.setNotificationApps({{QStringLiteral("com.a"), QStringLiteral("A"), 9},
                                  {QStringLiteral("com.x"), QStringLiteral("X"), 9},
                                  {QStringLiteral("com.b"), QStringLiteral("B"), 9},
                                  {QStringLiteral("com.c"), QStringLiteral("C"), 9}});
    ASSERT_EQ(priority.apps().size(), 3);
    // Visible index 1 (b) moves to visible index 0. In the full stored list b goes just before a,
    // and the excluded x keeps its place after a.
    EXPECT_TRUE(PriorityMoves::moveApp(priority, 1, 0));
    QStringList ids;
    for (const auto &e : priority.notificationApps())
        ids << e.id;
    EXPECT_EQ(ids, (QStringList{"com.b", "com.a", "com.x", "com.c"}));
    // An index past the visible list is refused and reported as false.
    EXPECT_FALSE(PriorityMoves::moveApp(priority, 0, 7));
    AppPriority::setShared(nullptr);
}

// The mini bar is 0.6 of the given height with a floor of 12: 32 gives 19.2, 20 gives exactly 12,
// and 10 would give 6, which is raised to 12.
TEST(HUDPaneRulesTest, MiniBarHintTilesAndBattery)
{
    EXPECT_EQ(HUDPaneRules::miniBarHeight(20), 12);
    EXPECT_EQ(HUDPaneRules::miniBarHeight(10), 12);
    EXPECT_DOUBLE_EQ(HUDPaneRules::miniBarHeight(32), 19.2);
    // In these cases the hint shows only when the first flag is set and the second is not.
    EXPECT_TRUE(HUDPaneRules::accessibilityHintShown(true, false));
    EXPECT_FALSE(HUDPaneRules::accessibilityHintShown(false, false));
    EXPECT_FALSE(HUDPaneRules::accessibilityHintShown(true, true));
    EXPECT_FALSE(HUDPaneRules::tilesEnabled(false));
    // With no battery, a single placeholder row is returned; with a battery, three rows are
    // returned.
    EXPECT_EQ(HUDPaneRules::macBatteryRows(false), QStringList{"Nessuna batteria"});
    EXPECT_EQ(HUDPaneRules::macBatteryRows(true).size(), 3);
}

// Across these three cases, isConnected is true only when the first and third flags are both set.
TEST(AIToolCardRulesTest, ConnectionFailureSignInAndDiagnostics)
{
    EXPECT_FALSE(AIToolCardRules::isConnected(true, false, false));
    EXPECT_EQ(AIToolCardRules::connectTitle(AIToolCardRules::isConnected(true, false, false)), "Collega");
    EXPECT_TRUE(AIToolCardRules::isConnected(true, false, true));
    EXPECT_FALSE(AIToolCardRules::isConnected(false, true, true));
    // The failure detail, when there is one, is appended in parentheses after the fixed sentence.
    EXPECT_EQ(AIToolCardRules::failureText(QString()), "Non riesco a leggere i limiti.");
    EXPECT_EQ(AIToolCardRules::failureText("HTTP 401"), "Non riesco a leggere i limiti. (HTTP 401)");
    EXPECT_EQ(AIToolCardRules::failureAction(AITool::codex, false), "Accedi a ChatGPT");
    EXPECT_EQ(AIToolCardRules::failureAction(AITool::claude, true), "Riprova");

    QList<NotificationApp> apps = someApps(2);
    // No codex desktop app is found among the generic example apps. Once both candidate entries
    // are added, the first of the two is returned, and no claude app is matched.
    EXPECT_FALSE(AIToolCardRules::desktopApp(AITool::codex, apps));
    apps << NotificationApp{QStringLiteral("com.openai.Chat"), QStringLiteral("ChatGPT"), {}}
         << NotificationApp{QStringLiteral("com.openai.codex"), QStringLiteral("Codex"), {}};
    ASSERT_TRUE(AIToolCardRules::desktopApp(AITool::codex, apps));
    EXPECT_EQ(AIToolCardRules::desktopApp(AITool::codex, apps)->name, "ChatGPT");
    EXPECT_FALSE(AIToolCardRules::desktopApp(AITool::claude, apps));

    // The system description is Qt's pretty product name.
    const QString os = AIToolCardRules::systemDescription();
    EXPECT_EQ(os, QSysInfo::prettyProductName());
    // The diagnostics end with an indented line holding the app name, the version and the system,
    // separated by a middle dot. A missing version prints "?", and a non-empty first argument
    // comes first, followed by a newline.
    EXPECT_TRUE(AIToolCardRules::diagnosticsText(QString(), "1.2", os).endsWith("  Quillanthor 1.2 · " + os));
    EXPECT_EQ(AIToolCardRules::diagnosticsText("riga", QString(), "Debian"),
              QString::fromUtf8("riga\n  Quillanthor ? · Debian"));
}

// An unset folder, or one stored with a non-string type, reads as "" and is labelled as asking
// each time.
TEST(TrayFolderTest, MenuLabelAndChooser)
{
    QTemporaryDir dir;
    Defaults defaults(dir.filePath("defaults.json"));
    EXPECT_EQ(TrayFolderSetting::label(TrayFolderSetting::stored(defaults)), "Chiedi ogni volta");
    defaults.set(QStringLiteral("trayDownloadFolder"), 3);
    EXPECT_EQ(TrayFolderSetting::stored(defaults), "") << "a wrong type reads as asking each time";

    // The menu has three entries without a Downloads folder. When a Downloads path is known, a
    // fourth entry titled "Download" is inserted at index 1.
    EXPECT_EQ(TrayFolderSetting::menuEntries(std::nullopt).size(), 3);
    const QVariantList withDownloads = TrayFolderSetting::menuEntries(QStringLiteral("/home/ada/Scaricati"));
    ASSERT_EQ(withDownloads.size(), 4);
    EXPECT_EQ(withDownloads[1].toMap().value("title").toString(), "Download");
    // The label of a stored path is its last path component.
    EXPECT_EQ(TrayFolderSetting::label("/home/ada/Progetti/Export finali"), "Export finali");

    // The chooser records each request and returns answer. nullopt plays a cancelled dialog.
    RecordingFolderChooser chooser;
    chooser.answer = std::nullopt;
    TrayFolderSetting::choose(defaults, chooser, QStringLiteral("/home/ada/Scaricati"));
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].startFolder, "/home/ada/Scaricati");
    EXPECT_EQ(chooser.requests[0].prompt, "Scegli");
    EXPECT_EQ(TrayFolderSetting::stored(defaults), "") << "cancelling changes nothing";
    chooser.answer = QStringLiteral("/home/ada/Lavori");
    TrayFolderSetting::choose(defaults, chooser, std::nullopt);
    // The chooser starts in the stored folder if there is one, otherwise in the Downloads folder,
    // otherwise with no start folder.
    EXPECT_EQ(chooser.requests.last().startFolder, std::nullopt) << "no stored folder and no Downloads";
    EXPECT_EQ(TrayFolderSetting::stored(defaults), "/home/ada/Lavori");
    TrayFolderSetting::choose(defaults, chooser, QStringLiteral("/home/ada/Scaricati"));
    EXPECT_EQ(chooser.requests.last().startFolder, "/home/ada/Lavori") << "starts in the stored folder";
    // Storing an empty path keeps the key present instead of removing it.
    TrayFolderSetting::store(defaults, QString());
    EXPECT_TRUE(defaults.contains("trayDownloadFolder"));
}

// Each status has its own badge text, badge level and button title. Only the off status offers to
// connect; every other status offers to disconnect, and ready shows no badge.
TEST(WebMessengerRowRulesTest, BadgeButtonAndBlocksPerStatus)
{
    using S = WebMessengerRowRules::Status;
    using L = WebMessengerRowRules::Level;
    struct Case
    {
        S status;
        const char *badge;
        L level;
        const char *button;
    };
    const Case cases[] = {{S::off, "Non collegato", L::off, "Collega…"},
                          {S::loading, "Caricamento…", L::off, "Scollega"},
                          {S::needsLink, "Da collegare", L::warning, "Scollega"},
                          {S::needsPassword, "Serve la password", L::warning, "Scollega"},
                          {S::failed, "Errore", L::error, "Scollega"},
                          {S::ready, "", L::none, "Scollega"}};
    for (const Case &c : cases) {
        EXPECT_EQ(WebMessengerRowRules::badgeText(c.status), QString::fromUtf8(c.badge));
        EXPECT_EQ(WebMessengerRowRules::badgeLevel(c.status), c.level);
        EXPECT_EQ(WebMessengerRowRules::buttonTitle(c.status), QString::fromUtf8(c.button));
    }
    // The QR block shows while a link is needed whatever the flag, while loading only when the
    // flag is set, and never once the messenger is ready.
    EXPECT_TRUE(WebMessengerRowRules::qrBlockShown(S::needsLink, false));
    EXPECT_TRUE(WebMessengerRowRules::qrBlockShown(S::loading, true));
    EXPECT_FALSE(WebMessengerRowRules::qrBlockShown(S::loading, false));
    EXPECT_FALSE(WebMessengerRowRules::qrBlockShown(S::ready, true));
    EXPECT_EQ(WebMessengerRowRules::pageButtonTitle(true), "Nascondi");
    EXPECT_EQ(WebMessengerRowRules::failureHintText("WhatsApp", "timeout"),
              QString::fromUtf8("WhatsApp Web non si è caricato: timeout"));
}

// The longer subtitle, which warns that the desktop client's notifications are held back, is used
// when the row is switched off or still waits for a link or password. Loading, ready and failed
// use the plain sentence.
TEST(WebMessengerRowRulesTest, TheSubtitleSaysTheDesktopClientsCardsWaitWhileTheSessionLeavesThemOut)
{
    using S = WebMessengerRowRules::Status;
    const QString plain = QStringLiteral("Collega col codice QR.");
    const QString waits = QString::fromUtf8(
        "Collega col codice QR. Fino ad allora le notifiche dell'app Telegram del computer non arrivano nel notch.");
    struct Case
    {
        const char *name;
        S status;
        bool switchedOn;
        const QString &subtitle;
    };
    // subtitle binds by reference to plain and waits, which outlive the cases array because both
    // are declared before it in the same scope.
    const Case cases[] = {{"switched off", S::off, false, waits},        {"waits for the link", S::needsLink, true, waits},
                          {"waits for the password", S::needsPassword, true, waits},
                          {"loading", S::loading, true, plain},          {"ready", S::ready, true, plain},
                          {"failed", S::failed, true, plain}};
    for (const Case &c : cases)
        EXPECT_EQ(WebMessengerRowRules::subtitleText(QStringLiteral("Telegram"), c.status, c.switchedOn), c.subtitle)
            << c.name;
}

// The five rows come in a fixed order: notifications, accessibility, Bluetooth, calendars and
// automation. Rows 2 to 4 report themselves unavailable, with no button, until their permission
// has been asked.
TEST(PrivacyPaneRulesTest, RowsFollowTheProbesAndNameWhatLinuxLacks)
{
    PermissionSnapshot s;
    s.fullDiskAccess = false;
    const auto rows = PrivacyPaneRules::rows(s);
    ASSERT_EQ(rows.size(), 5);
    // While notification access is missing, the detail ends with the Linux requirement. Once it is
    // granted, the detail is just the purpose sentence, as asked[0] shows.
    EXPECT_TRUE(rows[0].detail.endsWith("Su Linux basta un servizio di notifiche attivo nella sessione."));
    EXPECT_TRUE(rows[0].hasButton) << "the desktop's notification settings";
    EXPECT_TRUE(rows[0].prominent);
    // Row 0 opens the settings page named by this anchor.
    EXPECT_EQ(rows[0].action, "Privacy_AllFiles");
    EXPECT_EQ(rows[0].stateText, "Da concedere");
    // Accessibility used to read "Non serve su Linux" with a button that opened nothing.
    EXPECT_EQ(rows[1].state, "missing");
    EXPECT_TRUE(rows[1].hasButton) << "the desktop's accessibility page";
    EXPECT_TRUE(rows[1].detail.contains("--force-renderer-accessibility"));
    for (int i : {2, 3, 4}) {
        EXPECT_EQ(rows[i].stateText, "Non disponibile su Linux") << i;
        EXPECT_FALSE(rows[i].hasButton) << i;
    }

    s.fullDiskAccess = true;
    s.bluetoothAsked = true;
    // An undetermined Bluetooth answer maps to "notRequested", and the row becomes prominent with
    // a button to grant it. The granted automation row is not prominent.
    s.bluetooth = PermissionSnapshot::notDetermined;
    s.automationAsked = true;
    s.automation = PermissionState::granted;
    const auto asked = PrivacyPaneRules::rows(s);
    EXPECT_EQ(asked[0].detail, "Per leggere le notifiche.");
    EXPECT_EQ(asked[0].state, "granted");
    EXPECT_EQ(asked[2].state, "notRequested");
    EXPECT_EQ(asked[2].stateText, "Da concedere");
    EXPECT_TRUE(asked[2].hasButton);
    EXPECT_TRUE(asked[2].prominent);
    EXPECT_EQ(asked[4].detail, "Per i comandi di Spotify e per rispondere da Messaggi.");
    EXPECT_FALSE(asked[4].prominent);

    // A desktop without a Bluetooth or notifications settings page: no button that would open nothing.
    QStringList askedFor;
    // The second argument is asked, per anchor, whether the desktop has that settings page.
    // Answering false removes the button, and for Bluetooth it appends a sentence that says so.
    const auto noPage = PrivacyPaneRules::rows(s, [&askedFor](const QString &anchor) {
        askedFor << anchor;
        return false;
    });
    EXPECT_FALSE(noPage[0].hasButton);
    EXPECT_TRUE(askedFor.contains("Privacy_AllFiles"));
    EXPECT_FALSE(noPage[2].hasButton);
    EXPECT_EQ(noPage[2].stateText, "Da concedere");
    EXPECT_TRUE(noPage[2].detail.endsWith("Questo desktop non ha una pagina di impostazioni per il Bluetooth."));
    EXPECT_TRUE(askedFor.contains("Privacy_Bluetooth"));
}

// When the accessibility switch exists, its on or off value decides the state. When on, the button
// shows only if the desktop has a page. When off, there is always a button, because the switch
// itself can turn it on. Without a switch, the desktop page decides between "missing" with a
// button and "unavailable" without one.
TEST(PrivacyPaneRulesTest, AccessibilityRowIsTheDesktopsSwitch)
{
    const struct
    {
        const char *name;
        bool switchThere;
        bool on;
        bool page;
        const char *state;
        const char *stateText;
        bool hasButton;
    } cases[] = {
        {"on", true, true, true, "granted", "", true},
        {"on, no page to turn it off", true, true, false, "granted", "", false},
        {"off: the button switches it on", true, false, false, "missing", "Da concedere", true},
        {"no launcher, the desktop's page", false, false, true, "missing", "Da concedere", true},
        {"no launcher, no page", false, false, false, "unavailable", "Non disponibile su questo desktop", false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        PermissionSnapshot s;
        s.accessibilitySwitch = row.switchThere;
        s.accessibility = row.on;
        // Only the accessibility anchor follows the case; every other page is reported as present.
        const auto rows = PrivacyPaneRules::rows(s, [&row](const QString &anchor) {
            return anchor == QLatin1String("Privacy_Accessibility") ? row.page : true;
        });
        EXPECT_EQ(rows[1].state, row.state);
        EXPECT_EQ(rows[1].stateText, row.stateText);
        EXPECT_EQ(rows[1].hasButton, row.hasButton);
        EXPECT_EQ(rows[1].action, "accessibility");
        EXPECT_TRUE(rows[1].detail.contains("--force-renderer-accessibility")) << "said where the user reads it";
    }
}

// Once calendars have been asked, the row mirrors the calendar store's state. Granted shows no
// state text and offers a button only if the page exists. notRequested reads as reading in
// progress. missing is prominent and names the missing data server.
TEST(PrivacyPaneRulesTest, CalendarRowIsTheCalendarStoresState)
{
    const struct
    {
        const char *name;
        PermissionState calendars;
        bool page;
        const char *state;
        const char *stateText;
        bool hasButton;
        bool prominent;
    } cases[] = {
        {"readable, the calendar application", PermissionState::granted, true, "granted", "", true, false},
        {"readable, no calendar application", PermissionState::granted, false, "granted", "", false, false},
        {"connecting", PermissionState::notRequested, true, "notRequested", "Lettura in corso", true, false},
        {"no EDS on this desktop", PermissionState::missing, true, "missing", "Nessun Evolution Data Server", true,
         true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        PermissionSnapshot s;
        s.calendarsAsked = true;
        s.calendars = row.calendars;
        const auto rows = PrivacyPaneRules::rows(s, [&row](const QString &anchor) {
            return anchor == QLatin1String("Privacy_Calendars") ? row.page : true;
        });
        // It used to say "Non disponibile su Linux" while the notch read EDS's calendars.
        EXPECT_EQ(rows[3].state, row.state);
        EXPECT_EQ(rows[3].stateText, row.stateText);
        EXPECT_EQ(rows[3].hasButton, row.hasButton);
        EXPECT_EQ(rows[3].prominent, row.prominent);
        EXPECT_EQ(rows[3].action, "calendars");
        // The detail names the data server exactly in the missing case.
        EXPECT_EQ(rows[3].detail.contains("Evolution Data Server"), row.calendars == PermissionState::missing);
    }
}

// The language is captured at launch and compared with the current choice. The footer's restart
// note appears only while the two differ.
TEST(StartupLanguageTest, LanguageChoiceAndFooter)
{
    QTemporaryDir dir;
    Defaults defaults(dir.filePath("defaults.json"));
    const AppLanguage atLaunch = AppLanguages::current(defaults);
    EXPECT_EQ(atLaunch, AppLanguage::system);
    AppLanguages::apply(AppLanguage::english, defaults);
    // Choosing English writes a one-element array; choosing the system language removes the key
    // entirely.
    EXPECT_EQ(defaults.value("AppleLanguages").toArray(), QJsonArray{"en"});
    EXPECT_EQ(AppLanguages::footer(AppLanguages::current(defaults), atLaunch), "Vale dal prossimo avvio di Quillanthor.");
    AppLanguages::apply(AppLanguage::system, defaults);
    EXPECT_FALSE(defaults.contains("AppleLanguages"));
    EXPECT_TRUE(AppLanguages::footer(AppLanguages::current(defaults), atLaunch).isEmpty());
    // An array naming an unsupported language, or a plain string instead of an array, both read
    // back as the system language.
    defaults.set("AppleLanguages", QJsonArray{"de"});
    EXPECT_EQ(AppLanguages::current(defaults), AppLanguage::system);
    defaults.set("AppleLanguages", "fr");
    EXPECT_EQ(AppLanguages::current(defaults), AppLanguage::system) << "a wrong type reads as the system's";
}

TEST(StartupLanguageTest, LoginItemIsAnAutostartEntry)
{
    QTemporaryDir dir;
    Defaults defaults(dir.filePath("defaults.json"));
    const QString folder = dir.filePath("autostart");
    // The executable path holds a space and double quotes, so the test can check how the Exec line
    // escapes them.
    auto entry = std::make_unique<XdgAutostartEntry>(folder, QStringLiteral("/opt/Quillanthor \"beta\"/quillanthor"));
    // Kept before ownership moves into LaunchAtLogin, so the written file's path can still be
    // read.
    const XdgAutostartEntry *xdg = entry.get();
    LaunchAtLogin login(std::move(entry), &defaults);
    EXPECT_FALSE(login.isEnabled());
    EXPECT_FALSE(login.switchOn());
    // Enabling writes the autostart file; disabling deletes it.
    login.setEnabled(true);
    EXPECT_TRUE(login.isEnabled());
    QFile file(xdg->filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Quoted for the Exec key, then backslash-escaped once more as the entry's string values are.
    EXPECT_TRUE(text.contains("Exec=\"/opt/Quillanthor \\\\\"beta\\\\\"/quillanthor\"\n")) << text.toStdString();
    EXPECT_EQ(login.itemsFolder(), folder);
    login.setEnabled(false);
    EXPECT_FALSE(QFile::exists(xdg->filePath()));
    EXPECT_TRUE(login.hintText().isEmpty());

    // The scripted service is kept through a raw pointer so the test can change its status and
    // make the next call fail after handing it over.
    auto service = std::make_unique<ScriptedLoginItemService>();
    ScriptedLoginItemService *scripted = service.get();
    scripted->needsApproval = true;
    LaunchAtLogin pending(std::move(service), &defaults);
    pending.setEnabled(true);
    // A registration that still needs approval turns the switch on and shows the approval hint.
    EXPECT_TRUE(pending.switchOn());
    EXPECT_EQ(pending.hintText(), QString::fromUtf8("Da approvare nelle impostazioni di avvio del sistema."));
    scripted->current = LoginItemService::Status::notRegistered;
    scripted->failNext = true;
    // A failed registration turns the switch off and shows the failure hint.
    pending.setEnabled(true);
    EXPECT_FALSE(pending.switchOn());
    EXPECT_EQ(pending.hintText(), "Non riesco ad aggiungerla alle applicazioni di avvio.");
    EXPECT_EQ(pending.itemsFolder(), "/autostart");
}

TEST(UpdateTextsTest, StatusTextsAndInstallButton)
{
    using UpdateTexts::InstallPhase;
    // Fractions are rounded to whole percent, with halves rounding up: 0.426 gives 43 and 0.125
    // gives 13.
    EXPECT_EQ(UpdateTexts::percent(0.426), 43);
    EXPECT_EQ(UpdateTexts::percent(0.125), 13);
    EXPECT_EQ(UpdateTexts::percent(1.0), 100);
    UpdateTexts::Installer installer;
    installer.phase = InstallPhase::downloading;
    installer.fraction = 0.426;
    EXPECT_EQ(UpdateTexts::installStatusText(installer, "1.0"), QString::fromUtf8("Scarico l'aggiornamento… 43%"));
    // While downloading, the button is disabled and titled as busy, and the status line carries
    // the percentage.
    EXPECT_FALSE(UpdateTexts::installButton(installer).enabled);
    EXPECT_EQ(UpdateTexts::installButton(installer).title, QString::fromUtf8("Aggiorno…"));
    installer.phase = InstallPhase::failed;
    installer.message = "Disco pieno";
    // A failed install shows its own message as the status, and the button's action becomes
    // "retry".
    EXPECT_EQ(UpdateTexts::installStatusText(installer, "1.0"), "Disco pieno");
    EXPECT_EQ(UpdateTexts::installButton(installer).action, "retry");
    installer.canUpdateInPlace = false;
    // A build that cannot be replaced in place gets a download button instead.
    EXPECT_EQ(UpdateTexts::installButton(installer).title, "Scarica");

    // A fixed clock makes the "last checked" text deterministic: 300 seconds before it reads as 5
    // minutes ago.
    const Date now(800000000);
    EXPECT_EQ(UpdateTexts::checkStatusText(UpdateTexts::CheckState::idle, std::nullopt, installer, "1.0", now),
              "Non hai ancora controllato.");
    EXPECT_EQ(UpdateTexts::checkStatusText(UpdateTexts::CheckState::upToDate, now.addingSeconds(-300), installer,
                                           "1.0", now),
              QString::fromUtf8("Nessuna novità · controllato 5 minuti fa."));
    // With the second flag set, the first flag picks between the "latest version" badge and the
    // "needs update" badge.
    EXPECT_EQ(UpdateTexts::installedBadge(false, true), "Ultima versione");
    EXPECT_EQ(UpdateTexts::installedBadge(true, true), "Da aggiornare");
}

// Where a build cannot be replaced in place, the footer says why; no Linux user is sent to a
// macOS folder (the hint used to ask for a move into "Applicazioni").
TEST(UpdateTextsTest, TheFooterAndButtonSayWhoUpdatesABuildThatCannotBeReplacedInPlace)
{
    // A build that can be replaced in place installs and shows no hint. A folder the user cannot
    // write gets a download button and a hint to move the build somewhere writable. A
    // package-managed build opens the release page, and its idle status names the package manager.
    // The hint appears only when an update is offered; the button and idle status do not depend on
    // that.
    struct Case
    {
        const char *name;
        bool offered;
        bool inPlace;
        bool packageManaged;
        QString hint;
        QString button;
        QString idleStatus;
    };
    const QString swappable = QString::fromUtf8("Hai la 1.0. Si aggiorna in pochi secondi e si riapre da sola.");
    const Case cases[] = {
        {"in place", true, true, false, {}, "Aggiorna", swappable},
        {"a folder the user cannot write", true, false, false,
         "Per aggiornare con un clic, tieni Quillanthor in una cartella in cui puoi scrivere.", "Scarica", swappable},
        {"installed by the package manager", true, false, true,
         QString::fromUtf8("Quillanthor è installata dal gestore dei pacchetti: si aggiorna con gli aggiornamenti del "
                           "sistema. Le novità sono sulla pagina della versione."),
         "Apri la pagina", "Hai la 1.0. La aggiorna il gestore dei pacchetti del sistema."},
        {"nothing offered", false, false, true, {}, "Apri la pagina",
         "Hai la 1.0. La aggiorna il gestore dei pacchetti del sistema."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateTexts::Installer installer;
        installer.canUpdateInPlace = c.inPlace;
        installer.packageManaged = c.packageManaged;
        EXPECT_EQ(UpdateTexts::moveHint(c.offered, installer), c.hint);
        EXPECT_EQ(UpdateTexts::installButton(installer).title, c.button);
        // The action follows only whether the build can be replaced in place: "install" if it can,
        // "download" otherwise, package-managed or not.
        EXPECT_EQ(UpdateTexts::installButton(installer).action, c.inPlace ? "install" : "download");
        EXPECT_EQ(UpdateTexts::installStatusText(installer, "1.0"), c.idleStatus);
        // No case's hint mentions the "Applicazioni" folder.
        EXPECT_FALSE(UpdateTexts::moveHint(c.offered, installer).contains("Applicazioni"));
    }
}

} // namespace
