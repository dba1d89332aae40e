/*
 * Runs every Evolution Data Server object on a dedicated std::thread with its own GMainContext,
 * which is pushed as that thread's default so EDS signals are dispatched there. The public
 * EdsCalendarWorker methods only post jobs onto that context. Thread::connectNow activates the
 * registry and calendar services over the session bus, creates the ESourceRegistry, opens one
 * EdsCalendar per enabled and selected calendar source, and watches both bus names. Registry
 * signals and calendar changes are coalesced through flags and idle sources into one
 * refreshSources or sendSnapshot per burst, the latter at low priority. A vanished name or a dead
 * backend calls lose, which tears everything down through disconnectAll and reports onLost.
 */
#include "Platform/EdsCalendarWorker.h"

#include "Platform/EdsCalendar.h"

#include <libical/ical.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// This is the timeout in milliseconds for each StartServiceByName call, so a service slow to start
// gets up to 25 seconds.
constexpr int activationTimeoutMs = 25000;

// Takes ownership of `error` and frees it. A null error gives a generic message, and g_clear_error
// accepts it.
QString takeMessage(GError *error)
{
    const QString message = error ? QString::fromUtf8(error->message) : QStringLiteral("errore sconosciuto");
    g_clear_error(&error);
    return message;
}

QString text(const char *value)
{
    // A null C string becomes an empty QString, so callers need not check for null.
    return QString::fromUtf8(value ? value : "");
}

// Maps an EDS backend name to a source type; for example "google" gives calDAV. An empty or
// unknown name falls through to local.
CalendarEvent::SourceType typeOfBackend(const QString &backend)
{
    if (backend == QLatin1String("ews") || backend == QLatin1String("microsoft365") || backend == QLatin1String("mapi"))
        return CalendarEvent::SourceType::exchange;
    if (backend == QLatin1String("caldav") || backend == QLatin1String("webdav") || backend == QLatin1String("google"))
        return CalendarEvent::SourceType::calDAV;
    if (backend == QLatin1String("webcal") || backend == QLatin1String("weather"))
        return CalendarEvent::SourceType::subscribed;
    if (backend == QLatin1String("contacts"))
        return CalendarEvent::SourceType::birthdays;
    return CalendarEvent::SourceType::local;
}

QString backendOf(ESource *source, const char *extension)
{
    // Returns empty when the source lacks the extension, which typeOfBackend turns into local.
    if (!e_source_has_extension(source, extension))
        return {};
    return text(e_source_backend_get_backend_name(E_SOURCE_BACKEND(e_source_get_extension(source, extension))));
}

// The user's zone, for all-day and floating times.
icaltimezone *systemZone()
{
    ICalTimezone *zone = e_cal_util_get_system_timezone();
    // libecal hands back a libical-glib ICalTimezone; the native pointer is the plain libical
    // icaltimezone that EdsCalendar takes.
    return zone ? static_cast<icaltimezone *>(i_cal_object_get_native(I_CAL_OBJECT(zone))) : nullptr;
}

void runJob(gpointer job)
{
    (*static_cast<std::function<void()> *>(job))();
}

} // namespace

class EdsCalendarWorker::Thread
{
public:
    explicit Thread(Listener listener) : m_listener(std::move(listener))
    {
        // The cancellable, context and loop must exist before the thread starts, because run()
        // uses them at once.
        m_cancellable = g_cancellable_new();
        m_context = g_main_context_new();
        m_loop = g_main_loop_new(m_context, FALSE);
        m_thread = std::thread([this] { run(); });
    }

    ~Thread()
    {
        // A call still waiting on EDS (a service slow to start on a busy machine) gives up at
        // once: the owner, the application on its way out among them, never waits for it.
        g_cancellable_cancel(m_cancellable);
        // The quit runs on the worker thread. run() then calls disconnectAll there, so EDS objects
        // are released on their own thread before join returns.
        post([this] { g_main_loop_quit(m_loop); });
        m_thread.join();
        g_main_loop_unref(m_loop);
        g_main_context_unref(m_context);
        g_object_unref(m_cancellable);
    }

