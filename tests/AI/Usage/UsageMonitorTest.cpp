/*
 * Drives AIUsageMonitor through the UsageMonitorTest fixture. Its fake backend answers reads
 * through the local tool (cli) or the web with set snapshots or failures, counts calls per road
 * and can hold a read open until release. A scheduler clock is moved with advance and settle, and
 * raised alerts collect in alerts. The tests cover polling every pollInterval, alerts once per
 * level per window with the record surviving a new monitor, an extra read soon after a near reset,
 * and stop cancelling reads and timers. They also cover one read at a time, web before the local
 * sign-in, failure texts, a twelve-line log, web sign-out, and the card helpers that read the
 * shared monitor.
 */
#include "AI/Usage/AIUsageAlertRules.h"
#include "MonitorTestSupport.h"
#include "Notch/Core/CardTraits.h"

#include <gtest/gtest.h>

using Event = AIUsageAlert::Event;
using Kind = AIUsageStatus::Kind;

TEST_F(UsageMonitorTest, StartsWithAReadAndPollsEveryFiveMinutes)
{
    backend->cliAnswer = usage(41.6, std::nullopt, 7.2);
    // The monitor is off until started and shows loading while its first read is under way.
    EXPECT_EQ(monitor->status().kind, Kind::off);
    monitor->start();
    EXPECT_EQ(monitor->status().kind, Kind::loading);
    settle();
    EXPECT_EQ(backend->cliCalls, 1);
    EXPECT_EQ(monitor->status().kind, Kind::ok);
    ASSERT_TRUE(monitor->snapshot());
    // Log lines round percentages to whole numbers, so 41.6 shows as 42 and 7.2 as 7.
    EXPECT_TRUE(monitor->log().last().endsWith(QStringLiteral(" Claude Code: Corrente 42%, Settimanale 7%")));
    // Each log line starts with the local time as HH:mm followed by a space.
    EXPECT_EQ(monitor->log().last().left(6), scheduler->now().toLocalDateTime().toString(QStringLiteral("HH:mm ")));
    monitor->start(); // already started
    // The next poll comes 300 s after the first read: none at 299 s, one at 300 s, and then one
    // every 300 s.
    advance(299);
    EXPECT_EQ(backend->cliCalls, 1);
    advance(1);
    EXPECT_EQ(backend->cliCalls, 2);
    advance(300);
    advance(300);
    EXPECT_EQ(backend->cliCalls, 4);
}

TEST_F(UsageMonitorTest, AlertsOncePerLevelInAWindow)
{
    // The window end is about four hours ahead, rounded to a whole hour, so every step shares one
    // reset tag.
    const Date windowEnd = Date::fromUnix(std::round(scheduler->now().addingSeconds(4 * 3600).toUnix() / 3600) * 3600);
    const QString tag = AIUsageAlertRules::resetTag(windowEnd);
    struct Step
    {
        const char *name;
        double percent;
        QList<Event> raised;
        QString record;
    };
    // The record is written even at level 0. Near fires at exactly 90 and full at 100, each only
    // once, and falling back to 95 raises nothing.
    const QList<Step> steps = {
        {"89.9: nothing", 89.9, {}, tag + QStringLiteral(":0")},
        {"90: near", 90, {Event::near}, tag + QStringLiteral(":1")},
        {"90.5: nothing more", 90.5, {}, tag + QStringLiteral(":1")},
        {"100: full", 100, {Event::full}, tag + QStringLiteral(":2")},
        {"back to 95: nothing", 95, {}, tag + QStringLiteral(":2")},
    };
    monitor->start();
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        alerts.clear();
        backend->cliAnswer = usage(step.percent, windowEnd);
        advance(AIUsageMonitor::pollInterval);
        EXPECT_EQ(events(), step.raised);
        EXPECT_EQ(recordEntry(QStringLiteral("five_hour")), step.record);
    }
    EXPECT_TRUE(monitor->log().join('\n').contains(QStringLiteral("avviso full · Corrente")));

    // The window starts again: a reset, and the new window may warn again.
    alerts.clear();
    // A new window five hours later with usage at 0 reads as a reset; the alert carries the limit
    // key and the snapshot the monitor now holds.
    const Date nextEnd = windowEnd.addingSeconds(5 * 3600);
    backend->cliAnswer = usage(0, nextEnd);
    advance(AIUsageMonitor::pollInterval);
    ASSERT_EQ(events(), QList<Event>{Event::reset});
    EXPECT_EQ(alerts.first().limit.key, QStringLiteral("five_hour"));
    EXPECT_EQ(alerts.first().snapshot, *monitor->snapshot());
    alerts.clear();
    // The new window has a new tag, so 91 warns near again.
    backend->cliAnswer = usage(91, nextEnd);
    advance(AIUsageMonitor::pollInterval);
    EXPECT_EQ(events(), QList<Event>{Event::near});
}

