/*
 * Drives AppMessageReader::readMessages against chat.db stores built by the fixture tool. The
 * tests check which rows become a card and what the card holds: title, body, reply target and
 * media. They also check the shown-row bookkeeping and the status line. Helpers build message rows
 * dated against virtual now, with a handle and a chat link, plus photo and voice attachment rows.
 * MessagesReaderTest::build adds the fixed handles and chats. Tests that rebuild the store mostly
 * start a fresh reader, whose bookkeeping is empty.
 */
#include "MessageStoreFixture.h"

#include <gtest/gtest.h>

namespace {

const QString sms = QStringLiteral("com.apple.MobileSMS");
const QString anna = QStringLiteral("+393331112222");
const QString bruno = QStringLiteral("bruno@example.com");

// `date` and `handle` overwrite any same-named fields. Handles count from 1 in build's list, so 1
// is Anna and 2 is Bruno. A chat of 0 or less links the row to no chat.
QJsonObject message(const QJsonObject &fields, double date, int chat = 1, int handle = 1)
{
    QJsonObject m = fields;
    m.insert("date", date);
    m.insert("handle", handle);
    if (chat > 0)
        m.insert("chats", QJsonArray{chat});
    return m;
}

// `messageRow` counts message rows from 1 in build's order. The "~/" path and 2048 bytes come with
// every photo.
QJsonObject photo(int messageRow, const QString &name)
{
    return {{"message", messageRow}, {"filename", "~/Library/Messages/Attachments/" + name},
            {"transfer_name", name}, {"mime_type", "image/jpeg"},
            {"uti", "public.jpeg"},  {"total_bytes", 2048}};
}

// With no mime_type, the kind can only come from the UTI or the ".caf" extension.
QJsonObject voice(int messageRow)
{
    return {{"message", messageRow},
            {"filename", "~/Library/Messages/Attachments/Audio Message.caf"},
            {"transfer_name", "Audio Message.caf"},
            {"uti", "com.apple.coreaudio-format"},
            {"total_bytes", 9000}};
}

// The ids come back in the media's own order, and each ref is checked to come from the Messages
// store. A card without media gives an empty list.
QList<qint64> refIds(const NotchNotification &card)
{
    QList<qint64> ids;
    if (card.media) {
        for (const MessageMediaRef &ref : card.media->refs()) {
            EXPECT_EQ(ref.source, MessageMediaRef::Source::messages);
            ids.append(ref.id);
        }
    }
    return ids;
}

} // namespace

class MessagesReaderTest : public MessageStoreTest
{
protected:
    // Two handles and two chats: 1 is the one-to-one chat with Anna, 2 the group "Calcetto".
    void build(const QJsonArray &messages, const QJsonArray &attachments = {}, QJsonObject extra = {})
    {
        // These inserts overwrite any same-named keys in `extra`; only other keys, such as
        // omit_columns, pass through unchanged.
        extra.insert("handles", QJsonArray{anna, bruno});
        // The third chat has no display_name. The unnamed-group case uses it to show the sender as
        // the title.
        extra.insert(
            "chats",
            QJsonArray{QJsonObject{{"guid", "iMessage;-;" + anna}, {"style", 45}},
                       QJsonObject{{"guid", "iMessage;+;chat4242"}, {"style", 43}, {"display_name", "Calcetto"}},
                       QJsonObject{{"guid", "iMessage;+;chat77"}, {"style", 43}}});
        extra.insert("messages", messages);
        extra.insert("attachments", attachments);
        buildMessages(extra);
    }
};

