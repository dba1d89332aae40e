#include "Messaging/VoiceSink.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>

namespace {
// Plays through Qt Multimedia's audio sink on the default output device.
class QtVoiceSink final : public VoiceSink
{
public:
    ~QtVoiceSink() override { stop(); }

    std::optional<QString> start(const PcmBuffer &buffer, std::function<void()> finished) override
    {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return QCoreApplication::translate("VoicePlayer", "nessun dispositivo di uscita");
        QAudioFormat format;
        format.setSampleRate(int(buffer.sampleRate));
        format.setChannelCount(int(buffer.channels.size()));
        format.setSampleFormat(QAudioFormat::Float);
        if (!device.isFormatSupported(format))
            return QCoreApplication::translate("VoicePlayer", "formato non supportato dal dispositivo");
        QByteArray samples;
        samples.resize(buffer.frames() * buffer.channels.size() * qsizetype(sizeof(float)));
        auto *out = reinterpret_cast<float *>(samples.data());
        for (qint64 f = 0; f < buffer.frames(); ++f)
            for (const QList<float> &channel : buffer.channels)
                *out++ = channel[f];
        m_data = new QBuffer;
        m_data->setData(samples);
        m_data->open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(device, format);
        QObject::connect(m_sink, &QAudioSink::stateChanged, m_sink, [this, finished](QAudio::State state) {
            if (state == QAudio::IdleState && m_sink && m_sink->error() == QAudio::NoError) {
                stop();
                if (finished)
                    finished();
            }
        });
        m_sink->start(m_data);
        if (m_sink->error() != QAudio::NoError) {
            const QString text = QStringLiteral("errore %1").arg(int(m_sink->error()));
            stop();
            return text;
        }
        return std::nullopt;
    }

    void stop() override
    {
        if (m_sink) {
            QAudioSink *sink = m_sink;
            m_sink = nullptr;
            sink->disconnect();
            sink->stop();
            sink->deleteLater();
        }
        if (m_data) {
            m_data->deleteLater();
            m_data = nullptr;
        }
    }

    double playedSeconds() const override { return m_sink ? double(m_sink->processedUSecs()) / 1e6 : 0; }

private:
    QPointer<QAudioSink> m_sink;
    QPointer<QBuffer> m_data;
};
} // namespace

std::unique_ptr<VoiceSink> VoiceSink::createDefault()
{
    return std::make_unique<QtVoiceSink>();
}
