#include "Support/HeapTrimmer.h"
#include "Support/VirtualScheduler.h"

#include <gtest/gtest.h>

TEST(HeapTrimmerTest, TrimsOnceThingsStayQuietAndAtMostOnceAMinute)
{
    VirtualScheduler scheduler;
    int trims = 0;
    HeapTrimmer trimmer(scheduler, [&trims] { ++trims; });

    trimmer.settled();
    scheduler.advance(4);
    trimmer.settled(); // a second spell ends: the quiet is counted again
    scheduler.advance(4.9);
    EXPECT_EQ(trims, 0);
    scheduler.advance(0.2);
    EXPECT_EQ(trims, 1);

    // Settled again 10 s later: the next trim waits for the minute since the last.
    scheduler.advance(10);
    trimmer.settled();
    scheduler.advance(49.8);
    EXPECT_EQ(trims, 1);
    scheduler.advance(0.3);
    EXPECT_EQ(trims, 2);

    // Nothing settles: nothing more.
    scheduler.advance(600);
    EXPECT_EQ(trims, 2);
}
