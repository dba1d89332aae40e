/*
 * Drives VoicePlayer through a fake sink on virtual time and a stub decoder, so playback moves
 * only with scheduler->advance and no real audio or file is used. Each test toggles notes and
 * checks the active note, the preparing state, the current time and the lastNote status text. The
 * tests cover a note played to its end, a decode overtaken by a newer request, and failures of the
 * decoder and of the output.
 */
#include "Messaging/VoicePlayer.h"
#include "Records/MessageMedia.h"
#include "support/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr int voiceWaitMs = 5000;

// A silent mono buffer; 7.44 s gives 357120 frames, and capacity is set to that frame count.
PcmBuffer voiceBuffer(double seconds)
{
    PcmBuffer buffer;
    buffer.channels = {QList<float>(qsizetype(seconds * 48000), 0.f)};
    buffer.capacity = buffer.frames();
    return buffer;
}

std::shared_ptr<MessageMedia> voiceNote(const QString &file)
{
    // A voice note from source 1; only a note given a VoiceSource has a file to play.
    auto media = MessageMedia::create(MessageMedia::Kind::voice, {{MessageMediaRef::Source::whatsApp, 1}});
    media->setVoice(VoiceSource{QUrl::fromLocalFile(file)});
    return media;
}
} // namespace

class VoicePlayerTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The player takes ownership of the sink, and the raw pointer lets tests read its starts
        // counter and set its failure. The sink is built on the fixture's scheduler.
        auto made = std::make_unique<FakeVoiceSink>(*scheduler);
        sink = made.get();
        // The stub decoder counts its calls, fails for any path ending in .bad, and otherwise
        // returns a 7.44 s buffer, which the status reports as 48000 Hz.
        player = std::make_unique<VoicePlayer>(std::move(made), [this](const QString &path) -> std::variant<PcmBuffer, VoiceDecoder::Error> {
            ++decodes;
            if (path.endsWith(QLatin1String(".bad")))
                return VoiceDecoder::Error{QStringLiteral("unreadable")};
            return voiceBuffer(7.44);
        });
    }
    void TearDown() override
    {
        // The player and the sink it owns are destroyed first, while the scheduler the sink was
        // built on still exists.
        player.reset();
        VirtualTimeTest::TearDown();
    }
    // Preparation ends outside the toggle call, so tests wait up to five seconds for it before
    // checking results.
    bool prepared() { return QTest::qWaitFor([&] { return !player->isPreparing(); }, voiceWaitMs); }

    FakeVoiceSink *sink = nullptr;
    std::unique_ptr<VoicePlayer> player;
    std::atomic<int> decodes = 0;
};

TEST_F(VoicePlayerTest, PlaysANoteAndReturnsToIdleAtItsEnd)
{
    auto note = voiceNote(QStringLiteral("/tmp/nota.opus"));
    EXPECT_EQ(player->lastNote(), QStringLiteral("nessun vocale ascoltato"));
    player->toggle(note.get());
    EXPECT_TRUE(player->isActive(note.get()));
    // A toggle makes the note active at once, while its decode is still pending.
    EXPECT_TRUE(player->isPreparing());
    ASSERT_TRUE(prepared());
    // The 7.44 s length is shown rounded to one decimal place.
    EXPECT_EQ(player->lastNote(), QStringLiteral("in ascolto (7.4 s, 48000 Hz)"));
    EXPECT_EQ(player->currentTime(), 0);
    scheduler->advance(3.2);
    EXPECT_NEAR(player->currentTime(), 3.2, 1e-9);
    EXPECT_FALSE(player->isActive(nullptr));
    // 5 more seconds carry playback past the 7.44 s end; the player then clears the active note
    // and resets the time, but keeps the last status text.
    scheduler->advance(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->activeID().isNull(); }, voiceWaitMs));
    EXPECT_EQ(player->lastNote(), QStringLiteral("in ascolto (7.4 s, 48000 Hz)"));
    EXPECT_EQ(player->currentTime(), 0);
}

TEST_F(VoicePlayerTest, ASecondToggleStopsAndAnOlderDecodeChangesNothing)
{
    auto a = voiceNote(QStringLiteral("/tmp/a.opus"));
    player->toggle(a.get());
    // Toggling the same note again stops it before its decode completes.
    player->toggle(a.get());
    EXPECT_TRUE(player->activeID().isNull());
    QTest::qWait(50);
    QCoreApplication::processEvents();
    // Waiting and processing events lets the stale decode finish; its result must neither change
    // the status nor start the sink.
    EXPECT_EQ(player->lastNote(), QStringLiteral("nessun vocale ascoltato")) << "the stopped request's decode is dropped";
    EXPECT_EQ(sink->starts, 0);

    auto b = voiceNote(QStringLiteral("/tmp/b.opus"));
    player->toggle(a.get());
    ASSERT_TRUE(prepared());
    // Switching to another note stops the sink at once, before B's own decode has completed.
    player->toggle(b.get());
    EXPECT_TRUE(player->isActive(b.get())) << "B is active from the moment of the call";
    EXPECT_FALSE(sink->isPlaying()) << "A stopped at once";
    // stopUnlessActive leaves the given note playing and stops any other, so nullptr stops
    // whatever is active.
    player->stopUnlessActive(b.get());
    EXPECT_TRUE(player->isActive(b.get()));
    player->stopUnlessActive(nullptr);
    EXPECT_TRUE(player->activeID().isNull());
}

TEST_F(VoicePlayerTest, ReportsWhatWentWrong)
{
    player->toggle(voiceNote(QStringLiteral("/tmp/nota.bad")).get());
    ASSERT_TRUE(prepared());
    // The status names the file's extension and the decoder's error text, and no note stays
    // active.
    EXPECT_EQ(player->lastNote(), QStringLiteral("non leggibile (.bad): unreadable"));
    EXPECT_TRUE(player->activeID().isNull());

    // Here the decode succeeds but starting the sink fails with this text, which the status then
    // reports.
    sink->failure = QStringLiteral("nessun dispositivo di uscita");
    player->toggle(voiceNote(QStringLiteral("/tmp/nota.opus")).get());
    ASSERT_TRUE(prepared());
    EXPECT_EQ(player->lastNote(), QStringLiteral("uscita audio non disponibile: nessun dispositivo di uscita"));
    EXPECT_TRUE(player->activeID().isNull());

    auto pending = MessageMedia::create(MessageMedia::Kind::voice, {{MessageMediaRef::Source::whatsApp, 2}});
    player->toggle(pending.get());
    // setVoice was never called, so the note has no file and the toggle leaves nothing active.
    EXPECT_TRUE(player->activeID().isNull()) << "a note not downloaded yet does nothing";
}
