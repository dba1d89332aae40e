/*
 * Checks MessageMedia and MessageMediaLoading. MessageMedia keeps a capped list of refs per kind
 * and an optional lookup that resolves a ref to a MessageMediaFile. MessageMediaLoading::start
 * runs passes on the fixture's virtual scheduler, at fastInterval or slowInterval. Pictures are
 * loaded as scaled images, voice notes are accepted only once their file is complete, and polling
 * ends on a final picture, on give-up, or when the media is released. Each pass's work returns
 * through the real event loop, so tests pair scheduler->advance with settle or qWaitFor.
 */
#include "Messaging/MessageMediaLoading.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Upper bound for qWaitFor on work that returns through the real event loop rather than the
// virtual clock. A hang fails the test after this long instead of blocking it.
constexpr int mediaWaitMs = 5000;

// Frame grabber that never yields a picture. It counts calls and answers with an empty QImage on a
// later event-loop turn, not inside grab.
class NoFrames final : public VideoFrameGrabber
{
public:
    void grab(const QUrl &, std::function<void(const QImage &)> done) override
    {
        ++grabs;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done] { done({}); }, Qt::QueuedConnection);
    }
    int grabs = 0;
};

// Builds n WhatsApp refs numbered from 1. For example, refs(5) gives ids 1 to 5, enough to go past
// the per-kind cap.
QList<MessageMediaRef> refs(int n)
{
    QList<MessageMediaRef> list;
    for (int i = 0; i < n; ++i)
        list << MessageMediaRef{MessageMediaRef::Source::whatsApp, i + 1};
    return list;
}
} // namespace

class MessageMediaLoadingTest : public VirtualTimeTest
{
protected:
    // Writes size bytes of 'v' and replaces any earlier file of that name, so a second call with a
    // larger size stands in for a download that has finished.
    QString writeFile(const QString &name, qsizetype size)
    {
        const QString path = tempDir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(size, 'v'));
        return path;
    }
    // Saves a solid red PNG of the given size, so a test can compare the loader's result size with
    // the source size.
    QString writeImage(const QString &name, QSize size)
    {
        const QString path = tempDir.filePath(name);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path, "PNG");
        return path;
    }
    // A pass's work comes back through the event loop; the next pass comes with the clock.
    void settle() { QTest::qWait(30); }

    // One grabber per test, passed to every start call in that test.
    std::shared_ptr<NoFrames> frames = std::make_shared<NoFrames>();
};

TEST_F(MessageMediaLoadingTest, KeepsThreePicturesOrOneNote)
{
    // Five photo refs keep three, while two voice or sticker refs keep one, so the cap depends on
    // the kind.
    EXPECT_EQ(MessageMedia(MessageMedia::Kind::photo, refs(5)).refs().size(), 3);
    EXPECT_EQ(MessageMedia(MessageMedia::Kind::voice, refs(2)).refs().size(), 1);
    EXPECT_EQ(MessageMedia(MessageMedia::Kind::sticker, refs(2)).refs().size(), 1);
}

TEST_F(MessageMediaLoadingTest, AVoiceNoteIsPlayableOnlyOnceItsFileIsComplete)
{
    // The file has 9000 bytes while the lookup reports an expected size of 10000 and a duration of
    // 12.5.
    const QString path = writeFile(QStringLiteral("nota.opus"), 9000);
    auto media = MessageMedia::create(MessageMedia::Kind::voice, refs(1), [&](const MessageMediaRef &) {
        return std::optional<MessageMediaFile>(MessageMediaFile{QUrl::fromLocalFile(path), true, 12.5, 10000, std::nullopt});
    });
    MessageMediaLoading::start(media, *scheduler, frames);
    settle();
    EXPECT_FALSE(media->voice().has_value()) << "9000 of 10000 bytes";
    // The duration comes from the lookup before the note is playable.
    EXPECT_EQ(media->duration(), 12.5);
    // Growing the file to the expected 10000 bytes and running one more fast pass lets that pass
    // accept the note.
    writeFile(QStringLiteral("nota.opus"), 10000);
    scheduler->advance(MessageMediaLoading::fastInterval);
    ASSERT_TRUE(QTest::qWaitFor([&] { return media->voice().has_value(); }, mediaWaitMs));
    EXPECT_EQ(media->duration(), 12.5) << "the store's length is kept, not measured";
    EXPECT_FALSE(media->gaveUp());
}

