#include "ControllerTestSupport.h"

#include <QJsonValue>

using Duration = NotchController::NotificationDuration;

namespace {

struct SwitchRow
{
    const char *key;
    bool freshValue;
    bool (NotchController::*read)() const;
};

// Every Bool switch the constructor reads, with its value on a fresh installation.
const SwitchRow switchRows[] = {
    {"realNotificationsEnabled", true, &NotchController::realNotificationsEnabled},
    {"systemHUDEnabled", true, &NotchController::systemHUDEnabled},
    {"unlockAnimationEnabled", true, &NotchController::unlockAnimationEnabled},
    {"lockScreenNotifications", false, &NotchController::lockScreenNotificationsEnabled},
    {"hideTextWhenLocked", true, &NotchController::hideTextWhenLocked},
    {"deviceBatteryAlerts", true, &NotchController::deviceBatteryAlertsEnabled},
    {"macBatteryPlugAlert", true, &NotchController::macBatteryPlugEnabled},
    {"macBatteryFullAlert", true, &NotchController::macBatteryFullEnabled},
    {"macBatteryLowAlert", true, &NotchController::macBatteryLowEnabled},
    {"connectionLostAlert", true, &NotchController::connectionAlertsEnabled},
    {"bluetoothDisconnectAlert", true, &NotchController::bluetoothDisconnectAlertsEnabled},
    {"phoneCableCard", true, &NotchController::phoneCableEnabled},
    {"hideSystemBanners", false, &NotchController::hideSystemBanners},
    {"musicHoverPlayer", true, &NotchController::musicHoverEnabled},
    {"aiLiveTabs", true, &NotchController::aiLiveTabsEnabled},
    {"trayDropOnNotch", true, &NotchController::trayDropEnabled},
};

} // namespace

TEST_F(ControllerTest, AnEmptyDefaultsFileGivesTheFreshInstallValues)
{
    NotchController &c = make();
    for (const SwitchRow &row : switchRows)
        EXPECT_EQ((c.*row.read)(), row.freshValue) << row.key;
    EXPECT_TRUE(c.aiConnected().empty());
    EXPECT_TRUE(c.aiAlertsOff().empty());
    EXPECT_EQ(c.notificationDuration(), Duration::normal);
    EXPECT_EQ(c.notchPullAction(), NotchPullAction::fileTray);
    EXPECT_FALSE(c.menuBarUsage().has_value());
    EXPECT_EQ(c.menuBarUsageBackground(), MenuBarUsageBackground::translucent);
    EXPECT_EQ(c.menuBarUsageStyle(), MenuBarUsageStyle::ticks);
    EXPECT_EQ(c.screenTarget(), ScreenTarget::mac);
    EXPECT_EQ(c.notificationScreens(), NotificationScreens::all);
    EXPECT_FALSE(c.isScreenLocked());
    EXPECT_FALSE(c.isStarted());
    // Reading writes nothing back.
    EXPECT_TRUE(defaults->keys().isEmpty()) << defaults->keys().join(QLatin1Char(',')).toStdString();

    c.start();
    EXPECT_TRUE(model().hud()->volumeRing());
    EXPECT_EQ(model().displayDuration(), 5.0);
}

TEST_F(ControllerTest, EveryStoredBoolIsReadAndTheOppositeOfTheDefaultWins)
{
    for (const SwitchRow &row : switchRows)
        defaults->set(QString::fromLatin1(row.key), !row.freshValue);
    NotchController &c = make();
    for (const SwitchRow &row : switchRows)
        EXPECT_EQ((c.*row.read)(), !row.freshValue) << row.key;
}

TEST_F(ControllerTest, ANonBoolUnderATrueDefaultSwitchReadsTrue)
{
    // Stored by hand or by an older version: a string, a number, a list.
    defaults->set(QStringLiteral("realNotificationsEnabled"), QStringLiteral("no"));
    defaults->set(QStringLiteral("systemHUDEnabled"), 0);
    defaults->set(QStringLiteral("trayDropOnNotch"), QJsonArray{false});
    defaults->set(QStringLiteral("lockScreenNotifications"), QStringLiteral("true"));
    NotchController &c = make();
    EXPECT_TRUE(c.realNotificationsEnabled());
    EXPECT_TRUE(c.systemHUDEnabled());
    EXPECT_TRUE(c.trayDropEnabled());
    // A false-default switch read the same way keeps its default too.
    EXPECT_FALSE(c.lockScreenNotificationsEnabled());
}

TEST_F(ControllerTest, BannerAndToolKeysFollowThePlatformBoolReading)
{
    defaults->set(QStringLiteral("hideSystemBanners"), QStringLiteral("true"));
    defaults->set(QStringLiteral("aiUsageEnabled.codex"), true);
    defaults->set(QStringLiteral("aiUsageAlertsOff.claude"), 1);
    NotchController &c = make();
    EXPECT_TRUE(c.hideSystemBanners());
    EXPECT_EQ(c.aiConnected(), std::set<AITool>{AITool::codex});
    EXPECT_EQ(c.aiConnectedNames(), QStringList{QStringLiteral("codex")});
    EXPECT_EQ(c.aiAlertsOff(), std::set<AITool>{AITool::claude});
}

