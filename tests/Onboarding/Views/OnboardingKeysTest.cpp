/*
 * Drives the onboarding's QML view with real key presses, then checks the model's step and the
 * action kinds it sent. SetUp shares one virtual scheduler with the model, seeds two of the three
 * asked permissions as granted, and opens the panel. It then builds OnboardingView from inline QML
 * with the model as its initial property, and shows it in an active window with focus. Every press
 * is followed by `settle`, which advances virtual time and refreshes the ticker, so the view has
 * caught up with the model before the next check.
 */
#include "Onboarding/OnboardingModel.h"
#include "Onboarding/OnboardingTicker.h"
#include "support/TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The onboarding's root view in a real window with key focus: Return and Escape as the footer's
// default and cancel buttons, Escape in the guide. The model records the actions it sends.
class OnboardingKeysTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The shared scheduler is set before the view is created, and is cleared in TearDown only
        // after the view is destroyed.
        Scheduler::setShared(scheduler.get());
        model.setScheduler(scheduler.get());
        model.reset({200, 37});
        PermissionSnapshot permissions;
        permissions.fullDiskAccessAsked = permissions.accessibilityAsked = permissions.bluetoothAsked = true;
        permissions.fullDiskAccess = true;
        permissions.bluetooth = PermissionSnapshot::allowedAlways;
        model.setPermissions(permissions);
        // Only the kind of each action is recorded, which is all the key tests compare.
        model.onAction = [this](const OnboardingAction &action) { actions << action.kind; };
        model.setPhase(OnboardingModel::open);

        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import Quillanthor\nOnboardingView { live: false }",
                          QUrl(QStringLiteral("qrc:/test/OnboardingKeys.qml")));
        ASSERT_FALSE(component.isError()) << component.errorString().toStdString();
        // The model is handed over as an initial property, so the view binds to it from creation.
        view.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject *>(&model)}})));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        window.resize(968, 561);
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(968, 561));
        window.show();
        // Waits until the window is exposed and active, so the key clicks reach the focused view.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        view->forceActiveFocus();
        settle();
    }
    void TearDown() override
    {
        // The view is destroyed first, while the scheduler it may still use is in place.
        view.reset();
        Scheduler::setShared(nullptr);
        VirtualTimeTest::TearDown();
    }

    // Lets the view follow the model (its clock is the onboarding ticker).
    void settle()
    {
        // Advances virtual time by 0.8 s, then makes the ticker pick it up, so the view's
        // transitions can reach their end state.
        scheduler->advance(0.8);
        OnboardingTicker::shared().refresh();
        QCoreApplication::processEvents();
    }
    void press(Qt::Key key)
    {
        QTest::keyClick(&window, key);
        settle();
    }

    OnboardingModel model;
    QList<OnboardingModel::ActionKind> actions;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

TEST_F(OnboardingKeysTest, ReturnWalksTheStepsAndFinishesOnTheLast)
{
    EXPECT_EQ(model.step(), OnboardingModel::welcome);
    press(Qt::Key_Return);
    EXPECT_EQ(model.step(), OnboardingModel::features);
    // Enter works as Return does for the default button.
    press(Qt::Key_Enter);
    EXPECT_EQ(model.step(), OnboardingModel::integrations);
    press(Qt::Key_Return);
    EXPECT_EQ(model.step(), OnboardingModel::permissions);
    // Two of the three asked granted: the continue button reads "Più tardi" and still moves on.
    EXPECT_EQ(model.countText(), QStringLiteral("2 di 3"));
    EXPECT_EQ(model.continueLabel(), QStringLiteral("Più tardi"));
    press(Qt::Key_Return);
    EXPECT_EQ(model.step(), OnboardingModel::done);
    EXPECT_TRUE(actions.isEmpty());
    press(Qt::Key_Return);
    // On the last step Return sends finish, and the step stays as it is.
    EXPECT_EQ(actions, (QList<OnboardingModel::ActionKind>{OnboardingModel::finish}));
}

TEST_F(OnboardingKeysTest, EscapeClosesExceptOnTheLastStepWhereTheCloseButtonIsInert)
{
    press(Qt::Key_Escape);
    EXPECT_EQ(actions, (QList<OnboardingModel::ActionKind>{OnboardingModel::close}));

    actions.clear();
    model.setStep(OnboardingModel::done);
    // Settling after setStep lets the view show the last step before Escape is pressed.
    settle();
    press(Qt::Key_Escape);
    EXPECT_TRUE(actions.isEmpty()) << "Escape on the last step does nothing";
    EXPECT_EQ(model.step(), OnboardingModel::done);
}

TEST_F(OnboardingKeysTest, EscapeInTheGuideReturnsToThePanel)
{
    model.setStep(OnboardingModel::permissions);
    model.setGuide(OnboardingModel::bluetooth);
    // The guide shows in the compact phase, so the phase is set together with the guided
    // permission.
    model.setPhase(OnboardingModel::compact);
    settle();
    // The guide is found by its objectName, which confirms it is shown before Escape is sent.
    ASSERT_NE(view->findChild<QQuickItem *>(QStringLiteral("onboardingGuide")), nullptr);
    press(Qt::Key_Escape);
    EXPECT_EQ(actions, (QList<OnboardingModel::ActionKind>{OnboardingModel::cancelGuide}));
}

} // namespace
