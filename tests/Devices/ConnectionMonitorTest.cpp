/*
 * Drives SystemConnectionMonitor with a scripted network path source, a manual sleep/wake source
 * and the fixture's virtual scheduler, and checks three things: which alerts it raises, the texts
 * ConnectionTexts builds for them, and the lines it writes to its history. Each fixture test
 * starts the monitor on one path with startOn, then changes the path or Wi‑Fi state and advances
 * virtual time. Alerts reach the fixture's vector through onEvent. The tests pin a 4 s
 * confirmation delay for losses, silence around sleep and for 20 s after wake, and no card after a
 * manual Wi‑Fi switch-off. A loss with a fallback link gets no return card. The last test checks
 * makeNotification against a shared virtual clock.
 */
#include "Devices/SystemConnectionMonitor.h"
#include "Notch/Views/ConnectionTexts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The four positional flags tell the paths apart: the Wi‑Fi and wired paths differ only in the
// last two, and the hotspot path also sets the second.
const NetworkPath wifiPath{true, false, true, false};
const NetworkPath wiredPath{true, false, false, true};
const NetworkPath hotspotPath{true, true, true, false};
// Default construction gives the offline path that every loss in these tests moves to.
const NetworkPath offlinePath{};

// The monitor on scripted sources and virtual time, with every alert it raises.
class ConnectionMonitorTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // Raw pointers are taken before ownership moves into the monitor, so tests can keep
        // scripting both sources afterwards.
        auto ownedPaths = std::make_unique<ScriptedNetworkPathSource>();
        auto ownedSleep = std::make_unique<ManualSleepWakeSource>();
        paths = ownedPaths.get();
        sleep = ownedSleep.get();
        // The Wi‑Fi name is seeded before the monitor exists, so every alert and diary line that
        // names the network can expect "Casa".
        paths->setWifi(WifiInterfaceState{QStringLiteral("Casa"), true});
        monitor = std::make_unique<SystemConnectionMonitor>(std::move(ownedPaths), std::move(ownedSleep), *scheduler);
        // Alerts are stored by value, so later events cannot change what a test indexes.
        monitor->onEvent = [this](const ConnectionAlert &alert) { alerts.push_back(alert); };
    }
    void TearDown() override
    {
        // The monitor was built on *scheduler, so it is destroyed before the base fixture's
        // TearDown runs.
        monitor.reset();
        VirtualTimeTest::TearDown();
    }

    void startOn(const NetworkPath &path)
    {
        // The path is set before start so the monitor's first read sees it; the first test shows
        // that this first path only reaches the diary.
        paths->setPath(path);
        monitor->start();
    }
    bool diaryHas(const QString &text) const
    {
        // Lines are matched by suffix because each history line carries text ahead of the message,
        // as the "card:" line in the Wi‑Fi test shows.
        for (const QString &line : monitor->history()) {
            if (line.endsWith(text))
                return true;
        }
        return false;
    }

    ScriptedNetworkPathSource *paths = nullptr;
    ManualSleepWakeSource *sleep = nullptr;
    std::unique_ptr<SystemConnectionMonitor> monitor;
    std::vector<ConnectionAlert> alerts;
};

} // namespace

// An offline start raises no lost alert even after 10 s; it only writes the start line and leaves
// online() false.
TEST_F(ConnectionMonitorTest, TheFirstPathRaisesNothingOnlineOrOffline)
{
    startOn(offlinePath);
    scheduler->advance(10);
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(diaryHas(QStringLiteral("avvio: offline")));
    EXPECT_FALSE(monitor->online());
}

TEST_F(ConnectionMonitorTest, WifiLostForGoodThenBack)
{
    startOn(wifiPath);
    paths->setPath(offlinePath);
    // 3.9 s is just short of the 4 s confirmation delay; the next 0.1 s reaches it and exactly one
    // lost alert appears.
    scheduler->advance(3.9);
    EXPECT_TRUE(alerts.empty()) << "a loss waits 4 s";
    scheduler->advance(0.1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].event, ConnectionAlert::Event::lost);
    EXPECT_EQ(ConnectionTexts::title(alerts[0]), QStringLiteral("Connessione persa"));
    EXPECT_EQ(ConnectionTexts::detail(alerts[0]), QStringLiteral("Wi‑Fi «Casa» disconnesso"));
    // No other link is up on the offline path, so the loss carries no fallback.
    EXPECT_FALSE(alerts[0].fallback);

    scheduler->advance(600);
    // The return after 600 s raises the restored alert inside setPath itself, with no time
    // advanced, and clears shownLoss.
    paths->setPath(wifiPath);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].event, ConnectionAlert::Event::restored);
    EXPECT_EQ(ConnectionTexts::title(alerts[1]), QStringLiteral("Di nuovo online"));
    EXPECT_EQ(ConnectionTexts::detail(alerts[1]), QStringLiteral("Wi‑Fi «Casa»"));
    EXPECT_TRUE(diaryHas(QStringLiteral("card: Di nuovo online · Wi‑Fi «Casa»")));
    EXPECT_FALSE(monitor->shownLoss());
}

