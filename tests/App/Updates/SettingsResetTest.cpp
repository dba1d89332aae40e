/*
 * Tests the reset-all-settings flow and the recording of automation status against a real Defaults
 * store under virtual time. A reset asks the dialog once, restores system banners before removing
 * keys, keeps a fixed set of preserved keys and then relaunches through RelaunchHooks, which here
 * only record launches and terminations. The shared skipGoodbye flag is cleared in both SetUp and
 * TearDown because a relaunch sets it.
 */
#include "App/Greeting.h"
#include "App/SettingsReset.h"
#include "Notifications/BannerSwitch.h"
#include "support/TestSupport.h"

namespace {

// A banner switch that notes which settings were still stored when it was asked to restore.
class ObservedBanners final : public BannerSwitch
{
public:
    explicit ObservedBanners(Defaults &defaults) : m_defaults(defaults) {}
    // Records each (hide, restart) pair and how many keys Defaults held at that moment, then
    // reports `succeeds` as the restore result.
    bool apply(bool hide, bool restart) override
    {
        applied << qMakePair(hide, restart);
        keysAtApply = m_defaults.keys().size();
        return succeeds;
    }
    QString lastResult() const override { return {}; }

    bool succeeds = true;
    QList<QPair<bool, bool>> applied;
    // Stays -1 until apply runs.
    qsizetype keysAtApply = -1;

private:
    Defaults &m_defaults;
};

class SettingsResetTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        skipGoodbye = false;
        // These six keys are the ones a reset must keep; every other key set below must go.
        for (const char *key : {"onboardingCompleted.v1", "fullDiskAccessHintShown", "accessibilityPrompted",
                                "launchAtLoginConfigured", "aiUsageEnabled.claude", "aiUsageEnabled.codex"})
            defaults->set(QString::fromLatin1(key), true);
        defaults->set(QStringLiteral("notificationDuration"), 8);
        defaults->set(QStringLiteral("lastUpdateCheck"), 1.7e9);
        defaults->set(QStringLiteral("AppleLanguages"), QStringLiteral("[\"en\"]"));
        defaults->set(QStringLiteral("SystemBanners.savedStyles"), QStringLiteral("{\"com.x\":16}"));
        // This key shares a preserved key's text without the dot, so keeping keys by bare prefix
        // would keep it, which the kept list rejects.
        defaults->set(QStringLiteral("aiUsageEnabledclaude"), true); // not the prefix
        // Records the program and its arguments and returns launchStarts, so a test can make the
        // relaunch fail.
        hooks.startDetached = [this](const QString &program, const QStringList &arguments) {
            launches << (QStringList{program} + arguments);
            return launchStarts;
        };
        hooks.terminate = [this] { ++terminations; };
        hooks.executablePath = QStringLiteral("/opt/quillanthor/bin/quillanthor");
    }
    void TearDown() override
    {
        skipGoodbye = false;
        VirtualTimeTest::TearDown();
    }

    RelaunchHooks hooks;
    QList<QStringList> launches;
    bool launchStarts = true;
    int terminations = 0;
};

TEST_F(SettingsResetTest, CancellingChangesNothing)
{
    ObservedBanners banners(*defaults);
    ScriptedResetDialog dialog;
    const QStringList before = defaults->keys();
    // The dialog's answer is left unset here and the reset declines, returns false and changes
    // nothing.
    EXPECT_FALSE(resetAllSettings(&banners, dialog, *defaults, hooks));
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(defaults->keys(), before);
    EXPECT_TRUE(banners.applied.isEmpty());
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(SettingsResetTest, ResettingKeepsThePreservedKeysRestoresBannersFirstAndRelaunchesOnce)
{
    ObservedBanners banners(*defaults);
    ScriptedResetDialog dialog;
    dialog.answer = true;
    const qsizetype storedBefore = defaults->keys().size();
    EXPECT_TRUE(resetAllSettings(&banners, dialog, *defaults, hooks));
    // There is exactly one apply, with hide false and restart true.
    EXPECT_EQ(banners.applied, (QList<QPair<bool, bool>>{qMakePair(false, true)}));
    EXPECT_EQ(banners.keysAtApply, storedBefore) << "banners are restored before any key goes";
    QStringList kept = defaults->keys();
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"accessibilityPrompted", "aiUsageEnabled.claude", "aiUsageEnabled.codex",
                                 "fullDiskAccessHintShown", "launchAtLoginConfigured", "onboardingCompleted.v1"}));
    ASSERT_EQ(launches.size(), 1);
    // The relaunch goes through /bin/sh with the executable path as its last argument, is launched
    // once and is followed by one termination.
    EXPECT_EQ(launches[0].first(), QStringLiteral("/bin/sh"));
    EXPECT_EQ(launches[0].last(), hooks.executablePath);
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(skipGoodbye);
    // What was removed is gone from the file too.
    Defaults reread(defaults->filePath());
    EXPECT_FALSE(reread.contains(QStringLiteral("notificationDuration")));
}

