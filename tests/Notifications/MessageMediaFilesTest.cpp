/*
 * Tests how AppMessageReader finds the file behind a message's media. whatsAppMediaFile goes
 * through the ZWAMEDIAITEM table under the container path, and messagesMediaFile through
 * attachment rows under the home. MessageMedia references on a card resolve through a reader that
 * is still alive. A found file reports its URL, whether it is the final original or only a
 * thumbnail, the expected size, a preview and a duration. When nothing is found, the source's
 * status line says which step failed.
 */
#include "MessageStoreFixture.h"

#include <gtest/gtest.h>

namespace {

const QString mediaStatus = QStringLiteral("WhatsApp · allegati");
const QString attachmentStatus = QStringLiteral("Messaggi · allegati");

// Adds the owning message's row number to the item's path columns.
QJsonObject mediaItem(int message, const QJsonObject &paths)
{
    QJsonObject item = paths;
    item.insert("message", message);
    return item;
}

} // namespace

class MediaFilesTest : public MessageStoreTest
{
protected:
    QString container(const QString &relative) const
    {
        return AppMessageReader::whatsAppContainerPath() + QLatin1Char('/') + relative;
    }

    // One message with one media item; the files are written by each test.
    void buildOneItem(const QJsonObject &paths, const QJsonObject &extra = {})
    {
        QJsonObject command = extra;
        command.insert("messages", QJsonArray{QJsonObject{{"text", ""}}});
        command.insert("media", QJsonArray{mediaItem(1, paths)});
        buildWhatsApp(command);
    }
};

TEST_F(MediaFilesTest, TheOriginalComesWithItsSizeAndTheFirstThumbnailAsPreview)
{
    buildOneItem({{"local", "Media/3934@s.whatsapp.net/a/b/foto.jpg"},
                  {"xmpp_thumb", "Media/thumbs/foto.thumb"},
                  {"thumb", "Media/thumbs/foto.jpg"},
                  {"size", 184320}});
    // Relative paths stored in the row are looked up under Message/ in the container.
    writeFile(container("Message/Media/3934@s.whatsapp.net/a/b/foto.jpg"), 1000);
    writeFile(container("Message/Media/thumbs/foto.jpg"), 10);

    const auto file = reader->whatsAppMediaFile(1);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isFinal);
    EXPECT_EQ(file->url, QUrl::fromLocalFile(container("Message/Media/3934@s.whatsapp.net/a/b/foto.jpg")));
    EXPECT_EQ(file->expectedSize, 184320);
    // The first thumbnail column has no file; the second one does.
    EXPECT_EQ(file->preview, QUrl::fromLocalFile(container("Message/Media/thumbs/foto.jpg")));
    EXPECT_FALSE(file->duration);
    EXPECT_EQ(reader->status().value(mediaStatus), "file trovato (originale, .jpg)");
}

TEST_F(MediaFilesTest, OnlyAThumbnailOnDiskIsNoFinalFile)
{
    buildOneItem({{"local", "Media/foto.jpg"}, {"thumb", "Media/foto-thumb.jpg"}, {"size", 5000}});
    writeFile(container("Message/Media/foto-thumb.jpg"), 200);
    const auto file = reader->whatsAppMediaFile(1);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->isFinal);
    // A thumbnail is no final file, so the expected size is 0 instead of the stored 5000, and no
    // separate preview is given.
    EXPECT_EQ(file->expectedSize, 0);
    EXPECT_FALSE(file->preview);
    EXPECT_EQ(reader->status().value(mediaStatus), "file trovato (miniatura, .jpg)");
}

TEST_F(MediaFilesTest, AnEmptyFileIsMissingAndTheStatusShowsShortenedPaths)
{
    buildOneItem({{"local", "Media/chat/segreto.mp4"}, {"thumb", "/var/wa/thumbs/segreto.jpg"}});
    // A zero-byte file counts as not yet on disk.
    writeFile(container("Message/Media/chat/segreto.mp4"), 0);
    EXPECT_FALSE(reader->whatsAppMediaFile(1));
    // The status shortens each path to its first folder, an ellipsis and the extension.
    EXPECT_EQ(reader->status().value(mediaStatus),
              "riga trovata, file non ancora sul disco (Media/…/.mp4, /var/…/.jpg)");

    buildOneItem({});
    EXPECT_FALSE(reader->whatsAppMediaFile(1));
    EXPECT_EQ(reader->status().value(mediaStatus), "riga trovata, file non ancora sul disco (nessun percorso)");

    // Message 7 has no media row at all.
    EXPECT_FALSE(reader->whatsAppMediaFile(7));
    EXPECT_EQ(reader->status().value(mediaStatus), "nessuna riga in ZWAMEDIAITEM per il messaggio");
}