TEST_F(MessageMediaLoadingTest, WithoutAnExpectedSizeTwoPassesMustAgree)
{
    const QString path = writeFile(QStringLiteral("nota.caf"), 500);
    auto media = MessageMedia::create(MessageMedia::Kind::voice, refs(1), [&](const MessageMediaRef &) {
        // An expected size of 0 leaves completeness to two passes. The first sees 500 bytes, and
        // the second, one fast interval later, sees 500 again and accepts the file.
        return std::optional<MessageMediaFile>(MessageMediaFile{QUrl::fromLocalFile(path), true, std::nullopt, 0, std::nullopt});
    });
    MessageMediaLoading::start(media, *scheduler, frames);
    settle();
    EXPECT_FALSE(media->voice().has_value()) << "never at the first sight";
    scheduler->advance(MessageMediaLoading::fastInterval);
    ASSERT_TRUE(QTest::qWaitFor([&] { return media->voice().has_value(); }, mediaWaitMs));
    // The file holds only 'v' bytes, so no length can be read from it and none was given by the
    // lookup.
    EXPECT_FALSE(media->duration().has_value()) << "not a readable note: no length";
}

TEST_F(MessageMediaLoadingTest, PicturesBecomeThumbnailsAndAreNotLoadedTwice)
{
    const QString thumb = writeImage(QStringLiteral("thumb.png"), {40, 20});
    const QString full = writeImage(QStringLiteral("full.png"), {1000, 500});
    bool real = false;
    int resolves = 0;
    // Serves the 40x20 thumbnail until real is set. From then on it serves the 1000x500 file,
    // marked final.
    auto media = MessageMedia::create(MessageMedia::Kind::photo, refs(1), [&](const MessageMediaRef &) {
        ++resolves;
        return std::optional<MessageMediaFile>(
            MessageMediaFile{QUrl::fromLocalFile(real ? full : thumb), real, std::nullopt, 0, std::nullopt});
    });
    int changes = 0;
    QObject::connect(media.get(), &MessageMedia::imagesChanged, [&] { ++changes; });
    MessageMediaLoading::start(media, *scheduler, frames);
    // The first pass runs during start's event-loop work, and the small thumbnail keeps its own
    // size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !media->images().first().isNull(); }, mediaWaitMs));
    EXPECT_EQ(media->images().first().size(), QSize(40, 20));
    // A pass that resolves to the same file must not emit imagesChanged again, so changes stays 1.
    scheduler->advance(MessageMediaLoading::fastInterval);
    settle();
    EXPECT_EQ(changes, 1) << "the same file is not loaded again";
    real = true;
    scheduler->advance(MessageMediaLoading::fastInterval);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 2; }, mediaWaitMs));
    // The 1000x500 picture comes back as 220x110: scaled down, with its 2:1 ratio kept.
    EXPECT_EQ(media->images().first().size(), QSize(220, 110));
    const int before = resolves;
    // Three slow intervals would allow several passes if polling continued, so the lookup count is
    // compared before and after.
    scheduler->advance(MessageMediaLoading::slowInterval * 3);
    settle();
    EXPECT_EQ(resolves, before) << "a final picture ends the loop";
}

TEST_F(MessageMediaLoadingTest, GivesUpOnceAfterTwentySeconds)
{
    int resolves = 0;
    // Two video refs whose lookup never finds a file. Only the time limit can end this loading.
    auto media = MessageMedia::create(MessageMedia::Kind::video, refs(2), [&](const MessageMediaRef &) {
        ++resolves;
        return std::optional<MessageMediaFile>();
    });
    MessageMediaLoading::start(media, *scheduler, frames);
    // At most 40 slow intervals, stopping as soon as gaveUp turns true, so the test does not fix
    // the exact pass count.
    for (int i = 0; i < 40 && !media->gaveUp(); ++i)
        scheduler->advance(MessageMediaLoading::slowInterval);
    EXPECT_TRUE(media->gaveUp());
    const int seen = resolves;
    scheduler->advance(10);
    EXPECT_EQ(resolves, seen) << "polling stopped";
}

TEST_F(MessageMediaLoadingTest, EndsWhenTheMediaIsGoneOrHasNoLookup)
{
    // Created with no lookup, so no ref can be resolved. After the clock advances, gaveUp is still
    // false.
    auto lookupless = MessageMedia::create(MessageMedia::Kind::photo, refs(1));
    MessageMediaLoading::start(lookupless, *scheduler, frames);
    scheduler->advance(30);
    EXPECT_FALSE(lookupless->gaveUp());

    int resolves = 0;
    auto media = MessageMedia::create(MessageMedia::Kind::photo, refs(1), [&](const MessageMediaRef &) {
        ++resolves;
        return std::optional<MessageMediaFile>();
    });
    MessageMediaLoading::start(media, *scheduler, frames);
    // The first resolve happens inside start. Releasing the only shared pointer afterwards means
    // later passes find the media gone, so resolves stays at 1.
    media.reset();
    scheduler->advance(5);
    EXPECT_EQ(resolves, 1);
}
