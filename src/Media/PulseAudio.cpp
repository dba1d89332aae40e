/*
 * Talks to a PulseAudio-compatible sound server through libpulse's threaded main loop to read and
 * set the default output's volume and mute. Callbacks on the loop thread describe the default sink
 * whenever the server or a sink changes. They hand each description to the main thread through a
 * receiver object, tagged with a connection number so that work from a replaced connection is
 * dropped. The main thread compares each description with the last one and tells the owner. The
 * getters and setters block the main thread on fresh queries under the loop's lock. A lost
 * connection is retried after a delay that doubles each time.
 */
#include "Media/PulseAudio.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <pulse/pulseaudio.h>

// Warnings show by default; the debug and info lines below appear only when the category is
// enabled.
Q_LOGGING_CATEGORY(lcPulse, "quillanthor.media.pulse", QtWarningMsg)

namespace {

// The result of one blocking query: the description, plus the raw channel volumes and the sink
// index that the setters need to write back.
struct SinkQuery
{
    std::optional<PulseAudio::Output> output;
    pa_cvolume volume{};
    // Stays invalid when no default sink was found.
    quint32 index = PA_INVALID_INDEX;
};

// Checks run in a fixed order, so the first match wins: a RAOP API or name, then a Bluetooth bus,
// then an HDMI or DisplayPort active port, then USB, then PCI or an internal form factor; anything
// else is 0. For example, a USB device whose active port is named hdmi gets "hdmi".
quint32 sinkTransport(const pa_sink_info *info)
{
    auto prop = [info](const char *key) {
        const char *value = pa_proplist_gets(info->proplist, key);
        return value ? QString::fromUtf8(value).toLower() : QString();
    };
    const QString bus = prop("device.bus");
    const QString api = prop("device.api");
    const QString port =
        info->active_port && info->active_port->name ? QString::fromUtf8(info->active_port->name).toLower() : QString();
    if (api == QLatin1String("raop") || QString::fromUtf8(info->name).startsWith(QLatin1String("raop")))
        return PulseAudio::fourCC("airp");
    if (bus == QLatin1String("bluetooth"))
        return PulseAudio::fourCC("blue");
    if (port.contains(QLatin1String("hdmi")) || port.contains(QLatin1String("displayport")))
        return PulseAudio::fourCC("hdmi");
    if (bus == QLatin1String("usb"))
        return PulseAudio::fourCC("usb ");
    if (bus == QLatin1String("pci") || prop("device.form_factor") == QLatin1String("internal"))
        return PulseAudio::fourCC("bltn");
    return 0;
}

PulseAudio::Output describeSink(const pa_sink_info *info)
{
    PulseAudio::Output output;
    output.sink.name = QString::fromUtf8(info->name);
    output.sink.description = QString::fromUtf8(info->description);
    output.sink.transport = sinkTransport(info);
    // The level is only reported when the sink has a hardware control flag or at least one volume
    // channel.
    output.hasVolume = (info->flags & PA_SINK_HW_VOLUME_CTRL) || info->volume.channels > 0;
    // Uses the loudest channel: with channels at 32768 and 65536 over PA_VOLUME_NORM (65536), the
    // level is 1.0. An amplified sink gives more than 1.
    output.volume = output.hasVolume ? double(pa_cvolume_max(&info->volume)) / PA_VOLUME_NORM : 0;
    output.muted = info->mute;
    return output;
}

} // namespace

// Packs four characters big-endian with the first in the high byte: "abcd" becomes 0x61626364.
quint32 PulseAudio::fourCC(const char (&code)[5])
{
    return (quint32(uchar(code[0])) << 24) | (quint32(uchar(code[1])) << 16) | (quint32(uchar(code[2])) << 8)
        | quint32(uchar(code[3]));
}