TEST_F(SettingsResetTest, AFailedBannerRestoreKeepsTheSavedStyles)
{
    // Mended: the reset used to delete the saved styles even when putting them back had failed,
    // leaving the applications' banners hidden for good.
    ObservedBanners banners(*defaults);
    banners.succeeds = false;
    ScriptedResetDialog dialog;
    dialog.answer = true;
    // The reset still reports success: the saved styles stay while lastUpdateCheck is still
    // removed.
    EXPECT_TRUE(resetAllSettings(&banners, dialog, *defaults, hooks));
    EXPECT_TRUE(defaults->contains(QStringLiteral("SystemBanners.savedStyles")));
    EXPECT_FALSE(defaults->contains(QStringLiteral("lastUpdateCheck")));
}

TEST_F(SettingsResetTest, ARelaunchThatCannotStartKeepsThisInstanceRunning)
{
    // Mended: this instance used to quit whether or not the new one started, leaving none.
    launchStarts = false;
    // A start that fails still counts as one launch attempt but neither terminates nor sets
    // skipGoodbye; the retry with a start that succeeds does both.
    EXPECT_FALSE(relaunchApplication(hooks));
    EXPECT_EQ(launches.size(), 1);
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(skipGoodbye);
    launchStarts = true;
    EXPECT_TRUE(relaunchApplication(hooks));
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(skipGoodbye);
}

TEST_F(SettingsResetTest, AutomationStatusFollowsSuccessAndTheNotAllowedErrorOnly)
{
    const QString key = QStringLiteral("automationStatus.com.spotify.client");
    const QString spotify = QStringLiteral("com.spotify.client");
    struct Case
    {
        const char *name;
        std::optional<QVariantMap> error;
        std::optional<bool> before, after;
    };
    // Only an integer error number equal to the value the cases call not allowed writes false, and
    // no error writes true. Any other number, a number given as text, or no number at all leaves
    // the key as it was, even when absent.
    const Case cases[] = {
        {"success turns false into true", std::nullopt, false, true},
        {"not allowed", QVariantMap{{"NSAppleScriptErrorNumber", -1743}}, true, false},
        {"not allowed from never tried", QVariantMap{{"NSAppleScriptErrorNumber", -1743}}, std::nullopt, false},
        {"other error keeps true", QVariantMap{{"NSAppleScriptErrorNumber", -600}}, true, true},
        {"other error keeps absent", QVariantMap{{"NSAppleScriptErrorNumber", -1728}}, std::nullopt, std::nullopt},
        {"number as text is no number", QVariantMap{{"NSAppleScriptErrorNumber", "-1743"}}, true, true},
        {"no number", QVariantMap{{"NSAppleScriptErrorMessage", "x"}}, false, false},
    };
    for (const Case &c : cases) {
        // Removing the key first keeps each case's starting state from leaking into the next.
        defaults->remove(key);
        if (c.before)
            defaults->set(key, *c.before);
        recordAutomationStatus(*defaults, spotify, c.error);
        EXPECT_EQ(defaults->boolValue(key), c.after) << c.name;
    }
}

} // namespace
