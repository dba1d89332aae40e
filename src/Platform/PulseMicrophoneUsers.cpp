/*
 * Keeps a list of the uncorked PulseAudio record streams and their client process numbers, on a
 * libpulse threaded main loop. start makes the loop and calls connectToServer, which creates a
 * context tagged with the number in m_connection. The state callback runs on the loop thread with
 * its lock held; it subscribes to source-output events and starts a listing. requestList and
 * sourceOutputListed build m_building and publish it under m_mutex. Loss and ready reports are
 * queued to the object's thread, where stale connection numbers are dropped and the backoff
 * schedules reconnects.
 */
#include "Platform/PulseMicrophoneUsers.h"

#include "Support/PathWatch.h"
#include "Support/Scheduler.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <pulse/pulseaudio.h>

Q_LOGGING_CATEGORY(lcMicrophoneUsers, "quillanthor.platform.microphone", QtWarningMsg)

PulseMicrophoneUsers::PulseMicrophoneUsers(QString server, Scheduler *scheduler, QObject *parent)
    : QObject(parent), m_server(std::move(server)), m_backoff(scheduler ? *scheduler : Scheduler::shared(), this)
{
}

QString PulseMicrophoneUsers::socketPath(const QString &server)
{
    QString chosen = server.isEmpty() ? qEnvironmentVariable("PULSE_SERVER") : server;
    if (chosen.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        // When no server is named, the session's socket under XDG_RUNTIME_DIR is assumed.
        return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/pulse/native");
    }
    // A list of servers is tried in order; the first one is the one waited for.
    chosen = chosen.section(QLatin1Char(' '), 0, 0);
    // Example: "unix:/tmp/pa.sock tcp:host" keeps the first word and yields "/tmp/pa.sock"; a
    // first word such as "tcp:host" yields empty, so no socket is watched.
    if (chosen.startsWith(QLatin1String("unix:")))
        return chosen.mid(5);
    return chosen.startsWith(QLatin1Char('/')) ? chosen : QString();
}

PulseMicrophoneUsers::~PulseMicrophoneUsers()
{
    if (!m_loop)
        return;
    // The loop thread is stopped first, so no callback runs while the context is torn down.
    pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    pa_threaded_mainloop_free(m_loop);
}

void PulseMicrophoneUsers::start()
{
    // A second call does nothing. connectToServer locks m_loop, so it may only run once this has
    // made the loop.
    if (m_loop)
        return;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
        qCWarning(lcMicrophoneUsers) << "microphone users off: libpulse could not start its thread";
        publish({}, State::failed);
        return;
    }
    // The sound server coming back shows as its socket being made again.
    if (const QString socket = socketPath(m_server); !socket.isEmpty()) {
        m_socketWatch = std::make_unique<PathWatch>(socket, [this, socket] {
            // Only a waiting retry is cut short; a live connection is left alone.
            if (m_backoff.isWaiting() && QFileInfo::exists(socket))
                m_backoff.retryNow();
        });
    }
    connectToServer();
}

bool PulseMicrophoneUsers::serverReachable() const
{
    return m_state.load() != State::failed;
}

QList<MicrophoneUser> PulseMicrophoneUsers::users() const
{
    QMutexLocker lock(&m_mutex);
    return m_users;
}

void PulseMicrophoneUsers::connectToServer()
{
    disconnectFromServer();
    // Each attempt gets a fresh number, so connected and connectionLost ignore reports from an
    // earlier context.
    const quint64 connection = ++m_connection;
    ++m_attempts;
    // The loop lock keeps callbacks from running while the context and its number are being set.
    pa_threaded_mainloop_lock(m_loop);
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Quillanthor");
    m_contextConnection = connection;
    // A failed state stays until the context reports ready, so serverReachable stays false while
    // reconnecting.
    if (m_state.load() != State::failed)
        m_state = State::connecting;
    bool started = false;
    QString why = QStringLiteral("no sound server to connect to");
    if (m_context) {
        pa_context_set_state_callback(m_context, &PulseMicrophoneUsers::contextStateChanged, this);
        const QByteArray server = m_server.toUtf8();
        // An empty server string passes null and lets libpulse pick the default;
        // PA_CONTEXT_NOAUTOSPAWN keeps it from starting a server.
        started = pa_context_connect(m_context, m_server.isEmpty() ? nullptr : server.constData(),
                                     PA_CONTEXT_NOAUTOSPAWN, nullptr)
            >= 0;
        if (!started)
            why = QString::fromUtf8(pa_strerror(pa_context_errno(m_context)));
    }
    pa_threaded_mainloop_unlock(m_loop);
    // The state callback may report the same failure too: the connection number makes it one.
    if (!started)
        connectionLost(connection, why);
}