struct PulseAudio::Private
{
    QString server;
    Scheduler *scheduler = nullptr;
    PulseAudio *owner = nullptr;
    pa_threaded_mainloop *loop = nullptr;
    // What one connection's callbacks carry: the connection's number, so that work it hands
    // over after a newer connection began is dropped.
    struct Link
    {
        Private *self = nullptr;
        // Compared in onMain with the current generation; work from an older connection is not
        // run.
        quint64 generation = 0;
    };

    // Replaced only on the main thread, under the loop's lock.
    pa_context *context = nullptr;
    // Its address is libpulse's userdata for every callback of the current context. It is reset
    // only after the context is disconnected under the lock, so no callback sees a freed link.
    std::unique_ptr<Link> link;
    quint64 generation = 0;
    // Atomic because the loop thread writes it and the main thread reads it without the lock.
    std::atomic<bool> ready{false};
    // Main-thread receiver of what the loop thread hands over: calls queued to it die with it.
    std::unique_ptr<QObject> receiver = std::make_unique<QObject>();

    // Loop thread, lock held: a description in progress, and whether another must follow it.
    bool describing = false;
    // Set when an event arrives mid-description; described() then starts exactly one more.
    bool describeAgain = false;

    // Main thread.
    TimerId retry = 0;
    // Doubles after each scheduled retry, up to longestRetryDelay, and goes back to
    // firstRetryDelay on success.
    double retryDelay = firstRetryDelay;
    bool reachable = true; // as last logged
    // Set by connected() and consumed by the next publish().
    bool fresh = false;
    // The last published output; an equal one that is not fresh is not published again.
    std::optional<Output> last;

    // Uses the injected scheduler, or the shared one when none was given.
    Scheduler &clockwork() const { return scheduler ? *scheduler : Scheduler::shared(); }

    // --- connection (main thread) ---------------------------------------------------------------

