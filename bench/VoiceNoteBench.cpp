// Decoding a 60 s voice note (3000 Opus packets of 20 ms) by each road: through the CAF file
// written and read back, and straight from the packets.
#include "Messaging/OggOpus.h"
#include "Messaging/VoiceDecoder.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <opus/opus.h>

namespace {
// Real Opus packets of a quiet tone, made once with the encoder.
const QList<QByteArray> &sixtySeconds()
{
    static const QList<QByteArray> packets = [] {
        int error = 0;
        OpusEncoder *encoder = opus_encoder_create(48000, 1, OPUS_APPLICATION_VOIP, &error);
        QList<QByteArray> out;
        QList<float> frame(960);
        unsigned char data[4000];
        for (int p = 0; p < 3000; ++p) {
            for (int i = 0; i < 960; ++i)
                frame[i] = 0.1f * std::sin(float(p * 960 + i) * 0.05f);
            const int n = opus_encode_float(encoder, frame.data(), 960, data, sizeof data);
            out << QByteArray(reinterpret_cast<const char *>(data), n);
        }
        opus_encoder_destroy(encoder);
        return out;
    }();
    return packets;
}

void VoiceNoteViaCaf(benchmark::State &state)
{
    for (auto _ : state) {
        auto result = VoiceDecoder::decodeViaCAF(1, 312, sixtySeconds());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(VoiceNoteViaCaf)->Unit(benchmark::kMillisecond);

void VoiceNoteDirect(benchmark::State &state)
{
    for (auto _ : state) {
        auto result = VoiceDecoder::decodeWithConverter(1, 312, sixtySeconds());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(VoiceNoteDirect)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
