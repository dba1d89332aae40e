#include "ControllerTestSupport.h"

#include "AI/Ask/AskTestSupport.h"

namespace {

const MenuBarUsageChoice claudeWeekly{AITool::claude, AIUsageLimit::Kind::weekly};

} // namespace

TEST_F(ControllerTest, ConnectingWithALocalSignInStartsPollingAndOpensNoWindow)
{
    NotchController &c = make();
    c.start();
    claude->localSignIn = true;
    QSignalSpy spy(&c, &NotchController::aiConnectedChanged);
    c.connectAITool(AITool::claude);
    EXPECT_EQ(c.aiConnected(), std::set<AITool>{AITool::claude});
    EXPECT_EQ(defaults->boolValue(QStringLiteral("aiUsageEnabled.claude")), true);
    EXPECT_TRUE(claude->polling);
    EXPECT_EQ(claude->signInWindows, 0);
    EXPECT_EQ(spy.count(), 1);

    // Again: no notification, the key and the start happen again.
    defaults->remove(QStringLiteral("aiUsageEnabled.claude"));
    c.connectAITool(AITool::claude);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(defaults->boolValue(QStringLiteral("aiUsageEnabled.claude")), true);
    EXPECT_EQ(claude->starts, 2);
}

TEST_F(ControllerTest, ConnectingWithoutAnySignInOpensTheSignInWindowOnce)
{
    NotchController &c = make();
    c.start();
    c.connectAITool(AITool::codex);
    EXPECT_TRUE(codex->polling) << "polling starts even while the window is open";
    EXPECT_EQ(codex->signInWindows, 1);

    codex->webSignedIn = true;
    c.connectAITool(AITool::codex);
    EXPECT_EQ(codex->signInWindows, 1);
}

TEST_F(ControllerTest, DisconnectingClaudeSwitchesTheAskCentreOffAndDropsItsGauge)
{
    const quint16 base = freePortBase();
    ASSERT_NE(base, 0);
    defaults->set(QStringLiteral("aiAskEnabled"), true);
    defaults->set(QStringLiteral("aiUsageEnabled.claude"), true);
    defaults->set(QStringLiteral("menuBarUsageChoice"), claudeWeekly.key());
    NotchController &c = make(base);
    c.start();
    ASSERT_TRUE(ask->isEnabled());
    ASSERT_TRUE(claude->polling);

    c.disconnectAITool(AITool::claude);
    EXPECT_TRUE(c.aiConnected().empty());
    EXPECT_EQ(defaults->boolValue(QStringLiteral("aiUsageEnabled.claude")), false);
    EXPECT_FALSE(ask->isEnabled());
    EXPECT_FALSE(ask->port().has_value());
    EXPECT_FALSE(c.menuBarUsage().has_value());
    EXPECT_FALSE(defaults->contains(QStringLiteral("menuBarUsageChoice")));
    EXPECT_FALSE(claude->polling);
    EXPECT_EQ(claude->signOuts, 1);
}

TEST_F(ControllerTest, DisconnectingCodexLeavesTheAskCentreAndAnotherToolsGauge)
{
    const quint16 base = freePortBase();
    ASSERT_NE(base, 0);
    defaults->set(QStringLiteral("aiAskEnabled"), true);
    defaults->set(QStringLiteral("aiUsageEnabled.codex"), true);
    defaults->set(QStringLiteral("menuBarUsageChoice"), claudeWeekly.key());
    NotchController &c = make(base);
    c.start();

    c.disconnectAITool(AITool::codex);
    EXPECT_TRUE(ask->isEnabled());
    EXPECT_EQ(c.menuBarUsage(), claudeWeekly);
    EXPECT_EQ(defaults->string(QStringLiteral("menuBarUsageChoice")), QStringLiteral("claude.weekly"));
    EXPECT_FALSE(codex->polling);
    EXPECT_EQ(codex->signOuts, 1);
}

TEST_F(ControllerTest, MutingATool)
{
    NotchController &c = make();
    QSignalSpy spy(&c, &NotchController::aiAlertsOffChanged);
    // Not connected: stored all the same, for when it is.
    c.setAIAlerts(AITool::codex, false);
    EXPECT_EQ(c.aiAlertsOff(), std::set<AITool>{AITool::codex});
    EXPECT_EQ(defaults->boolValue(QStringLiteral("aiUsageAlertsOff.codex")), true);
    c.setAIAlerts(AITool::codex, false);
    EXPECT_EQ(spy.count(), 1);
    c.setAIAlerts(AITool::codex, true);
    EXPECT_TRUE(c.aiAlertsOff().empty());
    EXPECT_EQ(defaults->boolValue(QStringLiteral("aiUsageAlertsOff.codex")), false);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(ControllerTest, RefreshAskesTheToolsMonitorForOneFetch)
{
    NotchController &c = make();
    bool done = false;
    c.refreshAIUsage(AITool::claude, [&] { done = true; });
    EXPECT_EQ(claude->refreshes, 1);
    EXPECT_TRUE(done);
    c.refreshAIUsage(AITool::codex);
    EXPECT_EQ(codex->refreshes, 1);
}

TEST_F(ControllerTest, MenuBarGaugeSettingsAreStoredAndRemoved)
{
    NotchController &c = make();
    QSignalSpy choiceSpy(&c, &NotchController::menuBarUsageChanged);
    c.setMenuBarUsage(claudeWeekly);
    EXPECT_EQ(defaults->string(QStringLiteral("menuBarUsageChoice")), QStringLiteral("claude.weekly"));
    EXPECT_EQ(c.menuBarUsageKey(), QStringLiteral("claude.weekly"));
    c.setMenuBarUsage(std::nullopt);
    EXPECT_FALSE(defaults->contains(QStringLiteral("menuBarUsageChoice")));
    EXPECT_EQ(choiceSpy.count(), 2);

    QSignalSpy styleSpy(&c, &NotchController::menuBarUsageStyleChanged);
    c.setMenuBarUsageBackground(MenuBarUsageBackground::dark);
    c.setMenuBarUsageStyle(MenuBarUsageStyle::ticks);
    EXPECT_EQ(defaults->string(QStringLiteral("menuBarUsageBackground")), QStringLiteral("dark"));
    EXPECT_EQ(defaults->string(QStringLiteral("menuBarUsageStyle")), QStringLiteral("ticks"));
    EXPECT_EQ(styleSpy.count(), 0);
    c.setMenuBarUsageStyle(MenuBarUsageStyle::ring);
    EXPECT_EQ(c.menuBarUsageStyleName(), QStringLiteral("ring"));
    EXPECT_EQ(styleSpy.count(), 1);
}