    // Runs `job` on the worker thread, always later (never in the caller's stack).
    void post(std::function<void()> job, int priority = G_PRIORITY_DEFAULT)
    {
        // g_source_attach may be called from any thread. After the unref, only the context holds
        // the source. Returning G_SOURCE_REMOVE destroys the source, and the destroy notify frees
        // the job.
        GSource *source = g_idle_source_new();
        g_source_set_priority(source, priority);
        g_source_set_callback(
            source,
            [](gpointer data) -> gboolean {
                runJob(data);
                return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(job)),
            [](gpointer data) { delete static_cast<std::function<void()> *>(data); });
        g_source_attach(source, m_context);
        g_source_unref(source);
    }

    void connectNow(Date from, Date to);
    void setWindow(Date from, Date to);
    void answer(const CalendarOccurrence &occurrence, int participantStatus,
                const std::function<void(const InvitationAnswer &)> &done);

private:
    void run()
    {
        // The context is pushed before the loop runs, so EDS objects made on this thread deliver
        // their signals here. disconnectAll runs after the loop ends and before the pop.
        g_main_context_push_thread_default(m_context);
        g_main_loop_run(m_loop);
        disconnectAll();
        g_main_context_pop_thread_default(m_context);
    }

    bool startService(const char *name, QString *error);
    void watchService(const char *name);
    void refreshSources();
    CalendarSourceInfo infoOf(ESource *source) const;
    QSet<QString> userAddresses() const;
    void lose(const QString &why);
    void disconnectAll();
    void snapshotLater();
    void sendSnapshot();

    // The outcome of a connection, unless the worker is going.
    void reportConnected(bool reachable, const QString &line)
    {
        // After cancellation, a blocking call that failed only because it was cancelled would
        // otherwise report "unreachable" to an owner that is going away.
        if (!g_cancellable_is_cancelled(m_cancellable))
            m_listener.onConnected(reachable, line);
    }

    Listener m_listener;
    // Cancelled when the worker goes; every blocking call on EDS takes it.
    GCancellable *m_cancellable = nullptr;
    GMainContext *m_context = nullptr;
    GMainLoop *m_loop = nullptr;
    std::thread m_thread;

    // The worker thread's own.
    GDBusConnection *m_bus = nullptr;
    ESourceRegistry *m_registry = nullptr;
    // These are ids from g_bus_watch_name_on_connection, released in disconnectAll.
    std::vector<guint> m_watches;
    std::vector<std::unique_ptr<EdsCalendar>> m_calendars;
    QSet<QString> m_userAddresses;
    QStringList m_openFailures;
    Date m_from;
    Date m_to;
    // Each flag is set while a coalesced job is posted, so a burst of signals posts only one job.
    bool m_snapshotDue = false;
    bool m_sourcesDue = false;
};

