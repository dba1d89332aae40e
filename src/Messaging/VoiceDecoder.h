#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

// Decoded audio: 32-bit float samples, one list per channel.
struct PcmBuffer
{
    double sampleRate = 48000;
    QList<QList<float>> channels; // non-interleaved, every channel `frames` long
    qint64 capacity = 0;          // frames the buffer was sized for

    qint64 frames() const { return channels.isEmpty() ? 0 : channels.first().size(); }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }
};

// An Opus stream in a Core Audio Format file, as our reader sees it.
struct CafOpus
{
    double sampleRate = 0;
    int channels = 0;
    int framesPerPacket = 0; // 0: each packet's count is in the packet table
    qint64 validFrames = 0;
    int primingFrames = 0;
    QList<QByteArray> packets;
    QList<int> packetFrames; // per packet
};

// Turns a voice-note file into one PCM buffer. Ogg/Opus notes go through a CAF file of their
// packets (written, read back and removed), with a direct decode of the packets as the fallback;
// CAF/Opus notes are read directly. Stateless: any thread.
namespace VoiceDecoder {

// Why a note can't be played: "unreadable" or "unsupported", or a longer note.
struct Error
{
    QString text;
};

// Notes longer than this are refused before anything is sized from what they declare.
constexpr double longestNote = 20 * 60;
constexpr int opusRate = 48000;
constexpr int chunkFrames = 9600;

std::variant<PcmBuffer, Error> decode(const QString &path);
bool isOgg(const QString &path);
// Samples at 48 kHz in one Opus packet, from its table-of-contents byte.
int opusFrameCount(const QByteArray &packet);
// The CAF file of an Opus stream, byte for byte.
QByteArray cafBytes(int channels, int preSkip, const QList<QByteArray> &packets);
// Reads a CAF file holding Opus audio; nothing for anything else or a damaged file.
std::optional<CafOpus> readCaf(const QByteArray &bytes);
std::variant<PcmBuffer, Error> decodeViaCAF(int channels, int preSkip, const QList<QByteArray> &packets);
std::variant<PcmBuffer, Error> decodeWithConverter(int channels, int preSkip, const QList<QByteArray> &packets);
// Appends `chunk` to `output`, first dropping what remains of `skip`; never beyond capacity.
void appendTrimmed(const PcmBuffer &chunk, PcmBuffer &output, qint64 &skip);
// A CAF variable-length integer: seven bits a byte, most significant first.
QByteArray cafVarint(quint64 value);

} // namespace VoiceDecoder

// "m:ss" of the seconds rounded to the nearest whole second (negative counts as 0).
QString voiceDurationText(double seconds);
