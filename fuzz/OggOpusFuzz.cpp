// A voice note's Ogg/Opus bytes, as the loader (its length) and the player (its packets) read them.
#include "FuzzSupport.h"
#include "Messaging/OggOpus.h"
#include "Messaging/VoiceDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QByteArray input = Fuzz::bytes(data, size);
    const std::optional<OggOpus> opus = OggOpus::parse(input);
    if (!opus)
        return 0;
    FUZZ_CHECK(opus->channels == 1 || opus->channels == 2);
    FUZZ_CHECK(opus->duration >= 0);
    qsizetype total = 0;
    for (const QByteArray &packet : opus->packets) {
        FUZZ_CHECK(!packet.isEmpty());
        total += packet.size();
    }
    FUZZ_CHECK(total <= input.size(), QStringLiteral("packets hold no more than the input"));
    // The player's road: packets decoded directly, a declared length past the cap refused.
    const auto decoded = VoiceDecoder::decodeWithConverter(opus->channels, opus->preSkip, opus->packets);
    if (const auto *buffer = std::get_if<PcmBuffer>(&decoded))
        FUZZ_CHECK(buffer->frames() <= qint64(VoiceDecoder::longestNote * VoiceDecoder::opusRate) + VoiceDecoder::chunkFrames);
    return 0;
}