    void connectToServer(bool waitForIt)
    {
        // Each call makes a new context and a new link with the next generation, so queued work
        // from earlier connections no longer matches.
        pa_threaded_mainloop_lock(loop);
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Quillanthor");
        link = std::make_unique<Link>(Link{this, ++generation});
        bool started = false;
        if (context) {
            pa_context_set_state_callback(context, &Private::stateChanged, link.get());
            const QByteArray address = server.toUtf8();
            // An empty server name passes null, letting libpulse pick its default server.
            // NOAUTOSPAWN means no server is started if none runs.
            started = pa_context_connect(context, server.isEmpty() ? nullptr : address.constData(),
                                         PA_CONTEXT_NOAUTOSPAWN, nullptr)
                >= 0;
        }
        // Only the constructor waits. It blocks until the context is ready or has failed;
        // stateChanged signals the loop on every state change, which wakes this wait. Retries pass
        // false and learn the outcome from stateChanged.
        while (started && waitForIt) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state))
                break;
            pa_threaded_mainloop_wait(loop);
        }
        pa_threaded_mainloop_unlock(loop);
        // Failing to create the context or to start connecting takes the same path as a dropped
        // connection, so a retry is scheduled.
        if (!started)
            lost(QStringLiteral("no sound server to connect to"));
    }

    // Callbacks are cleared before the disconnect, so the context's end produces no state or
    // subscription callback into this object.
    void dropContext()
    {
        pa_threaded_mainloop_lock(loop);
        if (context) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_set_subscribe_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
            context = nullptr;
        }
        // Disconnected under the lock: none of its callbacks runs any more.
        link.reset();
        // A description half-built for the old connection is discarded, and the describe flags are
        // reset for the next one.
        building.reset();
        ready = false;
        describing = false;
        describeAgain = false;
        pa_threaded_mainloop_unlock(loop);
    }

    // Logs only on the change from reachable to unreachable and publishes no output. At most one
    // retry is pending, because a running timer makes this return early.
    void lost(const QString &reason)
    {
        dropContext();
        if (reachable)
            qCWarning(lcPulse).noquote() << "volume and output device off:" << reason << "- trying again from time to time";
        reachable = false;
        publish(std::nullopt);
        if (retry)
            return;
        // The timer is tied to receiver, so it dies with the object. The reconnect does not wait;
        // stateChanged reports its outcome.
        retry = clockwork().after(retryDelay, receiver.get(), [this] {
            retry = 0;
            connectToServer(false);
        });
        // With a first delay d, retries come after d, 2d, 4d and so on, capped at
        // longestRetryDelay.
        retryDelay = std::min(retryDelay * 2, longestRetryDelay);
    }

    // Marks the next publish as fresh, so it reaches listeners even when it equals the output seen
    // before the connection was lost.
    void connected()
    {
        retryDelay = firstRetryDelay;
        if (!reachable)
            qCInfo(lcPulse) << "the sound server is back";
        reachable = true;
        fresh = true;
    }

    void publish(const std::optional<Output> &output)
    {
        // A fresh flag is spent on the first publish after connecting, but it only counts when
        // there is an output. A reconnect to the same sink at the same volume is still published,
        // with fresh set. A loss is published only if something was shown before.
        const bool isFresh = std::exchange(fresh, false) && output;
        if (!isFresh && output == last)
            return;
        // A change of sink is told separately through onDefaultSinkChanged, before
        // onOutputChanged; volume-only changes skip it.
        const bool otherSink = (output ? std::optional<Sink>(output->sink) : std::nullopt)
            != (last ? std::optional<Sink>(last->sink) : std::nullopt);
        last = output;
        if (isFresh || otherSink)
            qCDebug(lcPulse).noquote() << "default output" << (output ? output->sink.name : QStringLiteral("none"));
        if (otherSink && owner->onDefaultSinkChanged)
            owner->onDefaultSinkChanged();
        if (owner->onOutputChanged)
            owner->onOutputChanged(output, isFresh);
    }

    // Runs `work` on the main thread, unless connection `from` has been replaced meanwhile.
    void onMain(quint64 from, std::function<void()> work)
    {
        // The generation is checked when the work runs on the main thread, where it is also
        // changed, so no lock is needed. Work queued to a destroyed receiver never runs.
        QMetaObject::invokeMethod(
            receiver.get(),
            [this, from, work = std::move(work)] {
                if (from == generation)
                    work();
            },
            Qt::QueuedConnection);
    }

    // --- loop thread, lock held -----------------------------------------------------------------

    static void stateChanged(pa_context *c, void *data)
    {
        // Runs on the loop thread with the lock held; the link identifies which connection this
        // state belongs to.
        auto *link = static_cast<Link *>(data);
        Private *self = link->self;
        const quint64 from = link->generation;
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            self->ready = true;
            // Every server or sink event, whatever its type, triggers a new description of the
            // default sink.
            pa_context_set_subscribe_callback(
                c,
                [](pa_context *context, pa_subscription_event_type_t, uint32_t, void *me) {
                    static_cast<Link *>(me)->self->describe(context, static_cast<Link *>(me));
                },
                link);
            if (pa_operation *op = pa_context_subscribe(
                    c, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK), nullptr, nullptr))
                pa_operation_unref(op);
            // Queued before describe's result, through the same receiver, so connected() sets
            // fresh before the first publish runs.
            self->onMain(from, [self] { self->connected(); });
            self->describe(c, link);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: {
            self->ready = false;
            const QString reason = QString::fromUtf8(pa_strerror(pa_context_errno(c)));
            // The context is replaced on the main thread, never from inside its own callback.
            self->onMain(from, [self, reason] { self->lost(QStringLiteral("the sound server went away (") + reason + ')'); });
            break;
        }
        default:
            break;
        }
        // Wakes connectToServer's wait for every state, not only the final ones.
        pa_threaded_mainloop_signal(self->loop, 0);
    }

    // A burst of change events costs at most one description more.
    void describe(pa_context *c, Link *link)
    {
        // Five events arriving during one query cost one more query, not five.
        if (describing) {
            describeAgain = true;
            return;
        }
        describing = true;
        // Two round trips: the server info names the default sink, then that sink is looked up by
        // name.
        pa_operation *op = pa_context_get_server_info(
            c,
            [](pa_context *context, const pa_server_info *info, void *me) {
                auto *link = static_cast<Link *>(me);
                if (!info || !info->default_sink_name) {
                    link->self->described(context, link, std::nullopt);
                    return;
                }
                pa_operation *next = pa_context_get_sink_info_by_name(
                    context, info->default_sink_name,
                    [](pa_context *ctx, const pa_sink_info *sink, int eol, void *m) {
                        auto *l = static_cast<Link *>(m);
                        // libpulse calls back once with the sink and once more with eol set. The
                        // final call publishes what was built, or none if no sink came.
                        if (sink && eol == 0)
                            l->self->building = describeSink(sink);
                        else
                            l->self->described(ctx, l, std::exchange(l->self->building, std::nullopt));
                    },
                    link);
                // If the second query cannot start, the description ends now, so describing is not
                // left stuck at true.
                if (next)
                    pa_operation_unref(next);
                else
                    link->self->described(context, link, std::nullopt);
            },
            link);
        // If the first query cannot start, describing is cleared so later events can try again.
        if (op)
            pa_operation_unref(op);
        else
            describing = false;
    }

    void described(pa_context *c, Link *link, const std::optional<Output> &output)
    {
        describing = false;
        // Tagged with the link's generation, so a description that outlives its connection is
        // dropped on arrival.
        onMain(link->generation, [this, output] { publish(output); });
        if (std::exchange(describeAgain, false))
            describe(c, link);
    }

    // Loop-thread only; it holds the sink between the two callbacks of one lookup.
    std::optional<Output> building;

    // --- the blocking calls (main thread) -------------------------------------------------------

    // Lock held. Waits for `op`, or until the connection breaks.
    void wait(pa_operation *op)
    {
        // Called with the lock held; pa_threaded_mainloop_wait releases it while sleeping. It also
        // stops when the context leaves READY, so a dead connection does not block the main thread
        // forever. Every operation passed here needs a callback that signals the loop.
        if (!op)
            return;
        while (pa_operation_get_state(op) == PA_OPERATION_RUNNING && pa_context_get_state(context) == PA_CONTEXT_READY)
            pa_threaded_mainloop_wait(loop);
        pa_operation_unref(op);
    }

    // The completion callback for the volume and mute writes; it only wakes wait().
    static void signalLoop(pa_context *, int, void *data)
    {
        pa_threaded_mainloop_signal(static_cast<Private *>(data)->loop, 0);
    }

    // Checks ready without the lock so that a disconnected server costs nothing. Otherwise it
    // makes two blocking round trips that each hold up the main thread.
    SinkQuery querySink()
    {
        SinkQuery query;
        if (!ready)
            return query;
        pa_threaded_mainloop_lock(loop);
        if (context && pa_context_get_state(context) == PA_CONTEXT_READY) {
            std::pair<Private *, QByteArray> name{this, {}};
            wait(pa_context_get_server_info(
                context,
                [](pa_context *, const pa_server_info *info, void *data) {
                    auto *self = static_cast<std::pair<Private *, QByteArray> *>(data);
                    if (info && info->default_sink_name)
                        self->second = info->default_sink_name;
                    pa_threaded_mainloop_signal(self->first->loop, 0);
                },
                &name));
            // An empty name means the server reported no default sink; the query then returns
            // without an output.
            if (!name.second.isEmpty()) {
                std::pair<Private *, SinkQuery *> data{this, &query};
                wait(pa_context_get_sink_info_by_name(
                    context, name.second.constData(),
                    [](pa_context *, const pa_sink_info *info, int eol, void *d) {
                        auto *self = static_cast<std::pair<Private *, SinkQuery *> *>(d);
                        if (info && eol == 0) {
                            self->second->output = describeSink(info);
                            self->second->volume = info->volume;
                            self->second->index = info->index;
                        }
                        pa_threaded_mainloop_signal(self->first->loop, 0);
                    },
                    &data));
            }
        }
        pa_threaded_mainloop_unlock(loop);
        return query;
    }
};

