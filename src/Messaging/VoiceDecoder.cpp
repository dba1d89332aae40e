/*
 * Turns a voice-note file into float PCM. Ogg Opus is parsed by OggOpus and decoded through a CAF
 * round trip: cafBytes writes a temporary file, readCaf reads it back, and libopus honours its
 * priming and valid-frame counts. A direct decode with the pre-skip is the fallback. A CAF file
 * holding Opus is decoded from its own packet table, and anything else goes to SystemAudioDecoder.
 * The Opus paths refuse packet lists that declare more than voiceMostFrames before decoding.
 */
#include "Messaging/VoiceDecoder.h"

#include "Messaging/OggOpus.h"
#include "Messaging/SystemAudioDecoder.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QtEndian>
#include <array>
#include <cmath>
#include <cstring>
#include <opus/opus.h>

namespace VoiceDecoder {
namespace {

const QString unreadable = QStringLiteral("unreadable");
const QString unsupported = QStringLiteral("unsupported");
// The longest Opus packet: 120 ms at 48 kHz.
constexpr int voiceLongestPacket = 5760;
// The cap on frames that any Opus path accepts, counted at opusRate.
constexpr qint64 voiceMostFrames = qint64(longestNote * opusRate);

// These appenders write big-endian, the order VoiceReader::big reads back.
void voiceAppend32(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

void voiceAppend64(QByteArray &out, quint64 v)
{
    char b[8];
    qToBigEndian(v, b);
    out.append(b, 8);
}

void voiceAppend16(QByteArray &out, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}

// The frames the packets declare, or nothing past the longest note we accept.
std::optional<qint64> voiceDeclaredFrames(const QList<QByteArray> &packets)
{
    // Sums packet by packet and gives up as soon as the running total passes the cap, so a huge
    // list is refused without being fully summed.
    qint64 total = 0;
    for (const QByteArray &packet : packets) {
        total += opusFrameCount(packet);
        if (total > voiceMostFrames)
            return std::nullopt;
    }
    return total;
}

// A reader over the bytes that never reads past their end.
struct VoiceReader
{
    const QByteArray &bytes;
    qsizetype at = 0;
    // Once false it stays false, because has then fails and every later read returns 0.
    bool ok = true;

    bool has(qsizetype n) const { return ok && n >= 0 && bytes.size() - at >= n; }
    // Reads n bytes as one big-endian number; a short read clears ok and returns 0 without moving
    // at.
    quint64 big(int n)
    {
        if (!has(n)) {
            ok = false;
            return 0;
        }
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | uchar(bytes[at + i]);
        at += n;
        return v;
    }
    // Reads 7-bit groups, most significant first, while the high bit is set: 0x82 0x2C gives 2·128
    // + 44 = 300. More than nine bytes, or running off the end, clears ok.
    quint64 varint()
    {
        quint64 v = 0;
        for (int i = 0; i < 9; ++i) {
            if (!has(1)) {
                ok = false;
                return 0;
            }
            const uchar b = uchar(bytes[at++]);
            v = (v << 7) | (b & 0x7f);
            if (!(b & 0x80))
                return v;
        }
        ok = false;
        return 0;
    }
};

// Decodes the packets with libopus, in chunks, dropping `skip` frames first and stopping at
// `keep` frames (when given).
std::variant<PcmBuffer, Error> voiceDecodePackets(int channels, qint64 skip, const QList<QByteArray> &packets,
                                                 std::optional<qint64> keep)
{
    if (packets.isEmpty())
        return Error{unreadable};
    if (channels < 1 || channels > 2)
        return Error{unsupported};
    const std::optional<qint64> declared = voiceDeclaredFrames(packets);
    if (!declared)
        return Error{unreadable};
    int status = OPUS_OK;
    OpusDecoder *decoder = opus_decoder_create(opusRate, channels, &status);
    if (!decoder || status != OPUS_OK)
        return Error{unsupported};
    PcmBuffer output;
    // Room for the declared frames plus one chunk, or keep when that is smaller; appendTrimmed
    // never writes past it. Example: keep 47688 against 48000 declared frames gives 47688.
    output.capacity = keep ? std::min(*keep, *declared + chunkFrames) : *declared + chunkFrames;
    output.channels = QList<QList<float>>(channels);
    for (QList<float> &channel : output.channels)
        channel.reserve(output.capacity);
    QList<float> interleaved(voiceLongestPacket * channels);
    QString lastError;
    PcmBuffer chunk;
    chunk.channels = QList<QList<float>>(channels);
    // Moves the chunk into output, dropping the first skip frames (skip is decremented as it goes)
    // and cutting at capacity, then empties the chunk for reuse.
    auto flush = [&] {
        appendTrimmed(chunk, output, skip);
        for (QList<float> &channel : chunk.channels)
            channel.clear();
    };
    for (const QByteArray &packet : packets) {
        const int frames = opus_decode_float(decoder, reinterpret_cast<const unsigned char *>(packet.constData()),
                                             int(packet.size()), interleaved.data(), voiceLongestPacket, 0);
        // A failing packet ends decoding. What came before it is still flushed and kept, and the
        // libopus message is reported only when nothing was decoded.
        if (frames < 0) {
            lastError = QString::fromUtf8(opus_strerror(frames));
            break;
        }
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                chunk.channels[c].append(interleaved[f * channels + c]);
        if (chunk.frames() >= chunkFrames)
            flush();
    }
    flush();
    opus_decoder_destroy(decoder);
    if (output.frames() == 0)
        return Error{lastError.isEmpty() ? unsupported : lastError};
    return output;
}

} // namespace

// True only when the file opens and begins with OggS; decode sends an unopenable file to the
// non-Ogg path.
bool isOgg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(4) == "OggS";
}

// Reads the Opus TOC byte: its top five bits index the frame-size tables and its low two bits give
// the frame count. Code 3 takes the count from the low six bits of the second byte, at least 1.
// Example: 0x78 gives config 15, size 960, code 0, so 960 frames. An empty packet counts as 960.
int opusFrameCount(const QByteArray &packet)
{
    if (packet.isEmpty())
        return 960;
    const uchar toc = uchar(packet[0]);
    const int config = toc >> 3;
    int size = 0;
    if (config < 12)
        size = std::array{480, 960, 1920, 2880}[config % 4];
    else if (config < 16)
        size = std::array{480, 960}[config % 2];
    else
        size = std::array{120, 240, 480, 960}[config % 4];
    int frames = 1;
    switch (toc & 3) {
    case 0:
        frames = 1;
        break;
    case 1:
    case 2:
        frames = 2;
        break;
    default:
        frames = packet.size() >= 2 && (uchar(packet[1]) & 0x3f) > 1 ? (uchar(packet[1]) & 0x3f) : 1;
    }
    return size * frames;
}

// Most significant group first, with every group but the last carrying its high bit: 300 gives
// 0x82 0x2C, and 0 gives one zero byte.
QByteArray cafVarint(quint64 value)
{
    QByteArray groups;
    do {
        groups.prepend(char(value & 0x7f));
        value >>= 7;
    } while (value);
    for (qsizetype i = 0; i + 1 < groups.size(); ++i)
        groups[i] = char(groups[i] | 0x80);
    return groups;
}

QByteArray cafBytes(int channels, int preSkip, const QList<QByteArray> &packets)
{
    const int first = packets.isEmpty() ? 0 : opusFrameCount(packets.first());
    bool constant = true;
    qint64 total = 0;
    qint64 dataSize = 0;
    for (const QByteArray &packet : packets) {
        const int frames = opusFrameCount(packet);
        constant = constant && frames == first;
        total += frames;
        dataSize += packet.size();
    }
    // When every packet has the first packet's frame count, desc states it and the table holds
    // sizes only; otherwise desc says 0 and each size is followed by that packet's frame count.
    const int perPacket = constant ? first : 0;
    QByteArray table;
    for (const QByteArray &packet : packets) {
        table += cafVarint(quint64(packet.size()));
        if (perPacket == 0)
            table += cafVarint(quint64(opusFrameCount(packet)));
    }
    QByteArray out;
    out += "caff";
    voiceAppend16(out, 1);
    voiceAppend16(out, 0);
    out += "desc";
    voiceAppend64(out, 32);
    double rate = opusRate;
    quint64 rateBits;
    // The rate is stored as the raw bit pattern of a double, written big-endian; readCaf copies it
    // back the same way.
    std::memcpy(&rateBits, &rate, 8);
    voiceAppend64(out, rateBits);
    out += "opus";
    voiceAppend32(out, 0);
    voiceAppend32(out, 0);
    voiceAppend32(out, quint32(perPacket));
    voiceAppend32(out, quint32(channels));
    voiceAppend32(out, 0);
    out += "pakt";
    // Four count fields totalling 24 bytes precede the table: packets, valid frames, priming and a
    // zero field.
    voiceAppend64(out, quint64(table.size() + 24));
    voiceAppend64(out, quint64(packets.size()));
    // Valid frames are the total minus the pre-skip, never below 0: 50 packets of 960 with
    // pre-skip 312 give 47688.
    voiceAppend64(out, quint64(std::max<qint64>(0, total - preSkip)));
    voiceAppend32(out, quint32(preSkip));
    voiceAppend32(out, 0);
    out += table;
    out += "data";
    // The four zero bytes written before the packets count toward the chunk size; readCaf skips
    // them.
    voiceAppend64(out, quint64(dataSize + 4));
    voiceAppend32(out, 0);
    for (const QByteArray &packet : packets)
        out += packet;
    return out;
}

std::optional<CafOpus> readCaf(const QByteArray &bytes)
{
    VoiceReader r{bytes};
    if (bytes.left(4) != "caff")
        return std::nullopt;
    // Skips the tag and the two 16-bit fields cafBytes writes after it.
    r.at = 8;
    CafOpus caf;
    std::optional<qint64> packetCount;
    QList<quint64> table;
    QByteArray audio;
    bool haveDesc = false;
    while (r.ok && r.has(12)) {
        const QByteArray type = bytes.mid(r.at, 4);
        r.at += 4;
        const qint64 size = qint64(r.big(8));
        // Each chunk must fit in the bytes left. Its end is kept, so fields left unread inside it
        // are skipped.
        if (size < 0 || !r.has(size))
            return std::nullopt;
        const qsizetype end = r.at + size;
        if (type == "desc" && size >= 32) {
            quint64 bits = r.big(8);
            std::memcpy(&caf.sampleRate, &bits, 8);
            if (bytes.mid(r.at, 4) != "opus")
                return std::nullopt;
            r.at += 4;
            r.big(4);
            r.big(4);
            caf.framesPerPacket = int(r.big(4));
            caf.channels = int(r.big(4));
            haveDesc = true;
        } else if (type == "pakt" && size >= 24) {
            packetCount = qint64(r.big(8));
            caf.validFrames = qint64(r.big(8));
            caf.primingFrames = int(qint32(r.big(4)));
            r.big(4);
            // A negative priming value (the 32-bit field read as signed), a packet count above the
            // chunk size, or valid frames past the cap reject the file.
            if (*packetCount < 0 || *packetCount > size || caf.validFrames < 0 || caf.validFrames > voiceMostFrames
                || caf.primingFrames < 0)
                return std::nullopt;
            // Up to two entries per packet are read, enough for either layout, because desc may
            // not have been read yet to tell which layout applies.
            while (r.ok && r.at < end && table.size() < *packetCount * 2)
                table.append(r.varint());
        } else if (type == "data" && size >= 4) {
            audio = bytes.mid(r.at + 4, size - 4);
        }
        r.at = end;
    }
    if (!r.ok || !haveDesc || !packetCount || !(caf.sampleRate > 0) || caf.channels < 1 || caf.channels > 2
        || caf.framesPerPacket < 0)
        return std::nullopt;
    // With framesPerPacket 0, each packet has a size and a frame count in the table; otherwise it
    // has only a size.
    const int perEntry = caf.framesPerPacket == 0 ? 2 : 1;
    if (table.size() < *packetCount * perEntry)
        return std::nullopt;
    qsizetype at = 0;
    qint64 declared = 0;
    for (qint64 i = 0; i < *packetCount; ++i) {
        const quint64 length = table[i * perEntry];
        const quint64 frames = perEntry == 2 ? table[i * 2 + 1] : quint64(caf.framesPerPacket);
        // Each packet must lie within the audio bytes and declare no more than one packet's worth
        // of frames, and the running total must stay under the cap.
        if (length > quint64(audio.size() - at) || frames > quint64(voiceLongestPacket))
            return std::nullopt;
        declared += qint64(frames);
        if (declared > voiceMostFrames)
            return std::nullopt;
        caf.packets.append(audio.mid(at, qsizetype(length)));
        caf.packetFrames.append(int(frames));
        at += qsizetype(length);
    }
    return caf;
}

// Example: with skip 312, a 4800-frame chunk drops 312 and appends 4488, or fewer when output has
// less room left, and skip becomes 0. A chunk with fewer channels than output adds nothing.
void appendTrimmed(const PcmBuffer &chunk, PcmBuffer &output, qint64 &skip)
{
    const qint64 chunkFrames = chunk.frames();
    qint64 dropped = 0;
    if (skip >= 1) {
        dropped = std::min(skip, chunkFrames);
        skip -= dropped;
    }
    const qint64 n = std::min(chunkFrames - dropped, output.capacity - output.frames());
    if (n < 1 || chunk.channels.size() < output.channels.size())
        return;
    for (qsizetype c = 0; c < output.channels.size(); ++c)
        output.channels[c].append(chunk.channels[c].mid(dropped, n));
}

std::variant<PcmBuffer, Error> decodeWithConverter(int channels, int preSkip, const QList<QByteArray> &packets)
{
    return voiceDecodePackets(channels, preSkip, packets, std::nullopt);
}

std::variant<PcmBuffer, Error> decodeViaCAF(int channels, int preSkip, const QList<QByteArray> &packets)
{
    if (packets.isEmpty())
        return Error{unreadable};
    if (!voiceDeclaredFrames(packets))
        return Error{unreadable};
    // A unique name in the temporary directory; the file is removed after a failed write and after
    // reading it back.
    const QString path = QDir::temp().filePath(
        QStringLiteral("vocale-%1.caf").arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(cafBytes(channels, preSkip, packets)) < 0) {
            const QString error = file.errorString();
            file.remove();
            return Error{error};
        }
    }
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    QFile::remove(path);
    const std::optional<CafOpus> caf = readCaf(bytes);
    // A valid-frame count of 0, as when the pre-skip covers every frame, is refused.
    if (!caf || caf->validFrames <= 0)
        return Error{unreadable};
    return voiceDecodePackets(caf->channels, caf->primingFrames, caf->packets, caf->validFrames);
}