TEST_F(MessagesReaderTest, TheTextComesFromTheArchivedBodyWhenTheTextColumnIsEmpty)
{
    // The first row has only an archived body, and the second has an empty text column, so both
    // texts must come from body_text.
    build({message({{"body_text", "Arrivo tra 5 minuti"}}, now() - 3),
           message({{"text", ""}, {"body_text", "E porto il pane"}}, now() - 1)});

    const auto result = reader->readMessages(sms);
    ASSERT_TRUE(result);
    // There is no contact data, so the one-to-one title is the raw handle.
    EXPECT_EQ(result->notification.title, anna);
    EXPECT_EQ(result->notification.body, "E porto il pane");
    EXPECT_EQ(result->notification.subtitle, "");
    EXPECT_FALSE(result->notification.chatKey);
    EXPECT_EQ(result->count, 2);
    // Texts run newest first, matching the order of the body.
    EXPECT_EQ(result->texts, (QStringList{"E porto il pane", "Arrivo tra 5 minuti"}));
    EXPECT_EQ(result->stackMessages(sms).size(), 1);
    ASSERT_TRUE(result->notification.reply);
    EXPECT_EQ(result->notification.reply->service,
              ReplyTarget::Service(ReplyTarget::Messages{"iMessage;-;" + anna, anna}));
    EXPECT_EQ(result->notification.reply->name, anna);
    EXPECT_FALSE(result->notification.reply->isGroup);
    EXPECT_FALSE(result->notification.media);
    EXPECT_EQ(reader->status().value("Messaggi"), "testo letto al suono (2 messaggi, 0 allegati)");

    // Shown rows are never returned again.
    EXPECT_FALSE(reader->readMessages(sms));
    // No baselines were prepared, so the base is 0; the last row is 2.
    EXPECT_EQ(reader->status().value("Messaggi"), "nessun messaggio nuovo al suono · base 0, ultima riga 2");
}

TEST_F(MessagesReaderTest, AGroupIsTitledByItsNameAndTheBodyNamesTheSender)
{
    // Chat 2 from handle 2 is Bruno writing in "Calcetto", so the body carries his handle as a
    // prefix.
    build({message({{"text", "Stasera si gioca?"}}, now() - 1, 2, 2)});
    const auto named = reader->readMessages(sms);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->notification.title, "Calcetto");
    EXPECT_EQ(named->notification.body, bruno + ": Stasera si gioca?");
    ASSERT_TRUE(named->notification.reply);
    // A group is answered by its chat alone, and the group flag stays false for Messages.
    EXPECT_EQ(named->notification.reply->service,
              ReplyTarget::Service(ReplyTarget::Messages{"iMessage;+;chat4242", std::nullopt}));
    EXPECT_FALSE(named->notification.reply->isGroup);
    EXPECT_EQ(named->notification.reply->name, "Calcetto");

    // Chat 3 has no name, so the title falls back to the sender and the body loses the prefix.
    build({message({{"text", "Senza nome"}}, now() - 1, 3, 2)});
    reader = std::make_unique<AppMessageReader>();
    const auto unnamed = reader->readMessages(sms);
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->notification.title, bruno);
    EXPECT_EQ(unnamed->notification.body, "Senza nome");
}

TEST_F(MessagesReaderTest, TwoPhotosWithoutTextBecomeOnePhotoCard)
{
    // U+FFFC is the Unicode object replacement character. The expected texts show the reader
    // reduces this body to an empty string.
    build({message({{"text", QString(QChar(0xFFFC)) + QChar(0xFFFC)}}, now() - 1)},
          {photo(1, "IMG_0001.jpeg"), photo(1, "IMG_0002.jpeg")});
    const auto result = reader->readMessages(sms);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.body, "📷 2 foto");
    ASSERT_TRUE(result->notification.media);
    EXPECT_EQ(result->notification.media->kind(), MessageMediaKind::photo);
    // Both photos belong to message 1 and keep their row order.
    EXPECT_EQ(refIds(result->notification), (QList<qint64>{1, 2}));
    EXPECT_EQ(result->texts, QStringList{""});
    EXPECT_EQ(reader->status().value("Messaggi"), "testo letto al suono (1 messaggi, 2 allegati)");
}

