/*
 * Drives SystemMacBatteryMonitor through scripted power-source readings on virtual time and
 * records every alert it raises: low, critical, pluggedIn and full. It also checks the history
 * diary, the diagnostics text and the stateChanged signal. battery() turns a Reading into a source
 * description using the keys the monitor reads. launchOn seeds the first reading quietly before
 * start(), so that reading primes the monitor instead of counting as a change. read() then pushes
 * each later reading through set(), which by default notifies the monitor. scheduler->advance
 * moves virtual time to test the plug and full time windows.
 */
#include "Devices/SystemMacBatteryMonitor.h"
#include "Notch/Views/MacBatteryTexts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Plain values behind one source description; toEmpty and toFull are minutes, so 200 prints as "3
// h 20 min".
struct Reading
{
    double level = 50;
    bool onAC = false;
    bool charging = false;
    bool charged = false;
    int toEmpty = 0;
    int toFull = 0;
};

// Max Capacity is fixed at 100, so Current Capacity passes straight through as the percentage.
QVariantMap battery(const Reading &r)
{
    return {
        {QStringLiteral("Type"), QStringLiteral("InternalBattery")},
        {QStringLiteral("Is Present"), true},
        {QStringLiteral("Current Capacity"), r.level},
        {QStringLiteral("Max Capacity"), 100},
        {QStringLiteral("Power Source State"), r.onAC ? QStringLiteral("AC Power") : QStringLiteral("Battery Power")},
        {QStringLiteral("Is Charging"), r.charging},
        {QStringLiteral("Is Charged"), r.charged},
        {QStringLiteral("Time to Empty"), r.toEmpty},
        {QStringLiteral("Time to Full Charge"), r.toFull}};
}

// Charging and charged stay false and both times stay 0.
Reading onBattery(double level)
{
    return Reading{level, false};
}
// Plugged into the adapter; with charging false it models charging paused on the adapter.
Reading plugged(double level, bool charging = true)
{
    return Reading{level, true, charging};
}

// The monitor on a scripted power-source timeline and virtual time, with every event it raises.
class MacBatteryMonitorTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        auto owned = std::make_unique<ScriptedPowerSources>();
        sources = owned.get();
        monitor = std::make_unique<SystemMacBatteryMonitor>(std::move(owned), *scheduler);
        // The real monitor must never mark an alert as a demonstration.
        monitor->onEvent = [this](const MacBatteryAlert &alert) {
            EXPECT_FALSE(alert.isDemo);
            events.push_back(alert.event);
        };
    }
    void TearDown() override
    {
        monitor.reset();
        VirtualTimeTest::TearDown();
    }

    void launchOn(const Reading &reading)
    {
        // setQuietly stores the reading without telling the monitor, so start() picks it up as the
        // launch reading.
        sources->setQuietly(QList<QVariantMap>{battery(reading)});
        monitor->start();
    }
    void read(const Reading &reading) { sources->set(QList<QVariantMap>{battery(reading)}); }

    ScriptedPowerSources *sources = nullptr;
    std::unique_ptr<SystemMacBatteryMonitor> monitor;
    std::vector<MacBatteryEvent> events;
};

using E = MacBatteryEvent;

} // namespace

TEST_F(MacBatteryMonitorTest, LaunchOnBatteryAtFifteenIsSilentThenTenIsCritical)
{
    launchOn(onBattery(15));
    // A drop from 15 to 14 right after launch stays silent.
    read(onBattery(14));
    EXPECT_TRUE(events.empty());
    read(onBattery(10));
    EXPECT_EQ(events, std::vector<E>{E::critical});
    // Each alert also writes a diary line naming the event and the level.
    EXPECT_TRUE(monitor->history().constLast().endsWith(QStringLiteral("avviso critical 10%")));
}

TEST_F(MacBatteryMonitorTest, LaunchAtEightWaitsForTwentyFivePercent)
{
    launchOn(onBattery(8));
    read(onBattery(5));
    // Readings below 25 do not re-arm: 5, 24 and 9 all stay silent until 25 % is seen.
    read(onBattery(24));
    read(onBattery(9));
    EXPECT_TRUE(events.empty());
    read(onBattery(25));
    read(onBattery(9));
    EXPECT_EQ(events, std::vector<E>{E::critical});
}

