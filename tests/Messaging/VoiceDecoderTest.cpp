/*
 * Checks the voice-note decoding path from end to end. Ogg pages are built by hand and fed to
 * OggOpus::parse, and VoiceDecoder turns the resulting packets into CAF bytes or decodes them
 * through the converter into a PcmBuffer with the Opus pre-skip trimmed. Smaller pieces are pinned
 * on their own: per-packet sample counts, CAF varints and packet tables, pre-skip trimming across
 * chunk boundaries, and duration text. The file-level tests also check that decoding leaves no
 * vocale-*.caf file in the temp folder, that a non-Opus note still decodes, and that failures come
 * back as an Error with readable text.
 */
#include "Messaging/OggOpus.h"
#include "Messaging/VoiceDecoder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Used as the payload of every generated audio packet; per the frame-count test a leading f8
// counts as 960 samples, so each copy adds 20 ms at 48 kHz.
const QByteArray opusSilence = QByteArray::fromHex("f8fffe"); // one 20 ms CELT frame

// One Ogg page (the checksum is not read); `open` leaves the last packet running into the next page.
QByteArray oggPage(const QList<QByteArray> &packets, qint64 granule, bool open = false)
{
    // Lacing values go into the segment table and packet bytes are concatenated in data; a
    // 300-byte packet becomes lacing 255, 45.
    QByteArray lacing, data;
    for (qsizetype i = 0; i < packets.size(); ++i) {
        qsizetype n = packets[i].size();
        while (n >= 255) {
            lacing += char(255);
            n -= 255;
        }
        // A size that is an exact multiple of 255 still gets a closing 0, since n reaches 0 above;
        // an open last packet gets no closing value, so its final 255 makes it run on into the
        // next page.
        if (!(open && i == packets.size() - 1))
            lacing += char(n);
        data += packets[i];
    }
    // Capture pattern plus version and header-type bytes, both 0; the continuation flag is never
    // set, so the split-packet test joins pages by lacing alone.
    QByteArray page("OggS\0\0", 6);
    char g[8];
    qToLittleEndian(granule, g);
    // After the granule come 12 zero bytes for serial number, sequence number and checksum, then
    // the segment count in a single byte, which limits a page to 255 lacing values.
    page += QByteArray(g, 8) + QByteArray(12, '\0') + char(lacing.size()) + lacing + data;
    return page;
}

// Builds the 19-byte identification header: magic, version 1, channel count, pre-skip as 16-bit
// little-endian (312 gives 0x38, 0x01), then a fixed four-byte rate field, zero gain and mapping
// family 0.
QByteArray opusHead(int channels, int preSkip)
{
    QByteArray head("OpusHead");
    head += char(1);
    head += char(channels);
    head += char(preSkip & 0xff);
    head += char(preSkip >> 8);
    head += QByteArray::fromHex("80bb0000") + QByteArray(3, '\0');
    return head;
}

// A complete three-page stream: the head, a 16-byte tags packet with an empty vendor string and no
// comments, then all audio packets on one page that carries the final granule.
QByteArray opusNote(int packets, qint64 granule, int channels = 1, int preSkip = 312)
{
    return oggPage({opusHead(channels, preSkip)}, 0) + oggPage({QByteArray("OpusTags\0\0\0\0\0\0\0\0", 16)}, 0)
        + oggPage(QList<QByteArray>(packets, opusSilence), granule);
}

// A snapshot of the temp folder's CAF files; comparing it before and after a decode shows whether
// the decoder removed its own file.
QStringList leftoverCafs()
{
    return QDir::temp().entryList({QStringLiteral("vocale-*.caf")}, QDir::Files);
}
} // namespace

TEST(OggOpus, ReadsDurationChannelsAndPacketsFromThePages)
{
    // Duration is (granule − pre-skip) / 48000, so (144000 + 312 − 312) / 48000 = 3.0 s.
    const auto opus = OggOpus::parse(opusNote(4, 48000 * 3 + 312));
    ASSERT_TRUE(opus.has_value());
    EXPECT_DOUBLE_EQ(opus->duration, 3.0);
    EXPECT_EQ(opus->preSkip, 312);
    EXPECT_EQ(opus->channels, 1);
    EXPECT_EQ(opus->packets, QList<QByteArray>(4, opusSilence)) << "both header packets are dropped";

    // 100 − 312 is negative, and the length comes out as 0 instead.
    EXPECT_EQ(OggOpus::parse(opusNote(2, 100))->duration, 0) << "a granule below the pre-skip";
    EXPECT_EQ(OggOpus::parse(opusNote(2, 960, 6))->channels, 2) << "six channels play as two";
    const QByteArray withUnfinishedPage = opusNote(2, 48000 + 312) + oggPage({opusSilence}, -1);
    EXPECT_DOUBLE_EQ(OggOpus::parse(withUnfinishedPage)->duration, 1.0) << "a granule of -1 leaves the length";
}

