/*
 * Decodes a voice note that is not Opus into float PCM with Qt's QAudioDecoder, blocking on a
 * local event loop. Buffers arrive through bufferReady and are appended sample by sample.
 * Completion, a decoder error, passing the frame limit or the single-shot timeout each quit the
 * loop, after which the decoder is stopped and either the frames or an error is returned.
 */
#include "Messaging/SystemAudioDecoder.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace SystemAudioDecoder {

std::variant<PcmBuffer, VoiceDecoder::Error> decode(const QString &path, int timeoutMs)
{
    if (!QFileInfo(path).isFile())
        return VoiceDecoder::Error{QStringLiteral("unreadable")};

    QAudioDecoder decoder;
    if (!decoder.isSupported())
        return VoiceDecoder::Error{QStringLiteral("unsupported")};
    decoder.setSource(QUrl::fromLocalFile(path));

    PcmBuffer out;
    qint64 mostFrames = 0;
    QString failure;
    bool tooLong = false;
    QEventLoop loop;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
        const QAudioBuffer buffer = decoder.read();
        const QAudioFormat format = buffer.format();
        const int channels = format.channelCount();
        const int bytes = format.bytesPerSample();
        if (!buffer.isValid() || channels < 1 || bytes < 1 || format.sampleRate() < 1)
            return;
        // The first valid buffer fixes the sample rate, the kept channel count and the frame limit
        // for the whole file.
        if (out.channels.isEmpty()) {
            out.sampleRate = format.sampleRate();
            out.channels.resize(std::min(channels, 2));
            mostFrames = qint64(VoiceDecoder::longestNote * format.sampleRate());
        }
        const auto *data = static_cast<const char *>(buffer.constData<void>());
        const qsizetype frames = buffer.frameCount();
        // Samples are interleaved, so the offset strides over every source channel even when only
        // two are kept: with 6 channels of 2 bytes, frame 10 channel 1 starts at (10·6+1)·2 = 122.
        for (qsizetype f = 0; f < frames; ++f) {
            for (qsizetype c = 0; c < out.channels.size(); ++c)
                out.channels[c].append(format.normalizedSampleValue(data + (f * channels + c) * bytes));
        }
        if (out.frames() > mostFrames) {
            tooLong = true;
            decoder.stop();
            loop.quit();
        }
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop, [&] {
        failure = decoder.errorString().isEmpty() ? QStringLiteral("unsupported") : decoder.errorString();
        loop.quit();
    });
    // Tied to loop as context, so the timeout cannot fire once this function has returned.
    QTimer::singleShot(timeoutMs, &loop, [&] {
        failure = QStringLiteral("decodifica troppo lenta");
        loop.quit();
    });
    decoder.start();
    loop.exec();
    decoder.stop();

    if (tooLong)
        return VoiceDecoder::Error{QStringLiteral("vocale più lungo di %1 minuti").arg(int(VoiceDecoder::longestNote / 60))};
    // Frames decoded before an error or a timeout are still returned; the failure text is reported
    // only when nothing was decoded.
    if (out.frames() == 0)
        return VoiceDecoder::Error{failure.isEmpty() ? QStringLiteral("unreadable") : failure};
    out.capacity = out.frames();
    return out;
}

} // namespace SystemAudioDecoder