TEST_F(MacBatteryMonitorTest, LowRearmsAtTwentyFive)
{
    launchOn(onBattery(40));
    // The sequence is 40 then 18 (low), 22 (still low, no repeat), 25 (re-arms), 20 (low again)
    // and 10 (critical).
    read(onBattery(18));
    read(onBattery(22));
    read(onBattery(25));
    read(onBattery(20));
    read(onBattery(10));
    EXPECT_EQ(events, (std::vector<E>{E::low, E::low, E::critical}));
    // Only the first low writes its "avviso low 18%" line; the join prints the diary if the count
    // is wrong.
    EXPECT_TRUE(monitor->history().filter(QStringLiteral("avviso low 18%")).size() == 1)
        << monitor->history().join(QLatin1Char('|')).toStdString();
}

TEST_F(MacBatteryMonitorTest, PlugUnplugPlugWithinFiveSecondsIsOnePluggedIn)
{
    launchOn(onBattery(50));
    read(plugged(50));
    // Unplug 2 s later and replug 2 s after that: both fall inside the 5 s window, so only the
    // first plug raises pluggedIn.
    scheduler->advance(2);
    read(onBattery(50));
    scheduler->advance(2);
    read(plugged(50));
    EXPECT_EQ(events, std::vector<E>{E::pluggedIn});
    // The unplug is still logged; it is the line before the last one.
    EXPECT_TRUE(monitor->history().at(monitor->history().size() - 2).endsWith(QStringLiteral("scollegato 50%")));
    // With 6 s gaps the replug is outside the window and counts as a new pluggedIn.
    scheduler->advance(6);
    read(onBattery(50));
    scheduler->advance(6);
    read(plugged(50));
    EXPECT_EQ(events, (std::vector<E>{E::pluggedIn, E::pluggedIn}));
}

TEST_F(MacBatteryMonitorTest, FullRules)
{
    // At 100 % on the adapter at launch: no full; it re-arms at 94 % and fires once on refilling.
    launchOn(Reading{100, true, false, true});
    read(Reading{100, true, false, true});
    EXPECT_TRUE(events.empty());
    // Dropping to 94 % re-arms full; the 20 s advance lets the next charged reading count.
    read(plugged(94));
    scheduler->advance(20);
    read(Reading{100, true, false, true});
    // A second charged reading at 100 % does not repeat full.
    read(Reading{100, true, false, true});
    EXPECT_EQ(events, std::vector<E>{E::full});

    // Plugging in a full battery: "Carica completa" and no full card.
    events.clear();
    // Unplugged at 100, then plugged in charged 10 s later: only pluggedIn, and still no full 30 s
    // on.
    read(Reading{100, false});
    scheduler->advance(10);
    read(Reading{100, true, false, true});
    scheduler->advance(30);
    read(Reading{100, true, false, true});
    EXPECT_EQ(events, std::vector<E>{E::pluggedIn});
    EXPECT_EQ(MacBatteryTexts::title(E::pluggedIn, *monitor->state()), QStringLiteral("Carica completa"));
}

TEST_F(MacBatteryMonitorTest, ChargedAtEightyFiresFullOnlyFifteenSecondsAfterThePlug)
{
    launchOn(onBattery(80));
    read(plugged(80));
    scheduler->advance(10);
    // The charged reading comes 10 s after the plug.
    read(Reading{80, true, false, true}); // within 15 s: marked, no card
    read(plugged(80));
    read(onBattery(80));
    scheduler->advance(30);
    // After 30 s unplugged, the replug raises a second pluggedIn; the charged reading 16 s later
    // is past 15 s and raises full.
    read(plugged(80));
    scheduler->advance(16);
    read(Reading{80, true, false, true});
    EXPECT_EQ(events, (std::vector<E>{E::pluggedIn, E::pluggedIn, E::full}));
}

TEST_F(MacBatteryMonitorTest, FallingOnTheAdapterIsSilentUntilItIsPulled)
{
    launchOn(plugged(30, false));
    // A fall to 15 % while on the adapter, not charging, raises nothing.
    read(plugged(15, false));
    EXPECT_TRUE(events.empty());
    // Pulling the adapter at 15 % raises the low that was held back.
    read(onBattery(15));
    EXPECT_EQ(events, std::vector<E>{E::low});
    read(plugged(15));
    read(onBattery(15));
    EXPECT_EQ(events, (std::vector<E>{E::low, E::pluggedIn})) << "no second low before 25 %";
}

