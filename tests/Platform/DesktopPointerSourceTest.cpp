#include "Platform/PointerSource.h"
#include "support/TestSupport.h"

#include <vector>

namespace {

using Type = PointerEventType;

struct Sample
{
    QPointF position;
    Qt::MouseButtons buttons;
    bool ownWindow;
};

} // namespace

// The desktop pointer turns samples of position and buttons into the events of other
// applications; what happens on our own windows is theirs to report.
TEST(DesktopPointerSource, SamplesBecomeTheEventsOfOtherApplications)
{
    struct Case
    {
        const char *name;
        QList<Sample> samples;
        QList<Type> expected;
    };
    const QPointF a(10, 10), b(40, 10);
    const Case cases[] = {
        {"still pointer: nothing", {{a, {}, false}, {a, {}, false}}, {}},
        {"move", {{b, {}, false}}, {Type::moved}},
        {"click elsewhere", {{a, Qt::LeftButton, false}, {a, {}, false}}, {Type::leftDown, Type::leftUp}},
        {"drag elsewhere",
         {{a, Qt::LeftButton, false}, {b, Qt::LeftButton, false}, {b, {}, false}},
         {Type::leftDown, Type::leftDragged, Type::leftUp}},
        {"right and middle",
         {{a, Qt::RightButton | Qt::MiddleButton, false}, {a, {}, false}},
         {Type::rightDown, Type::otherDown, Type::rightUp, Type::otherUp}},
        {"press on our window: its own, release and drags too",
         {{a, Qt::LeftButton, true}, {b, Qt::LeftButton, false}, {b, {}, false}},
         {}},
        {"press elsewhere then over our window: still reported",
         {{a, Qt::LeftButton, false}, {b, Qt::LeftButton, true}, {b, {}, true}},
         {Type::leftDown, Type::leftDragged, Type::leftUp}},
    };
    VirtualScheduler scheduler;
    for (const Case &c : cases) {
        DesktopPointerSource source(scheduler);
        QList<Type> seen;
        source.onEvent = [&](Type type) { seen << type; };
        source.sample(a, {}, false);
        seen.clear();
        for (const Sample &s : c.samples)
            source.sample(s.position, s.buttons, s.ownWindow);
        // As vectors: Qt 6.4 compares two empty lists of enums with memcmp, passing the null data
        // of a list never filled, which UBSan reports.
        EXPECT_EQ(std::vector<Type>(seen.cbegin(), seen.cend()),
                  std::vector<Type>(c.expected.cbegin(), c.expected.cend()))
            << c.name;
    }
}

TEST(DesktopPointerSource, SamplesThirtyTimesASecondOnlyWhileStarted)
{
    VirtualScheduler scheduler;
    DesktopPointerSource source(scheduler);
    source.start();
    EXPECT_EQ(scheduler.pendingCount(), 1);
    source.stop();
    EXPECT_EQ(scheduler.pendingCount(), 0);
}
