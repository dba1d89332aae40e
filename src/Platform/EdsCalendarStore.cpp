/*
 * Keeps the latest calendar snapshot from EdsCalendarWorker on the main thread and answers
 * CalendarStore queries from it without waiting. start() builds a Listener whose callbacks hop
 * from the worker thread to the store through queued invocations guarded by a QPointer, so
 * connected, received, lost and warned run on the store's thread and never after it is gone. A
 * failed or lost connection schedules a reconnect through the Scheduler with a doubling delay, and
 * a success resets that delay. Access requests wait in a list until the next connection outcome
 * settles them. events() also slides the worker's window once the anchor is more than a day away
 * from now.
 */
#include "Platform/EdsCalendarStore.h"

#include "Platform/EdsCalendarWorker.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

// With QtWarningMsg as the default, only warnings and above are printed unless logging rules
// enable this category's info and debug lines.
Q_LOGGING_CATEGORY(lcCalendars, "quillanthor.platform.calendars", QtWarningMsg)

namespace {

// Limits the distinct warning lines kept in m_warned to 500; after that, new lines are dropped
// without logging, so a noisy calendar cannot grow the set or flood the log.
constexpr qsizetype warningsRemembered = 500;

// Uses a half-open window. For [10:00, 11:00), an event from 9:30 to 10:00 is left out because its
// end is not after `from`, and an event at 10:00 with end equal to start is kept because it starts
// at or after `from`.
bool overlaps(const CalendarEvent &event, Date from, Date to)
{
    // An event without length counts when it starts inside the window.
    return event.start < to && (event.end > from || (event.end <= event.start && event.start >= from));
}

} // namespace

EdsCalendarStore::EdsCalendarStore(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler)
{
}

EdsCalendarStore::~EdsCalendarStore()
{
    // Joins the worker thread before the members its callbacks reach go.
    m_worker.reset();
}

EdsCalendarStore &EdsCalendarStore::desktop()
{
    // Never destroyed: CalendarStore::shared() may hand it out until the process ends.
    static EdsCalendarStore *store = [] {
        auto *made = new EdsCalendarStore(Scheduler::shared());
        // Without a QCoreApplication, stop is never connected and the worker runs until the
        // process ends.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, made, &EdsCalendarStore::stop);
        made->start();
        return made;
    }();
    return *store;
}

void EdsCalendarStore::start()
{
    // Calling start again while a worker exists does nothing. After stop() the worker is gone, so
    // start can connect again.
    if (m_worker)
        return;
    // A callback queued after the store is destroyed finds `self` null and does nothing.
    QPointer<EdsCalendarStore> self(this);
    // Each callback runs on the worker thread; the store is touched only on its own.
    auto onMain = [self](auto work) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, work = std::move(work)] {
                if (self)
                    work(*self);
            },
            Qt::QueuedConnection);
    };
    EdsCalendarWorker::Listener listener;
    // Every value is captured by copy into the queued lambda, so the worker's arguments need not
    // outlive the callback.
    listener.onConnected = [onMain](bool reachable, const QString &line) {
        onMain([reachable, line](EdsCalendarStore &store) { store.connected(reachable, line); });
    };
    listener.onSnapshot = [onMain](const QList<CalendarOccurrence> &occurrences, const QStringList &calendars) {
        onMain([occurrences, calendars](EdsCalendarStore &store) { store.received(occurrences, calendars); });
    };
    listener.onLost = [onMain](const QString &why) { onMain([why](EdsCalendarStore &store) { store.lost(why); }); };
    listener.onWarnings = [onMain](const QStringList &lines) {
        onMain([lines](EdsCalendarStore &store) { store.warned(lines); });
    };
    // The worker's thread starts in its constructor, and connectNow posts the first connection to
    // it.
    m_worker = std::make_unique<EdsCalendarWorker>(std::move(listener));
    connectNow();
}

