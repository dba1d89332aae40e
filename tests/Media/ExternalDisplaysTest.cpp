/*
 * Tests the DDC brightness control for external monitors through a fake backend; each test hands
 * the fake's ownership to ExternalDisplays but keeps a raw pointer to inspect its reads and
 * writes. The stepping rule is checked on its own first. adjustBrightness is then checked for a
 * monitor that never answers a read, for two monitors with a known scale, for no monitor at all
 * and for a zero maximum. The status signal arrives later, so the tests wait for it before
 * checking the writes.
 */
#include "Media/ExternalDisplays.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(ExternalDisplays, StepsLandOnTheGrid)
{
    const struct
    {
        const char *name;
        double current;
        int direction;
        double expected;
    } cases[] = {
        {"0.53 up", 0.53, +1, 0.5625}, {"halfway rounds up first", 0.03125, +1, 0.125},
        {"top stays", 1.0, +1, 1.0},   {"bottom stays", 0.0, -1, 0.0},
        {"down", 0.5, -1, 0.4375},
    };
    // stepped rounds the current level to the grid, then moves one step and stays within 0..1. For
    // example, 0.53×16 = 8.48 rounds to 8, and one step up gives 9/16 = 0.5625. Likewise
    // 0.03125×16 = 0.5 rounds to 1, and one step up gives 2/16 = 0.125.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ExternalDisplays::stepped(c.current, c.direction, 1.0 / 16), c.expected) << c.name;
}

TEST(ExternalDisplays, ASilentMonitorStartsFromTheMiddleAndGetsEachValueTwice)
{
    auto owned = std::make_unique<FakeDdcBackend>();
    FakeDdcBackend *ddc = owned.get();
    ExternalDisplays displays(std::move(owned));
    EXPECT_EQ(displays.status(), "mai usato");
    QSignalSpy status(&displays, &ExternalDisplays::statusChanged);

    const std::optional<double> level = displays.adjustBrightness(2, +1, 1.0 / 16);
    ASSERT_TRUE(level.has_value());
    EXPECT_DOUBLE_EQ(*level, 0.5625);
    // Three failed reads leave the middle, 0.5, as the start; one step up gives 0.5625, written as
    // 56 of 100.
    EXPECT_EQ(ddc->reads, 3) << "three attempts, then the middle";
    (void)QTest::qWaitFor([&] { return status.size() == 1; }, 5000);
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(ddc->writes, (QList<std::pair<int, int>>{{0, 56}, {0, 56}}));
    EXPECT_EQ(displays.status(), "DDC su 1 monitor: 56 ok");

    displays.adjustBrightness(2, -1, 1.0 / 64);
    EXPECT_EQ(ddc->reads, 3) << "read once, then tracked";
}

TEST(ExternalDisplays, TheFirstReadSetsTheScaleAndEveryMonitorIsWritten)
{
    auto owned = std::make_unique<FakeDdcBackend>();
    FakeDdcBackend *ddc = owned.get();
    ddc->monitors = 2;
    ddc->reply = DdcBackend::Luminance{40, 200};
    ddc->accept = false;
    ExternalDisplays displays(std::move(owned));
    QSignalSpy status(&displays, &ExternalDisplays::statusChanged);
    // 40 of 200 is 0.2, or 3.2 steps, which rounds to 3. One step up is 4/16 = 0.25, written as 50
    // of 200 to each of the two monitors, each of them twice.
    EXPECT_DOUBLE_EQ(*displays.adjustBrightness(1, +1, 1.0 / 16), 0.25);
    (void)QTest::qWaitFor([&] { return status.size() == 1; }, 5000);
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(ddc->writes.size(), 4);
    EXPECT_EQ(ddc->writes.last(), std::make_pair(1, 50));
    EXPECT_EQ(displays.status(), "DDC su 2 monitor: 50 non accettato");
}

TEST(ExternalDisplays, NoMonitorLetsTheKeyPass)
{
    auto owned = std::make_unique<FakeDdcBackend>();
    owned->monitors = 0;
    ExternalDisplays displays(std::move(owned));
    EXPECT_FALSE(displays.adjustBrightness(1, +1, 1.0 / 16).has_value());
    EXPECT_EQ(displays.status(), "nessun monitor esterno comandabile (DDC non trovato)");
}

TEST(ExternalDisplays, AMonitorReportingMaximumZeroIsSilent)
{
    auto owned = std::make_unique<FakeDdcBackend>();
    owned->reply = DdcBackend::Luminance{10, 0};
    ExternalDisplays displays(std::move(owned));
    // A zero maximum is treated like no answer: starting from the middle, one step down gives
    // 0.4375.
    EXPECT_DOUBLE_EQ(*displays.adjustBrightness(1, -1, 1.0 / 16), 0.4375);
}
