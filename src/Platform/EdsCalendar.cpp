/*
 * Keeps a live view of one Evolution Data Server calendar and turns its events into occurrences.
 * open() connects the client and reads the account's own address. watch() replaces the view for a
 * date range, and the view's signals feed added() and removed(). These keep owned libical copies
 * grouped by UID, a master plus detached occurrences by recurrence id, and mark each UID dirty.
 * occurrences() re-reads only dirty groups through an ICalEventReader and returns them in
 * first-seen UID order. answer() writes the user's participation status back and sends an iTIP
 * reply where the backend supports it; open() must succeed before watch() or answer() can use the
 * client.
 */
#include "Platform/EdsCalendar.h"

#include <libical/ical.h>

namespace {

// The libical component behind an ICalComponent. It stays owned by the wrapper and must not be
// freed through this pointer.
icalcomponent *nativeOf(ICalComponent *component)
{
    return static_cast<icalcomponent *>(i_cal_object_get_native(I_CAL_OBJECT(component)));
}

// Takes the GError's message and frees the error. A null error gives a generic message instead.
QString takeMessage(GError *error)
{
    const QString message = error ? QString::fromUtf8(error->message) : QStringLiteral("errore sconosciuto");
    g_clear_error(&error);
    return message;
}

// Empty both when there is no RECURRENCE-ID and when its time is null, so an empty string always
// stands for the master.
QString recurrenceIdOf(icalcomponent *event)
{
    if (!icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
        return {};
    const icaltimetype id = icalcomponent_get_recurrenceid(event);
    return icaltime_is_null_time(id) ? QString() : QString::fromUtf8(icaltime_as_ical_string(id));
}

// Normalises attendee and account values so they compare equal. The mailto: prefix is removed in
// any case, then the value is trimmed and lowercased.
QString addressOf(const char *value)
{
    QString address = QString::fromUtf8(value ? value : "").trimmed();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    return address.trimmed().toLower();
}

// The time-range query of an ECalClientView, in UTC.
QByteArray occursIn(Date from, Date to)
{
    // Both bounds are written as UTC timestamps in the compact iCalendar form used by make-time.
    const QString format = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    return QStringLiteral("(occur-in-time-range? (make-time \"%1\") (make-time \"%2\"))")
        .arg(from.toDateTime().toString(format), to.toDateTime().toString(format))
        .toUtf8();
}

// Only 2, 3 and 4 map to a participation status: accepted, declined and tentative. Any other value
// makes answer() fail before touching the calendar.
std::optional<icalparameter_partstat> partstatFor(int participantStatus)
{
    switch (participantStatus) {
    case 2:
        return ICAL_PARTSTAT_ACCEPTED;
    case 3:
        return ICAL_PARTSTAT_DECLINED;
    case 4:
        return ICAL_PARTSTAT_TENTATIVE;
    default:
        return std::nullopt;
    }
}

// The event itself, when the calendar answers with a VCALENDAR around it.
icalcomponent *eventIn(icalcomponent *component, const QString &recurrenceId)
{
    // Within a VCALENDAR, the VEVENT whose recurrence id matches is returned, an empty id matching
    // the master. When none matches the result is null, and answer() reports not found.
    if (icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT)
        return component;
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_VEVENT_COMPONENT)) {
        if (recurrenceIdOf(c) == recurrenceId)
            return c;
    }
    return nullptr;
}

// An iTIP REPLY: the answered event with only the user's own attendee line.
icalcomponent *replyTo(icalcomponent *event, const QSet<QString> &userAddresses)
{
    // The clone already carries the new PARTSTAT. next is fetched before p may be removed, so the
    // walk over the attendees continues from a live property.
    icalcomponent *reply = icalcomponent_new_clone(event);
    for (icalproperty *p = icalcomponent_get_first_property(reply, ICAL_ATTENDEE_PROPERTY); p;) {
        icalproperty *next = icalcomponent_get_next_property(reply, ICAL_ATTENDEE_PROPERTY);
        if (!userAddresses.contains(addressOf(icalproperty_get_attendee(p)))) {
            icalcomponent_remove_property(reply, p);
            icalproperty_free(p);
        }
        p = next;
    }
    // The calendar takes the reply as its child, so freeing the calendar frees both.
    icalcomponent *calendar = icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                                                  icalproperty_new_prodid("-//Quillanthor//IT"),
                                                  icalproperty_new_method(ICAL_METHOD_REPLY), nullptr);
    icalcomponent_add_component(calendar, reply);
    return calendar;
}