void EdsCalendarStore::stop()
{
    // Cancelling the pending retry keeps a timer from reconnecting after the worker is gone.
    // Clearing the occurrences makes events() return nothing.
    m_scheduler.cancel(m_retry);
    m_retry = 0;
    m_worker.reset();
    m_state = State::unreachable;
    m_occurrences.clear();
}

void EdsCalendarStore::connectNow()
{
    // After stop() there is no worker, so a late reset() or requestFullAccess() does nothing here.
    if (!m_worker)
        return;
    m_scheduler.cancel(m_retry);
    m_retry = 0;
    // The window becomes [now − 2 days, now + 100 days) around this anchor.
    m_anchor = m_scheduler.now();
    m_state = State::connecting;
    m_worker->connect(m_anchor.addingSeconds(-lookBack), m_anchor.addingSeconds(lookAhead));
}

// Before the first outcome, the state is idle or connecting with m_everReached false, so the
// result is 0. After a success it is 3. After a loss it stays 3, so the kept snapshot remains
// readable. It is 1 whenever the state is unreachable.
int EdsCalendarStore::status() const
{
    if (m_state == State::unreachable)
        return 1;
    return m_everReached ? 3 : 0;
}

void EdsCalendarStore::connected(bool reachable, const QString &line)
{
    m_note = line;
    if (!reachable) {
        m_state = State::unreachable;
        m_occurrences.clear();
        m_calendars.clear();
        // std::exchange returns the previous flag, so only the first of consecutive failures logs
        // a warning. Later ones log at debug level until a success clears the flag.
        if (!std::exchange(m_toldUnreachable, true))
            qCWarning(lcCalendars).noquote() << "calendari spenti: Evolution Data Server non raggiungibile ·" << line;
        else
            qCDebug(lcCalendars).noquote() << "ancora non raggiungibile ·" << line;
        settleAccessRequests(false);
        retryLater();
        Q_EMIT changed();
        return;
    }
    if (std::exchange(m_toldUnreachable, false))
        qCInfo(lcCalendars).noquote() << "calendari di nuovo raggiungibili ·" << line;
    qCDebug(lcCalendars).noquote() << "calendari aperti ·" << line;
    m_state = State::reachable;
    m_everReached = true;
    // Back-off starts over, so the next failure waits firstRetry seconds again.
    m_retryDelay = firstRetry;
    settleAccessRequests(true);
    Q_EMIT changed();
}

void EdsCalendarStore::received(const QList<CalendarOccurrence> &occurrences, const QStringList &calendars)
{
    // A snapshot queued before a failure is ignored, so it cannot refill what connected(false)
    // cleared.
    if (m_state == State::unreachable)
        return;
    m_occurrences = occurrences;
    m_calendars = calendars;
    qCDebug(lcCalendars) << "eventi letti:" << occurrences.size() << "da" << calendars.size() << "calendari";
    Q_EMIT changed();
}

void EdsCalendarStore::lost(const QString &why)
{
    // m_retryDelay is printed before retryLater doubles it, so the log shows the delay actually
    // about to be used.
    qCWarning(lcCalendars).noquote() << "calendari persi:" << why << "· nuovo tentativo tra" << m_retryDelay << "s";
    m_note = why;
    // Occurrences and m_everReached are kept, so status() stays 3 and events() serves the last
    // snapshot while reconnecting.
    m_state = State::connecting;
    retryLater();
    Q_EMIT changed();
}

void EdsCalendarStore::warned(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (m_warned.size() >= warningsRemembered || m_warned.contains(line))
            continue;
        m_warned.insert(line);
        qCWarning(lcCalendars).noquote() << "evento letto a metà:" << line;
    }
}

void EdsCalendarStore::retryLater()
{
    m_scheduler.cancel(m_retry);
    const double delay = m_retryDelay;
    // The delays run 2, 4, 8 … 256, 512 and then stay at 600 seconds.
    m_retryDelay = std::min(m_retryDelay * 2, longestRetry);
    m_retry = m_scheduler.after(delay, this, [this] {
        m_retry = 0;
        connectNow();
    });
}

