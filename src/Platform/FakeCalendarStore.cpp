/*
 * Serves calendar events from a JSON fixture to code written against CalendarStore, with access
 * status and invitation answers scripted. load() turns each fixture entry into a CalendarEvent;
 * events() returns those overlapping a window only while the status is 3. requestFullAccess() and
 * answerInvitation() hand their replies to the shared Scheduler with no delay instead of answering
 * inside the call. Every query, access request and saved answer is logged for tests.
 */
#include "Platform/FakeCalendarStore.h"

#include "Support/Scheduler.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
// An absent key and a value that isn't text both give no value, so "title": 5 leaves the title
// unset.
std::optional<QString> optionalText(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Reads ISO 8601 text, milliseconds allowed; missing or malformed text gives no date.
std::optional<Date> dateFrom(const QJsonValue &value)
{
    const QDateTime moment = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    return Date::fromDateTime(moment);
}
} // namespace

bool FakeCalendarStore::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    // Unparsable text yields an empty object, which loads as status 3, grant true and no events.
    return load(QJsonDocument::fromJson(file.readAll()).object());
}

bool FakeCalendarStore::load(const QJsonObject &fixture)
{
    // Status defaults to 3, the only value for which events() returns anything.
    m_status = fixture.value(QLatin1String("status")).toInt(3);
    m_grant = fixture.value(QLatin1String("grant")).toBool(true);
    int index = 0;
    for (const QJsonValue &entry : fixture.value(QLatin1String("events")).toArray()) {
        const QJsonObject object = entry.toObject();
        CalendarEvent event;
        event.identifier = object.value(QLatin1String("identifier")).toString();
        event.title = optionalText(object, "title");
        const std::optional<Date> start = dateFrom(object.value(QLatin1String("start")));
        if (!start) {
            m_error = QStringLiteral("event %1 needs an ISO \"start\"").arg(index);
            return false;
        }
        event.start = *start;
        // Without a valid "end" the event lasts an hour, so a start at 06:30 ends at 07:30.
        event.end = dateFrom(object.value(QLatin1String("end"))).value_or(start->addingSeconds(3600));
        event.isAllDay = object.value(QLatin1String("allDay")).toBool();
        event.status = CalendarEvent::Status(object.value(QLatin1String("status")).toInt(1));
        if (const std::optional<QString> url = optionalText(object, "url"))
            event.url = QUrl(*url);
        event.location = optionalText(object, "location");
        event.notes = optionalText(object, "notes");
        const QJsonValue calendar = object.value(QLatin1String("calendar"));
        // An absent "calendar" key is undefined, not null, so the event still has a calendar; only
        // an explicit null clears hasCalendar.
        event.hasCalendar = !calendar.isNull();
        const QJsonObject source = calendar.toObject().value(QLatin1String("source")).toObject();
        if (!source.isEmpty()) {
            event.sourceTitle = source.value(QLatin1String("title")).toString();
            event.sourceType = CalendarEvent::SourceType(source.value(QLatin1String("type")).toInt());
        }
        for (const QJsonValue &attendee : object.value(QLatin1String("attendees")).toArray()) {
            const QJsonObject person = attendee.toObject();
            event.attendees.append(
                {person.value(QLatin1String("currentUser")).toBool(), person.value(QLatin1String("status")).toInt()});
        }
        const QJsonValue organizer = object.value(QLatin1String("organizer"));
        if (organizer.isObject())
            event.organizerIsCurrentUser = organizer.toObject().value(QLatin1String("currentUser")).toBool();
        // Events added before a failing entry stay in the store.
        m_events.append(event);
        ++index;
    }
    return true;
}

void FakeCalendarStore::requestFullAccess(std::function<void(bool granted)> answer)
{
    ++m_requests;
    // Status changes only when the deferred call runs, so status() shows the old value right after
    // the request.
    Scheduler::shared().after(0, [this, answer = std::move(answer)]() {
        m_status = m_grant ? 3 : 2;
        if (answer)
            answer(m_grant);
    });
}

QList<CalendarEvent> FakeCalendarStore::events(Date from, Date to)
{
    // Logged before the status check, so queries made without access show up too.
    m_queries.append({from, to});
    if (m_status != 3)
        return {};
    QList<CalendarEvent> found;
    for (const CalendarEvent &event : std::as_const(m_events)) {
        // Ends are exclusive: an event ending exactly at `from` or starting exactly at `to` is
        // left out.
        if (event.start < to && event.end > from)
            found.append(event);
    }
    return found;
}

void FakeCalendarStore::answerInvitation(const QString &title, Date start, int participantStatus,
                                         std::function<void(InvitationAnswer)> done)
{
    InvitationAnswer answer;
    answer.outcome = InvitationAnswer::Outcome::notFound;
    // Every event with that title and start is visited and each current-user attendee on it
    // updated, the last one naming the calendar; an unset title compares as empty text, and events
    // without a current-user attendee leave the outcome notFound.
    for (CalendarEvent &event : m_events) {
        if (event.title.value_or(QString()) != title || event.start != start)
            continue;
        for (CalendarEvent::Attendee &attendee : event.attendees) {
            if (!attendee.isCurrentUser)
                continue;
            answer.calendar = event.sourceTitle.value_or(QString());
            if (!m_answerFailure.isEmpty()) {
                answer.outcome = InvitationAnswer::Outcome::failed;
                answer.error = m_answerFailure;
                continue;
            }
            attendee.status = participantStatus;
            answer.outcome = InvitationAnswer::Outcome::saved;
        }
    }
    // One status is logged per call, however many attendees changed.
    if (answer.outcome == InvitationAnswer::Outcome::saved)
        m_answers.append(participantStatus);
    Scheduler::shared().after(0, [answer, done = std::move(done)]() {
        if (done)
            done(answer);
    });
}