TEST_F(UsageMonitorTest, RecordSurvivesARestart)
{
    const Date windowEnd = scheduler->now().addingSeconds(3 * 3600);
    backend->cliAnswer = usage(93, windowEnd);
    read();
    EXPECT_EQ(events(), QList<Event>{Event::near});
    // make builds a new monitor, yet the stored record still holds this tag at level 1, so the
    // same 93 adds no alert to the list.
    make(AITool::claude);
    backend->cliAnswer = usage(93, windowEnd);
    read();
    EXPECT_EQ(events(), QList<Event>{Event::near}); // nothing new
}

TEST_F(UsageMonitorTest, RelativeResetTimesDoNotRaiseFalseAlerts)
{
    // Reset times computed from "seconds from now" wander by a second or two between reads; an hour
    // boundary between two of them used to give the window a new tag and a second near alert, and a
    // usage drop in a rolling window used to count as a reset.
    const Date hour = Date::fromUnix(std::ceil(scheduler->now().addingSeconds(3 * 3600).toUnix() / 3600) * 3600);
    backend->cliAnswer = usage(95, hour.addingSeconds(-0.4));
    read();
    EXPECT_EQ(events(), QList<Event>{Event::near});
    alerts.clear();
    backend->cliAnswer = usage(96, hour.addingSeconds(0.3));
    read();
    // 96 and then 90 with drifting reset times: no second near, and the fall from 96 to 90 is not
    // taken as a reset.
    backend->cliAnswer = usage(90, hour.addingSeconds(1.9));
    read();
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(UsageMonitorTest, ReadsAgainShortlyAfterANearReset)
{
    struct Row
    {
        const char *name;
        double resetIn;
        bool extraRead;
    };
    // An extra read is scheduled when the reset is 339 s away or less, but not at 340 s or when it
    // has already passed.
    const QList<Row> rows = {
        {"in 100 s", 100, true}, {"in 339 s", 339, true}, {"in 340 s", 340, false}, {"in the past", -30, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        make(AITool::claude);
        backend->cliAnswer = usage(10, scheduler->now().addingSeconds(row.resetIn));
        monitor->start();
        settle();
        ASSERT_EQ(backend->cliCalls, 1);
        defaults->flush();                                           // its delayed write is no timer of the monitor
        EXPECT_EQ(scheduler->pendingCount(), row.extraRead ? 2 : 1); // the poll, and the extra read
        // Only rows whose extra read falls before the next poll have its timing checked: it fires
        // resetReadDelay after the reset time, and not half a second earlier.
        if (row.extraRead && row.resetIn < AIUsageMonitor::pollInterval - AIUsageMonitor::resetReadDelay) {
            advance(row.resetIn + AIUsageMonitor::resetReadDelay - 0.5);
            EXPECT_EQ(backend->cliCalls, 1);
            advance(0.5);
            EXPECT_EQ(backend->cliCalls, 2);
        }
        monitor->stop();
    }
}

TEST_F(UsageMonitorTest, StopDropsAReadUnderWay)
{
    backend->hold = true;
    monitor->start();
    settle();
    ASSERT_EQ(backend->held.size(), 1);
    monitor->stop();
    // The answer that arrives after stop is ignored: no snapshot, status off, no alerts and no
    // record entry.
    backend->release(usage(95, scheduler->now().addingSeconds(3600)));
    settle();
    EXPECT_EQ(monitor->snapshot(), std::nullopt);
    EXPECT_EQ(monitor->status().kind, Kind::off);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(recordEntry(QStringLiteral("five_hour")).isEmpty());

    // Starting again reads at once; the dropped read does not hold it back.
    backend->hold = false;
    backend->cliAnswer = usage(20);
    monitor->start();
    settle();
    EXPECT_EQ(backend->cliCalls, 2);
    EXPECT_EQ(monitor->status().kind, Kind::ok);
}

TEST_F(UsageMonitorTest, StopCancelsTheReadAfterAReset)
{
    // A reset 100 s ahead schedules an extra read; stop cancels it along with the poll and clears
    // the snapshot.
    backend->cliAnswer = usage(10, scheduler->now().addingSeconds(100));
    monitor->start();
    settle();
    monitor->stop();
    advance(1000);
    EXPECT_EQ(backend->cliCalls, 1);
    EXPECT_EQ(monitor->snapshot(), std::nullopt);
}

TEST_F(UsageMonitorTest, OneReadAtATime)
{
    backend->hold = true;
    monitor->start();
    settle();
    bool dropped = false;
    // While a read is held open, refresh runs its callback at once and starts nothing.
    monitor->refresh([&] { dropped = true; });
    EXPECT_TRUE(dropped);
    // The poll that falls due during the held read starts no second read either.
    advance(AIUsageMonitor::pollInterval);
    EXPECT_EQ(backend->cliCalls, 1);
    backend->release(usage(5));
    settle();
    EXPECT_EQ(monitor->status().kind, Kind::ok);
}

TEST_F(UsageMonitorTest, RefreshIfStale)
{
    backend->cliAnswer = usage(5);
    monitor->refreshIfStale(60); // stopped: never reads
    settle();
    EXPECT_EQ(backend->cliCalls, 0);
    monitor->start();
    settle();
    // A snapshot that is 59 s old is not stale for a limit of 60; one that is 60 s old is.
    advance(59);
    monitor->refreshIfStale(60);
    settle();
    EXPECT_EQ(backend->cliCalls, 1);
    advance(1);
    monitor->refreshIfStale(60);
    settle();
    EXPECT_EQ(backend->cliCalls, 2);
}

TEST_F(UsageMonitorTest, WebFirstThenTheToolsOwnSignIn)
{
    web->setLoggedIn(true);
    backend->webAnswer = usage(30, std::nullopt, std::nullopt, std::nullopt, AIUsageSource::web);
    backend->cliAnswer = usage(31);
    read();
    EXPECT_EQ(backend->webCalls, 1);
    EXPECT_EQ(backend->cliCalls, 0);
    EXPECT_EQ(monitor->snapshot()->source, AIUsageSource::web);
    // When the web road answers, cli is never called, and the status line names the web source.
    EXPECT_EQ(monitor->statusLine(), QStringLiteral("Tramite claude.ai."));
    EXPECT_EQ(web->forgetProbedLoginCalls(), 0);

    // A web needsLogin falls back to the local tool within the same read and marks the web as
    // signed out.
    backend->webAnswer = AIUsageFailure::of(AIUsageError::Kind::needsLogin);
    read();
    EXPECT_EQ(backend->webCalls, 2);
    EXPECT_EQ(backend->cliCalls, 1);
    EXPECT_FALSE(monitor->webLoggedIn());
    EXPECT_EQ(monitor->snapshot()->source, AIUsageSource::cli);
    // A sign-in that only the page's probe vouched for used to outlive this answer, so the web
    // road stayed "signed in" and no sign-in was ever asked for again.
    EXPECT_EQ(web->forgetProbedLoginCalls(), 1);
}

TEST_F(UsageMonitorTest, NoSignInAnywhere)
{
    backend->cliPresent = false;
    // With no local tool and no web sign-in set, the monitor asks for sign-in without calling
    // either road.
    read();
    EXPECT_EQ(monitor->status().kind, Kind::needsLogin);
    EXPECT_TRUE(monitor->log().last().endsWith(QStringLiteral(" nessun accesso")));
    EXPECT_EQ(backend->cliCalls + backend->webCalls, 0);
}

TEST_F(UsageMonitorTest, FailuresListEveryRoad)
{
    make(AITool::codex);
    web->setLoggedIn(true);
    backend->webAnswer = AIUsageFailure::of(AIUsageError::Kind::needsLogin);
    backend->cliAnswer = AIUsageFailure::of(AIUsageError::Kind::unauthorized);
    read();
    // Failures from each road are joined by a middle dot, each prefixed with its road name:
    // ChatGPT for the web and Codex for the local tool.
    const QString expected = QStringLiteral("ChatGPT: serve l'accesso · Codex: accesso scaduto");
    EXPECT_EQ(monitor->status(), AIUsageStatus::failed(expected));
    EXPECT_TRUE(monitor->log().last().endsWith(QLatin1Char(' ') + expected));

    // Once the web is signed out, only the local failure is listed.
    backend->cliAnswer = AIUsageFailure::transport(QStringLiteral("Connection refused"));
    web->setLoggedIn(false);
    read();
    EXPECT_EQ(monitor->status(), AIUsageStatus::failed(QStringLiteral("Codex: Connection refused")));
}

TEST_F(UsageMonitorTest, FailedReadKeepsTheOlderSnapshot)
{
    backend->cliAnswer = usage(12);
    read();
    backend->cliAnswer = AIUsageFailure::of(AIUsageError::Kind::rateLimited);
    read();
    EXPECT_EQ(monitor->status().kind, Kind::failed);
    ASSERT_TRUE(monitor->snapshot());
    // The status line still names the source of the snapshot that was kept, and the status text
    // adds the prefix errore: to the failure.
    EXPECT_EQ(monitor->statusLine(), QStringLiteral("Tramite Claude Code."));
    EXPECT_EQ(monitor->statusText(),
              QStringLiteral("errore: Claude Code: troppe richieste, riprovo tra qualche minuto"));
}

TEST_F(UsageMonitorTest, DiaryKeepsTwelveLines)
{
    for (int i = 0; i < 13; ++i) {
        backend->cliAnswer = usage(i);
        read();
    }
    // Thirteen reads leave twelve lines: the line for 0% is dropped and the oldest kept line is
    // 1%.
    ASSERT_EQ(monitor->log().size(), 12);
    EXPECT_TRUE(monitor->log().first().endsWith(QStringLiteral("Corrente 1%")));
    EXPECT_TRUE(monitor->log().last().endsWith(QStringLiteral("Corrente 12%")));
}

TEST_F(UsageMonitorTest, SignInAndSignOutOfTheWeb)
{
    backend->webAnswer = usage(44, std::nullopt, std::nullopt, std::nullopt, AIUsageSource::web);
    // Completing the web sign-in starts a read by itself; no read call is made in between.
    web->completeLogin();
    EXPECT_TRUE(monitor->webLoggedIn());
    settle();
    EXPECT_EQ(backend->webCalls, 1);
    EXPECT_EQ(monitor->snapshot()->source, AIUsageSource::web);

    bool signedOut = false;
    // Signing out finishes asynchronously and drops the snapshot because it came from the web,
    // while the status is left as it was.
    monitor->signOutWeb([&] { signedOut = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return signedOut; }, 5000));
    EXPECT_EQ(web->signOutCalls(), 1);
    EXPECT_FALSE(monitor->webLoggedIn());
    EXPECT_EQ(monitor->snapshot(), std::nullopt);
    EXPECT_EQ(monitor->status().kind, Kind::ok); // left as it was

    backend->cliAnswer = usage(3);
    read();
    monitor->signOutWeb();
    settle();
    EXPECT_TRUE(monitor->snapshot()); // a local snapshot stays
}

TEST_F(UsageMonitorTest, UsageCardsFollowTheMonitor)
{
    // Registers the fixture's monitor for claude, so the card helpers below read its snapshot; the
    // registration is cleared at the end so it does not outlive the monitor.
    AIUsageMonitor::setShared(AITool::claude, monitor.get());
    AIUsageCardInfo info;
    info.tool = AITool::claude;
    // With no snapshot the card is 84 high; with session and weekly it is 144 high, and with a
    // model limit as well it is 188 high.
    EXPECT_EQ(aiUsageCardSize(info), QSizeF(380, 84));
    EXPECT_EQ(aiUsageCurrentSnapshot(info), std::nullopt);

    backend->cliAnswer = usage(50, std::nullopt, 20);
    read();
    EXPECT_EQ(aiUsageCardSize(info), QSizeF(380, 144));
    EXPECT_EQ(aiUsageCurrentSnapshot(info), monitor->snapshot());
    EXPECT_EQ(CardTraits::liveUsageSnapshot(AITool::claude), monitor->snapshot()); // the notch model sees it too

    AIUsageSnapshot demo = usage(34, std::nullopt, 58, std::nullopt, AIUsageSource::demo);
    demo.model =
        AIUsageLimit{AIUsageLimit::Kind::model, QStringLiteral("seven_day_fable"), QStringLiteral("Fable"), 12, {}};
    // A snapshot set on the card info wins over the monitor's snapshot.
    info.snapshot = demo;
    EXPECT_EQ(aiUsageCurrentSnapshot(info), demo);
    EXPECT_EQ(aiUsageCardSize(info), QSizeF(380, 188));
    AIUsageMonitor::setShared(AITool::claude, nullptr);
}
