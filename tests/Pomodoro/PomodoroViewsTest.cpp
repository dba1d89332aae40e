/*
 * Loads the Pomodoro setup, running and countdown card views offscreen against a real timer
 * installed as the shared one. The tests check the text, visibility and properties of named items,
 * and what their actions do to the timer. Each test sets up the timer's state first and then
 * stages the view. Items are found by object name through a depth-first search of the item tree,
 * and press runs an item's action property as a click would.
 */
#include "Notch/Views/CardRender.h"
#include "Notch/Views/CardViewStage.h"
#include "Pomodoro/DialRuler.h"
#include "Pomodoro/PomodoroCards.h"
#include "Pomodoro/PomodoroTimer.h"
#include "support/TestSupport.h"

#include <QJSValue>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// The Pomodoro card views loaded offscreen over a real timer installed as the shared one.
class PomodoroViewsTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        timer = std::make_unique<PomodoroTimer>(PomodoroTimer::Services{scheduler.get(), defaults.get(), {}, {}});
        PomodoroTimer::setShared(timer.get());
        engine.addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override
    {
        // The stage goes first, before the shared timer is cleared and destroyed, so no view
        // outlives the timer it was bound to.
        stage.reset();
        PomodoroTimer::setShared(nullptr);
        timer.reset();
        VirtualTimeTest::TearDown();
    }

    QQuickItem *stageView(const QString &name, const NotchNotification &card, QSizeF size)
    {
        // The render clock is set to the scheduler's time before the stage is built, so the view
        // starts from the virtual clock.
        render.setTime(scheduler->now().seconds());
        stage = std::make_unique<CardViewStage>(engine, name, card, &render, size, 20);
        EXPECT_TRUE(stage->view()) << stage->error().toStdString();
        return stage->view();
    }
    // By object name among the view's items (repeated delegates included).
    template <typename T = QQuickItem> T *child(const char *name) const
    {
        return qobject_cast<T *>(findItem(stage->view(), QString::fromLatin1(name)));
    }
    // The search is depth-first, parent before children, and returns the first match. When object
    // names repeat, the earliest item in that order wins.
    static QQuickItem *findItem(QQuickItem *item, const QString &name)
    {
        if (!item)
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return nullptr;
    }
    QString text(const char *name) const
    {
        QObject *item = child<QObject>(name);
        // A missing item yields <missing>, so the comparison fails with a readable value instead
        // of dereferencing null.
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }

    // Runs a control's `action` as a click does.
    void press(const char *name) const
    {
        QObject *item = child<QObject>(name);
        ASSERT_TRUE(item) << name;
        // The action is a QML function held in a property. A missing or non-callable one fails the
        // test before any call.
        QJSValue action = item->property("action").value<QJSValue>();
        ASSERT_TRUE(action.isCallable()) << name;
        action.call();
    }

    QQmlEngine engine;
    CardRender render;
    std::unique_ptr<PomodoroTimer> timer;
    std::unique_ptr<CardViewStage> stage;
};

} // namespace

TEST_F(PomodoroViewsTest, TheSetupCardShowsTheDraftAndItsChip)
{
    // A draft of 24.6 reads 25 and highlights the 25 chip, while the ruler keeps the unrounded
    // 24.6. The 380-wide card leaves a 344-wide ruler, the width the rules tests use.
    timer->setDraftLive(24.6);
    ASSERT_TRUE(stageView(QStringLiteral("PomodoroSetupCard"), PomodoroCards::pomodoroSetup(), QSizeF(380, 232)));
    EXPECT_EQ(text("setupMinutes"), QStringLiteral("25")) << "the number reads 25 already";
    ASSERT_TRUE(child("pomodoroChip-25"));
    EXPECT_TRUE(child("pomodoroChip-25")->property("highlighted").toBool());
    EXPECT_FALSE(child("pomodoroChip-45")->property("highlighted").toBool());
    DialRuler *ruler = child<DialRuler>("dialRuler");
    ASSERT_TRUE(ruler);
    EXPECT_DOUBLE_EQ(ruler->value(), 24.6);
    EXPECT_DOUBLE_EQ(ruler->width(), 380 - 36);

    // The chip starts a session of its own length at once.
    press("pomodoroChip-45");
    // The chip starts a 45-minute session at once and leaves the draft untouched.
    EXPECT_EQ(timer->duration(), 45 * 60);
    EXPECT_EQ(timer->draft(), 24.6) << "a chip does not change the draft";
}

TEST_F(PomodoroViewsTest, TheRunningCardFollowsTheTimer)
{
    timer->start(25);
    // 300 s into 1500 leaves 20:00 on screen and a ring length of 0.8, the fraction still to run.
    scheduler->advance(300);
    ASSERT_TRUE(stageView(QStringLiteral("PomodoroCard"), PomodoroCards::pomodoro(false), QSizeF(380, 128)));
    EXPECT_EQ(text("pomodoroTime"), QStringLiteral("20:00"));
    EXPECT_TRUE(child("pomodoroTomato")->isVisible());
    EXPECT_EQ(child("pomodoroButton")->property("title").toString(), QStringLiteral("Pausa"));
    EXPECT_DOUBLE_EQ(child("pomodoroRing")->property("length").toDouble(), 0.8);

    timer->pause();
    EXPECT_EQ(child("pomodoroButton")->property("title").toString(), QStringLiteral("Riprendi"));
    EXPECT_TRUE(child("pomodoroPauseGlyph")->isVisible());
    timer->togglePause();
    // A stop after resuming shows the farewell and disables the button while the stop plays.
    timer->stop();
    EXPECT_TRUE(child("pomodoroFarewell")->isVisible());
    EXPECT_TRUE(child("pomodoroButton")->property("disabled").toBool());
}

TEST_F(PomodoroViewsTest, TheCompletedCardReportsTheSessionLength)
{
    timer->start(25);
    scheduler->advance(1500);
    ASSERT_TRUE(stageView(QStringLiteral("PomodoroCard"), PomodoroCards::pomodoro(true), QSizeF(380, 128)));
    EXPECT_EQ(text("pomodoroDoneTitle"), QStringLiteral("Tempo scaduto"));
    EXPECT_EQ(text("pomodoroDoneSubtitle"), QStringLiteral("Pomodoro da 25 min completato"));
    EXPECT_FALSE(child("pomodoroRing")->isVisible());
    // On the completed card the button starts the session again.
    press("pomodoroButton");
    EXPECT_EQ(timer->state().phase, PomodoroTimer::State::Phase::running) << "Ricomincia";
}

TEST_F(PomodoroViewsTest, TheCountdownPausedAtSevenAndAHalfSeconds)
{
    timer->start(1);
    // With 7.5 s of the minute left while paused, the number rounds up to 8, the ring is 7.5/10 =
    // 0.75 and no beat scales the number.
    scheduler->advance(52.5);
    timer->pause();
    ASSERT_TRUE(stageView(QStringLiteral("PomodoroCountdownDot"), PomodoroCards::pomodoroCountdown(), QSizeF(56, 56)));
    EXPECT_EQ(text("countdownNumber"), QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(child("countdownRing")->property("length").toDouble(), 0.75);
    EXPECT_DOUBLE_EQ(child("countdownNumber")->property("scale").toDouble(), 1);
}
