/*
 * Tests MotionPreference, which combines a system reduce-motion option with the stored
 * reduceMotionInApp default into the static MotionPreference::reduced() flag. The system option is
 * played by a ScriptedSystemMotionSetting. Construction reads both options but leaves the flag
 * alone. start() follows system changes and sets the flag, and refresh() rereads the stored
 * default. Change signals are counted to show that only real changes are told.
 */
#include "Platform/MotionPreference.h"
#include "Platform/SystemMotionSetting.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <string>

namespace {

class MotionPreferenceTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The flag is static and outlives a test, so it is reset both before and after each one.
        MotionPreference::setReduced(false);
    }
    void TearDown() override
    {
        MotionPreference::setReduced(false);
        VirtualTimeTest::TearDown();
    }

    ScriptedSystemMotionSetting system;
};

struct CombinationCase
{
    std::string name;
    bool system;
    QJsonValue stored; // "reduceMotionInApp"; Undefined = missing
    bool appReduce;
    bool reduced;
};

class MotionPreferenceCombination : public MotionPreferenceTest, public ::testing::WithParamInterface<CombinationCase>
{};

// Only a JSON bool true counts as the app switch; the string "true" and the number 1 both read
// off.
TEST_P(MotionPreferenceCombination, FlagIsSystemOrApplication)
{
    const CombinationCase c = GetParam();
    system.setReduceMotion(c.system);
    // An Undefined value leaves the key absent from the defaults.
    if (!c.stored.isUndefined())
        defaults->set(QStringLiteral("reduceMotionInApp"), c.stored);

    MotionPreference preference(&system, defaults.get());
    // Needed because construction alone never sets the flag.
    preference.refresh();
    EXPECT_EQ(preference.systemReduce(), c.system);
    EXPECT_EQ(preference.appReduce(), c.appReduce);
    EXPECT_EQ(MotionPreference::reduced(), c.reduced);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MotionPreferenceCombination,
    ::testing::Values(CombinationCase{"neither", false, QJsonValue(), false, false},
                      CombinationCase{"systemOnly", true, QJsonValue(false), false, true},
                      CombinationCase{"appOnly", false, QJsonValue(true), true, true},
                      CombinationCase{"both", true, QJsonValue(true), true, true},
                      CombinationCase{"appSwitchStoredAsStringIsOff", false, QJsonValue("true"), false, false},
                      CombinationCase{"appSwitchStoredAsNumberIsOff", false, QJsonValue(1), false, false}),
    [](const auto &info) { return info.param.name; });

TEST_F(MotionPreferenceTest, CreatingReadsBothOptionsButLeavesTheFlagAlone)
{
    system.setReduceMotion(true);
    defaults->set(QStringLiteral("reduceMotionInApp"), true);
    MotionPreference preference(&system, defaults.get());
    EXPECT_TRUE(preference.systemReduce());
    EXPECT_TRUE(preference.appReduce());
    EXPECT_FALSE(MotionPreference::reduced()); // false at launch until the notch starts it
}

TEST_F(MotionPreferenceTest, SystemOptionChangeIsFollowedOnceStarted)
{
    MotionPreference preference(&system, defaults.get());
    QSignalSpy systemSpy(&preference, &MotionPreference::systemReduceChanged);
    QSignalSpy appSpy(&preference, &MotionPreference::appReduceChanged);

    system.setReduceMotion(true); // not started yet: nobody listens
    EXPECT_FALSE(preference.systemReduce());

    preference.start();
    EXPECT_TRUE(preference.systemReduce());
    // The system option alone turns the flag on.
    EXPECT_TRUE(MotionPreference::reduced());
    EXPECT_EQ(systemSpy.count(), 1);

    system.setReduceMotion(false);
    EXPECT_FALSE(preference.systemReduce());
    EXPECT_FALSE(MotionPreference::reduced());
    // Each real change of the system option emits once.
    EXPECT_EQ(systemSpy.count(), 2);
    EXPECT_EQ(appSpy.count(), 0); // only real changes are told

    preference.start(); // a second start adds no second observer
    system.setReduceMotion(true);
    // Three in all: the change after the second start is told once, not twice.
    EXPECT_EQ(systemSpy.count(), 3);
}

TEST_F(MotionPreferenceTest, ApplicationSwitchCountsFromTheNextRefresh)
{
    MotionPreference preference(&system, defaults.get());
    preference.start();
    QSignalSpy appSpy(&preference, &MotionPreference::appReduceChanged);

    defaults->set(QStringLiteral("reduceMotionInApp"), true);
    EXPECT_FALSE(MotionPreference::reduced()); // the settings window refreshes after writing
    EXPECT_FALSE(preference.appReduce());

    preference.refresh();
    EXPECT_TRUE(preference.appReduce());
    EXPECT_TRUE(MotionPreference::reduced());
    EXPECT_EQ(appSpy.count(), 1);

    preference.refresh(); // nothing changed: nobody is told
    EXPECT_EQ(appSpy.count(), 1);

    // A missing key reads as off after the next refresh.
    defaults->remove(QStringLiteral("reduceMotionInApp"));
    preference.refresh();
    EXPECT_FALSE(preference.appReduce());
    EXPECT_FALSE(MotionPreference::reduced());
}

TEST_F(MotionPreferenceTest, SharedInstanceReadsTheSharedDefaults)
{
    MotionPreference preference;             // no seams given: the shared system option and defaults
    EXPECT_FALSE(preference.systemReduce()); // Linux desktops have no system option
    defaults->set(QStringLiteral("reduceMotionInApp"), true);
    preference.refresh();
    EXPECT_TRUE(preference.appReduce());
    EXPECT_TRUE(MotionPreference::reduced());

    // setShared makes shared() return the given instance; null goes back to an instance that is
    // not this one.
    MotionPreference::setShared(&preference);
    EXPECT_EQ(&MotionPreference::shared(), &preference);
    MotionPreference::setShared(nullptr);
    EXPECT_NE(&MotionPreference::shared(), &preference);
}

} // namespace
