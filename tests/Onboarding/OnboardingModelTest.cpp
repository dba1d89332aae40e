/*
 * Exercises the onboarding model and its controller: the panel sizes and frames derived from the
 * notch, the shape's radius clamp and outline, how permissions are counted, how the footer walks
 * the steps, when change signals fire, and the fixed texts. Each test builds a fresh model, feeds
 * it notch sizes, PermissionSnapshot values or steps, and reads the derived state back. Only the
 * first test builds a controller, and its only service is a recording panel. The footer test
 * installs `onAction` after one send, so it can check that sends before then are ignored.
 */
#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingModel.h"
#include "Onboarding/OnboardingPanelHost.h"
#include "Onboarding/OnboardingShape.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

namespace {

// Marks all three permissions as asked, so the granted results and the count depend only on the
// three values passed; `bluetooth` is an int state, compared against PermissionSnapshot's
// constants.
PermissionSnapshot threeAsked(bool disk, bool access, int bluetooth)
{
    PermissionSnapshot snapshot;
    snapshot.fullDiskAccess = disk;
    snapshot.accessibility = access;
    snapshot.bluetooth = bluetooth;
    snapshot.fullDiskAccessAsked = snapshot.accessibilityAsked = snapshot.bluetoothAsked = true;
    return snapshot;
}

class OnboardingModelTest : public VirtualTimeTest
{
};

TEST_F(OnboardingModelTest, OutlinesAndPanelFollowTheNotch)
{
    OnboardingModel model;
    // For a 200×37 notch the test expects an open panel of 720×513 and a compact one of 452×123,
    // while the hidden panel is the notch's own size.
    model.reset({200, 37});
    EXPECT_EQ(model.panelSize(OnboardingModel::open), QSizeF(720, 513));
    EXPECT_EQ(model.panelSize(OnboardingModel::compact), QSizeF(452, 123));
    EXPECT_EQ(model.panelSize(OnboardingModel::hidden), QSizeF(200, 37));

    RecordingOnboardingPanel panel;
    OnboardingController::Services services;
    services.panel = &panel;
    OnboardingController controller(services);
    controller.model().reset({200, 37});
    const OnboardingScreen screen{QRectF(0, 0, 1512, 982), {200, 37}};
    // The frame adds 124 × 48 around the open panel (720+124 = 844, 513+48 = 561) and is centred
    // on the 1512-wide screen: (1512 − 844) / 2 = 334. The hidden phase keeps the open frame
    // rather than shrinking to the notch.
    EXPECT_EQ(controller.panelFrame(OnboardingModel::open, screen), QRectF(334, 0, 844, 561));
    EXPECT_EQ(controller.panelFrame(OnboardingModel::hidden, screen), QRectF(334, 0, 844, 561));
    // The compact frame has the same margins: 452+124 = 576 and 123+48 = 171.
    EXPECT_EQ(controller.panelFrame(OnboardingModel::compact, screen).size(), QSizeF(576, 171));
}

TEST_F(OnboardingModelTest, ShapeRadiusIsClampedToTheRectangleAndNeverNegative)
{
    struct Row
    {
        const char *name;
        double w, h, s, r, expected;
    };
    // The arguments are w, h, s and r. In the narrow row the body is 60 − 2·14 = 32 wide, so r is
    // cut to 16. When 2s is at least w the result is 0 rather than negative.
    const Row rows[] = {
        {"room enough", 748, 513, 14, 28, 28},
        {"narrow body", 60, 513, 14, 28, 16},   // (60 − 28) / 2
        {"low body", 748, 20, 14, 28, 10},      // h / 2
        {"shoulders wider than the rect", 20, 100, 14, 28, 0},
        {"no shoulders", 190, 32, 0, 10, 10},
    };
    for (const Row &row : rows)
        EXPECT_DOUBLE_EQ(OnboardingShape::clampedRadius(row.w, row.h, row.s, row.r), row.expected) << row.name;

    // The body is w − 2s wide: the shoulders flare s out at the top edge only.
    const QPainterPath path = OnboardingShape::path(748, 513, 14, 28);
    // The bounding rect spans the full w including both shoulders, even though the body below them
    // is only w − 2s wide.
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 748, 513));
    EXPECT_TRUE(path.contains(QPointF(374, 500)));
    // x = 5 lies inside the 14-wide shoulder margin and 100 lies below the top edge, so the point
    // falls outside the body.
    EXPECT_FALSE(path.contains(QPointF(5, 100)));
    // The body's left edge is at 14, and (16, 511) sits inside the 28-radius rounding of its
    // bottom-left corner.
    EXPECT_FALSE(path.contains(QPointF(16, 511))); // the rounded corner
}

