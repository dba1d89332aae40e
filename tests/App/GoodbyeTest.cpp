#include "App/ShellTestSupport.h"

#include <cmath>

namespace {

const QString kGoodbyeTitle = QStringLiteral("Ciao, a presto");

} // namespace

class GoodbyeTest : public ShellTest
{
protected:
    // A launched application whose greeting has come and gone.
    AppDelegate &launched()
    {
        setSetupDone(true);
        AppDelegate &app = makeDelegate();
        app.finishLaunching();
        advanceTo(10);
        EXPECT_EQ(model().phase(), NotchModel::Phase::idle);
        QObject::connect(&model(), &NotchModel::phaseChanged, &model(), [this] {
            if (model().phase() == NotchModel::Phase::retracting && model().current()
                && model().current()->title == kGoodbyeTitle && retractingAt < 0)
                retractingAt = scheduler->uptime() - t0;
        });
        return app;
    }

    bool goodbyeShown() const
    {
        for (const Shown &entry : shown) {
            if (entry.card.title == kGoodbyeTitle)
                return true;
        }
        return false;
    }

    double retractingAt = -1;
};

TEST_F(GoodbyeTest, TheGoodbyePlaysOutThenTheApplicationLeavesAtTheNextPollAndFortyFiveHundredths)
{
    AppDelegate &app = launched();
    const double quitAt = 10;
    EXPECT_EQ(app.requestQuit(), AppDelegate::TerminateReply::later);
    EXPECT_TRUE(app.isSayingGoodbye());
    EXPECT_TRUE(terminatedAt.isEmpty());
    advanceTo(20);

    ASSERT_TRUE(goodbyeShown());
    const NotchNotification &goodbye = shown.last().card;
    EXPECT_EQ(goodbye.holdSeconds, 1.4);
    EXPECT_TRUE(goodbye.wave);
    ASSERT_GT(retractingAt, quitAt);
    ASSERT_EQ(terminatedAt.size(), 1);
    // The first 0.05 s poll at or after the retract, then 0.45 s more.
    const double afterPoll = terminatedAt.first() - 0.45;
    EXPECT_GE(afterPoll, retractingAt - 1e-6);
    EXPECT_LE(afterPoll, retractingAt + 0.05 + 1e-6);
    const double polls = (afterPoll - quitAt) / 0.05;
    EXPECT_NEAR(polls, std::round(polls), 1e-6) << "a whole number of polls";
    EXPECT_LT(terminatedAt.first() - quitAt, 6.5);
}

TEST_F(GoodbyeTest, AGoodbyeThatNeverBecomesCurrentGivesUpAfterTwoSeconds)
{
    launched();
    model().post(NotchNotification(QStringLiteral("Mail"), QStringLiteral("x"), QString(),
                                   NotchNotification::Icon::symbol(QStringLiteral("envelope.fill"), Qt::blue)));
    scheduler->advance(0);
    ASSERT_EQ(model().phase(), NotchModel::Phase::dropping);
    EXPECT_EQ(delegate->requestQuit(), AppDelegate::TerminateReply::later);
    // The queue is flushed before the goodbye's turn comes.
    model().queue.clear();
    advanceTo(20);
    EXPECT_FALSE(goodbyeShown());
    ASSERT_EQ(terminatedAt.size(), 1);
    // The first poll past 2.0 s (the wall clock's rounding decides between the two).
    EXPECT_GE(terminatedAt.first() - 10, 2.0 - 1e-6);
    EXPECT_LE(terminatedAt.first() - 10, 2.05 + 1e-6);
}

TEST_F(GoodbyeTest, AGoodbyeStuckOnScreenQuitsAtTheSixSecondCap)
{
    launched();
    delegate->requestQuit();
    scheduler->advance(0.01);
    ASSERT_TRUE(model().current() && model().current()->title == kGoodbyeTitle);
    // The pointer rests on the card: its hold never runs out.
    model().setIsHoveringCard(true);
    advanceTo(30);
    ASSERT_EQ(terminatedAt.size(), 1);
    EXPECT_GE(terminatedAt.first() - 10, 6.0 - 1e-9);
    EXPECT_LE(terminatedAt.first() - 10, 6.05 + 1e-9);
}

TEST_F(GoodbyeTest, ACardTakingTheGoodbyesPlaceEndsTheWaitAtTheNextPoll)
{
    launched();
    delegate->requestQuit();
    advanceTo(10.5);
    ASSERT_TRUE(model().current() && model().current()->title == kGoodbyeTitle);
    ASSERT_TRUE(terminatedAt.isEmpty());
    advanceTo(10.52);
    model().replaceAll(NotchNotification(QStringLiteral("Mail"), QStringLiteral("x"), QString(),
                                         NotchNotification::Icon::symbol(QStringLiteral("envelope.fill"), Qt::blue)));
    advanceTo(20);
    ASSERT_EQ(terminatedAt.size(), 1);
    EXPECT_NEAR(terminatedAt.first(), 10.55, 1e-6);
}

TEST_F(GoodbyeTest, QuittingTwiceLeavesAtTheSecondRequest)
{
    AppDelegate &app = launched();
    app.requestQuit();
    advanceTo(10.3);
    EXPECT_EQ(app.requestQuit(), AppDelegate::TerminateReply::now);
    ASSERT_EQ(terminatedAt.size(), 1);
    EXPECT_NEAR(terminatedAt.first(), 10.3, 1e-9);
    advanceTo(20);
    EXPECT_EQ(terminatedAt.size(), 1) << "the wait's own end asks no second time";
}

TEST_F(GoodbyeTest, SkipGoodbyeQuitsAtOnceWithoutTheCard)
{
    AppDelegate &app = launched();
    skipGoodbye = true;
    EXPECT_EQ(app.requestQuit(), AppDelegate::TerminateReply::now);
    EXPECT_EQ(terminatedAt, QList<double>{10});
    advanceTo(15);
    EXPECT_FALSE(goodbyeShown());
}

TEST_F(GoodbyeTest, APowerOffSetsSkipGoodbye)
{
    AppDelegate &app = launched();
    ASSERT_TRUE(powerOff.started);
    powerOff.powerOff();
    EXPECT_TRUE(skipGoodbye);
    EXPECT_EQ(app.requestQuit(), AppDelegate::TerminateReply::now);
    advanceTo(15);
    EXPECT_FALSE(goodbyeShown());
}

TEST_F(ShellTest, QuittingBeforeTheNotchStartedLeavesAtOnce)
{
    AppDelegate &app = makeDelegate();
    app.finishLaunching();
    advanceTo(0.3);
    EXPECT_EQ(app.requestQuit(), AppDelegate::TerminateReply::now);
    EXPECT_EQ(terminatedAt.size(), 1);
    EXPECT_FALSE(app.isSayingGoodbye());
}