void EdsCalendarStore::settleAccessRequests(bool granted)
{
    // The list is swapped out before any answer runs, so an answer that calls requestFullAccess
    // again joins a fresh list instead of the one being walked.
    const QList<std::function<void(bool)>> waiting = std::exchange(m_accessRequests, {});
    for (const auto &answer : waiting) {
        if (answer)
            answer(granted);
    }
}

void EdsCalendarStore::requestFullAccess(std::function<void(bool granted)> answer)
{
    if (m_state == State::reachable) {
        // Even when already reachable, the answer arrives later through the scheduler, never in
        // the caller's stack.
        m_scheduler.after(0, this, [answer = std::move(answer)] {
            if (answer)
                answer(true);
        });
        return;
    }
    // There is nothing to grant on this desktop: asking means trying to reach EDS again.
    m_accessRequests.append(std::move(answer));
    // While an attempt is running, the request waits for that attempt's outcome. When the store is
    // idle or unreachable, a new attempt starts at once and replaces any pending retry.
    if (m_state != State::connecting)
        connectNow();
}

void EdsCalendarStore::reset()
{
    connectNow();
}

QList<CalendarEvent> EdsCalendarStore::events(Date from, Date to)
{
    if (status() != 3)
        return {};
    const Date now = m_scheduler.now();
    const double age = now.secondsSince(m_anchor);
    // The window moves when the anchor is more than a day off in either direction, including after
    // the clock moves back. This call still answers from the old snapshot, and the moved window
    // arrives with a later one.
    if (m_worker && (age > moveWindowAfter || age < -moveWindowAfter)) {
        m_anchor = now;
        m_worker->setWindow(now.addingSeconds(-lookBack), now.addingSeconds(lookAhead));
    }
    QList<CalendarEvent> found;
    for (const CalendarOccurrence &occurrence : std::as_const(m_occurrences)) {
        if (overlaps(occurrence.event, from, to))
            found.append(occurrence.event);
    }
    return found;
}

void EdsCalendarStore::answerInvitation(const QString &title, Date start, int participantStatus,
                                        std::function<void(InvitationAnswer)> done)
{
    // done is delivered through the scheduler, so it never runs inside answerInvitation.
    auto settle = [this](std::function<void(InvitationAnswer)> done, InvitationAnswer answer) {
        m_scheduler.after(0, this, [done = std::move(done), answer] {
            if (done)
                done(answer);
        });
    };
    if (m_state != State::reachable || !m_worker) {
        settle(std::move(done), InvitationAnswer{});
        return;
    }
    // The first match in snapshot order (sorted by start) wins. An event without a title matches
    // an empty `title`.
    const CalendarOccurrence *chosen = nullptr;
    for (const CalendarOccurrence &occurrence : std::as_const(m_occurrences)) {
        const CalendarEvent &event = occurrence.event;
        const bool attending = std::any_of(event.attendees.cbegin(), event.attendees.cend(),
                                           [](const CalendarEvent::Attendee &a) { return a.isCurrentUser; });
        if (attending && event.start == start && event.title.value_or(QString()) == title) {
            chosen = &occurrence;
            break;
        }
    }
    if (!chosen) {
        InvitationAnswer missing;
        missing.outcome = InvitationAnswer::Outcome::notFound;
        settle(std::move(done), missing);
        return;
    }
    QPointer<EdsCalendarStore> self(this);
    // The worker calls this on its own thread; the queued invocation brings `done` back to the
    // store's thread.
    m_worker->answer(*chosen, participantStatus, [self, done = std::move(done)](const InvitationAnswer &answer) {
        QMetaObject::invokeMethod(
            self.data(),
            [done, answer] {
                if (done)
                    done(answer);
            },
            Qt::QueuedConnection);
    });
}