TEST_F(OnboardingModelTest, GrantedCoversTheAskedPermissions)
{
    OnboardingModel model;
    // With disk granted, accessibility not granted and Bluetooth allowedAlways, two of the three
    // asked permissions are granted.
    model.setPermissions(threeAsked(true, false, PermissionSnapshot::allowedAlways));
    EXPECT_EQ(model.countText(), QStringLiteral("2 di 3"));
    EXPECT_EQ(model.granted(), (QList<bool>{true, false, true}));
    EXPECT_FALSE(model.allGranted());

    // Both restricted and denied Bluetooth count as refused, even when the other two permissions
    // are granted.
    for (int refused : {int(PermissionSnapshot::restricted), int(PermissionSnapshot::denied)}) {
        model.setPermissions(threeAsked(true, true, refused));
        EXPECT_FALSE(model.allGranted()) << refused;
    }

    // This desktop's snapshot: Accessibility never asked, Bluetooth asked with BlueZ.
    PermissionSnapshot desktop;
    desktop.fullDiskAccess = true;
    desktop.bluetooth = PermissionSnapshot::allowedAlways;
    desktop.bluetoothAsked = true;
    // With accessibility not asked, both the count and allGranted cover only the asked
    // permissions: 2 di 2, so everything counts as granted.
    model.setPermissions(desktop);
    EXPECT_TRUE(model.allGranted());
    EXPECT_EQ(model.countText(), QStringLiteral("2 di 2"));
    EXPECT_EQ(model.asked(), (QList<bool>{true, false, true}));
}

// The step's line says how many permissions stand below it, and the guide offers its icon to drag
// only into a list that takes it. Used to say "Tre permessi" beside one or two, and to offer the
// drag for every permission although no Linux list takes one.
TEST_F(OnboardingModelTest, TheIntroCountsTheAskedPermissionsAndTheDragIsOfferedOnlyWhereAListTakesIt)
{
    struct Row
    {
        const char *name;
        bool bluetoothAsked;
        bool accessibilityAsked;
        QString intro;
        bool accessibilityDrag;
    };
    const Row rows[] = {
        {"without Bluetooth", false, false, "Un permesso e Quillanthor è al completo. Nessun account, nessun server.", false},
        {"with Bluetooth", true, false, "Due permessi e Quillanthor è al completo. Nessun account, nessun server.", false},
        {"every permission", true, true, "Tre permessi e Quillanthor è al completo. Nessun account, nessun server.", true},
    };
    OnboardingModel model;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PermissionSnapshot snapshot;
        snapshot.bluetoothAsked = row.bluetoothAsked;
        snapshot.accessibilityAsked = row.accessibilityAsked;
        QSignalSpy changed(&model, &OnboardingModel::permissionsChanged);
        model.setPermissions(snapshot);
        EXPECT_EQ(model.permissionsIntro(), row.intro);
        // Derives the expected number of asked permissions from the intro's first word, so the
        // intro and asked() have to agree.
        EXPECT_EQ(int(model.asked().count(true)), row.intro.startsWith("Un ") ? 1 : row.intro.startsWith("Due") ? 2 : 3);
        EXPECT_EQ(model.takesDrag(OnboardingModel::accessibility), row.accessibilityDrag);
        EXPECT_FALSE(model.takesDrag(OnboardingModel::fullDiskAccess));
        EXPECT_FALSE(model.takesDrag(OnboardingModel::bluetooth));
    }
}

