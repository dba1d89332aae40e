#include "Support/Backoff.h"
#include "Support/VirtualScheduler.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A service that refuses every attempt: each attempt reports the failure again.
struct RefusingService
{
    VirtualScheduler &scheduler;
    Backoff backoff{scheduler};
    std::vector<double> attempts;
    int logged = 0;

    void attempt()
    {
        attempts.push_back(scheduler.uptime());
        fail();
    }
    void fail()
    {
        if (backoff.failed([this] { attempt(); }))
            ++logged;
    }
};

} // namespace

TEST(Backoff, WaitsDoubleFromOneSecondUpToFiveMinutesAndTheFailureIsLoggedOnce)
{
    VirtualScheduler scheduler(Date(0), 0);
    RefusingService service{scheduler};
    service.fail();
    scheduler.advance(3600);
    const std::vector<double> expected{1,    3,    7,    15,   31,   63,   127,  255,  511, 811,
                                       1111, 1411, 1711, 2011, 2311, 2611, 2911, 3211, 3511};
    EXPECT_EQ(service.attempts, expected);
    EXPECT_EQ(service.logged, 1);
    EXPECT_EQ(scheduler.pendingCount(), 1) << "one attempt waits, never more";
}

// Used to go wrong: a failure reported both by a connect call's return value and by the
// connection's state callback scheduled two retries, each of which did the same again.
TEST(Backoff, AFailureReportedTwiceMakesOneAttempt)
{
    VirtualScheduler scheduler(Date(0), 0);
    Backoff backoff(scheduler);
    int attempts = 0;
    std::function<void()> attempt = [&] {
        ++attempts;
        backoff.failed(attempt);
        backoff.failed(attempt);
    };
    backoff.failed(attempt);
    backoff.failed(attempt);
    scheduler.advance(1000);
    EXPECT_EQ(attempts, 10) << "attempts at 1, 3, 7, 15 … 511, 811 s: no storm";
    EXPECT_EQ(scheduler.pendingCount(), 1);
}

TEST(Backoff, SuccessStartsTheRhythmAgainAndSaysThatFailuresCameBefore)
{
    VirtualScheduler scheduler(Date(0), 0);
    Backoff backoff(scheduler);
    int attempts = 0;
    EXPECT_FALSE(backoff.succeeded()) << "nothing failed yet";
    EXPECT_TRUE(backoff.failed([&] { ++attempts; }));
    scheduler.advance(1);
    EXPECT_FALSE(backoff.failed([&] { ++attempts; }));
    EXPECT_DOUBLE_EQ(backoff.nextWait(), 4);
    EXPECT_TRUE(backoff.succeeded());
    EXPECT_FALSE(backoff.isWaiting()) << "the waiting attempt is dropped";
    EXPECT_EQ(backoff.failures(), 0);
    EXPECT_DOUBLE_EQ(backoff.nextWait(), 1);
    scheduler.advance(10);
    EXPECT_EQ(attempts, 1);
}

TEST(Backoff, TheServicesOwnSignalRunsTheWaitingAttemptAtOnce)
{
    VirtualScheduler scheduler(Date(0), 0);
    Backoff backoff(scheduler);
    double attemptedAt = -1;
    backoff.retryNow();
    EXPECT_EQ(attemptedAt, -1) << "no attempt waits: nothing to run";
    for (int i = 0; i < 5; ++i) {
        backoff.failed([] {});
        scheduler.advance(backoff.nextWait());
    }
    backoff.failed([&] { attemptedAt = scheduler.uptime(); });
    const double before = scheduler.uptime();
    scheduler.advance(0.5);
    backoff.retryNow();
    EXPECT_DOUBLE_EQ(attemptedAt, before + 0.5);
    scheduler.advance(1000);
    EXPECT_DOUBLE_EQ(attemptedAt, before + 0.5) << "the attempt ran once";
}

TEST(Backoff, NoAttemptRunsAfterItsContextOrItselfIsGone)
{
    VirtualScheduler scheduler(Date(0), 0);
    int attempts = 0;
    {
        auto *context = new QObject;
        Backoff backoff(scheduler, context);
        backoff.failed([&] { ++attempts; });
        delete context;
        scheduler.advance(2);
    }
    {
        Backoff backoff(scheduler);
        backoff.failed([&] { ++attempts; });
    }
    scheduler.advance(10);
    EXPECT_EQ(attempts, 0);
    EXPECT_EQ(scheduler.pendingCount(), 0);
}