ICalComponent *wrapped(icalcomponent *component)
{
    // Round-trips through text to get a separate ICalComponent, which the caller must unref. The
    // source component stays with its owner.
    return i_cal_component_new_from_string(icalcomponent_as_ical_string(component));
}

} // namespace

// Takes its own reference to source, while defaultZone and cancellable are kept as given. The
// reader is built here without the account address, which only open() can add.
EdsCalendar::EdsCalendar(ESource *source, CalendarSourceInfo info, icaltimezone *defaultZone,
                         GCancellable *cancellable)
    : m_source(E_SOURCE(g_object_ref(source))), m_info(std::move(info)), m_defaultZone(defaultZone),
      m_cancellable(cancellable)
{
    setUserAddresses(m_info.userAddresses);
}

EdsCalendar::~EdsCalendar()
{
    // The view is stopped first so no signal reaches the groups while they are freed. The
    // backend-died handler is disconnected before the client reference is dropped.
    stopView();
    for (Group &group : m_groups)
        freeGroup(group);
    if (m_client) {
        g_signal_handlers_disconnect_by_data(m_client, this);
        g_object_unref(m_client);
    }
    g_object_unref(m_source);
}

QString EdsCalendar::name() const
{
    return QString::fromUtf8(e_source_get_display_name(m_source));
}

bool EdsCalendar::open(QString *error)
{
    GError *failure = nullptr;
    // Not waiting for a remote account to connect: the view answers from its cache meanwhile.
    EClient *client =
        e_cal_client_connect_sync(m_source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, guint32(-1), m_cancellable, &failure);
    if (!client) {
        *error = takeMessage(failure);
        return false;
    }
    m_client = E_CAL_CLIENT(client);
    // backend-died is forwarded to onDied, when it is set, with a message naming the calendar.
    g_signal_connect(m_client, "backend-died", G_CALLBACK(+[](EClient *, gpointer self) {
                         auto *calendar = static_cast<EdsCalendar *>(self);
                         if (calendar->onDied)
                             calendar->onDied(
                                 QStringLiteral("il servizio del calendario «%1» si è fermato").arg(calendar->name()));
                     }),
                     this);
    // The account address is optional. A failed lookup is ignored, and only a successful one is
    // added to the user addresses.
    gchar *address = nullptr;
    if (e_client_get_backend_property_sync(client, E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS, &address, m_cancellable,
                                           nullptr))
        m_accountAddress = addressOf(address);
    g_free(address);
    // Re-applies the configured addresses so the rebuilt reader also knows the account address.
    setUserAddresses(m_info.userAddresses);
    return true;
}

void EdsCalendar::setUserAddresses(const QSet<QString> &addresses)
{
    // The account address from open() always joins the given set. A new reader replaces the old
    // one, and every stored group is marked dirty so it is read again with the new addresses.
    m_info.userAddresses = addresses;
    if (!m_accountAddress.isEmpty())
        m_info.userAddresses.insert(m_accountAddress);
    m_reader = std::make_unique<ICalEventReader>(m_info, m_defaultZone,
                                                 [this](const char *tzid) { return calendarZone(tzid); });
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it)
        m_dirty.insert(it.key());
}

bool EdsCalendar::watch(Date from, Date to, QString *error)
{
    // A new range discards everything from the old view, whose events were selected for a
    // different range.
    stopView();
    for (Group &group : m_groups)
        freeGroup(group);
    m_groups.clear();
    m_order.clear();
    m_read.clear();
    m_dirty.clear();
    m_from = from;
    m_to = to;
    GError *failure = nullptr;
    if (!e_cal_client_get_view_sync(m_client, occursIn(from, to).constData(), &m_view, m_cancellable, &failure)) {
        *error = takeMessage(failure);
        return false;
    }
    // Added and modified objects take the same path. put() replaces any stored copy that has the
    // same UID and recurrence id.
    auto changed = +[](ECalClientView *, GSList *components, gpointer self) {
        static_cast<EdsCalendar *>(self)->added(components);
    };
    g_signal_connect(m_view, "objects-added", G_CALLBACK(changed), this);
    g_signal_connect(m_view, "objects-modified", G_CALLBACK(changed), this);
    g_signal_connect(m_view, "objects-removed", G_CALLBACK(+[](ECalClientView *, GSList *ids, gpointer self) {
                         static_cast<EdsCalendar *>(self)->removed(ids);
                     }),
                     this);
    // Starting can fail after the view exists. The view is then stopped and released, so m_view is
    // null again.
    e_cal_client_view_start(m_view, &failure);
    if (failure) {
        *error = takeMessage(failure);
        stopView();
        return false;
    }
    return true;
}