TEST_F(MessagesReaderTest, AVoiceNoteAfterPhotosCarriesTheVoiceNoteOnly)
{
    // Rows 1 and 2 carry photos and row 3, the newest, a voice note. Only the voice note's ref
    // survives, yet all three rows are counted.
    build({message({}, now() - 4), message({{"text", "Guarda"}}, now() - 3), message({}, now() - 1)},
          {photo(1, "a.jpeg"), photo(2, "b.jpeg"), voice(3)});
    const auto result = reader->readMessages(sms);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.body, "🎤 Messaggio vocale");
    ASSERT_TRUE(result->notification.media);
    EXPECT_EQ(result->notification.media->kind(), MessageMediaKind::voice);
    EXPECT_EQ(refIds(result->notification), QList<qint64>{3});
    EXPECT_EQ(result->count, 3);
}

TEST_F(MessagesReaderTest, PhotosOfEarlierMessagesInTheChatJoinANewestPhoto)
{
    build({message({}, now() - 3), message({}, now() - 1), message({}, now() - 2, 2)},
          {photo(1, "a.jpeg"), photo(2, "b.jpeg"), photo(3, "other chat.jpeg")});
    const auto result = reader->readMessages(sms);
    ASSERT_TRUE(result);
    // Newest row first: message 3 is newest but it is in chat 2.
    EXPECT_EQ(result->notification.title, "Calcetto");
    // The first read takes only chat 2, so its card holds just photo 3.
    EXPECT_EQ(refIds(result->notification), QList<qint64>{3});

    const auto second = reader->readMessages(sms);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->notification.media->kind(), MessageMediaKind::photo);
    // The second read takes chat 1 newest row first. Message 1's photo joins message 2's. The body
    // stays singular, as if only message 2's single photo were counted.
    EXPECT_EQ(refIds(second->notification), (QList<qint64>{2, 1}));
    EXPECT_EQ(second->notification.body, "📷 Foto");
}

TEST_F(MessagesReaderTest, OnlyRowsOfTheLastTwentySecondsCountInEitherDateUnit)
{
    struct Case
    {
        const char *name;
        double age;
        bool nanoseconds;
        bool read;
    };
    // 19 and 21 s sit either side of the 20-second window, and each date unit is tried on both
    // sides.
    const std::vector<Case> cases = {
        {"nanoseconds, 19 s old", 19, true, true},
        {"nanoseconds, 21 s old", 21, true, false},
        {"seconds, 5 s old", 5, false, true},
        {"seconds, 21 s old", 21, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the store and starts a fresh reader, so one case's shown rows cannot
        // hide another's.
        reader = std::make_unique<AppMessageReader>();
        build({message({{"text", "Ciao"}, {"date_ns", c.nanoseconds}}, now() - c.age)});
        EXPECT_EQ(reader->readMessages(sms).has_value(), c.read);
    }
}

TEST_F(MessagesReaderTest, AMessageInTwoChatsCountsOnce)
{
    QJsonObject both = message({{"text", "A tutti"}}, now() - 1);
    both.insert("chats", QJsonArray{1, 2});
    build({both});
    const auto result = reader->readMessages(sms);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->count, 1);
    EXPECT_EQ(result->texts, QStringList{"A tutti"});
    // The link to chat 2 does not yield a second card for the same row.
    EXPECT_FALSE(reader->readMessages(sms));
}

TEST_F(MessagesReaderTest, NewMessagesOfAnotherChatWaitForTheNextRead)
{
    // Rows 4 and 5 are excluded: one is from me and one has a nonzero item_type. The newest
    // remaining row, 3, picks chat 1, so the first card merges rows 3 and 1.
    build({message({{"text", "uno"}}, now() - 5), message({{"text", "gruppo"}}, now() - 4, 2, 2),
           message({{"text", "due"}}, now() - 3), message({{"text", "mio"}, {"is_from_me", 1}}, now() - 2),
           message({{"text", "letto"}, {"item_type", 1}}, now() - 1)});
    const auto first = reader->readMessages(sms);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->notification.body, "due");
    EXPECT_EQ(first->texts, (QStringList{"due", "uno"}));
    // Only rows 1 and 3 are marked, which leaves group row 2 for the next read.
    EXPECT_EQ(reader->shown(AppMessageReader::messagesKey), (QSet<qint64>{1, 3}));

    const auto second = reader->readMessages(sms);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->notification.title, "Calcetto");
    EXPECT_EQ(second->count, 1);
}