TEST_F(ControllerTest, NotificationDurationAcceptsOnlyTheExactNames)
{
    const struct
    {
        const char *name;
        QJsonValue stored;
        Duration expected;
        double hold;
    } rows[] = {
        {"short", QStringLiteral("short"), Duration::short_, 3.0},
        {"long", QStringLiteral("long"), Duration::long_, 8.0},
        {"normal", QStringLiteral("normal"), Duration::normal, 5.0},
        {"capital S", QStringLiteral("Short"), Duration::normal, 5.0},
        {"padded", QStringLiteral(" long"), Duration::normal, 5.0},
        {"number", 3, Duration::normal, 5.0},
        {"absent", QJsonValue(QJsonValue::Undefined), Duration::normal, 5.0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        controller.reset();
        defaults->set(QStringLiteral("notificationDuration"), row.stored);
        NotchController &c = make();
        EXPECT_EQ(c.notificationDuration(), row.expected);
        c.start();
        EXPECT_EQ(model().displayDuration(), row.hold);
    }
}

TEST_F(ControllerTest, MenuBarAndPullSettingsAreLoaded)
{
    const struct
    {
        const char *choice;
        std::optional<MenuBarUsageChoice> expected;
    } rows[] = {
        {"codex.weekly", MenuBarUsageChoice{AITool::codex, AIUsageLimit::Kind::weekly}},
        {"claude..model", MenuBarUsageChoice{AITool::claude, AIUsageLimit::Kind::model}},
        {"claude.session.extra", std::nullopt},
        {"gemini.session", std::nullopt},
        {"claude.daily", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.choice);
        controller.reset();
        defaults->set(QStringLiteral("menuBarUsageChoice"), QString::fromLatin1(row.choice));
        defaults->set(QStringLiteral("menuBarUsageBackground"), QStringLiteral("dark"));
        defaults->set(QStringLiteral("menuBarUsageStyle"), QStringLiteral("Ring"));
        defaults->set(QStringLiteral("notchPullAction"), QStringLiteral("aiUsage"));
        NotchController &c = make();
        EXPECT_EQ(c.menuBarUsage(), row.expected);
        EXPECT_EQ(c.menuBarUsageBackground(), MenuBarUsageBackground::dark);
        EXPECT_EQ(c.menuBarUsageStyle(), MenuBarUsageStyle::ticks);
        EXPECT_EQ(c.notchPullAction(), NotchPullAction::aiUsage);
    }
    defaults->set(QStringLiteral("notchPullAction"), QStringLiteral("tray"));
    controller.reset();
    EXPECT_EQ(make().notchPullAction(), NotchPullAction::fileTray);
}

TEST_F(ControllerTest, CapsLockIsReadAtConstruction)
{
    capsLockAtStart = true;
    EXPECT_TRUE(make().capsLockOn());
}

TEST_F(ControllerTest, PlainSettersNotifyOnlyRealChanges)
{
    NotchController &c = make();
    QSignalSpy realSpy(&c, &NotchController::realNotificationsEnabledChanged);
    QSignalSpy toolsSpy(&c, &NotchController::aiConnectedChanged);
    QSignalSpy choiceSpy(&c, &NotchController::menuBarUsageChanged);
    QSignalSpy targetSpy(&c, &NotchController::screenTargetChanged);

    c.storeRealNotificationsEnabled(true);
    c.storeAIConnected({});
    c.storeMenuBarUsage(std::nullopt);
    c.storeScreenTarget(ScreenTarget::mac);
    EXPECT_EQ(realSpy.count() + toolsSpy.count() + choiceSpy.count() + targetSpy.count(), 0);

    c.storeRealNotificationsEnabled(false);
    c.storeAIConnected({AITool::claude, AITool::codex});
    c.storeAIConnected({AITool::codex, AITool::claude}); // the same set
    c.storeMenuBarUsage(MenuBarUsageChoice{AITool::codex, AIUsageLimit::Kind::model});
    c.storeMenuBarUsage(MenuBarUsageChoice{AITool::codex, AIUsageLimit::Kind::model});
    c.storeScreenTarget(ScreenTarget::all);
    EXPECT_EQ(realSpy.count(), 1);
    EXPECT_EQ(toolsSpy.count(), 1);
    EXPECT_EQ(choiceSpy.count(), 1);
    EXPECT_EQ(targetSpy.count(), 1);
    // Plain setters write nothing.
    EXPECT_FALSE(defaults->contains(QStringLiteral("realNotificationsEnabled")));
}