TEST(OggOpus, RebuildsAPacketSplitOverTwoPages)
{
    // 300 bytes cannot fit in one lacing run, so the first 255 go on an open page with granule −1
    // and the last 45 go on the next page.
    QByteArray big(300, '\x11');
    big[0] = char(0xfc);
    const QByteArray bytes = oggPage({opusHead(1, 0)}, 0) + oggPage({"OpusTags"}, 0) + oggPage({big.left(255)}, -1, true)
        + oggPage({big.mid(255)}, 960);
    const auto opus = OggOpus::parse(bytes);
    ASSERT_TRUE(opus.has_value());
    // The parser must return one 300-byte packet, not two pieces.
    EXPECT_EQ(opus->packets, QList<QByteArray>{big});
}

TEST(OggOpus, RefusesWhatIsNotAnOpusStream)
{
    // Each case lacks something the parser needs: any bytes at all, an audio page, a head of full
    // length, the OpusHead magic, or the last two bytes of the stream.
    const QList<std::pair<const char *, QByteArray>> cases{
        {"empty", {}},
        {"two packets only", oggPage({opusHead(1, 0)}, 0) + oggPage({"OpusTags"}, 0)},
        {"short head", oggPage({QByteArray("OpusHead\1\1")}, 0) + oggPage({"OpusTags"}, 0) + oggPage({opusSilence}, 960)},
        {"not OpusHead", oggPage({QByteArray(20, 'x')}, 0) + oggPage({"OpusTags"}, 0) + oggPage({opusSilence}, 960)},
        {"cut inside a page", opusNote(3, 960).chopped(2)},
    };
    for (const auto &[name, bytes] : cases) {
        const auto opus = OggOpus::parse(bytes);
        // A cut final page may be rejected or parsed as a shorter stream, but the three packets
        // must never all come back.
        if (QByteArray(name) == "cut inside a page")
            EXPECT_TRUE(!opus || opus->packets.size() < 3) << name;
        else
            EXPECT_FALSE(opus.has_value()) << name;
    }
}

TEST(VoiceDecoder, CountsSamplesPerOpusPacket)
{
    // Counts are 48 kHz samples per packet, frame duration times frame count (3 × 960 = 2880 for
    // the code-3 case); an empty packet and a code-3 packet without its count byte fall back to
    // 960.
    const QList<std::tuple<const char *, QByteArray, int>> cases{
        {"empty", {}, 960},
        {"CELT 20 ms", QByteArray::fromHex("f8"), 960},
        {"CELT 2.5 ms", QByteArray::fromHex("e0"), 120},
        {"SILK 60 ms", QByteArray::fromHex("18"), 2880},
        {"hybrid 20 ms", QByteArray::fromHex("68"), 960},
        {"two frames", QByteArray::fromHex("f9"), 1920},
        {"code 3, three frames", QByteArray::fromHex("fb03"), 2880},
        {"code 3 without its count byte", QByteArray::fromHex("fb"), 960},
    };
    for (const auto &[name, packet, samples] : cases)
        EXPECT_EQ(VoiceDecoder::opusFrameCount(packet), samples) << name;
}

TEST(VoiceDecoder, WritesTheCafFileByteForByte)
{
    QByteArray big(300, '\0');
    big[0] = char(0xfc);
    const QByteArray single = VoiceDecoder::cafBytes(1, 0, {big});
    // CAF varints carry 7 bits per byte, with the high bit meaning more follows: 300 = 2 × 128 +
    // 44 gives 0x82, 0x2c.
    EXPECT_EQ(single.mid(88, 2), QByteArray::fromHex("822c")) << "300 in the packet table";
    // Values up to 127 take a single byte with the high bit clear.
    EXPECT_EQ(VoiceDecoder::cafVarint(0), QByteArray(1, '\0'));
    EXPECT_EQ(VoiceDecoder::cafVarint(127), QByteArray::fromHex("7f"));

    // The same file as an independent writer made it (fuzz seeds).
    QFile fixed(QStringLiteral(QUILL_FIXTURES_DIR "/../../fuzz/corpus/CafOpus/silence.caf"));
    ASSERT_TRUE(fixed.open(QIODevice::ReadOnly));
    // Twenty silence packets with pre-skip 312 must reproduce the fixture exactly, from the header
    // to the packet table.
    EXPECT_EQ(VoiceDecoder::cafBytes(1, 312, QList<QByteArray>(20, opusSilence)), fixed.readAll());

    // These packets hold 960 and 1920 samples, so no single frames-per-packet value fits.
    const QByteArray variable = VoiceDecoder::cafBytes(2, 312, {opusSilence, QByteArray::fromHex("f9fffe")});
    EXPECT_EQ(qFromBigEndian<quint32>(variable.constData() + 40), 0u) << "frames per packet: variable";
    // The first entry is length 3 followed by 960 as 0x87 0x40 (7 × 128 + 64); the second entry
    // starts with its own length, 3.
    EXPECT_EQ(variable.mid(88, 4), QByteArray::fromHex("03874003")) << "length then frame count per packet";
    const auto back = VoiceDecoder::readCaf(variable);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->packetFrames, (QList<int>{960, 1920}));
}