std::variant<PcmBuffer, Error> decode(const QString &path)
{
    if (isOgg(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Error{unreadable};
        const QByteArray bytes = file.readAll();
        const std::optional<OggOpus> opus = OggOpus::parse(bytes);
        if (!opus)
            return Error{QStringLiteral("Ogg/OpusHead non riconosciuto (%1 byte)").arg(bytes.size())};
        // The CAF path is tried first and the direct decode only when it fails. When both fail,
        // the error carries both texts along with the packet, channel and pre-skip counts.
        auto viaCaf = decodeViaCAF(opus->channels, opus->preSkip, opus->packets);
        if (std::holds_alternative<PcmBuffer>(viaCaf))
            return viaCaf;
        auto direct = decodeWithConverter(opus->channels, opus->preSkip, opus->packets);
        if (std::holds_alternative<PcmBuffer>(direct))
            return direct;
        return Error{QStringLiteral("CAF: %1 · converter: %2 · %3 pacchetti, %4 can., pre-skip %5")
                         .arg(std::get<Error>(viaCaf).text, std::get<Error>(direct).text)
                         .arg(opus->packets.size())
                         .arg(opus->channels)
                         .arg(opus->preSkip)};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{file.errorString()};
    // readCaf also refuses a malformed CAF, which then reaches the system decoder as well.
    const std::optional<CafOpus> caf = readCaf(file.readAll());
    // Not Opus: whatever the desktop's media framework reads.
    if (!caf)
        return SystemAudioDecoder::decode(path);
    if (caf->validFrames <= 0)
        return Error{unreadable};
    return voiceDecodePackets(caf->channels, caf->primingFrames, caf->packets, caf->validFrames);
}

} // namespace VoiceDecoder

// Rounds to whole seconds and shows NaN, infinities and negatives as 0:00: 125.6 gives 2:06.
QString voiceDurationText(double seconds)
{
    const qint64 s = std::max<qint64>(0, qint64(std::llround(std::isfinite(seconds) ? seconds : 0)));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}