bool EdsCalendarWorker::Thread::startService(const char *name, QString *error)
{
    GError *failure = nullptr;
    // Both services are activated by name. The (u) reply code is ignored, so "already running"
    // counts as success just like "started".
    GVariant *reply =
        g_dbus_connection_call_sync(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "StartServiceByName", g_variant_new("(su)", name, 0u), G_VARIANT_TYPE("(u)"),
                                    G_DBUS_CALL_FLAGS_NONE, activationTimeoutMs, m_cancellable, &failure);
    if (!reply) {
        *error = takeMessage(failure);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

void EdsCalendarWorker::Thread::watchService(const char *name)
{
    // Only a vanished handler is given. GLib calls it when the name is not owned, including at the
    // start of the watch, which leads to lose().
    m_watches.push_back(g_bus_watch_name_on_connection(
        m_bus, name, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
        [](GDBusConnection *, const gchar *vanished, gpointer self) {
            static_cast<Thread *>(self)->lose(QStringLiteral("%1 non è più sul bus").arg(text(vanished)));
        },
        this, nullptr));
}

void EdsCalendarWorker::Thread::connectNow(Date from, Date to)
{
    // Every connection starts from nothing, dropping any earlier bus, registry, watches and
    // calendars.
    disconnectAll();
    m_from = from;
    m_to = to;
    GError *failure = nullptr;
    // `failure` stays null when this succeeds, so it can be passed to the next call.
    m_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, m_cancellable, &failure);
    if (!m_bus) {
        reportConnected(false, QStringLiteral("nessun bus di sessione: ") + takeMessage(failure));
        return;
    }
    // The bus going away must not end the application: it is noticed and answered as a loss.
    g_dbus_connection_set_exit_on_close(m_bus, FALSE);
    QString error;
    // If either service cannot be activated, the bus is dropped and the failure is reported. No
    // registry is created in that case.
    for (const char *service : {registryService, calendarService}) {
        if (!startService(service, &error)) {
            disconnectAll();
            reportConnected(false, error);
            return;
        }
    }
    m_registry = e_source_registry_new_sync(m_cancellable, &failure);
    if (!m_registry) {
        disconnectAll();
        reportConnected(false, takeMessage(failure));
        return;
    }
    watchService(registryService);
    watchService(calendarService);
    // The unary + turns the captureless lambda into a plain function pointer for G_CALLBACK. The
    // first signal of a burst posts a refresh; later ones return early until that job clears the
    // flag. A refresh that runs after a loss finds no registry and does nothing.
    auto sourcesChanged = +[](ESourceRegistry *, ESource *, gpointer self) {
        auto *thread = static_cast<Thread *>(self);
        if (std::exchange(thread->m_sourcesDue, true))
            return;
        thread->post([thread] {
            thread->m_sourcesDue = false;
            if (thread->m_registry)
                thread->refreshSources();
        });
    };
    for (const char *signal : {"source-added", "source-removed", "source-enabled", "source-disabled", "source-changed"})
        g_signal_connect(m_registry, signal, G_CALLBACK(sourcesChanged), this);
    refreshSources();
    if (!m_registry)
        return; // lost while opening
    // The connection fails only when no calendar opened and at least one open failed. With no
    // selected calendars and no failures, it reports "0 calendari" as reachable.
    if (m_calendars.empty() && !m_openFailures.isEmpty()) {
        const QString why = m_openFailures.join(QStringLiteral(" · "));
        disconnectAll();
        reportConnected(false, QStringLiteral("nessun calendario si apre: ") + why);
        return;
    }
    reportConnected(true, QStringLiteral("%1 calendari").arg(m_calendars.size()));
}

CalendarSourceInfo EdsCalendarWorker::Thread::infoOf(ESource *source) const
{
    CalendarSourceInfo info;
    info.uid = text(e_source_get_uid(source));
    info.type = typeOfBackend(backendOf(source, E_SOURCE_EXTENSION_CALENDAR));
    info.userAddresses = m_userAddresses;
    // The account is the parent source (a collection such as a Google or Microsoft account);
    // its backend is named too, since the account's title is often just an address.
    ESource *parent = e_source_registry_ref_source(m_registry, e_source_get_parent(source));
    QString title = text(e_source_get_display_name(parent ? parent : source));
    if (parent) {
        const QString backend = backendOf(parent, E_SOURCE_EXTENSION_COLLECTION);
        if (!backend.isEmpty() && !title.contains(backend, Qt::CaseInsensitive))
            title += QStringLiteral(" (") + backend + QLatin1Char(')');
        g_object_unref(parent);
    }
    info.title = title;
    return info;
}

// The user's addresses: every mail identity with its aliases, and every account's identity.
QSet<QString> EdsCalendarWorker::Thread::userAddresses() const
{
    QSet<QString> addresses;
    auto keep = [&addresses](const char *address) {
        const QString normalized = text(address).trimmed().toLower();
        if (normalized.contains(QLatin1Char('@')))
            addresses.insert(normalized);
    };
    GList *identities = e_source_registry_list_enabled(m_registry, E_SOURCE_EXTENSION_MAIL_IDENTITY);
    for (GList *item = identities; item; item = item->next) {
        auto *identity =
            E_SOURCE_MAIL_IDENTITY(e_source_get_extension(E_SOURCE(item->data), E_SOURCE_EXTENSION_MAIL_IDENTITY));
        keep(e_source_mail_identity_get_address(identity));
        // The alias table is returned with a reference that is released after its keys are read.
        if (GHashTable *aliases = e_source_mail_identity_get_aliases_as_hash_table(identity)) {
            GHashTableIter iter;
            gpointer alias = nullptr;
            g_hash_table_iter_init(&iter, aliases);
            while (g_hash_table_iter_next(&iter, &alias, nullptr))
                keep(static_cast<const char *>(alias));
            g_hash_table_unref(aliases);
        }
    }
    g_list_free_full(identities, g_object_unref);
    GList *accounts = e_source_registry_list_enabled(m_registry, E_SOURCE_EXTENSION_COLLECTION);
    for (GList *item = accounts; item; item = item->next)
        keep(e_source_collection_get_identity(
            E_SOURCE_COLLECTION(e_source_get_extension(E_SOURCE(item->data), E_SOURCE_EXTENSION_COLLECTION))));
    g_list_free_full(accounts, g_object_unref);
    return addresses;
}

void EdsCalendarWorker::Thread::refreshSources()
{
    const QSet<QString> addresses = userAddresses();
    // Open calendars are told only when the set changes; calendars opened later get the addresses
    // through infoOf.
    if (addresses != m_userAddresses) {
        m_userAddresses = addresses;
        for (const auto &calendar : m_calendars)
            calendar->setUserAddresses(addresses);
    }
    // Failures are collected afresh on each refresh. A calendar that failed is not kept, so it is
    // tried again at every refresh.
    m_openFailures.clear();
    QSet<QString> wanted;
    GList *enabled = e_source_registry_list_enabled(m_registry, E_SOURCE_EXTENSION_CALENDAR);
    // The walk also stops if a loss cleared the registry partway through.
    for (GList *item = enabled; item && m_registry; item = item->next) {
        ESource *source = E_SOURCE(item->data);
        auto *selectable = E_SOURCE_SELECTABLE(e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR));
        if (!e_source_selectable_get_selected(selectable))
            continue;
        const QString uid = text(e_source_get_uid(source));
        wanted.insert(uid);
        // Calendars already open are skipped, so a burst of source-changed signals does not reopen
        // them.
        if (std::any_of(m_calendars.begin(), m_calendars.end(), [&](const auto &c) { return c->uid() == uid; }))
            continue;
        auto calendar = std::make_unique<EdsCalendar>(source, infoOf(source), systemZone(), m_cancellable);
        QString error;
        // open and watch block on D-Bus here on the worker thread; m_cancellable ends them early
        // when the worker goes.
        if (!calendar->open(&error) || !calendar->watch(m_from, m_to, &error)) {
            m_openFailures.append(QStringLiteral("«%1»: %2").arg(calendar->name(), error));
            continue;
        }
        // The handlers are set only after the initial load, and the snapshotLater at the end of
        // this method covers what that load read.
        calendar->onChanged = [this] { snapshotLater(); };
        // Not inside the client's own signal: the calendar is dropped with the rest.
        calendar->onDied = [this](const QString &why) { post([this, why] { lose(why); }); };
        m_calendars.push_back(std::move(calendar));
    }
    g_list_free_full(enabled, g_object_unref);
    // Open calendars no longer enabled and selected are destroyed here, which ends their views.
    std::erase_if(m_calendars, [&](const auto &calendar) { return !wanted.contains(calendar->uid()); });
    if (!m_openFailures.isEmpty() && m_listener.onWarnings)
        m_listener.onWarnings(m_openFailures);
    snapshotLater();
}

