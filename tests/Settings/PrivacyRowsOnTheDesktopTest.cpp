/*
 * Tests the privacy pane's accessibility and calendar rows against desktop services the test runs
 * privately: an at-spi2 bus launcher with its own session bus, and a process-wide private
 * Evolution Data Server. rowOf applies the pane's rules to a fresh permission snapshot and picks
 * one row by its action. The fixture installs a recording opener as the shared privacy settings
 * opener, so the tests can check which page a button opens. Each test installs its own switch,
 * probes and calendar store as shared, and TearDown clears every one of them. A test is skipped
 * when its private service cannot start.
 */
#include "Platform/AccessibilitySwitch.h"
#include "Platform/Atspi/PrivateAccessibilityBus.h"
#include "Platform/Calendars/PrivateEds.h"
#include "Platform/EdsCalendarStore.h"
#include "Platform/EdsCalendarWorker.h"
#include "Platform/PrivacyProbes.h"
#include "Platform/PrivacySettingsOpener.h"
#include "Settings/PermissionProbes.h"
#include "Settings/PrivacyPaneRules.h"
#include "Settings/SettingsPanes.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {

// A fresh snapshot is read on each call, so the row reflects the shared switch and store as they
// are at that moment.
PrivacyPaneRules::Row rowOf(const QString &action)
{
    for (const PrivacyPaneRules::Row &row : PrivacyPaneRules::rows(PermissionProbes::current()))
        if (row.action == action)
            return row;
    // With no row for the action, a default row comes back, and the field checks that follow fail
    // instead of the lookup.
    return {};
}

// The privacy pane's rows on a desktop of the test's own: the accessibility switch of a private
// at-spi2 bus launcher, the calendars of a private Evolution Data Server.
class PrivacyRowsOnTheDesktopTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        PrivacySettingsOpener::setShared(&opener);
    }
    void TearDown() override
    {
        // Every shared pointer a test body may set is cleared, because those objects are locals of
        // the test and are already gone.
        AccessibilitySwitch::setShared(nullptr);
        CalendarStore::setShared(nullptr);
        PrivacyProbes::setShared(nullptr);
        PrivacySettingsOpener::setShared(nullptr);
        VirtualTimeTest::TearDown();
    }

    RecordingPrivacySettingsOpener opener;
};

TEST_F(PrivacyRowsOnTheDesktopTest, TheAccessibilityRowFollowsTheSwitchAndItsButtonTurnsItOn)
{
    // The memory GSettings backend keeps the switch's writes in the process only.
    qputenv("GSETTINGS_BACKEND", "memory");
    PrivateAccessibilityBus bus;
    if (!bus.error().isEmpty())
        GTEST_SKIP() << bus.error().toStdString();
    DesktopAccessibilitySwitch accessibility(bus.sessionConnection());
    AccessibilitySwitch::setShared(&accessibility);
    // Waits up to 10 s for the private bus to report the switch off, the state the first row check
    // relies on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return accessibility.state() == AccessibilitySwitch::State::off; }, 10000));
    PrivacyPaneRules::Row row = rowOf(QStringLiteral("accessibility"));
    // It used to say "Non serve su Linux" whatever the desktop's switch said.
    EXPECT_EQ(row.state, QStringLiteral("missing"));
    EXPECT_TRUE(row.hasButton);

    // While the switch is off, the button turns it on directly, which the following wait and the
    // empty page list confirm.
    SettingsPanes::shared().openPermission(QStringLiteral("accessibility"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return accessibility.state() == AccessibilitySwitch::State::on; }, 10000))
        << "the click switched it on";
    EXPECT_TRUE(opener.opened.isEmpty()) << "no page was needed";
    row = rowOf(QStringLiteral("accessibility"));
    EXPECT_EQ(row.state, QStringLiteral("granted"));

    // Once on, the button opens the desktop's page, where it is turned off.
    SettingsPanes::shared().openPermission(QStringLiteral("accessibility"));
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("Privacy_Accessibility")});
}

TEST_F(PrivacyRowsOnTheDesktopTest, TheCalendarRowFollowsEvolutionDataServerAndItsAbsence)
{
    // The server is shared by the whole process and is null when it could not be started;
    // lastError then says why.
    PrivateEds *eds = PrivateEds::processWide();
    if (!eds)
        GTEST_SKIP() << PrivateEds::lastError().toStdString();
    ScriptedAccessibilitySwitch accessibility;
    AccessibilitySwitch::setShared(&accessibility);
    // Both connections use a name this test never connects, so the calendar answer the row shows
    // comes from the shared store.
    DesktopPrivacyProbes probes(QDBusConnection(QStringLiteral("quill-none")), QDBusConnection(QStringLiteral("quill-none")));
    PrivacyProbes::setShared(&probes);
    {
        // The first store lives only in this block, and its shared pointer is cleared at the
        // block's end, before the store is destroyed.
        EdsCalendarStore store(*scheduler);
        CalendarStore::setShared(&store);
        store.start();
        // Waits up to 20 s for status 3, which the probes map to granted; on timeout, the store's
        // note is printed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.status() == 3; }, 20000)) << store.note().toStdString();
        // It used to say "Non disponibile su Linux" while the notch read these calendars.
        const PrivacyPaneRules::Row row = rowOf(QStringLiteral("calendars"));
        EXPECT_EQ(row.state, QStringLiteral("granted"));
        SettingsPanes::shared().openPermission(QStringLiteral("calendars"));
        EXPECT_EQ(opener.opened, QStringList{QStringLiteral("Privacy_Calendars")}) << "the calendar application";
        CalendarStore::setShared(nullptr);
    }

    // The server is marked uninstalled and both of its services are killed, so a new store finds
    // no server and settles at status 1.
    ASSERT_TRUE(eds->setInstalled(false));
    eds->kill(EdsCalendarWorker::calendarService);
    eds->kill(EdsCalendarWorker::registryService);
    EdsCalendarStore store(*scheduler);
    CalendarStore::setShared(&store);
    store.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.status() == 1; }, 20000)) << store.note().toStdString();
    const PrivacyPaneRules::Row row = rowOf(QStringLiteral("calendars"));
    EXPECT_EQ(row.state, QStringLiteral("missing"));
    EXPECT_EQ(row.stateText, QStringLiteral("Nessun Evolution Data Server"));
    // Marks the server installed again, since the process-wide instance is kept for any later
    // test.
    ASSERT_TRUE(eds->setInstalled(true));
}

} // namespace