TEST_F(MacBatteryMonitorTest, NoBatteryAtStartThenOneIsStoredSilently)
{
    // An empty source list at launch leaves no state and writes a diary line.
    sources->setQuietly(QList<QVariantMap>{});
    monitor->start();
    EXPECT_FALSE(monitor->state());
    EXPECT_TRUE(monitor->history().constLast().endsWith(QStringLiteral("nessuna batteria interna")));
    // The first battery seen after launch is only stored, like a launch reading, so 5 % is silent
    // and 4 % is critical.
    read(onBattery(5));
    EXPECT_TRUE(monitor->state());
    EXPECT_TRUE(events.empty());
    read(onBattery(4));
    EXPECT_EQ(events, std::vector<E>{E::critical}) << "a battery found later was never primed";
}

TEST_F(MacBatteryMonitorTest, WithoutNotificationsTheMinuteTimerReads)
{
    // With notifications off, set() does not reach the monitor and diagnostics report "no".
    sources->setNotifies(false);
    sources->setQuietly(QList<QVariantMap>{battery(onBattery(30))});
    monitor->start();
    EXPECT_TRUE(monitor->diagnostics().contains(QStringLiteral("notifiche IOKit: no")));
    sources->set(QList<QVariantMap>{battery(onBattery(18))});
    EXPECT_TRUE(events.empty());
    // The 60 s timer re-reads once and sees 18 %, raising low.
    scheduler->advance(60);
    EXPECT_EQ(events, std::vector<E>{E::low});
    EXPECT_EQ(sources->rereads(), 1);
}

TEST_F(MacBatteryMonitorTest, TheDiaryKeepsTwelveLines)
{
    launchOn(onBattery(50));
    // Ten rounds add twenty plug and unplug lines, more than the cap, so history stops at
    // diaryCap.
    for (int i = 0; i < 10; ++i) {
        scheduler->advance(10);
        read(plugged(50));
        read(onBattery(50));
    }
    EXPECT_EQ(monitor->history().size(), SystemMacBatteryMonitor::diaryCap);
}

TEST_F(MacBatteryMonitorTest, DiagnosticsShowTheStateAndNotifications)
{
    // Launch reading at 57 % with 200 minutes to empty; the first three diagnostics lines are
    // compared.
    launchOn(Reading{57, false, false, false, 200});
    EXPECT_EQ(monitor->diagnostics().section(QLatin1Char('\n'), 0, 2),
              QStringLiteral("Batteria del computer: 57% · a batteria · 3 h 20 min rimasti\n"
                             "  alimentatore false, in carica false, carica false\n"
                             "  notifiche IOKit: attive"));
}

TEST_F(MacBatteryMonitorTest, TheStateChangesOnlyOnARealChange)
{
    launchOn(onBattery(50));
    int changes = 0;
    QObject::connect(monitor.get(), &SystemMacBatteryMonitor::stateChanged, [&] { ++changes; });
    // The same level again emits nothing; a new level emits once.
    read(onBattery(50));
    EXPECT_EQ(changes, 0);
    read(onBattery(49));
    EXPECT_EQ(changes, 1);
    // No source list at all clears the state, and that counts as a change too.
    sources->set(std::nullopt);
    EXPECT_FALSE(monitor->state());
    EXPECT_EQ(changes, 2);
}

TEST(MacBatteryCardRecord, IsAGreenBoltCardWithTheBatteryPane)
{
    VirtualScheduler clock;
    // Installed as the shared scheduler only while the card is built and cleared before clock goes
    // out of scope.
    Scheduler::setShared(&clock);
    // Level 8 on battery with 20 minutes to empty and no time to full; the final false marks it as
    // not a demonstration.
    const MacBatteryAlert alert{E::critical, MacBatteryState{8, false, false, false, 20, std::nullopt}, false};
    const NotchNotification card = SystemMacBatteryMonitor::makeNotification(alert);
    EXPECT_EQ(card.kind, NotchNotification::Kind::battery);
    EXPECT_EQ(card.appName, QStringLiteral("Batteria"));
    EXPECT_EQ(card.title, QStringLiteral("Batteria scarica"));
    EXPECT_EQ(card.body, QStringLiteral("Collega subito l'alimentatore"));
    EXPECT_EQ(card.icon.asSymbol()->name, QStringLiteral("battery.100percent.bolt"));
    EXPECT_EQ(card.url, QUrl(QStringLiteral("x-apple.systempreferences:com.apple.Battery-Settings.extension")));
    EXPECT_EQ(card.macBattery, alert);
    // A battery card carries only its alert record: no connection, phone or bundle identifier.
    EXPECT_FALSE(card.connection || card.phone || card.bundleIdentifier);
    Scheduler::setShared(nullptr);
}
