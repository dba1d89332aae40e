/*
 * Walks Ogg pages from the start of the buffer, joining lacing segments into packets and
 * remembering the last positive granule position. It then reads the channel count and pre-skip
 * from the OpusHead packet and keeps the packets after the two header packets.
 */
#include "Messaging/OggOpus.h"

#include <QtEndian>

namespace {
constexpr qsizetype oggPageHeaderSize = 27;
constexpr int opusHeadSize = 19;
constexpr double opusRate = 48000.0;
} // namespace

std::optional<OggOpus> OggOpus::parse(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    QList<QByteArray> packets;
    QByteArray partial;
    qint64 lastGranule = 0;
    qsizetype page = 0;
    while (size - page >= oggPageHeaderSize) {
        if (bytes.mid(page, 4) != "OggS")
            break;
        const int segments = data[page + 26];
        if (size - page < oggPageHeaderSize + segments)
            break;
        const qint64 granule = qFromLittleEndian<qint64>(data + page + 6);
        // Segment data begins after the 27-byte header and the lacing table of `segments` bytes.
        qsizetype at = page + oggPageHeaderSize + segments;
        bool cut = false;
        for (int i = 0; i < segments; ++i) {
            const int lacing = data[page + oggPageHeaderSize + i];
            if (at + lacing > size) {
                cut = true;
                break;
            }
            partial.append(bytes.constData() + at, lacing);
            at += lacing;
            // A lacing value of 255 means the packet goes on, even into the next page, so only a
            // shorter value closes it.
            if (lacing < 255) {
                if (!partial.isEmpty())
                    packets.append(partial);
                partial.clear();
            }
        }
        if (granule > 0)
            lastGranule = granule;
        if (cut)
            break; // the next page would start inside this page's missing data
        page = at;
    }
    if (packets.size() < 3 || !packets.first().startsWith("OpusHead") || packets.first().size() < opusHeadSize)
        return std::nullopt;
    const QByteArray &head = packets.first();
    OggOpus opus;
    opus.channels = uchar(head[9]) <= 1 ? 1 : 2;
    opus.preSkip = qFromLittleEndian<quint16>(head.constData() + 10);
    opus.packets = packets.mid(2);
    // Example: last granule 96312 with pre-skip 312 gives 96000 / 48000 = 2 s; a granule below the
    // pre-skip gives 0.
    opus.duration = double(std::max<qint64>(0, lastGranule - opus.preSkip)) / opusRate;
    return opus;
}