void EdsCalendarWorker::Thread::setWindow(Date from, Date to)
{
    m_from = from;
    m_to = to;
    for (const auto &calendar : m_calendars) {
        QString error;
        // A calendar whose window cannot be moved stays open and is reported as a warning only.
        if (!calendar->watch(from, to, &error) && m_listener.onWarnings)
            m_listener.onWarnings({QStringLiteral("«%1»: %2").arg(calendar->name(), error)});
    }
    snapshotLater();
}

void EdsCalendarWorker::Thread::snapshotLater()
{
    // Only the first change of a burst posts a job; later ones return until that job clears the
    // flag.
    if (std::exchange(m_snapshotDue, true))
        return;
    // After the burst of view signals that made it due.
    post(
        [this] {
            m_snapshotDue = false;
            sendSnapshot();
        },
        G_PRIORITY_LOW);
}

void EdsCalendarWorker::Thread::sendSnapshot()
{
    // A snapshot posted before a loss is dropped, since there are no calendars left to read.
    if (!m_registry)
        return;
    QList<CalendarOccurrence> all;
    QStringList names;
    QStringList warnings;
    for (const auto &calendar : m_calendars) {
        all += calendar->occurrences();
        names.append(calendar->name());
        warnings += calendar->takeWarnings();
    }
    // The stable sort keeps the calendars' order, and each calendar's own order, for occurrences
    // that start at the same time.
    std::stable_sort(all.begin(), all.end(), [](const CalendarOccurrence &a, const CalendarOccurrence &b) {
        return a.event.start < b.event.start;
    });
    if (!warnings.isEmpty() && m_listener.onWarnings)
        m_listener.onWarnings(warnings);
    m_listener.onSnapshot(all, names);
}

