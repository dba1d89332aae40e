/*
 * Checks that media loading starts on its own once startFrom ties it to a reader and scheduler.
 * Each card's media loads in the background, so the tests wait on the Qt event loop or on virtual
 * time. The first test writes a real PNG where the attachment row points and waits for its
 * thumbnail. The second test covers two cases: a missing file is given up on after the virtual
 * wait, and destroying the reader ends the loop of a card it made.
 */
#include "MessageStoreFixture.h"

#include "Messaging/MessageMediaLoading.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes a real picture where Messages keeps an attachment.
qint64 writeMediaStartPicture(const QString &path)
{
    // The attachment folders do not exist under the fresh fixture home, so they are created first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The 64×48 size is what the first test compares the loaded thumbnail against.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    // EXPECT and not ASSERT, because gtest's ASSERT macros only work in functions returning void.
    EXPECT_TRUE(picture.save(path, "PNG"));
    // Returns the size on disk, which callers pass as the row's total_bytes.
    return QFileInfo(path).size();
}

} // namespace

class MessageMediaStartTest : public MessageStoreTest
{
protected:
    void SetUp() override
    {
        MessageStoreTest::SetUp();
        // Every test starts with loading tied to the fixture's reader. A test that replaces
        // `reader` must call startFrom again, as the second test does.
        MessageMediaLoading::startFrom(*reader, *scheduler);
    }
};

// The card's media used to stay empty: nothing started its loading once the reader made it.
TEST_F(MessageMediaStartTest, AReadPhotoLoadsItsThumbnailWithoutAnyoneAsking)
{
    const qint64 size = writeMediaStartPicture(homePath("Library/Messages/Attachments/ab/IMG_2.png"));
    // The row names the file with a "~/" prefix while the picture was written under homePath, so
    // the test relies on the reader resolving "~" to the fixture home.
    buildMessages({{"handles", QJsonArray{"+39333"}},
                   {"messages", QJsonArray{QJsonObject{{"date", now()}, {"handle", 1}}}},
                   {"attachments",
                    QJsonArray{QJsonObject{{"message", 1},
                                           {"filename", "~/Library/Messages/Attachments/ab/IMG_2.png"},
                                           {"mime_type", "image/png"},
                                           {"total_bytes", size}}}}});
    const auto result = reader->readMessages("com.apple.MobileSMS");
    ASSERT_TRUE(result && result->notification.media);
    const std::shared_ptr<MessageMedia> media = result->notification.media;
    ASSERT_EQ(media->kind(), MessageMediaKind::photo);
    // QList::value returns a null QImage while no image exists yet. The test therefore polls the
    // real event loop for up to 5 s without indexing an empty list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !media->images().value(0).isNull(); }, 5000));
    EXPECT_EQ(media->images().first().size(), QSize(64, 48));
    EXPECT_FALSE(media->gaveUp());
}

TEST_F(MessageMediaStartTest, AMissingFileIsGivenUpOnAndTheLoopEndsWithTheReader)
{
    // There is no total_bytes and no file at IMG_3, so loading can only wait and then give up.
    buildMessages({{"handles", QJsonArray{"+39333"}},
                   {"messages", QJsonArray{QJsonObject{{"date", now()}, {"handle", 1}}}},
                   {"attachments",
                    QJsonArray{QJsonObject{{"message", 1},
                                           {"filename", "~/Library/Messages/Attachments/ab/IMG_3.png"},
                                           {"mime_type", "image/png"}}}}});
    const auto result = reader->readMessages("com.apple.MobileSMS");
    ASSERT_TRUE(result && result->notification.media);
    const std::shared_ptr<MessageMedia> media = result->notification.media;
    // 21 virtual seconds is one second past the 20 s named in the failure message.
    scheduler->advance(21);
    EXPECT_TRUE(media->gaveUp()) << "20 s without the file";
    EXPECT_TRUE(media->images().value(0).isNull());

    // A second card's loop stops asking once the reader is gone.
    const qint64 size = writeMediaStartPicture(homePath("Library/Messages/Attachments/ab/IMG_4.png"));
    buildMessages({{"handles", QJsonArray{"+39333"}},
                   {"messages", QJsonArray{QJsonObject{{"date", now()}, {"handle", 1}}}},
                   {"attachments",
                    QJsonArray{QJsonObject{{"message", 1},
                                           {"filename", "~/Library/Messages/Attachments/ab/IMG_4.png"},
                                           {"mime_type", "image/png"},
                                           {"total_bytes", size}}}}});
    // A fresh reader starts with empty shown-row bookkeeping for the rebuilt store. Loading must
    // be started again because it was tied to the old reader.
    reader = std::make_unique<AppMessageReader>();
    MessageMediaLoading::startFrom(*reader, *scheduler);
    const auto second = reader->readMessages("com.apple.MobileSMS");
    ASSERT_TRUE(second && second->notification.media);
    const std::shared_ptr<MessageMedia> orphan = second->notification.media;
    // Destroying the reader leaves the card's media alive only through `orphan`.
    reader.reset();
    // 100 real ms lets any load already queued finish before virtual time moves on.
    QTest::qWait(100);
    // 25 s is past the 20 s limit, so a loop still running would have marked the media as given
    // up.
    scheduler->advance(25);
    EXPECT_TRUE(orphan->images().value(0).isNull()) << "a picture made for a gone reader is dropped";
    EXPECT_FALSE(orphan->gaveUp()) << "the loop ended with the reader instead of running on";
}
