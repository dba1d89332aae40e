/*
 * Tests OnboardingController with every service scripted: the screen, the permission snapshot, the
 * settings opener, a Bluetooth prompt counter and a launch recorder. Tests change `snapshot` or
 * `screen` between advances. The controller reads permissions again on scheduled polls, so tests
 * advance past the next poll before they check for a reaction. Services are captured when the
 * controller is built, so SetUp fills them all before make_unique.
 */
#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingPanelHost.h"
#include "support/TestSupport.h"

namespace {

// The controller over a recording panel, scripted permissions and a recording opener.
class OnboardingControllerTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // All three are marked asked, so every permission counts toward allGranted.
        snapshot.fullDiskAccessAsked = snapshot.accessibilityAsked = snapshot.bluetoothAsked = true;
        OnboardingController::Services services;
        services.scheduler = scheduler.get();
        services.defaults = defaults.get();
        services.panel = &panel;
        // Returns whatever `screen` holds at call time, so resetting it leaves show without a
        // screen.
        services.locateScreen = [this]() -> std::optional<OnboardingScreen> { return screen; };
        services.readPermissions = [this] { return snapshot; };
        services.openPrivacySettings = [this](const QString &anchor) {
            opened << anchor;
            return true;
        };
        services.haptics = &haptics;
        services.requestBluetoothPrompt = [this] { ++prompts; };
        services.buildDemo = [] { return std::optional<OnboardingDemo>(); };
        services.startDetached = [this](const QString &program, const QStringList &arguments) {
            launches << (QStringList{program} + arguments);
            return true;
        };
        // The program that the relaunch command execs.
        services.executablePath = QStringLiteral("/opt/quill/bin/quillanthor");
        controller = std::make_unique<OnboardingController>(services);
        controller->onCompleted = [this] { ++completed; };
    }
    void TearDown() override
    {
        controller.reset();
        VirtualTimeTest::TearDown();
    }

    void showOpen()
    {
        // The welcome callback records the uptime at which it runs; advancing 0.2 s passes the
        // 0.12 s opening.
        controller->show([this] { welcomes << scheduler->uptime(); });
        scheduler->advance(0.2);
    }
    OnboardingModel &model() { return controller->model(); }

    std::optional<OnboardingScreen> screen = OnboardingScreen{QRectF(0, 0, 1512, 982), {200, 37}};
    PermissionSnapshot snapshot;
    RecordingOnboardingPanel panel;
    RecordingHapticFeedback haptics;
    QStringList opened;
    QList<QStringList> launches;
    QList<double> welcomes;
    int prompts = 0;
    int completed = 0;
    std::unique_ptr<OnboardingController> controller;
};

TEST_F(OnboardingControllerTest, ShowOpensAfterATenthWithOneTapAndASecondShowChangesNothing)
{
    controller->show({});
    ASSERT_EQ(panel.created, 1);
    // The panel is centred on the 1512-wide screen: (1512 - 844) / 2 = 334.
    EXPECT_EQ(panel.frames.first(), QRectF(334, 0, 844, 561));
    EXPECT_EQ(model().phase(), OnboardingModel::hidden);
    scheduler->advance(0.11);
    EXPECT_EQ(model().phase(), OnboardingModel::hidden);
    scheduler->advance(0.01);
    EXPECT_EQ(model().phase(), OnboardingModel::open);
    EXPECT_EQ(haptics.played, (QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::alignment}));

    // After the step has changed, a second show must create no panel, add no frame, keep the step
    // and play no tap.
    model().setStep(OnboardingModel::features);
    controller->show({});
    scheduler->advance(1);
    EXPECT_EQ(panel.created, 1);
    EXPECT_EQ(panel.frames.size(), 1);
    EXPECT_EQ(model().step(), OnboardingModel::features);
    EXPECT_EQ(haptics.played.size(), 1);
}

TEST_F(OnboardingControllerTest, NoScreenShowsNothing)
{
    screen.reset();
    controller->show({});
    scheduler->advance(1);
    EXPECT_EQ(panel.created, 0);
    EXPECT_EQ(model().phase(), OnboardingModel::hidden);
}

