/*
 * Table-driven checks of the Italian texts MacBatteryTexts builds from a MacBatteryState: a
 * duration, a one-line summary, and the title and detail for each event. It also checks the round
 * trip between events and their raw string values. Finally it checks how
 * SystemMacBatteryMonitor::readState turns a list of power-source description maps into a state or
 * nothing. Each row carries a name or value that is streamed into the failure message, so a
 * failing row identifies itself.
 */
#include "Devices/SystemMacBatteryMonitor.h"
#include "Notch/Views/MacBatteryTexts.h"

#include <gtest/gtest.h>

using E = MacBatteryEvent;

namespace {

// Fields in aggregate order: level, onAC, charging, charged, minutes to empty, minutes to full;
// both times default to absent.
MacBatteryState state(int level, bool onAC, bool charging = false, bool charged = false,
                      std::optional<int> toEmpty = {}, std::optional<int> toFull = {})
{
    return MacBatteryState{level, onAC, charging, charged, toEmpty, toFull};
}

} // namespace

TEST(MacBatteryTexts, DurationText)
{
    const struct
    {
        int minutes;
        const char *text;
    } rows[] = {
        {45, "45 min"}, {59, "59 min"},     {60, "1 h"},         {61, "1 h 1 min"},
        {120, "2 h"},   {125, "2 h 5 min"}, {200, "3 h 20 min"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(MacBatteryTexts::durationText(row.minutes), QString::fromUtf8(row.text)) << row.minutes;
}

TEST(MacBatteryTexts, Summary)
{
    const struct
    {
        const char *name;
        MacBatteryState state;
        const char *text;
    } rows[] = {
        {"on battery with time", state(57, false, false, false, 200), "57% · a batteria · 3 h 20 min rimasti"},
        {"on battery without time", state(57, false), "57% · a batteria"},
        {"charging with time", state(80, true, true, false, {}, 45), "80% · in carica · piena tra 45 min"},
        {"charging without time", state(80, true, true), "80% · in carica"},
        {"paused", state(80, true, false), "80% · alimentatore, ricarica in pausa"},
        {"charged flag", state(97, true, false, true), "97% · carica"},
        {"full level", state(100, true, true), "100% · carica"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(MacBatteryTexts::summary(row.state), QString::fromUtf8(row.text)) << row.name;
}

TEST(MacBatteryTexts, TitleAndDetail)
{
    const struct
    {
        const char *name;
        E event;
        MacBatteryState state;
        const char *title;
        const char *detail;
    } rows[] = {
        {"low with time", E::low, state(15, false, false, false, 61), "Batteria quasi scarica",
         "Circa 1 h 1 min rimasti"},
        {"low without time", E::low, state(15, false), "Batteria quasi scarica", "Collega l'alimentatore"},
        {"low on the adapter", E::low, state(15, true, true), "Batteria quasi scarica", "In carica"},
        {"critical", E::critical, state(8, false), "Batteria scarica", "Collega subito l'alimentatore"},
        {"critical plugged", E::critical, state(8, true, true), "Batteria scarica", "In carica"},
        {"full", E::full, state(100, true), "Carica completa", "Puoi scollegare l'alimentatore"},
        {"plugged full", E::pluggedIn, state(100, true), "Carica completa", "Alimentatore collegato"},
        {"plugged paused", E::pluggedIn, state(60, true, false), "Alimentatore collegato", "Ricarica in pausa"},
        {"plugged with time", E::pluggedIn, state(60, true, true, false, {}, 45), "In carica", "Piena tra 45 min"},
        {"plugged without time", E::pluggedIn, state(60, true, true), "In carica", "Alimentatore collegato"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(MacBatteryTexts::title(row.event, row.state), QString::fromUtf8(row.title)) << row.name;
        EXPECT_EQ(MacBatteryTexts::detail(row.event, row.state), QString::fromUtf8(row.detail)) << row.name;
    }
}

TEST(MacBatteryTexts, EventRawValues)
{
    // All four events survive rawValue followed by eventFromRawValue.
    for (E event : {E::pluggedIn, E::full, E::low, E::critical})
        EXPECT_EQ(MacBatteryTexts::eventFromRawValue(MacBatteryTexts::rawValue(event)), event);
    // A capitalised "Low" is not a raw value, so matching depends on case.
    EXPECT_FALSE(MacBatteryTexts::eventFromRawValue(QStringLiteral("Low")));
    EXPECT_EQ(MacBatteryTexts::rawValue(E::pluggedIn), QStringLiteral("pluggedIn"));
}

TEST(MacBatteryReadState, PowerSourceDescriptions)
{
    const QVariantMap good{{QStringLiteral("Type"), QStringLiteral("InternalBattery")},
                           {QStringLiteral("Current Capacity"), 57},
                           {QStringLiteral("Max Capacity"), 100},
                           {QStringLiteral("Power Source State"), QStringLiteral("AC Power")},
                           {QStringLiteral("Is Charging"), true},
                           {QStringLiteral("Time to Full Charge"), 45},
                           {QStringLiteral("Time to Empty"), -1}};
    // Passing an invalid QVariant removes the key instead of setting it.
    const auto with = [&](const QString &key, const QVariant &value) {
        QVariantMap map = good;
        if (value.isValid())
            map.insert(key, value);
        else
            map.remove(key);
        return map;
    };
    // Both values go in as doubles, so the mAh and division rows use floating capacities.
    const auto capacity = [&](double current, double maximum) {
        QVariantMap map = good;
        map.insert(QStringLiteral("Current Capacity"), current);
        map.insert(QStringLiteral("Max Capacity"), maximum);
        return map;
    };
    const struct
    {
        const char *name;
        QList<QVariantMap> sources;
        std::optional<int> level;
    } rows[] = {
        {"plain", {good}, 57},
        {"no type is passed over", {with(QStringLiteral("Type"), {})}, std::nullopt},
        {"a UPS is passed over", {with(QStringLiteral("Type"), QStringLiteral("UPS")), good}, 57},
        {"absent battery", {with(QStringLiteral("Is Present"), false)}, std::nullopt},
        {"presence not a Boolean passes", {with(QStringLiteral("Is Present"), QStringLiteral("no"))}, 57},
        {"no capacity", {with(QStringLiteral("Current Capacity"), {})}, std::nullopt},
        {"capacity as text", {with(QStringLiteral("Current Capacity"), QStringLiteral("57"))}, std::nullopt},
        {"capacity as Boolean", {with(QStringLiteral("Current Capacity"), true)}, std::nullopt},
        {"a maximum below 1 keeps the raw value", {with(QStringLiteral("Max Capacity"), 0.5)}, 57},
        {"mAh capacity", {capacity(2006, 4000)}, 50},
        {"a half rounds away from zero", {capacity(1, 8)}, 13},
        {"raw capacity over 100 is clamped", {capacity(250, 0)}, 100},
        {"negative capacity is clamped", {capacity(-5, 100)}, 0},
        {"missing max is 100", {with(QStringLiteral("Max Capacity"), {})}, 57},
    };
    for (const auto &row : rows) {
        const std::optional<MacBatteryState> read = SystemMacBatteryMonitor::readState(row.sources);
        EXPECT_EQ(read.has_value(), row.level.has_value()) << row.name;
        if (read && row.level)
            EXPECT_EQ(read->level, *row.level) << row.name;
    }
    const std::optional<MacBatteryState> read = SystemMacBatteryMonitor::readState(QList<QVariantMap>{good});
    ASSERT_TRUE(read);
    // The good map has AC power, charging and no Is Charged key.
    EXPECT_TRUE(read->onAC && read->isCharging && !read->isCharged);
    EXPECT_EQ(read->minutesToFull, 45);
    // A time to empty of -1 becomes absent, not a negative minute count.
    EXPECT_FALSE(read->minutesToEmpty);
    // No list, or an empty one, gives no state.
    EXPECT_FALSE(SystemMacBatteryMonitor::readState(std::nullopt));
    EXPECT_FALSE(SystemMacBatteryMonitor::readState(QList<QVariantMap>{}));
}
