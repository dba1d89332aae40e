/*
 * Tests UpdateChecker's scheduling and feed parsing against a loopback UpdateServer. makeChecker
 * wires each checker to the fixture's server, defaults, virtual scheduler and manual sleep/wake
 * source, and records announced cards and opened URLs. Automatic checks are driven by advancing
 * virtual time and by start, checkIfDue, didBecomeActive and wakes; the HTTP transfer itself runs
 * in real time, so settle() waits on stateChanged. Settings such as lastUpdateCheck and
 * latestKnownVersion live in the shared defaults, which is how a new checker instance stands in
 * for a restart.
 */
#include "App/UpdateChecker.h"
#include "Platform/SleepWakeSource.h"
#include "UpdateServer.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

namespace {

class UpdateCheckerTest : public VirtualTimeTest
{
protected:
    // Every checker records into the same cards and opened lists, so a second checker in one test
    // adds to what the first recorded.
    std::unique_ptr<UpdateChecker> makeChecker(const QString &running = QStringLiteral("1.9"))
    {
        auto checker = std::make_unique<UpdateChecker>(UpdateEndpoints{server.host(), server.trusted()}, defaults.get(),
                                                       scheduler.get());
        checker->setRunningVersion(running);
        checker->setSleepWakeSource(&wake);
        checker->onUpdateAvailable = [this](const NotchNotification &card) { cards << card; };
        checker->openUrl = [this](const QUrl &url) { opened << url; };
        return checker;
    }

    // The transfer runs in real time: waits for the check under way to end.
    static bool settle(UpdateChecker &checker)
    {
        // Each change may take up to 10 s; false means the check never ended.
        QSignalSpy changed(&checker, &UpdateChecking::stateChanged);
        while (checker.state() == UpdateChecking::State::checking) {
            if (!changed.wait(10000))
                return false;
        }
        return true;
    }

    // Advances virtual time a second at a time until an automatic check starts (so its 15 s
    // time-out does not run out within the same step); the seconds it took, or −1.
    double advanceUntilChecking(UpdateChecker &checker, double limit)
    {
        // Returns the number of one-second steps taken before the state became checking: 0 if a
        // check is already running, 3 if it starts after the third advance, and −1 if none starts
        // within limit.
        for (double waited = 0; waited <= limit; waited += 1) {
            if (checker.state() == UpdateChecking::State::checking)
                return waited;
            scheduler->advance(1);
        }
        return -1;
    }

    void serveFeed(const QByteArray &body) { server.serve("/versione.json", 200, body); }

