#include "Platform/PulseMicrophoneUsers.h"

#include "Support/Scheduler.h"

#include <QLoggingCategory>
#include <pulse/pulseaudio.h>

Q_LOGGING_CATEGORY(lcMicrophoneUsers, "quillanthor.platform.microphone", QtWarningMsg)

PulseMicrophoneUsers::PulseMicrophoneUsers(QString server, QObject *parent)
    : QObject(parent), m_server(std::move(server))
{
}

PulseMicrophoneUsers::~PulseMicrophoneUsers()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    pa_threaded_mainloop_free(m_loop);
}

void PulseMicrophoneUsers::start()
{
    if (m_loop)
        return;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
        qCWarning(lcMicrophoneUsers) << "microphone users off: libpulse could not start its thread";
        publish({}, State::failed);
        return;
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
    pa_threaded_mainloop_lock(m_loop);
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Quillanthor");
    m_state = State::connecting;
    bool started = false;
    if (m_context) {
        pa_context_set_state_callback(m_context, &PulseMicrophoneUsers::contextStateChanged, this);
        const QByteArray server = m_server.toUtf8();
        started = pa_context_connect(m_context, m_server.isEmpty() ? nullptr : server.constData(),
                                     PA_CONTEXT_NOAUTOSPAWN, nullptr)
            >= 0;
    }
    pa_threaded_mainloop_unlock(m_loop);
    if (!started) {
        qCWarning(lcMicrophoneUsers) << "microphone users off: no sound server to connect to";
        disconnectFromServer();
        publish({}, State::failed);
        scheduleReconnect();
    }
}

void PulseMicrophoneUsers::disconnectFromServer()
{
    pa_threaded_mainloop_lock(m_loop);
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    m_listing = false;
    m_listAgain = false;
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseMicrophoneUsers::scheduleReconnect()
{
    Scheduler::shared().after(reconnectDelay, this, [this]() {
        if (m_state.load() == State::failed)
            connectToServer();
    });
}

void PulseMicrophoneUsers::publish(QList<MicrophoneUser> users, State state)
{
    {
        QMutexLocker lock(&m_mutex);
        m_users = std::move(users);
    }
    m_state = state;
    QMetaObject::invokeMethod(this, &PulseMicrophoneUsers::changed, Qt::QueuedConnection);
}

// Loop thread, lock held.
void PulseMicrophoneUsers::contextStateChanged(pa_context *context, void *self)
{
    auto *me = static_cast<PulseMicrophoneUsers *>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        me->m_state = State::listing;
        pa_context_set_subscribe_callback(
            context,
            [](pa_context *c, pa_subscription_event_type_t type, uint32_t index, void *s) {
                subscriptionEvent(c, int(type), index, s);
            },
            me);
        if (pa_operation *operation =
                pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT, nullptr, nullptr))
            pa_operation_unref(operation);
        me->requestList();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        qCWarning(lcMicrophoneUsers) << "microphone users off: the sound server went away or refused us:"
                                     << pa_strerror(pa_context_errno(context));
        me->publish({}, State::failed);
        // The context is replaced on the main thread, never from inside its own callback.
        QMetaObject::invokeMethod(
            me,
            [me]() {
                me->disconnectFromServer();
                me->scheduleReconnect();
            },
            Qt::QueuedConnection);
        break;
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
    if (m_listing) {
        m_listAgain = true;
        return;
    }
    m_listing = true;
    m_building.clear();
    pa_operation *operation =
        pa_context_get_source_output_info_list(m_context, &PulseMicrophoneUsers::sourceOutputListed, this);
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
        if (info->corked)
            return;
        MicrophoneUser user;
        if (const char *pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID)) {
            bool isNumber = false;
            const int number = QByteArray(pid).trimmed().toInt(&isNumber);
            user.pid = isNumber && number > 0 ? number : 0;
        }
        me->m_building.append(user);
        return;
    }
    // End of the list (or an error, which also ends it: publish what came).
    me->m_listing = false;
    me->publish(std::exchange(me->m_building, {}), State::ready);
    if (std::exchange(me->m_listAgain, false))
        me->requestList();
}