TEST_F(MessagesReaderTest, RowsAtOrBelowTheBaselineAreNeverRead)
{
    build({message({{"text", "prima"}}, now() - 2)});
    // The baseline is taken after the store is built, so row 1 counts as old.
    reader->prepareBaselines();
    EXPECT_FALSE(reader->readMessages(sms));
    EXPECT_EQ(reader->status().value("Messaggi"), "nessun messaggio nuovo al suono · base 1, ultima riga 1");
}

TEST_F(MessagesReaderTest, AMessageWithoutAChatHasNoReplyTarget)
{
    // Both rows have no chat; the newer one also has handle 0.
    build({message({{"text", "fuori"}}, now() - 2, 0), message({{"text", "anche"}}, now() - 1, 0, 0)});
    const auto result = reader->readMessages(sms);
    ASSERT_TRUE(result);
    // Without a handle the sender is the application's label.
    EXPECT_EQ(result->notification.title, "Messaggi");
    EXPECT_FALSE(result->notification.reply);
    // The two chatless rows are read together into one card.
    EXPECT_EQ(result->count, 2);
}

TEST_F(MessagesReaderTest, AStoreWithoutStickerColumnStillReads)
{
    // With these columns gone, the is_sticker value below has nowhere to go, so only the ".png"
    // extension decides the kind.
    QJsonObject older{{"omit_columns", QJsonObject{{"attachment", QJsonArray{"is_sticker", "uti", "mime_type"}}}}};
    build({message({}, now() - 1)}, {QJsonObject{{"message", 1}, {"filename", "~/x/sticker.png"}, {"is_sticker", 1}}},
          older);
    const auto result = reader->readMessages(sms);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.body, "📷 Foto");
    EXPECT_EQ(result->notification.media->kind(), MessageMediaKind::photo);
}

TEST_F(MessagesReaderTest, BrokenRowsEndInAPlaceholderNotACrash)
{
    // Row 1 holds a truncated archived body and row 2 a two-byte one; row 2 also has an attachment
    // with a NULL filename. Row 3, the newest, has neither text nor attachment.
    build({message({{"attributed_body_hex", "4e53537472696e67019484012b09636f72"}}, now() - 3),
           message({{"attributed_body_hex", "00ff"}}, now() - 2), message({}, now() - 1)},
          {QJsonObject{{"message", 2}, {"filename", QJsonValue()}, {"transfer_name", "contratto.pdf"}}});
    const auto result = reader->readMessages(sms);
    ASSERT_TRUE(result);
    // The newest row has no attachment, so the body is the same no-attachment text the placeholder
    // test expects for an empty list.
    EXPECT_EQ(result->notification.body, "Nuovo messaggio");
    EXPECT_EQ(result->texts, (QStringList{"", "", ""}));
    EXPECT_FALSE(result->notification.media);

    // A blob where the text belongs is read as text, however garbled, and the handle may be NULL.
    build({message({{"text_blob_hex", "4369616fff"}}, now() - 1, 1, 0)});
    reader = std::make_unique<AppMessageReader>();
    const auto blob = reader->readMessages(sms);
    ASSERT_TRUE(blob);
    // Only the start of the body is checked, since the rest of the blob is not required to read as
    // any particular text.
    EXPECT_TRUE(blob->notification.body.startsWith("Ciao"));
    EXPECT_EQ(blob->notification.title, "Messaggi");
}