void EdsCalendar::stopView()
{
    // Does nothing without a view, so the destructor and watch() can call it unconditionally.
    if (!m_view)
        return;
    g_signal_handlers_disconnect_by_data(m_view, this);
    e_cal_client_view_stop(m_view, nullptr);
    g_clear_object(&m_view);
}

void EdsCalendar::added(GSList *components)
{
    // The components belong to the view, so only clones are stored. Anything other than a VEVENT
    // is skipped.
    for (GSList *item = components; item; item = item->next) {
        icalcomponent *event = nativeOf(static_cast<ICalComponent *>(item->data));
        if (event && icalcomponent_isa(event) == ICAL_VEVENT_COMPONENT)
            put(icalcomponent_new_clone(event));
    }
    // onChanged fires once per signal, after the whole batch has been stored.
    if (onChanged)
        onChanged();
}

void EdsCalendar::removed(GSList *ids)
{
    for (GSList *item = ids; item; item = item->next) {
        const auto *id = static_cast<const ECalComponentId *>(item->data);
        const char *recurrenceId = e_cal_component_id_get_rid(id);
        // An id without a recurrence id removes the whole event.
        drop(QString::fromUtf8(e_cal_component_id_get_uid(id)), QString::fromUtf8(recurrenceId ? recurrenceId : ""));
    }
    if (onChanged)
        onChanged();
}

void EdsCalendar::put(icalcomponent *event)
{
    const char *uidText = icalcomponent_get_uid(event);
    const QString uid = QString::fromUtf8(uidText ? uidText : "");
    const QString recurrenceId = recurrenceIdOf(event);
    if (!m_groups.contains(uid))
        m_order.append(uid);
    Group &group = m_groups[uid];
    // A master goes into master and an occurrence into detached under its recurrence id. Any
    // component already in that slot is freed, and the group takes ownership of the new one.
    icalcomponent *&slot = recurrenceId.isEmpty() ? group.master : group.detached[recurrenceId];
    if (slot)
        icalcomponent_free(slot);
    slot = event;
    m_dirty.insert(uid);
}

void EdsCalendar::drop(const QString &uid, const QString &recurrenceId)
{
    auto found = m_groups.find(uid);
    if (found == m_groups.end())
        return;
    Group &group = *found;
    // Without a recurrence id the whole event goes, with every occurrence detached from it.
    if (recurrenceId.isEmpty()) {
        freeGroup(group);
    } else if (icalcomponent *instance = group.detached.take(recurrenceId)) {
        icalcomponent_free(instance);
    }
    // A group left with neither a master nor occurrences is erased. Its UID still becomes dirty,
    // so occurrences() drops its cached reading and its place in m_order.
    if (!group.master && group.detached.isEmpty())
        m_groups.erase(found);
    m_dirty.insert(uid);
}

void EdsCalendar::freeGroup(Group &group)
{
    if (group.master)
        icalcomponent_free(group.master);
    group.master = nullptr;
    for (icalcomponent *instance : std::as_const(group.detached))
        icalcomponent_free(instance);
    group.detached.clear();
}

icaltimezone *EdsCalendar::calendarZone(const char *tzid)
{
    ICalTimezone *zone = nullptr;
    // Resolves a TZID for the reader. It returns null when there is no client or the lookup fails.
    if (!m_client || !e_cal_client_get_timezone_sync(m_client, tzid, &zone, m_cancellable, nullptr) || !zone)
        return nullptr;
    // The client keeps the zone for its life.
    return static_cast<icaltimezone *>(i_cal_object_get_native(I_CAL_OBJECT(zone)));
}