    UpdateServer server;
    ManualSleepWakeSource wake;
    QList<NotchNotification> cards;
    QList<QUrl> opened;
};

TEST_F(UpdateCheckerTest, ANewerReleaseIsAnnouncedOnceOverTwoAutomaticChecksAndARestart)
{
    // The feed's 1.10 counts as newer than 1.9, so versions are compared part by part as numbers
    // (10 > 9), not as text.
    serveFeed(R"({"version":"1.10","novita":["Schede più veloci"]})");
    {
        auto checker = makeChecker();
        checker->start();
        // The first automatic check fires once firstCheckDelay has passed after start.
        scheduler->advance(UpdateChecker::firstCheckDelay);
        ASSERT_TRUE(settle(*checker));
        EXPECT_EQ(checker->state(), UpdateChecking::State::available);
        EXPECT_EQ(checker->availableVersion(), QStringLiteral("1.10"));
        ASSERT_EQ(cards.size(), 1);
        EXPECT_EQ(cards[0].title, QStringLiteral("Aggiornamento disponibile"));
        EXPECT_EQ(cards[0].body, QStringLiteral("Quillanthor 1.10: Schede più veloci"));
        EXPECT_EQ(cards[0].url, updateCardURL);
        EXPECT_EQ(cards[0].kind, NotchNotification::Kind::standard);

        // A second automatic check comes within two success spacings; it finds the same version
        // and announces nothing.
        EXPECT_GT(advanceUntilChecking(*checker, 2 * UpdateChecker::successSpacing), 0);
        ASSERT_TRUE(settle(*checker));
        EXPECT_EQ(server.count("/versione.json"), 2);
        EXPECT_EQ(cards.size(), 1) << "the same version is announced once";
        EXPECT_TRUE(checker->hasUpdate());
    }
    // The new checker reads the stored latest version at construction, before any request.
    auto restarted = makeChecker();
    EXPECT_EQ(restarted->latestKnown(), QStringLiteral("1.10"));
    EXPECT_TRUE(restarted->hasUpdate()) << "the next launch knows of the offer before any check";
    restarted->start();
    EXPECT_GT(advanceUntilChecking(*restarted, 2 * UpdateChecker::successSpacing), 0);
    ASSERT_TRUE(settle(*restarted));
    EXPECT_EQ(server.count("/versione.json"), 3);
    EXPECT_EQ(cards.size(), 1) << "nor after a restart";
}

TEST_F(UpdateCheckerTest, SameVersionWithAnExtraZeroIsUpToDate)
{
    // 1.2 and 1.2.0 compare equal, so a missing part counts as zero.
    serveFeed(R"({"version":"1.2"})");
    auto checker = makeChecker(QStringLiteral("1.2.0"));
    int upToDate = 0;
    checker->onUpToDate = [&] { ++upToDate; };
    // check(true, …) is the manual form; check(false, …) announces like an automatic check, as the
    // blank-highlights case shows.
    checker->check(true, nullptr);
    ASSERT_TRUE(settle(*checker));
    EXPECT_EQ(checker->state(), UpdateChecking::State::upToDate);
    EXPECT_EQ(upToDate, 1);
    EXPECT_TRUE(checker->isCurrent());
    EXPECT_FALSE(checker->hasUpdate());
    EXPECT_TRUE(cards.isEmpty());
}

TEST_F(UpdateCheckerTest, AMissingFeedFailsAndKeepsWhatTheLastCheckFound)
{
    // Seeds a successful check from two hours ago that knew of 1.8.
    const Date earlier = scheduler->now().addingSeconds(-7200);
    defaults->set(QStringLiteral("lastUpdateCheck"), earlier.toUnix());
    defaults->set(QStringLiteral("latestKnownVersion"), QStringLiteral("1.8"));
    auto checker = makeChecker();
    ASSERT_TRUE(checker->lastCheck());
    checker->check(true, nullptr);
    ASSERT_TRUE(settle(*checker));
    EXPECT_EQ(server.count("/versione.json"), 1);
    EXPECT_EQ(checker->state(), UpdateChecking::State::failed);
    // A failure leaves lastCheck and latestKnown as they were; latest() is empty because this run
    // found nothing.
    EXPECT_NEAR(checker->lastCheck()->seconds(), earlier.seconds(), 1e-3);
    EXPECT_EQ(checker->latestKnown(), QStringLiteral("1.8"));
    EXPECT_FALSE(checker->latest());
}

TEST_F(UpdateCheckerTest, BadFeedsAndASilentHostFail)
{
    struct Case
    {
        const char *name;
        int status;
        QByteArray body;
    };
    // Each case must end in failed without recording a lastCheck, because only a successful check
    // sets it.
    const Case cases[] = {{"server error", 500, R"({"version":"9"})"},
                          {"not json", 200, "<html></html>"},
                          {"no version", 200, R"({"notes":"x"})"},
                          {"mistyped", 200, R"({"version":["9"]})"}};
    for (const Case &c : cases) {
        server.serve("/versione.json", c.status, c.body);
        // A fresh checker per case keeps one case's state from carrying into the next.
        auto checker = makeChecker();
        checker->check(false, nullptr);
        ASSERT_TRUE(settle(*checker)) << c.name;
        EXPECT_EQ(checker->state(), UpdateChecking::State::failed) << c.name;
        EXPECT_FALSE(checker->lastCheck()) << c.name;
    }
    server.stall("/versione.json");
    auto checker = makeChecker();
    checker->check(true, nullptr);
    // The stalled request fails only after requestTimeout of virtual time.
    scheduler->advance(UpdateChecker::requestTimeout);
    ASSERT_TRUE(settle(*checker));
    EXPECT_EQ(checker->state(), UpdateChecking::State::failed) << "15 s without an answer";
}

TEST_F(UpdateCheckerTest, BlankHighlightsGiveTheReadyText)
{
    // Highlights made only of whitespace are dropped, so the card falls back to the generic ready
    // text.
    serveFeed(R"({"version":"1.10","novita":["   ","\t"]})");
    auto checker = makeChecker();
    checker->check(false, nullptr);
    ASSERT_TRUE(settle(*checker));
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0].body, QStringLiteral("Quillanthor 1.10 è pronto: clicca per vedere le novità."));
}

