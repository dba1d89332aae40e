/*
 * Answers a calendar invitation shown as a notification. detect matches a notification from a
 * calendar application against the events around now and picks the nearest pending invitation.
 * respond, a coroutine, first asks the calendar store to save the answer. Only when that outcome
 * is neither saved nor failed does it press the answer in Notification Center through
 * accessibility. To do so it opens Notification Center with the clock in Control Center and
 * retries after waits while the button is not found. m_lastNote and m_findNote record each step
 * for diagnostics.
 */
#include "Meetings/InviteResponder.h"

#include "Meetings/MeetingJoinFinder.h"
#include "Notch/Core/NotchNotification.h"
#include "Platform/AccessibilityHelpers.h"
#include "Platform/CalendarStore.h"
#include "Platform/Workspace.h"
#include "Support/Scheduler.h"

#include <QPointer>
#include <coroutine>
#include <memory>

namespace {

const QString notificationCenterBundle = QStringLiteral("com.apple.notificationcenterui");
const QString controlCenterBundle = QStringLiteral("com.apple.controlcenter");

// Holds the instance installed by setShared. Null means shared() builds its own from the shared
// tree, workspace and scheduler.
InviteResponder *&installedResponder()
{
    static InviteResponder *responder = nullptr;
    return responder;
}

// The current user's pending invitation: the user's own answer is pending or unknown, or the
// user is no attendee of an event someone else organises.
bool isPendingInvitation(const CalendarEvent &event)
{
    // No attendees means no invitation. The first attendee marked as the current user decides
    // alone. With no such attendee, the event counts only when its organiser is known and is
    // someone else.
    if (event.attendees.isEmpty())
        return false;
    for (const CalendarEvent::Attendee &attendee : event.attendees) {
        if (attendee.isCurrentUser)
            return attendee.status == 1 || attendee.status == 0;
    }
    return event.organizerIsCurrentUser.has_value() && !*event.organizerIsCurrentUser;
}

QString attendeeSummary(const CalendarEvent &event)
{
    // "?" stays when the current user is not among the attendees, and an unknown organiser prints
    // as false.
    QString me = QStringLiteral("?");
    for (const CalendarEvent::Attendee &attendee : event.attendees) {
        if (attendee.isCurrentUser) {
            me = QString::number(attendee.status);
            break;
        }
    }
    const bool organizerMe = event.organizerIsCurrentUser.value_or(false);
    return QStringLiteral("partecipanti %1, io %2, organizzatore io %3")
        .arg(event.attendees.size())
        .arg(me, organizerMe ? QStringLiteral("true") : QStringLiteral("false"));
}

// Suspends the answering task until the calendar store's answer comes back (on the main thread).
class CalendarAnswerAwaiter
{
public:
    std::function<void(InvitationAnswer)> resolver()
    {
        // The state is shared, so the resolver may outlive the awaiter. If the answer arrives
        // before the co_await, await_ready is true and the task never suspends. exchange clears
        // the handle, so a waiting task is resumed at most once.
        return [state = m_state](InvitationAnswer answer) {
            state->answer = std::move(answer);
            if (std::coroutine_handle<> waiting = std::exchange(state->waiting, {}))
                waiting.resume();
        };
    }
    bool await_ready() const noexcept { return m_state->answer.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept { m_state->waiting = handle; }
    InvitationAnswer await_resume() const { return *m_state->answer; }

private:
    struct State
    {
        std::optional<InvitationAnswer> answer;
        std::coroutine_handle<> waiting;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The participation status an answer stores: accepted, tentative, declined.
int participantStatusFor(InviteResponse response)
{
    switch (response) {
    case InviteResponse::accept:
        return 2;
    case InviteResponse::maybe:
        return 4;
    case InviteResponse::decline:
        return 3;
    }
    return 0;
}

bool isCalendarApplication(const QString &bundle)
{
    // Expects a lowercased identifier. Calendar apps match by prefix; otherwise the bundle must be
    // a join app that is not listed as title-only.
    if (bundle.startsWith(QLatin1String("com.apple.ical")) || bundle.startsWith(QLatin1String("com.apple.calendar")))
        return true;
    return MeetingJoinFinder::joinApps().contains(bundle) && !MeetingJoinFinder::titleOnlyApps().contains(bundle);
}

} // namespace

InviteResponder::InviteResponder(AccessibilityTree &tree, Workspace &workspace, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_tree(tree), m_workspace(workspace), m_scheduler(scheduler)
{
}

InviteResponder &InviteResponder::shared()
{
    // Once set, the installed responder is returned instead of the built-in one; setting null goes
    // back to the built-in one.
    if (InviteResponder *installed = installedResponder())
        return *installed;
    static InviteResponder responder(AccessibilityTree::shared(), Workspace::shared(), Scheduler::shared());
    return responder;
}

void InviteResponder::setShared(InviteResponder *responder)
{
    installedResponder() = responder;
}

QString InviteResponder::diagnostics() const
{
    return m_lastNote + QStringLiteral(" · ricerca: ") + m_findNote;
}

std::optional<EventInvite> InviteResponder::detect(const NotchNotification &card)
{
    return detect(card, CalendarStore::shared());
}

std::optional<EventInvite> InviteResponder::detect(const NotchNotification &card, CalendarStore &store)
{
    // Each rejection leaves its reason in m_findNote and returns nothing.
    if (card.kind != NotchNotification::Kind::standard) {
        m_findNote = QStringLiteral("non standard");
        return std::nullopt;
    }
    if (store.status() != 3) {
        m_findNote = QStringLiteral("permesso Calendari mancante");
        return std::nullopt;
    }
    if (!card.bundleIdentifier) {
        m_findNote = QStringLiteral("senza bundle");
        return std::nullopt;
    }
    const QString bundle = card.bundleIdentifier->toLower();
    if (!isCalendarApplication(bundle)) {
        m_findNote = QStringLiteral("app non di calendario (") + bundle + QLatin1Char(')');
        return std::nullopt;
    }
    const Date now = m_scheduler.now();
    const QList<CalendarEvent> events = store.events(now.addingSeconds(-lookBack), now.addingSeconds(lookAhead));
    const QString text = foldTitle(card.title + QLatin1Char(' ') + card.body);
    QList<CalendarEvent> matches;
    QStringList descriptions;
    for (const CalendarEvent &event : events) {
        const QString title = foldTitle(event.title.value_or(QString()));
        // Titles shorter than shortestTitle are skipped so that short words do not match any text.
        // The event's folded title must appear within the folded title and body of the
        // notification.
        if (title.size() >= MeetingJoinFinder::shortestTitle && text.contains(title)) {
            matches.append(event);
            descriptions.append(attendeeSummary(event));
        }
    }
    m_findNote = QStringLiteral("eventi %1 · col titolo nel testo %2").arg(events.size()).arg(matches.size());
    if (!descriptions.isEmpty())
        m_findNote += QStringLiteral(" [") + descriptions.join(QStringLiteral("; ")) + QLatin1Char(']');

    const CalendarEvent *chosen = nullptr;
    for (const CalendarEvent &event : std::as_const(matches)) {
        if (!isPendingInvitation(event))
            continue;
        // Among pending matches, the start nearest to now wins in either direction: one 10 minutes
        // past beats one 20 minutes ahead. On a tie, the earlier one in the list stays.
        if (!chosen || std::abs(event.start.secondsSince(now)) < std::abs(chosen->start.secondsSince(now)))
            chosen = &event;
    }
    if (!chosen)
        return std::nullopt;
    m_findNote += QStringLiteral(" · invito trovato");
    // The chosen event's title and start are what respond later passes to the calendar store and
    // searches for in the banner.
    return EventInvite{chosen->title.value_or(QString()), chosen->start, false};
}

Task InviteResponder::respond(EventInvite invite, InviteResponse response, std::function<void(bool)> done)
{
    const QPointer<InviteResponder> self(this);
    // Where the invitation is in the desktop's calendars, the answer is stored there and the
    // calendar's service replies to the organiser; Notification Center is only the other road.
    CalendarStore &calendars = m_calendars ? *m_calendars : CalendarStore::shared();
    CalendarAnswerAwaiter calendarAnswer;
    calendars.answerInvitation(invite.title, invite.start, participantStatusFor(response), calendarAnswer.resolver());
    // The store's callback resumes the task. The QPointer check after it ends a task whose
    // responder was destroyed in the meantime.
    const InvitationAnswer stored = co_await calendarAnswer;
    if (!self)
        co_return;
    // A saved or failed answer ends here; any other outcome falls through to Notification Center.
    if (stored.outcome == InvitationAnswer::Outcome::saved || stored.outcome == InvitationAnswer::Outcome::failed) {
        const bool saved = stored.outcome == InvitationAnswer::Outcome::saved;
        m_lastNote = saved ? caseName(response) + QStringLiteral(" salvato nel calendario «") + stored.calendar
                + QStringLiteral("»") + (stored.replySent ? QStringLiteral(" · risposta inviata") : QString())
                           : QStringLiteral("calendario «") + stored.calendar + QStringLiteral("»: ") + stored.error;
        if (done)
            done(saved);
        co_return;
    }
    if (!m_tree.isTrusted()) {
        m_lastNote = QStringLiteral("Accessibilità non concessa");
        if (done)
            done(false);
        co_return;
    }
    // Folded once here, so mentions compares it against folded accessibility text.
    const QString title = foldTitle(invite.title);
    // The banner may already be visible, so a press is tried before Notification Center is opened.
    bool pressed = pressAnswer(response, title);
    if (!pressed) {
        if (!toggleNotificationCenter()) {
            // Appended to the note left by the failed pressAnswer.
            m_lastNote += QStringLiteral(" · orologio non trovato");
            if (done)
                done(false);
            co_return;
        }
        // Up to retries further attempts, each one after retryWait.
        for (int attempt = 0; attempt < retries && !pressed; ++attempt) {
            // A wait cut short (the task cancelled) still makes its attempt.
            const bool slept = co_await sleepFor(retryWait, this, m_scheduler);
            Q_UNUSED(slept);
            if (!self)
                co_return;
            pressed = pressAnswer(response, title);
        }
        // Toggled again whether or not the answer was pressed.
        toggleNotificationCenter();
    }
    if (done)
        done(pressed);
}

std::optional<qint32> InviteResponder::runningPid(const QString &bundleIdentifier)
{
    // Returns the first running application whose identifier matches exactly.
    for (const RunningApplication &app : m_workspace.runningApplications()) {
        if (app.bundleIdentifier == bundleIdentifier)
            return app.pid;
    }
    return std::nullopt;
}

// Works on Notification Center's current windows; a missing process or a process with no windows
// ends with a note.
bool InviteResponder::pressAnswer(InviteResponse response, const QString &foldedTitle)
{
    const std::optional<qint32> pid = runningPid(notificationCenterBundle);
    if (!pid) {
        m_lastNote = QStringLiteral("Centro Notifiche non in esecuzione");
        return false;
    }
    const std::optional<QList<AXElement>> windows = axElementArray(m_tree.application(*pid), QStringLiteral("AXWindows"));
    if (!windows || windows->isEmpty()) {
        m_lastNote = QStringLiteral("Centro Notifiche senza finestre");
        return false;
    }
    QStringList seen;
    for (const AXElement &window : *windows) {
        const std::optional<Found> found = searchNotification(window, 0, response, foldedTitle, seen);
        if (!found)
            continue;
        // A failed action moves on to the next window. When no window succeeds, the note ends as
        // the first seenLabelsShown labels seen.
        const int code = m_tree.performAction(found->element, found->action);
        m_lastNote = caseName(response) + QStringLiteral(" premuto (") + found->action + QStringLiteral(") → ")
            + QString::number(code);
        if (code == AXError::success)
            return true;
    }
    m_lastNote = QStringLiteral("pulsante non trovato · visti: ") + seen.mid(0, seenLabelsShown).join(QStringLiteral(" | "));
    return false;
}

std::optional<InviteResponder::Found> InviteResponder::searchNotification(const AXElement &element, int depth,
                                                                          InviteResponse response,
                                                                          const QString &foldedTitle, QStringList &seen)
{
    // Descends only through elements whose subtree mentions the title, trying children first. The
    // innermost such element is therefore searched for the button before its ancestors.
    if (depth > descentDepth || !mentions(element, foldedTitle, 0))
        return std::nullopt;
    for (const AXElement &child : axElementArray(element, QStringLiteral("AXChildren")).value_or(QList<AXElement>())) {
        if (std::optional<Found> found = searchNotification(child, depth + 1, response, foldedTitle, seen))
            return found;
    }
    return searchButton(element, 0, response, seen);
}

bool InviteResponder::mentions(const AXElement &element, const QString &foldedTitle, int depth)
{
    for (const char *attribute : {"AXDescription", "AXTitle", "AXValue"}) {
        const std::optional<QString> text = axString(element, QString::fromLatin1(attribute));
        // The description, title and value are each folded and searched for the title; descent
        // stops past descentDepth.
        if (text && !text->isEmpty() && InviteAnswerMatch::foldedName(*text).contains(foldedTitle))
            return true;
    }
    if (depth > descentDepth)
        return false;
    for (const AXElement &child : axElementArray(element, QStringLiteral("AXChildren")).value_or(QList<AXElement>())) {
        if (mentions(child, foldedTitle, depth + 1))
            return true;
    }
    return false;
}

std::optional<InviteResponder::Found> InviteResponder::searchButton(const AXElement &element, int depth,
                                                                    InviteResponse response, QStringList &seen)
{
    // The description wins over the title. Labels of elements that are not static text are
    // collected, up to seenLabelCap, for the failure note.
    QString name = axString(element, QStringLiteral("AXDescription")).value_or(QString());
    if (name.isEmpty())
        name = axString(element, QStringLiteral("AXTitle")).value_or(QString());
    const QString folded = InviteAnswerMatch::foldedName(name);
    const QString role = axString(element, QStringLiteral("AXRole")).value_or(QString());
    if (!folded.isEmpty() && role != QLatin1String("AXStaticText") && seen.size() < seenLabelCap)
        seen.append(role + QLatin1Char(':') + folded);
    // A button or pop-up button named as the answer is pressed. Otherwise a custom action whose
    // readable name is the answer is used. The element is checked before its children, down to
    // buttonDepth.
    if (InviteAnswerMatch::isAnswerName(folded, response)
        && (role == QLatin1String("AXButton") || role == QLatin1String("AXPopUpButton")))
        return Found{element, QStringLiteral("AXPress")};
    if (const std::optional<QString> action = InviteAnswerMatch::answerAction(m_tree.actionNames(element), response))
        return Found{element, *action};
    if (depth > buttonDepth)
        return std::nullopt;
    for (const AXElement &child : axElementArray(element, QStringLiteral("AXChildren")).value_or(QList<AXElement>())) {
        if (std::optional<Found> found = searchButton(child, depth + 1, response, seen))
            return found;
    }
    return std::nullopt;
}

bool InviteResponder::toggleNotificationCenter()
{
    const std::optional<qint32> pid = runningPid(controlCenterBundle);
    if (!pid)
        return false;
    // Succeeds only if the clock is found and pressing it returns success.
    const AXElement clock = findClock(m_tree.application(*pid), 0);
    if (clock.isNull())
        return false;
    return m_tree.performAction(clock, QStringLiteral("AXPress")) == AXError::success;
}

AXElement InviteResponder::findClock(const AXElement &element, int depth)
{
    // The application element itself is never taken. The first descendant, depth-first, whose
    // identifier contains "clock" is returned.
    if (depth > 0) {
        const std::optional<QString> identifier = axString(element, QStringLiteral("AXIdentifier"));
        if (identifier && identifier->contains(QLatin1String("clock")))
            return element;
    }
    if (depth >= clockDepth)
        return {};
    for (const AXElement &child : axElementArray(element, QStringLiteral("AXChildren")).value_or(QList<AXElement>())) {
        const AXElement found = findClock(child, depth + 1);
        if (!found.isNull())
            return found;
    }
    return {};
}