TEST_F(OnboardingModelTest, FooterWalksTheStepsAndHandsTheLastOneToTheController)
{
    OnboardingModel model;
    QList<OnboardingAction> sent;
    // Until onAction is set, a send is dropped, which is why `sent` is still empty at the check
    // further down.
    model.send(OnboardingModel::finish); // no callback yet: nothing happens
    model.onAction = [&](const OnboardingAction &action) { sent << action; };

    struct Row
    {
        OnboardingModel::Step step;
        bool allGranted;
        const char *label;
        bool prominent;
        bool canGoBack;
    };
    const Row rows[] = {
        {OnboardingModel::welcome, false, "Inizia", true, false},
        {OnboardingModel::features, false, "Continua", true, true},
        {OnboardingModel::integrations, false, "Continua", true, true},
        {OnboardingModel::permissions, false, "Più tardi", false, true},
        {OnboardingModel::permissions, true, "Continua", true, true},
        {OnboardingModel::done, false, "Inizia a usarlo", true, false},
    };
    for (const Row &row : rows) {
        // Each row either grants everything or grants nothing, so the permissions rows differ only
        // in allGranted.
        model.setPermissions(threeAsked(row.allGranted, row.allGranted,
                                        row.allGranted ? PermissionSnapshot::allowedAlways : 0));
        model.setStep(row.step);
        EXPECT_EQ(model.continueLabel(), QString::fromUtf8(row.label)) << row.step;
        EXPECT_EQ(model.continueProminent(), row.prominent) << row.step;
        EXPECT_EQ(model.canGoBack(), row.canGoBack) << row.step;
    }

    model.setStep(OnboardingModel::welcome);
    model.continueFromStep();
    EXPECT_EQ(model.step(), OnboardingModel::features);
    model.back();
    // A second back on the first step leaves it there.
    model.back(); // nothing before the first step
    EXPECT_EQ(model.step(), OnboardingModel::welcome);
    model.setStep(OnboardingModel::permissions);
    model.continueFromStep(); // "Più tardi" still moves on
    EXPECT_EQ(model.step(), OnboardingModel::done);
    EXPECT_TRUE(sent.isEmpty());
    // On the done step, continuing emits finish through onAction instead of advancing.
    model.continueFromStep();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().kind, OnboardingModel::finish);

    // Hostile values from the views are dropped.
    model.send(7);
    model.send(OnboardingModel::grant, 9);
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(OnboardingModelTest, EqualWritesDoNotNotify)
{
    OnboardingModel model;
    QSignalSpy phase(&model, &OnboardingModel::phaseChanged);
    QSignalSpy permissions(&model, &OnboardingModel::permissionsChanged);
    // Hidden is the starting phase and a default snapshot matches the starting permissions, so
    // neither write emits a signal.
    model.setPhase(OnboardingModel::hidden);
    model.setPermissions(PermissionSnapshot());
    EXPECT_EQ(phase.count(), 0);
    EXPECT_EQ(permissions.count(), 0);
    model.setPhase(OnboardingModel::open);
    EXPECT_EQ(phase.count(), 1);
    // A real change records the phase it left, and stamps phaseSince with the virtual scheduler's
    // uptime.
    EXPECT_EQ(model.previousPhase(), int(OnboardingModel::hidden));
    EXPECT_DOUBLE_EQ(model.phaseSince(), scheduler->uptime());
}

TEST_F(OnboardingModelTest, TextsAreTheSystemsOwn)
{
    EXPECT_EQ(OnboardingModel::title(OnboardingModel::bluetooth), QStringLiteral("Bluetooth"));
    EXPECT_EQ(OnboardingModel::guideText(OnboardingModel::fullDiskAccess),
              QStringLiteral("Su Linux basta un servizio di notifiche attivo nella sessione."));
    EXPECT_EQ(OnboardingModel::guideText(OnboardingModel::bluetooth),
              QStringLiteral("Accendi il Bluetooth nelle impostazioni."));
}

} // namespace
