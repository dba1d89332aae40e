// A voice note in a Core Audio Format file (Messages keeps its audio messages so), as the player
// and the loader read it.
#include "FuzzSupport.h"
#include "Messaging/VoiceDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QByteArray input = Fuzz::bytes(data, size);
    const std::optional<CafOpus> caf = VoiceDecoder::readCaf(input);
    if (!caf)
        return 0;
    FUZZ_CHECK(caf->channels == 1 || caf->channels == 2);
    FUZZ_CHECK(caf->packets.size() == caf->packetFrames.size());
    FUZZ_CHECK(caf->validFrames <= qint64(VoiceDecoder::longestNote * VoiceDecoder::opusRate));
    // What we write, we read back the same, for packets Opus allows (at most 120 ms each); a file
    // of longer ones is refused on the way back, which the decoder reports as unreadable.
    for (const QByteArray &packet : caf->packets) {
        if (VoiceDecoder::opusFrameCount(packet) > VoiceDecoder::opusRate / 1000 * 120)
            return 0;
    }
    const QByteArray again = VoiceDecoder::cafBytes(caf->channels, caf->primingFrames, caf->packets);
    const std::optional<CafOpus> reread = VoiceDecoder::readCaf(again);
    FUZZ_CHECK(reread && reread->packets == caf->packets, QStringLiteral("our CAF file reads back"));
    return 0;
}