TEST_F(MediaFilesTest, PathsAreFoundAbsoluteUnderMessageOrUnderTheContainer)
{
    const QString absolute = tempDir.filePath("altrove/vocale.opus");
    writeFile(absolute, 64);
    writeFile(container("Media/solo-qui.jpg"), 64);
    // The absolute path is used as stored. The relative one exists only directly under the
    // container, not under Message/, and is still found.
    buildWhatsApp({{"messages", QJsonArray{QJsonObject{{"text", ""}}, QJsonObject{{"text", ""}}}},
                   {"media",
                    QJsonArray{mediaItem(1, {{"local", absolute}, {"duration", 7.5}}),
                               mediaItem(2, {{"local", "Media/solo-qui.jpg"}})}}});
    const auto voice = reader->whatsAppMediaFile(1);
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->url, QUrl::fromLocalFile(absolute));
    EXPECT_EQ(voice->duration, 7.5);
    const auto picture = reader->whatsAppMediaFile(2);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->url, QUrl::fromLocalFile(container("Media/solo-qui.jpg")));
}

TEST_F(MediaFilesTest, WithoutAMessageColumnTheItemIsFoundThroughTheMessage)
{
    // With ZMESSAGE dropped from the media table, the item must be reached from the message side.
    buildOneItem({{"local", "Media/foto.jpg"}},
                 {{"omit_columns", QJsonObject{{"ZWAMEDIAITEM", QJsonArray{"ZMESSAGE"}}}}});
    writeFile(container("Message/Media/foto.jpg"), 10);
    const auto file = reader->whatsAppMediaFile(1);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isFinal);
}

TEST_F(MediaFilesTest, AMediaTableWithoutPathsIsReported)
{
    buildOneItem(
        {},
        {{"omit_columns",
          QJsonObject{{"ZWAMEDIAITEM", QJsonArray{"ZMEDIALOCALPATH", "ZXMPPTHUMBPATH", "ZTHUMBNAILLOCALPATH"}}}}});
    EXPECT_FALSE(reader->whatsAppMediaFile(1));
    // The status reports how many columns the path-less table has.
    EXPECT_EQ(reader->status().value(mediaStatus), "tabella ZWAMEDIAITEM senza percorsi (21 colonne)");
}

TEST_F(MediaFilesTest, AMessagesAttachmentIsFoundOnceItsFileIsOnDisk)
{
    buildMessages({{"messages", QJsonArray{QJsonObject{{"date", now()}}}},
                   {"attachments",
                    QJsonArray{QJsonObject{{"message", 1},
                                           {"filename", "~/Library/Messages/Attachments/ab/IMG_1.heic"},
                                           {"total_bytes", 4242}},
                               QJsonObject{{"message", 1}, {"filename", QJsonValue()}}}}});
    // The filename starts with ~ for the home directory. Until the file exists the lookup fails,
    // and the status names only the extension.
    EXPECT_FALSE(reader->messagesMediaFile(1));
    EXPECT_EQ(reader->status().value(attachmentStatus), "file non ancora sul disco (.heic)");

    writeFile(homePath("Library/Messages/Attachments/ab/IMG_1.heic"), 4242);
    const auto file = reader->messagesMediaFile(1);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->url, QUrl::fromLocalFile(homePath("Library/Messages/Attachments/ab/IMG_1.heic")));
    EXPECT_TRUE(file->isFinal);
    EXPECT_EQ(file->expectedSize, 4242);
    EXPECT_FALSE(file->preview);
    EXPECT_EQ(reader->status().value(attachmentStatus), "file trovato (.heic)");

    // Message 2's only attachment has a null filename; message 3 has no attachment.
    EXPECT_FALSE(reader->messagesMediaFile(2));
    EXPECT_EQ(reader->status().value(attachmentStatus), "allegato senza file (non ancora scaricato)");
    EXPECT_FALSE(reader->messagesMediaFile(3));
    EXPECT_EQ(reader->status().value(attachmentStatus), "allegato non trovato");
}

TEST_F(MediaFilesTest, TheCardsMediaResolvesThroughTheReaderWhileItLives)
{
    buildMessages(
        {{"handles", QJsonArray{"+39333"}},
         {"messages", QJsonArray{QJsonObject{{"date", now()}, {"handle", 1}}}},
         {"attachments",
          QJsonArray{QJsonObject{
              {"message", 1}, {"filename", "~/Library/Messages/Attachments/v.m4a"}, {"mime_type", "audio/mp4"}}}}});
    writeFile(homePath("Library/Messages/Attachments/v.m4a"), 100);
    const auto result = reader->readMessages("com.apple.MobileSMS");
    ASSERT_TRUE(result && result->notification.media);
    // The card's media holds references plus a resolver that looks them up through the reader.
    const std::shared_ptr<MessageMedia> media = result->notification.media;
    ASSERT_EQ(media->refs().size(), 1);
    const auto file = media->resolve()(media->refs().first());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->url.fileName(), "v.m4a");

    // A WhatsApp reference goes to the WhatsApp store, which this home lacks.
    EXPECT_FALSE(reader->resolveMedia({MessageMediaRef::Source::whatsApp, 1}));
    EXPECT_EQ(reader->status().value("WhatsApp"), "database non trovato");

    // Once the reader is destroyed, the same resolver answers nothing.
    reader.reset();
    EXPECT_FALSE(media->resolve()(media->refs().first()));
}