// If the loop cannot start, loop stays null and ready never turns true, so every query finds no
// output.
PulseAudio::PulseAudio(QString server, Scheduler *scheduler) : d(std::make_unique<Private>())
{
    d->server = std::move(server);
    d->scheduler = scheduler;
    d->owner = this;
    d->loop = pa_threaded_mainloop_new();
    if (!d->loop || pa_threaded_mainloop_start(d->loop) < 0) {
        qCWarning(lcPulse) << "volume and output device off: libpulse could not start its thread";
        if (d->loop)
            pa_threaded_mainloop_free(d->loop);
        d->loop = nullptr;
        return;
    }
    // Blocks until the first connection is ready or has failed. The first description still
    // reaches listeners only later, through the event loop.
    d->connectToServer(true);
}

// The loop thread is stopped first, so no callback runs while the receiver is destroyed, which
// drops queued work, and while the context is freed.
PulseAudio::~PulseAudio()
{
    d->owner = nullptr;
    if (!d->loop)
        return;
    pa_threaded_mainloop_stop(d->loop);
    d->receiver.reset();
    if (d->context) {
        pa_context_set_state_callback(d->context, nullptr, nullptr);
        pa_context_disconnect(d->context);
        pa_context_unref(d->context);
    }
    pa_threaded_mainloop_free(d->loop);
}

