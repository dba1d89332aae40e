#include "Media/PulseAudio.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QCoreApplication>
#include <algorithm>
#include <pulse/pulseaudio.h>

Q_LOGGING_CATEGORY(lcPulse, "quillanthor.media.pulse", QtWarningMsg)

namespace {

constexpr int kConnectTimeoutMs = 2000;

struct SinkQuery
{
    std::optional<PulseAudio::Sink> sink;
    pa_cvolume volume{};
    bool muted = false;
    bool hasVolume = false;
    pa_channel_map map{};
    quint32 index = PA_INVALID_INDEX;
};

} // namespace

quint32 PulseAudio::fourCC(const char (&code)[5])
{
    return (quint32(uchar(code[0])) << 24) | (quint32(uchar(code[1])) << 16) | (quint32(uchar(code[2])) << 8)
        | quint32(uchar(code[3]));
}

struct PulseAudio::Private
{
    pa_threaded_mainloop *loop = nullptr;
    pa_context *context = nullptr;
    bool ready = false;
    PulseAudio *owner = nullptr;
    // Main-thread receiver of the server's change events: calls queued to it die with it.
    std::unique_ptr<QObject> receiver = std::make_unique<QObject>();

    void wait(pa_operation *op)
    {
        if (!op)
            return;
        while (pa_operation_get_state(op) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(loop);
        pa_operation_unref(op);
    }

    QString defaultSinkName()
    {
        QString name;
        auto onInfo = [](pa_context *, const pa_server_info *info, void *data) {
            auto *self = static_cast<std::pair<Private *, QString *> *>(data);
            if (info && info->default_sink_name)
                *self->second = QString::fromUtf8(info->default_sink_name);
            pa_threaded_mainloop_signal(self->first->loop, 0);
        };
        std::pair<Private *, QString *> data{this, &name};
        wait(pa_context_get_server_info(context, onInfo, &data));
        return name;
    }

    SinkQuery querySink()
    {
        SinkQuery query;
        if (!ready)
            return query;
        pa_threaded_mainloop_lock(loop);
        const QString name = defaultSinkName();
        if (!name.isEmpty()) {
            auto onSink = [](pa_context *, const pa_sink_info *info, int eol, void *data) {
                auto *self = static_cast<std::pair<Private *, SinkQuery *> *>(data);
                if (info && eol == 0) {
                    SinkQuery &q = *self->second;
                    PulseAudio::Sink sink;
                    sink.name = QString::fromUtf8(info->name);
                    sink.description = QString::fromUtf8(info->description);
                    sink.transport = transportOf(info);
                    q.sink = sink;
                    q.volume = info->volume;
                    q.map = info->channel_map;
                    q.muted = info->mute;
                    q.hasVolume = info->flags & PA_SINK_HW_VOLUME_CTRL || info->volume.channels > 0;
                    q.index = info->index;
                }
                pa_threaded_mainloop_signal(self->first->loop, 0);
            };
            std::pair<Private *, SinkQuery *> data{this, &query};
            wait(pa_context_get_sink_info_by_name(context, name.toUtf8().constData(), onSink, &data));
        }
        pa_threaded_mainloop_unlock(loop);
        return query;
    }

    static quint32 transportOf(const pa_sink_info *info)
    {
        auto prop = [info](const char *key) {
            const char *value = pa_proplist_gets(info->proplist, key);
            return value ? QString::fromUtf8(value).toLower() : QString();
        };
        const QString bus = prop("device.bus");
        const QString api = prop("device.api");
        const QString port = info->active_port && info->active_port->name
            ? QString::fromUtf8(info->active_port->name).toLower()
            : QString();
        if (api == QLatin1String("raop") || QString::fromUtf8(info->name).startsWith(QLatin1String("raop")))
            return fourCC("airp");
        if (bus == QLatin1String("bluetooth"))
            return fourCC("blue");
        if (port.contains(QLatin1String("hdmi")) || port.contains(QLatin1String("displayport")))
            return fourCC("hdmi");
        if (bus == QLatin1String("usb"))
            return fourCC("usb ");
        if (bus == QLatin1String("pci") || prop("device.form_factor") == QLatin1String("internal"))
            return fourCC("bltn");
        return 0;
    }

    void finish(pa_operation *op) { wait(op); }
};

PulseAudio::PulseAudio() : d(std::make_unique<Private>())
{
    d->owner = this;
    d->loop = pa_threaded_mainloop_new();
    if (!d->loop)
        return;
    d->context = pa_context_new(pa_threaded_mainloop_get_api(d->loop), "Quillanthor");
    pa_context_set_state_callback(
        d->context,
        [](pa_context *, void *data) { pa_threaded_mainloop_signal(static_cast<Private *>(data)->loop, 0); }, d.get());
    pa_threaded_mainloop_lock(d->loop);
    if (pa_context_connect(d->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0
        && pa_threaded_mainloop_start(d->loop) >= 0) {
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(d->context);
            if (state == PA_CONTEXT_READY) {
                d->ready = true;
                break;
            }
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            pa_threaded_mainloop_wait(d->loop);
        }
    }
    if (d->ready) {
        pa_context_set_subscribe_callback(
            d->context,
            [](pa_context *, pa_subscription_event_type_t, uint32_t, void *data) {
                auto *self = static_cast<Private *>(data);
                QMetaObject::invokeMethod(
                    self->receiver.get(),
                    [self] {
                        if (self->owner && self->owner->onDefaultSinkChanged)
                            self->owner->onDefaultSinkChanged();
                    },
                    Qt::QueuedConnection);
            },
            d.get());
        pa_operation *op = pa_context_subscribe(
            d->context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK), nullptr,
            nullptr);
        if (op)
            pa_operation_unref(op);
    } else {
        qCInfo(lcPulse) << "no sound server: volume and output device are off";
    }
    pa_threaded_mainloop_unlock(d->loop);
    Q_UNUSED(kConnectTimeoutMs);
}