void PulseMicrophoneUsers::disconnectFromServer()
{
    pa_threaded_mainloop_lock(m_loop);
    if (m_context) {
        // Callbacks are cleared first, so nothing reaches this object through the old context once
        // it is released.
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    // Otherwise a listing cut off by the disconnect would leave m_listing set and block
    // requestList on the next connection.
    m_listing = false;
    m_listAgain = false;
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseMicrophoneUsers::connectionLost(quint64 connection, const QString &why)
{
    // Reports for an older connection, and a second report for the same one, are dropped.
    if (connection != m_connection || connection == m_lostConnection)
        return;
    m_lostConnection = connection;
    disconnectFromServer();
    if (m_state.load() != State::failed)
        publish({}, State::failed);
    // The retry goes through the backoff; the warning is written only when failed() returns true.
    if (m_backoff.failed([this] { connectToServer(); }))
        qCWarning(lcMicrophoneUsers).noquote() << "microphone users off: the sound server went away or refused us:"
                                               << why;
}

void PulseMicrophoneUsers::connected(quint64 connection)
{
    if (connection != m_connection)
        return;
    if (m_backoff.succeeded())
        qCInfo(lcMicrophoneUsers) << "microphone users back: the sound server answers again";
}

void PulseMicrophoneUsers::publish(QList<MicrophoneUser> users, State state)
{
    {
        QMutexLocker lock(&m_mutex);
        m_users = std::move(users);
    }
    m_state = state;
    // Queued, so changed is emitted on this object's thread even when publish runs on the loop
    // thread.
    QMetaObject::invokeMethod(this, &PulseMicrophoneUsers::changed, Qt::QueuedConnection);
}

// Loop thread, lock held.
void PulseMicrophoneUsers::contextStateChanged(pa_context *context, void *self)
{
    auto *me = static_cast<PulseMicrophoneUsers *>(self);
    // Read under the loop lock, so it is the number of the context this callback belongs to.
    const quint64 connection = me->m_contextConnection;
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        me->m_state = State::listing;
        QMetaObject::invokeMethod(me, [me, connection]() { me->connected(connection); }, Qt::QueuedConnection);
        pa_context_set_subscribe_callback(
            context,
            [](pa_context *c, pa_subscription_event_type_t type, uint32_t index, void *s) {
                subscriptionEvent(c, int(type), index, s);
            },
            me);
        if (pa_operation *operation =
                pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT, nullptr, nullptr))
            pa_operation_unref(operation);
        // The first listing after connecting is what moves the state to ready.
        me->requestList();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: {
        const QString why = QString::fromUtf8(pa_strerror(pa_context_errno(context)));
        // The context is replaced on the main thread, never from inside its own callback.
        QMetaObject::invokeMethod(
            me, [me, connection, why]() { me->connectionLost(connection, why); }, Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
}

// Loop thread, lock held.
void PulseMicrophoneUsers::subscriptionEvent(pa_context *, int type, quint32, void *self)
{
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SOURCE_OUTPUT)
        static_cast<PulseMicrophoneUsers *>(self)->requestList();
}

// Loop thread, lock held. A burst of events costs at most one listing more.
void PulseMicrophoneUsers::requestList()
{
    // Events during a listing only set a flag, so any number of them costs one more listing.
    if (m_listing) {
        m_listAgain = true;
        return;
    }
    m_listing = true;
    m_building.clear();
    pa_operation *operation =
        pa_context_get_source_output_info_list(m_context, &PulseMicrophoneUsers::sourceOutputListed, this);
    // With no operation no end callback will come, so m_listing is cleared to let the next request
    // start.
    if (operation)
        pa_operation_unref(operation);
    else
        m_listing = false;
}

// Loop thread, lock held.
void PulseMicrophoneUsers::sourceOutputListed(pa_context *, const pa_source_output_info *info, int eol, void *self)
{
    auto *me = static_cast<PulseMicrophoneUsers *>(self);
    if (eol == 0 && info) {
        // Corked streams are not recording and are left out.
        if (info->corked)
            return;
        MicrophoneUser user;
        if (const char *pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID)) {
            bool isNumber = false;
            const int number = QByteArray(pid).trimmed().toInt(&isNumber);
            // A non-numeric or non-positive id gives pid 0. A stream without the property keeps
            // the default user; either way the stream is counted.
            user.pid = isNumber && number > 0 ? number : 0;
        }
        me->m_building.append(user);
        return;
    }
    // End of the list (or an error, which also ends it: publish what came).
    me->m_listing = false;
    // eol is set both at the normal end and on error, so a failed listing publishes what had come
    // so far.
    me->publish(std::exchange(me->m_building, {}), State::ready);
    // A listing asked for in the meantime starts now, from an empty m_building.
    if (std::exchange(me->m_listAgain, false))
        me->requestList();
}
