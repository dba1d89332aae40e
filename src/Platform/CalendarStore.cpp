#include "Platform/CalendarStore.h"

#include "Support/Scheduler.h"

namespace {
CalendarStore *s_calendarStoreOverride = nullptr;
}

CalendarStore &CalendarStore::shared()
{
    if (s_calendarStoreOverride)
        return *s_calendarStoreOverride;
    static UnavailableCalendarStore store;
    return store;
}

void CalendarStore::setShared(CalendarStore *store)
{
    s_calendarStoreOverride = store;
}

void UnavailableCalendarStore::requestFullAccess(std::function<void(bool granted)> answer)
{
    Scheduler::shared().after(0, [answer = std::move(answer)]() {
        if (answer)
            answer(false);
    });
}

void CalendarStore::answerInvitation(const QString &, Date, int, std::function<void(InvitationAnswer)> done)
{
    Scheduler::shared().after(0, [done = std::move(done)]() {
        if (done)
            done(InvitationAnswer{});
    });
}