TEST(VoiceDecoder, DropsThePreSkipAcrossChunks)
{
    // Capacity 1000 leaves room for all 400 incoming frames, so only the skip limits what is kept.
    PcmBuffer output;
    output.capacity = 1000;
    output.channels = QList<QList<float>>(1);
    // Shared across calls: appendTrimmed lowers it by what it drops, so the skip can span chunks.
    qint64 skip = 312;
    for (int c = 0; c < 2; ++c) {
        PcmBuffer chunk;
        QList<float> samples;
        for (int i = 0; i < 200; ++i)
            samples << float(c * 200 + i);
        chunk.channels = {samples};
        VoiceDecoder::appendTrimmed(chunk, output, skip);
    }
    // The first chunk of 200 is dropped whole and 112 frames of the second go too, leaving 400 −
    // 312 = 88 frames that start at value 312.
    EXPECT_EQ(skip, 0);
    ASSERT_EQ(output.frames(), 88);
    EXPECT_EQ(output.channels[0].first(), 312.f);
}

TEST(VoiceDecoder, DecodesAnOggNoteThroughCafAndLeavesNoFile)
{
    QTemporaryDir dir;
    // isOgg must judge by content, not by the .caf extension.
    const QString path = dir.filePath(QStringLiteral("nota.caf")); // an Ogg file whatever its name
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 50 packets of 960 samples with granule 48000, so 48000 − 312 = 47688 frames should come out.
    file.write(opusNote(50, 50 * 960));
    file.close();
    const QStringList before = leftoverCafs();
    ASSERT_TRUE(VoiceDecoder::isOgg(path));
    const auto decoded = VoiceDecoder::decode(path);
    ASSERT_TRUE(std::holds_alternative<PcmBuffer>(decoded)) << std::get<VoiceDecoder::Error>(decoded).text.toStdString();
    const PcmBuffer &buffer = std::get<PcmBuffer>(decoded);
    EXPECT_EQ(buffer.frames(), 50 * 960 - 312);
    EXPECT_EQ(buffer.sampleRate, 48000);
    // The decode must leave no new vocale-*.caf file in the temp folder.
    EXPECT_EQ(leftoverCafs(), before);

    // The converter route, given packets directly, must yield the same frame count as decode.
    const auto direct = VoiceDecoder::decodeWithConverter(1, 312, QList<QByteArray>(50, opusSilence));
    ASSERT_TRUE(std::holds_alternative<PcmBuffer>(direct));
    EXPECT_EQ(std::get<PcmBuffer>(direct).frames(), 50 * 960 - 312);
}

TEST(VoiceDecoder, RefusesNotesThatDeclareMoreThanTheLongestNote)
{
    // Mended: the output used to be sized from what the packets declare (up to 63 × 2880 samples
    // each), so a few kilobytes could ask for gigabytes.
    const QList<QByteArray> greedy(400, QByteArray::fromHex("1bbf"));
    // Each packet declares 63 frames of 2880 samples, which is 181440 samples, so 400 of them
    // claim 72,576,000 samples from 800 bytes.
    EXPECT_EQ(VoiceDecoder::opusFrameCount(greedy.first()), 63 * 2880);
    // Both decode routes must refuse such a note with the plain unreadable error.
    const auto direct = VoiceDecoder::decodeWithConverter(1, 0, greedy);
    ASSERT_TRUE(std::holds_alternative<VoiceDecoder::Error>(direct));
    EXPECT_EQ(std::get<VoiceDecoder::Error>(direct).text, QStringLiteral("unreadable"));
    const auto viaCaf = VoiceDecoder::decodeViaCAF(1, 0, greedy);
    EXPECT_EQ(std::get<VoiceDecoder::Error>(viaCaf).text, QStringLiteral("unreadable"));
}