TEST_F(ConnectionMonitorTest, BackWithinFourSecondsRaisesNoCard)
{
    startOn(wifiPath);
    paths->setPath(offlinePath);
    // The path comes back 2 s into the 4 s wait, so the pending loss is dropped and 10 s more
    // still bring no card.
    scheduler->advance(2);
    paths->setPath(wifiPath);
    scheduler->advance(10);
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(diaryHas(QStringLiteral("tornata entro 4 s: niente card")));
}

TEST_F(ConnectionMonitorTest, LossesAroundSleepAndWakeAreSilent)
{
    startOn(wifiPath);
    // A loss just before sleep: sleep cancels it.
    paths->setPath(offlinePath);
    scheduler->advance(1);
    // Sleep comes 1 s after the loss, while it is still pending, and cancels it.
    sleep->sleep();
    scheduler->advance(10);
    EXPECT_FALSE(monitor->lossPending());
    EXPECT_TRUE(diaryHas(QStringLiteral("stop del Mac")));
    // Wake opens a 20 s quiet window.
    sleep->wake();
    EXPECT_TRUE(diaryHas(QStringLiteral("risveglio: silenzio per 20 s")));
    paths->setPath(wifiPath);
    // A loss confirmed inside the 20 s after the wake is dropped, and so is its return.
    scheduler->advance(5);
    // The loss is confirmed 9 s after wake, inside the window, so it is dropped. Its return 30 s
    // later then raises no restored card either.
    paths->setPath(offlinePath);
    scheduler->advance(4);
    EXPECT_TRUE(diaryHas(QStringLiteral("persa durante lo stop/risveglio: niente card")));
    scheduler->advance(30);
    paths->setPath(wifiPath);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ConnectionMonitorTest, WifiSwitchedOffByHandRaisesNothing)
{
    startOn(wifiPath);
    // The interface is reported switched off before the path drops, which is what makes the loss
    // count as manual.
    paths->setWifi(WifiInterfaceState{std::nullopt, false});
    paths->setPath(offlinePath);
    scheduler->advance(5);
    EXPECT_TRUE(diaryHas(QStringLiteral("Wi‑Fi spento a mano: niente card")));
    paths->setWifi(WifiInterfaceState{QStringLiteral("Casa"), true});
    paths->setPath(wifiPath);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ConnectionMonitorTest, WifiLostOnACableIsALossWithFallbackAndNoReturnCard)
{
    startOn(wifiPath);
    // Moving from Wi‑Fi to wired still confirms a Wi‑Fi loss after 4 s, with the wired link
    // recorded as fallback.
    paths->setPath(wiredPath);
    scheduler->advance(4);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fallback, ConnectionLink::wired);
    EXPECT_EQ(ConnectionTexts::title(alerts[0]), QStringLiteral("Wi‑Fi disconnesso"));
    EXPECT_EQ(ConnectionTexts::detail(alerts[0]), QStringLiteral("Sei ancora online via cavo"));
    // The comparison alert differs in link and name but shares event and fallback, and the colour
    // must match, so the link does not change it here.
    EXPECT_EQ(ConnectionTexts::eventColor(alerts[0]),
              ConnectionTexts::eventColor(ConnectionAlert{ConnectionAlert::Event::lost, ConnectionLink::hotspot,
                                                          std::nullopt, ConnectionLink::wired}));
    paths->setPath(wifiPath);
    scheduler->advance(10);
    // After a loss with a fallback, the Wi‑Fi return adds no alert yet still clears shownLoss.
    EXPECT_EQ(alerts.size(), 1u) << "no return card after a loss with a fallback";
    EXPECT_FALSE(monitor->shownLoss());
}

TEST_F(ConnectionMonitorTest, CablePulledWhileWifiUpAnnouncesNothing)
{
    startOn(wiredPath);
    // Losing the cable while Wi‑Fi stays up is never announced.
    paths->setPath(wifiPath);
    scheduler->advance(10);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ConnectionMonitorTest, TwoLossesWithinFourSecondsConfirmOnlyTheSecond)
{
    startOn(wifiPath);
    paths->setPath(wiredPath);
    scheduler->advance(2);
    // The offline change comes 2 s into the pending Wi‑Fi loss and replaces it. Only one alert
    // follows, for the wired link lost last, with no fallback.
    paths->setPath(offlinePath);
    scheduler->advance(10);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].link, ConnectionLink::wired);
    EXPECT_FALSE(alerts[0].fallback);
    EXPECT_EQ(ConnectionTexts::detail(alerts[0]), QStringLiteral("Cavo di rete scollegato"));
}