TEST_F(UpdateCheckerTest, ARecentSuccessfulCheckHoldsAutomaticChecksForHalfAnHour)
{
    serveFeed(R"({"version":"1.9"})");
    // The last successful check was 600 s ago.
    defaults->set(QStringLiteral("lastUpdateCheck"), scheduler->now().addingSeconds(-600).toUnix());
    auto checker = makeChecker();
    checker->start();
    // This stops one second before successSpacing has passed since that check, so becoming active
    // must not trigger a request.
    scheduler->advance(UpdateChecker::successSpacing - 600 - 1);
    checker->didBecomeActive();
    EXPECT_FALSE(checker->lastAttempt()) << "no automatic request within 30 minutes of the last check";
    // The next periodic trigger, 1200 s after start, is the first one 30 minutes after the check.
    EXPECT_EQ(advanceUntilChecking(*checker, UpdateChecker::checkInterval), 1);
    ASSERT_TRUE(checker->lastAttempt());
    ASSERT_TRUE(settle(*checker));
    EXPECT_EQ(server.count("/versione.json"), 1);
}

TEST_F(UpdateCheckerTest, AFailedAttemptHoldsTheNextForTenMinutesAlsoAfterAWake)
{
    // A 503 with no body makes the first automatic attempt fail.
    server.serve("/versione.json", 503, {});
    auto checker = makeChecker();
    checker->start();
    scheduler->advance(UpdateChecker::firstCheckDelay);
    ASSERT_TRUE(settle(*checker));
    ASSERT_TRUE(checker->lastAttempt());
    const Date first = *checker->lastAttempt();
    EXPECT_EQ(checker->state(), UpdateChecking::State::failed);

    // The wake arrives 300 s after the failed attempt, counting the wakeDelay that follows it, and
    // starts no request.
    scheduler->advance(300 - UpdateChecker::wakeDelay);
    wake.wake();
    scheduler->advance(UpdateChecker::wakeDelay);
    EXPECT_EQ(checker->lastAttempt()->seconds(), first.seconds()) << "a wake 5 minutes later checks nothing";

    // At 600 s a wake does check, and the attempt time is exactly 600 s after the first.
    scheduler->advance(300 - UpdateChecker::wakeDelay);
    wake.wake();
    scheduler->advance(UpdateChecker::wakeDelay);
    ASSERT_TRUE(settle(*checker));
    EXPECT_NEAR(checker->lastAttempt()->secondsSince(first), 600, 1e-6);
    EXPECT_EQ(server.count("/versione.json"), 2);
}

TEST_F(UpdateCheckerTest, AManualCheckIgnoresTheDueRulesAndNeverAnnounces)
{
    serveFeed(R"({"version":"2.0"})");
    auto checker = makeChecker();
    checker->check(true, nullptr);
    ASSERT_TRUE(settle(*checker));
    EXPECT_EQ(checker->state(), UpdateChecking::State::available);
    EXPECT_TRUE(cards.isEmpty());
    // A manual check stores neither an attempt time nor a notified version, so it neither delays
    // automatic checks nor uses up the one announcement.
    EXPECT_FALSE(checker->lastAttempt());
    EXPECT_FALSE(defaults->contains(QStringLiteral("notifiedUpdateVersion")));
    // A later automatic check still announces the version once.
    scheduler->advance(UpdateChecker::successSpacing);
    checker->checkIfDue();
    ASSERT_TRUE(settle(*checker));
    EXPECT_EQ(cards.size(), 1);
}

TEST_F(UpdateCheckerTest, WithAutomaticChecksOffOnlyTheButtonsCheckAndSwitchingOnChecksAtOnce)
{
    serveFeed(R"({"version":"1.9"})");
    // Set before construction, because the checker reads the setting when it is built.
    defaults->set(QStringLiteral("autoCheckUpdates"), false);
    auto checker = makeChecker();
    EXPECT_FALSE(checker->autoCheck());
    checker->start();
    scheduler->advance(3600);
    EXPECT_FALSE(checker->lastAttempt());
    // Switching on starts a check at once, which is why lastAttempt is already set before
    // settling, and it stores true in defaults.
    checker->setAutoCheck(true);
    EXPECT_TRUE(checker->lastAttempt());
    EXPECT_EQ(defaults->value(QStringLiteral("autoCheckUpdates")), QJsonValue(true));
    ASSERT_TRUE(settle(*checker));
    EXPECT_EQ(checker->state(), UpdateChecking::State::upToDate);
}

TEST_F(UpdateCheckerTest, TheDownloadPageIsTheReleasePageWhenTheFeedGivesOne)
{
    auto checker = makeChecker();
    // Before any feed gives a url, the download page is the server's /scarica; afterwards it is
    // the feed's url.
    checker->openDownloadPage();
    serveFeed(R"({"version":"2.0","url":"https://quillanthor.app/2.0"})");
    checker->check(true, nullptr);
    ASSERT_TRUE(settle(*checker));
    checker->openDownloadPage();
    EXPECT_EQ(opened, (QList<QUrl>{server.url("/scarica"), QUrl(QStringLiteral("https://quillanthor.app/2.0"))}));
}

} // namespace