QList<CalendarOccurrence> EdsCalendar::occurrences()
{
    // Only dirty UIDs are read again. A dirty UID whose group is gone has its cached occurrences
    // removed.
    for (const QString &uid : std::as_const(m_dirty)) {
        const auto group = m_groups.constFind(uid);
        if (group == m_groups.constEnd()) {
            m_read.remove(uid);
            continue;
        }
        m_read.insert(uid, m_reader->read(group->master, group->detached.values(), m_from, m_to));
    }
    // m_order is pruned only after a change, since groups disappear only in drop() or watch(), and
    // drop() marks the UID dirty.
    if (!m_dirty.isEmpty())
        m_order.removeIf([this](const QString &uid) { return !m_groups.contains(uid); });
    m_dirty.clear();
    QList<CalendarOccurrence> all;
    for (const QString &uid : std::as_const(m_order))
        all += m_read.value(uid);
    return all;
}

QStringList EdsCalendar::takeWarnings()
{
    return m_reader->takeWarnings();
}

InvitationAnswer EdsCalendar::answer(const QString &eventUid, const QString &recurrenceId, int participantStatus)
{
    // The result starts as failed, so each early return reports failure unless it sets another
    // outcome.
    InvitationAnswer result;
    result.calendar = name();
    result.outcome = InvitationAnswer::Outcome::failed;
    const std::optional<icalparameter_partstat> partstat = partstatFor(participantStatus);
    if (!partstat || !m_client) {
        result.error = QStringLiteral("risposta non valida");
        return result;
    }
    ICalComponent *stored = nullptr;
    GError *failure = nullptr;
    // An empty recurrence id fetches the whole series with a null rid and later modifies every
    // occurrence. A set one fetches and changes only that occurrence.
    const QByteArray rid = recurrenceId.toUtf8();
    if (!e_cal_client_get_object_sync(m_client, eventUid.toUtf8().constData(),
                                      rid.isEmpty() ? nullptr : rid.constData(), &stored, m_cancellable, &failure)) {
        result.outcome = InvitationAnswer::Outcome::notFound;
        result.error = takeMessage(failure);
        return result;
    }
    icalcomponent *event = eventIn(nativeOf(stored), recurrenceId);
    bool attending = false;
    // Every attendee line with one of the user's addresses gets its PARTSTAT replaced and its RSVP
    // removed, and there may be several such lines.
    for (icalproperty *p = event ? icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY) : nullptr; p;
         p = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        if (!m_info.userAddresses.contains(addressOf(icalproperty_get_attendee(p))))
            continue;
        icalproperty_remove_parameter_by_kind(p, ICAL_PARTSTAT_PARAMETER);
        icalproperty_remove_parameter_by_kind(p, ICAL_RSVP_PARAMETER);
        icalproperty_add_parameter(p, icalparameter_new_partstat(*partstat));
        attending = true;
    }
    if (!attending) {
        g_object_unref(stored);
        result.outcome = InvitationAnswer::Outcome::notFound;
        result.error = QStringLiteral("non sei tra i partecipanti");
        return result;
    }
    // event is still owned by stored, so it is copied into a new wrapper for the write. stored is
    // released only on the exit paths.
    ICalComponent *changed = wrapped(event);
    const ECalObjModType scope = recurrenceId.isEmpty() ? E_CAL_OBJ_MOD_ALL : E_CAL_OBJ_MOD_THIS;
    const bool saved =
        e_cal_client_modify_object_sync(m_client, changed, scope, E_CAL_OPERATION_FLAG_NONE, m_cancellable, &failure);
    g_object_unref(changed);
    if (!saved) {
        g_object_unref(stored);
        result.error = takeMessage(failure);
        return result;
    }
    result.outcome = InvitationAnswer::Outcome::saved;
    // Exchange-like backends write the organiser's message themselves; CalDAV servers schedule
    // from the stored change.
    if (e_client_check_capability(E_CLIENT(m_client), E_CAL_STATIC_CAPABILITY_CREATE_MESSAGES)) {
        // Built from the changed event, so the reply carries the new PARTSTAT.
        icalcomponent *reply = replyTo(event, m_info.userAddresses);
        ICalComponent *message = wrapped(reply);
        icalcomponent_free(reply);
        GSList *users = nullptr;
        ICalComponent *sent = nullptr;
        result.replySent = e_cal_client_send_objects_sync(m_client, message, E_CAL_OPERATION_FLAG_NONE, &users, &sent,
                                                          m_cancellable, &failure);
        // The change is already saved, so a failed send sets only replySent and error, and the
        // outcome stays saved.
        if (!result.replySent)
            result.error = takeMessage(failure);
        g_slist_free_full(users, g_free);
        g_clear_object(&sent);
        g_object_unref(message);
    }
    g_object_unref(stored);
    return result;
}