TEST(VoiceDecoder, NamesWhatItCouldNotRead)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("rotto.ogg"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 21 bytes that start like Ogg but hold no OpusHead; the error text reports that byte count.
    file.write("OggS and nothing else");
    file.close();
    const auto decoded = VoiceDecoder::decode(bad);
    EXPECT_EQ(std::get<VoiceDecoder::Error>(decoded).text, QStringLiteral("Ogg/OpusHead non riconosciuto (21 byte)"));

    const QString tiny = dir.filePath(QStringLiteral("tiny"));
    QFile small(tiny);
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write("Ogg");
    small.close();
    // Three bytes are shorter than the four-byte capture pattern, and a missing file is not Ogg
    // either.
    EXPECT_FALSE(VoiceDecoder::isOgg(tiny));
    EXPECT_FALSE(VoiceDecoder::isOgg(dir.filePath(QStringLiteral("missing"))));
}

// A 16-bit PCM WAV file of `seconds` of a 440 Hz tone at half scale, `rate` Hz, `channels`.
QByteArray waveFile(int rate, int channels, double seconds)
{
    // At 16000 Hz and 0.5 s this is 8000 frames, with the same sample repeated for each channel.
    const qint32 frames = qint32(rate * seconds);
    QByteArray data;
    for (qint32 f = 0; f < frames; ++f) {
        // 16384 is half of the 16-bit full scale, so the decoded peak should come out near 0.5.
        const qint16 sample = qint16(std::lround(16384 * std::sin(2 * M_PI * 440 * f / rate)));
        for (int c = 0; c < channels; ++c)
            data.append(reinterpret_cast<const char *>(&sample), 2); // little-endian on this machine
    }
    auto le32 = [](quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; };
    auto le16 = [](quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; };
    // A 44-byte canonical header: the RIFF size is 36 plus the data, then a 16-byte fmt chunk with
    // format 1, byte rate rate × channels × 2, block align channels × 2 and 16 bits per sample.
    return "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(quint16(channels))
        + le32(quint32(rate)) + le32(quint32(rate * channels * 2)) + le16(quint16(channels * 2)) + le16(16) + "data"
        + le32(quint32(data.size())) + data;
}

// Used to go wrong: a note in any format but Opus was refused as "unsupported"; the desktop's
// media framework decodes it.
TEST(VoiceDecoder, ANoteInAnotherFormatIsDecodedByTheDesktopsMediaFramework)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nota.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(waveFile(16000, 1, 0.5));
    file.close();
    const auto decoded = VoiceDecoder::decode(path);
    ASSERT_TRUE(std::holds_alternative<PcmBuffer>(decoded)) << std::get<VoiceDecoder::Error>(decoded).text.toStdString();
    const PcmBuffer &buffer = std::get<PcmBuffer>(decoded);
    ASSERT_EQ(buffer.channels.size(), 1);
    // Checked in seconds, so the test holds whatever sample rate the decoder hands back.
    EXPECT_NEAR(buffer.seconds(), 0.5, 0.01);
    float peak = 0;
    for (float sample : buffer.channels.first())
        peak = std::max(peak, std::abs(sample));
    EXPECT_NEAR(peak, 0.5, 0.02) << "the tone's own samples, at half scale";

    // Bytes no decoder takes: an error that says so, not an empty note.
    const QString noise = dir.filePath(QStringLiteral("rumore.m4a"));
    QFile junk(noise);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 repeated bytes match no container, so decode must return an Error with text rather than
    // an empty buffer.
    junk.write(QByteArray(4096, '\x5a'));
    junk.close();
    const auto refused = VoiceDecoder::decode(noise);
    ASSERT_TRUE(std::holds_alternative<VoiceDecoder::Error>(refused));
    EXPECT_FALSE(std::get<VoiceDecoder::Error>(refused).text.isEmpty());
}

TEST(VoiceDecoder, FormatsDurations)
{
    // Rounds to the nearest whole second before splitting into minutes: 59.5 gives 1:00 and 65.4
    // gives 1:05, while negative values show as 0:00.
    const QList<std::pair<double, const char *>> cases{{0.2, "0:00"}, {65.4, "1:05"}, {59.5, "1:00"}, {-3, "0:00"},
                                                       {600, "10:00"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(voiceDurationText(seconds), QString::fromLatin1(text)) << seconds;
}