PulseAudio::~PulseAudio()
{
    d->owner = nullptr;
    if (d->loop)
        pa_threaded_mainloop_stop(d->loop);
    d->receiver.reset();
    if (d->context) {
        pa_context_disconnect(d->context);
        pa_context_unref(d->context);
    }
    if (d->loop)
        pa_threaded_mainloop_free(d->loop);
}

bool PulseAudio::isConnected() const
{
    return d->ready;
}

std::optional<PulseAudio::Sink> PulseAudio::defaultSink()
{
    return d->querySink().sink;
}

bool PulseAudio::outputVolumeSettable()
{
    const SinkQuery query = d->querySink();
    return query.sink && query.hasVolume;
}

double PulseAudio::outputVolume()
{
    const SinkQuery query = d->querySink();
    if (!query.sink || !query.hasVolume)
        return 0;
    return double(pa_cvolume_max(&query.volume)) / PA_VOLUME_NORM;
}

void PulseAudio::setOutputVolume(double level)
{
    const double clamped = level <= 0 ? 0 : std::min(level, 1.0);
    const SinkQuery query = d->querySink();
    if (!query.sink)
        return;
    pa_cvolume volume = query.volume;
    pa_cvolume_set(&volume, volume.channels, pa_volume_t(std::lround(clamped * PA_VOLUME_NORM)));
    pa_threaded_mainloop_lock(d->loop);
    auto done = [](pa_context *, int, void *data) {
        pa_threaded_mainloop_signal(static_cast<Private *>(data)->loop, 0);
    };
    d->finish(pa_context_set_sink_volume_by_index(d->context, query.index, &volume, done, d.get()));
    pa_threaded_mainloop_unlock(d->loop);
}

bool PulseAudio::outputMuted()
{
    const SinkQuery query = d->querySink();
    return query.sink && query.muted;
}

void PulseAudio::setOutputMuted(bool muted)
{
    const SinkQuery query = d->querySink();
    if (!query.sink)
        return;
    pa_threaded_mainloop_lock(d->loop);
    auto done = [](pa_context *, int, void *data) {
        pa_threaded_mainloop_signal(static_cast<Private *>(data)->loop, 0);
    };
    d->finish(pa_context_set_sink_mute_by_index(d->context, query.index, muted ? 1 : 0, done, d.get()));
    pa_threaded_mainloop_unlock(d->loop);
}