TEST_F(OnboardingControllerTest, ResumeFlagOpensAtPermissionsAndANonBoolReadsFalse)
{
    // A string is not a bool, so the flag reads as false and the onboarding starts at welcome.
    defaults->set(OnboardingController::resumeKey, QStringLiteral("yes"));
    showOpen();
    EXPECT_EQ(model().step(), OnboardingModel::welcome);

    // Closing and waiting 1 s lets the panel go before the next show.
    controller->handle({OnboardingModel::close, {}});
    scheduler->advance(1);
    defaults->set(OnboardingController::resumeKey, true);
    showOpen();
    EXPECT_EQ(model().step(), OnboardingModel::permissions);
    // The flag is read once and then removed.
    EXPECT_FALSE(defaults->contains(OnboardingController::resumeKey));
}

TEST_F(OnboardingControllerTest, BluetoothGrantShowsTheGuideShrinksAndAGrantClosesIt)
{
    snapshot.bluetooth = PermissionSnapshot::denied; // adapter off
    showOpen();
    model().setStep(OnboardingModel::permissions);
    const double pressed = scheduler->uptime();
    model().send(OnboardingModel::grant, OnboardingModel::bluetooth);
    // A denied Bluetooth opens the Privacy_Bluetooth settings anchor.
    EXPECT_EQ(opened, QStringList{QStringLiteral("Privacy_Bluetooth")});
    EXPECT_EQ(model().phase(), OnboardingModel::compact);
    EXPECT_EQ(model().guideValue(), int(OnboardingModel::bluetooth));
    // The shrink lands at 0.6 s: still 844 wide at 0.59 s, then 576 by 171 at x = 334 + (844 -
    // 576) / 2 = 468.
    scheduler->advance(0.59);
    EXPECT_EQ(panel.frames.last().width(), 844);
    scheduler->advance(0.01);
    EXPECT_EQ(panel.frames.last(), QRectF(468, 0, 576, 171));
    EXPECT_LT(scheduler->uptime() - pressed, 0.61);

    haptics.played.clear();
    snapshot.bluetooth = PermissionSnapshot::allowedAlways; // powered on
    // The next poll sees the grant, plays one tap and widens the panel, and the phase opens 0.05 s
    // later.
    scheduler->advance(0.6);
    EXPECT_EQ(haptics.played, (QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::alignment}));
    EXPECT_EQ(panel.frames.last().width(), 844); // enlarged before the phase opens
    scheduler->advance(0.05);
    EXPECT_EQ(model().phase(), OnboardingModel::open);
    EXPECT_EQ(model().guideValue(), -1);
}

TEST_F(OnboardingControllerTest, NotDeterminedBluetoothWaitsForThePromptWithoutSettings)
{
    showOpen();
    // With the snapshot's default Bluetooth value, a grant asks for the system prompt and waits
    // instead of opening settings.
    model().send(OnboardingModel::grant, OnboardingModel::bluetooth);
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(model().waitingValue(), int(OnboardingModel::bluetooth));
    EXPECT_EQ(model().phase(), OnboardingModel::open);
    snapshot.bluetooth = PermissionSnapshot::denied;
    // Once the prompt is answered, even with a denial, the next poll ends the wait.
    scheduler->advance(0.6);
    EXPECT_EQ(model().waitingValue(), -1);
}

TEST_F(OnboardingControllerTest, AllGrantedMovesToDoneAfterOnePointFourButNeverWhileCompact)
{
    snapshot.fullDiskAccess = true;
    snapshot.accessibility = true;
    snapshot.bluetooth = PermissionSnapshot::denied;
    showOpen();
    model().setStep(OnboardingModel::permissions);
    snapshot.bluetooth = PermissionSnapshot::allowedAlways;
    while (!model().allGranted())
        scheduler->advance(0.01); // up to the next poll
    // The move to done comes 1.4 s after allGranted turns true: not yet at 1.38 s, done at 1.40 s.
    scheduler->advance(1.38);
    EXPECT_EQ(model().step(), OnboardingModel::permissions);
    scheduler->advance(0.02);
    EXPECT_EQ(model().step(), OnboardingModel::done);

    // A grant while the guide of another permission is open: no move.
    controller->handle({OnboardingModel::close, {}});
    scheduler->advance(1);
    snapshot.bluetooth = PermissionSnapshot::denied;
    snapshot.accessibility = false;
    defaults->set(OnboardingController::resumeKey, true);
    showOpen();
    // Granting accessibility records accessibilityPrompted and opens its compact guide; a
    // Bluetooth grant during that guide must not move the step, even 3 s later.
    model().send(OnboardingModel::grant, OnboardingModel::accessibility);
    EXPECT_TRUE(defaults->boolSwitch(QStringLiteral("accessibilityPrompted"), false));
    snapshot.bluetooth = PermissionSnapshot::allowedAlways;
    scheduler->advance(0.6);
    ASSERT_EQ(model().phase(), OnboardingModel::compact);
    scheduler->advance(3);
    EXPECT_EQ(model().step(), OnboardingModel::permissions);
}