void EdsCalendarWorker::Thread::lose(const QString &why)
{
    // After the first loss the registry is null, so a second vanished name or a posted onDied in
    // the same burst reports nothing.
    if (!m_registry)
        return;
    disconnectAll();
    m_listener.onLost(why);
}

void EdsCalendarWorker::Thread::disconnectAll()
{
    // Unwatching first means no vanished callback can call lose() during teardown. The calendars
    // go before the registry and the bus.
    for (guint watch : m_watches)
        g_bus_unwatch_name(watch);
    m_watches.clear();
    m_calendars.clear();
    if (m_registry) {
        // The handlers are disconnected explicitly because other holders may keep the registry
        // alive after this reference is dropped.
        g_signal_handlers_disconnect_by_data(m_registry, this);
        g_clear_object(&m_registry);
    }
    g_clear_object(&m_bus);
}

void EdsCalendarWorker::Thread::answer(const CalendarOccurrence &occurrence, int participantStatus,
                                       const std::function<void(const InvitationAnswer &)> &done)
{
    const auto calendar = std::find_if(m_calendars.begin(), m_calendars.end(),
                                       [&](const auto &c) { return c->uid() == occurrence.calendar; });
    // The calendar is matched by uid. An occurrence whose calendar is gone gives notFound while
    // connected, and unavailable when there is no connection.
    if (calendar == m_calendars.end()) {
        InvitationAnswer missing;
        missing.outcome = m_registry ? InvitationAnswer::Outcome::notFound : InvitationAnswer::Outcome::unavailable;
        done(missing);
        return;
    }
    // Blocks on EDS, then calls `done` on the worker thread with the result.
    done((*calendar)->answer(occurrence.uid, occurrence.recurrenceId, participantStatus));
}

EdsCalendarWorker::EdsCalendarWorker(Listener listener) : m_thread(std::make_unique<Thread>(std::move(listener)))
{
}

EdsCalendarWorker::~EdsCalendarWorker() = default;

void EdsCalendarWorker::connect(Date from, Date to)
{
    Thread *thread = m_thread.get();
    // The job runs on the worker thread. The raw Thread pointer stays valid there, because ~Thread
    // joins the thread before the object is freed.
    thread->post([thread, from, to] { thread->connectNow(from, to); });
}

void EdsCalendarWorker::setWindow(Date from, Date to)
{
    Thread *thread = m_thread.get();
    thread->post([thread, from, to] { thread->setWindow(from, to); });
}

void EdsCalendarWorker::answer(const CalendarOccurrence &occurrence, int participantStatus,
                               std::function<void(const InvitationAnswer &)> done)
{
    Thread *thread = m_thread.get();
    // The occurrence and `done` are copied into the job, so the caller's arguments need not
    // outlive this call.
    thread->post([thread, occurrence, participantStatus, done = std::move(done)] {
        thread->answer(occurrence, participantStatus, done);
    });
}