TEST_F(ConnectionMonitorTest, AReturnAfterAnHourRaisesNoCardAndClearsTheLoss)
{
    startOn(wifiPath);
    paths->setPath(offlinePath);
    scheduler->advance(4);
    ASSERT_EQ(alerts.size(), 1u);
    // The same return that raised a card after 600 s raises none after 3600 s, but still clears
    // the shown loss.
    scheduler->advance(3600);
    paths->setPath(wifiPath);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(monitor->shownLoss());
}

TEST_F(ConnectionMonitorTest, TheNameSurvivesAReadWithoutOne)
{
    startOn(hotspotPath);
    // The next read has no network name; returning within 4 s keeps the name stored from the last
    // good hotspot, and the later confirmed loss uses it.
    paths->setWifi(WifiInterfaceState{std::nullopt, true});
    paths->setPath(offlinePath);
    paths->setPath(hotspotPath); // back within 4 s: the name from the last good hotspot stays
    ASSERT_TRUE(monitor->lastGood());
    EXPECT_EQ(monitor->lastGood()->name, QStringLiteral("Casa"));
    paths->setPath(offlinePath);
    scheduler->advance(4);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(ConnectionTexts::title(alerts[0]), QStringLiteral("Hotspot disconnesso"));
    EXPECT_EQ(ConnectionTexts::detail(alerts[0]), QStringLiteral("«Casa» non raggiungibile"));
}

TEST_F(ConnectionMonitorTest, TheDiaryKeepsFourteenLines)
{
    startOn(wifiPath);
    for (int i = 0; i < 20; ++i)
        paths->setPath(i % 2 ? wifiPath : wiredPath);
    EXPECT_EQ(monitor->history().size(), SystemConnectionMonitor::diaryCap);
    EXPECT_TRUE(monitor->history().constLast().endsWith(QStringLiteral("wired → wifi")));
}

TEST_F(ConnectionMonitorTest, DiagnosticsSayStateLastNetworkAndQuiet)
{
    startOn(wifiPath);
    // Right after wake the diagnostics report the quiet state.
    sleep->wake();
    const QString text = monitor->diagnostics();
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "Connessione: wifi · ultima rete wifi «Casa»\n  monitor: attivo · in silenzio (stop/risveglio)")))
        << text.toStdString();
    // 21 s takes the clock past the 20 s window, so the quiet marker is gone. With no Wi‑Fi state,
    // the wired network is reported without a name.
    scheduler->advance(21);
    paths->setWifi(std::nullopt);
    paths->setPath(wiredPath);
    EXPECT_TRUE(monitor->diagnostics().startsWith(
        QStringLiteral("Connessione: wired · ultima rete wired (nome non disponibile)\n  monitor: attivo\n")));
}

// A plain test with no fixture: it installs its own clock as the shared scheduler so card.date can
// equal clock.now(), and clears it at the end.
TEST(ConnectionCardRecord, CarriesTheAlertTextsSymbolAndSettingsLink)
{
    VirtualScheduler clock;
    Scheduler::setShared(&clock);
    const ConnectionAlert lost{ConnectionAlert::Event::lost, ConnectionLink::wifi, QStringLiteral("Casa"),
                               std::nullopt};
    const NotchNotification card = SystemConnectionMonitor::makeNotification(lost);
    EXPECT_EQ(card.kind, NotchNotification::Kind::connection);
    EXPECT_EQ(card.appName, QStringLiteral("Connessione"));
    EXPECT_EQ(card.title, QStringLiteral("Connessione persa"));
    EXPECT_EQ(card.body, QStringLiteral("Wi‑Fi «Casa» disconnesso"));
    ASSERT_TRUE(card.icon.asSymbol());
    EXPECT_EQ(card.icon.asSymbol()->name, QStringLiteral("wifi.slash"));
    EXPECT_EQ(card.icon.asSymbol()->tint, ConnectionTexts::eventColor(lost));
    EXPECT_EQ(card.url, QUrl(QStringLiteral("x-apple.systempreferences:com.apple.wifi-settings-extension")));
    EXPECT_EQ(card.connection, lost);
    EXPECT_EQ(card.date, clock.now());
    // Connection cards leave every device-, phone- and battery-specific field unset and start with
    // a stack count of 1.
    EXPECT_FALSE(card.bundleIdentifier || card.macBattery || card.phone || card.device || card.holdSeconds);
    EXPECT_EQ(card.stackCount, 1);

    const NotchNotification back = SystemConnectionMonitor::makeNotification(
        ConnectionAlert{ConnectionAlert::Event::restored, ConnectionLink::wired, std::nullopt, std::nullopt});
    // A restored wired alert changes both the symbol and the settings link.
    EXPECT_EQ(back.icon.asSymbol()->name, QStringLiteral("network"));
    EXPECT_EQ(back.url, QUrl(QStringLiteral("x-apple.systempreferences:com.apple.Network-Settings.extension")));
    Scheduler::setShared(nullptr);
}