TEST_F(OnboardingControllerTest, FinishStoresBothKeysCompletesOnceAndWelcomesLater)
{
    showOpen();
    model().setStep(OnboardingModel::done);
    const double finished = scheduler->uptime();
    // Finishing writes both keys and hides the panel with a generic tap. Completion fires at 0.55
    // s with the panel ordered out, and the welcome runs 0.8 s after finishing.
    model().send(OnboardingModel::finish);
    EXPECT_TRUE(defaults->boolSwitch(OnboardingController::completedKey, false));
    EXPECT_TRUE(defaults->boolSwitch(QStringLiteral("fullDiskAccessHintShown"), false));
    EXPECT_EQ(model().phase(), OnboardingModel::hidden);
    EXPECT_EQ(haptics.played.last(), HapticFeedback::Pattern::generic);
    scheduler->advance(0.54);
    EXPECT_EQ(completed, 0);
    scheduler->advance(0.01);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(panel.orderedOut, 1);
    scheduler->advance(1);
    ASSERT_EQ(welcomes.size(), 1);
    EXPECT_NEAR(welcomes.first() - finished, 0.8, 1e-9);

    // Finishing again (no panel) does nothing; a later close of a completed onboarding finishes.
    model().send(OnboardingModel::finish);
    // A second finish, with no panel left, adds no completion.
    scheduler->advance(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(OnboardingControllerTest, CloseBeforeFinishingLeavesTheKeyFalse)
{
    showOpen();
    // Closing writes no completed key, fires no completion and no welcome, and still orders the
    // panel out once.
    model().send(OnboardingModel::close);
    scheduler->advance(1);
    EXPECT_FALSE(defaults->boolSwitch(OnboardingController::completedKey, false));
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(welcomes.isEmpty());
    EXPECT_EQ(panel.orderedOut, 1);
}

TEST_F(OnboardingControllerTest, OutsideQuitRelaunchesOnlyOnPermissionsWithinThreeMinutes)
{
    snapshot.bluetooth = PermissionSnapshot::denied;
    showOpen();
    model().setStep(OnboardingModel::permissions);
    // Before any grant, termination does not relaunch.
    controller->applicationWillTerminate(); // nothing granted yet
    EXPECT_TRUE(launches.isEmpty());

    model().send(OnboardingModel::grant, OnboardingModel::bluetooth);
    // 179 s after the grant is within the three minutes. Termination launches a shell that sleeps
    // 1.2 s and then execs the executable path passed as $0, and it writes the resume flag with no
    // write left pending.
    scheduler->advance(179);
    controller->applicationWillTerminate();
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches.first(), (QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                             QStringLiteral("sleep 1.2; exec \"$0\""),
                                             QStringLiteral("/opt/quill/bin/quillanthor")}));
    EXPECT_TRUE(defaults->boolSwitch(OnboardingController::resumeKey, false));
    EXPECT_FALSE(defaults->hasPendingWrite());

    // At 181 s after the grant the window has closed, so no second launch happens.
    scheduler->advance(2); // 181 s after the grant
    controller->applicationWillTerminate();
    EXPECT_EQ(launches.size(), 1);
}

TEST_F(OnboardingControllerTest, TheUsersOwnQuitNeverRelaunches)
{
    snapshot.bluetooth = PermissionSnapshot::denied;
    showOpen();
    model().setStep(OnboardingModel::permissions);
    model().send(OnboardingModel::grant, OnboardingModel::bluetooth);
    // A deliberate quit noted before termination stops both the relaunch and the resume flag.
    controller->noteDeliberateQuit();
    controller->applicationWillTerminate();
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_FALSE(defaults->contains(OnboardingController::resumeKey));
}

} // namespace