bool PulseAudio::isConnected() const
{
    // Follows the loop thread's state and asks the server nothing.
    return d->ready;
}

std::optional<PulseAudio::Output> PulseAudio::output() const
{
    // The last published output, without a round trip to the server.
    return d->last;
}

std::optional<PulseAudio::Sink> PulseAudio::defaultSink()
{
    // Unlike output(), this asks the server now.
    const std::optional<Output> output = d->querySink().output;
    return output ? std::optional<Sink>(output->sink) : std::nullopt;
}

bool PulseAudio::outputVolumeSettable()
{
    const SinkQuery query = d->querySink();
    return query.output && query.output->hasVolume;
}

double PulseAudio::outputVolume()
{
    const SinkQuery query = d->querySink();
    return query.output ? query.output->volume : 0;
}

void PulseAudio::setOutputVolume(double level)
{
    // Every channel gets the same value: a level of 0.5 becomes lround(0.5 × 65536) = 32768 on
    // each channel.
    const double clamped = level <= 0 ? 0 : std::min(level, 1.0);
    const SinkQuery query = d->querySink();
    if (!query.output || !query.output->hasVolume)
        return;
    pa_cvolume volume = query.volume;
    pa_cvolume_set(&volume, volume.channels, pa_volume_t(std::lround(clamped * PA_VOLUME_NORM)));
    pa_threaded_mainloop_lock(d->loop);
    if (d->context)
        d->wait(pa_context_set_sink_volume_by_index(d->context, query.index, &volume, &Private::signalLoop, d.get()));
    pa_threaded_mainloop_unlock(d->loop);
}

bool PulseAudio::outputMuted()
{
    const SinkQuery query = d->querySink();
    return query.output && query.output->muted;
}

void PulseAudio::setOutputMuted(bool muted)
{
    // Mute is written even when the sink has no volume control, unlike setOutputVolume.
    const SinkQuery query = d->querySink();
    if (!query.output)
        return;
    pa_threaded_mainloop_lock(d->loop);
    if (d->context)
        d->wait(pa_context_set_sink_mute_by_index(d->context, query.index, muted ? 1 : 0, &Private::signalLoop, d.get()));
    pa_threaded_mainloop_unlock(d->loop);
}
