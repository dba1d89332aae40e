/*
 * Tests the WhatsApp path of the message reader against a store that the fixture generates. Each
 * test builds or appends message rows, calls readWhatsApp, read or whatsAppChatsReadElsewhere, and
 * then checks the returned card, its count and raw texts, the reader's shown set, its learned
 * unread counts and the labelled lines from status(). The reader keeps state between calls. Tests
 * that append rows and read again rely on rows already shown being skipped, and on counts and
 * baselines learned by earlier calls.
 */
#include "WhatsAppStoreFixture.h"

#include <gtest/gtest.h>

using WhatsAppReaderTest = WhatsAppStoreTest;

TEST_F(WhatsAppReaderTest, ThreePhotosSentTogetherMakeOneCard)
{
    // Three type-1 rows in chat 77 are 3, 2 and 1 s old; all three are expected to merge into one
    // card with count 3.
    build({message(1, 77, 3, {{"type", 1}}), message(2, 77, 2, {{"type", 1}}), message(3, 77, 1, {{"type", 1}})});

    const auto result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result);
    const NotchNotification &card = result->notification;
    EXPECT_EQ(card.bundleIdentifier, whatsApp);
    EXPECT_EQ(card.title, "Anna");
    EXPECT_EQ(card.body, QString::fromUtf8("📷 Foto"));
    EXPECT_EQ(card.subtitle, "");
    EXPECT_EQ(result->count, 3);
    EXPECT_EQ(result->texts, (QStringList{"", "", ""}));
    EXPECT_TRUE(result->stackMessages(whatsApp).isEmpty());
    ASSERT_TRUE(card.media);
    EXPECT_EQ(card.media->kind(), MessageMediaKind::photo);
    // Media refs come newest first, so row 3 (1 s old) comes before row 1 (3 s old).
    EXPECT_EQ(refIds(card), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(card.chatKey, "wa:77");
    ASSERT_TRUE(card.reply);
    // For a one-to-one phone chat, the reply target carries the digits before the JID's domain and
    // false as its last field; the group test expects true there.
    EXPECT_EQ(*card.reply, (ReplyTarget{ReplyTarget::WhatsApp{"393331112222"}, "Anna", false}));
    EXPECT_EQ(status("WhatsApp · risposta"), "col numero (da id della chat)");
    EXPECT_EQ(status("WhatsApp"), "testo letto al suono (3 messaggi)");
    EXPECT_EQ(reader->unreadSeen().value("wa:77"), 1);
    // shown() is keyed by the lowercased bundle identifier, although the read used the mixed-case
    // one.
    EXPECT_EQ(reader->shown("net.whatsapp.whatsapp"), (QSet<qint64>{1, 2, 3}));
}

TEST_F(WhatsAppReaderTest, GroupVoiceNoteNamesTheMember)
{
    // The sender's name comes from member row 5's contact_name, because from_jid here is only the
    // group's own JID.
    build({message(10, 78, 1, {{"type", 3}, {"member", 5}, {"from_jid", "393330000000-1600000000@g.us"}})});

    const auto result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.title, "Calcetto");
    EXPECT_EQ(result->notification.body, QString::fromUtf8("Bruno: 🎤 Messaggio vocale"));
    ASSERT_TRUE(result->notification.media);
    EXPECT_EQ(result->notification.media->kind(), MessageMediaKind::voice);
    EXPECT_EQ(refIds(result->notification), QList<qint64>{10});
    ASSERT_TRUE(result->notification.reply);
    // A group reply target carries the chat's name instead of a number.
    EXPECT_EQ(*result->notification.reply, (ReplyTarget{ReplyTarget::WhatsAppChat{"Calcetto"}, "Calcetto", true}));
    EXPECT_EQ(status("WhatsApp · risposta"), "gruppo: apre la chat per nome");
    EXPECT_EQ(status("WhatsApp · nomi"), "non in rubrica: nickname (@s.whatsapp.net, 0 chiavi in rubrica)");
}

TEST_F(WhatsAppReaderTest, TheAddressBookNameComesBeforeTheStoredOnes)
{
    // The contacts store is built first; its full_name for the member's JID must win over both the
    // member's contact_name and the row's push_name.
    buildContacts({{"contacts", QJsonArray{QJsonObject{{"full_name", "Bruno Rossi"}, {"whatsapp_id", brunoJID}}}}});
    build({message(10, 78, 1, {{"text", "Chi porta il pallone?"}, {"member", 5}, {"push_name", "Brunetto"}})});

    const auto result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.body, "Bruno Rossi: Chi porta il pallone?");
    EXPECT_EQ(status("WhatsApp · nomi"), "nome dalla rubrica (2 chiavi)");
}

TEST_F(WhatsAppReaderTest, GroupRowsWithoutNamesShowTheTextOrTheSendersNumber)
{
    // Member 6 replaces the standard members; it has a JID but no name, and the first row names no
    // member at all.
    build({message(1, 78, 2, {{"text", "Senza nome"}})},
          {{"members", QJsonArray{QJsonObject{{"pk", 6}, {"chat", 78}, {"jid", "393339998888@s.whatsapp.net"}}}}});
    auto result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result);
    // A group row without a member gets no sender prefix, only its text.
    EXPECT_EQ(result->notification.body, "Senza nome");

    append({message(2, 78, 1, {{"text", "Solo il numero"}, {"member", 6}})});
    result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result);
    // A member without a name is shown as its JID's digits with a leading plus.
    EXPECT_EQ(result->notification.body, "+393339998888: Solo il numero");
}

TEST_F(WhatsAppReaderTest, TypesWithoutTextAndEmptyTexts)
{
    // A type-7 row with no text field gives no card, and the status line reports the missing text
    // as length -1.
    build({message(1, 77, 3, {{"type", 7}})});
    EXPECT_FALSE(reader->readWhatsApp(whatsApp)) << "a type 7 without text is no message";
    EXPECT_EQ(status("WhatsApp · righe lette"), "#1 tipo 7, testo -1 car.");

    // With text, the same type gives a card; the status now lists row 2 before row 1 and counts
    // row 1 as discarded or already seen.
    append({message(2, 77, 2, {{"type", 7}, {"text", "Messaggio di sistema"}})});
    auto result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.body, "Messaggio di sistema");
    EXPECT_EQ(status("WhatsApp · righe lette"),
              "#2 tipo 7, testo 20 car. | #1 tipo 7, testo -1 car. · scartate/già viste: 1");

    // An empty text gives the generic body, while texts keeps the empty string as it was.
    append({message(3, 77, 1, {{"text", ""}})});
    result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.body, "Nuovo messaggio");
    EXPECT_EQ(result->texts, QStringList{""});
}

TEST_F(WhatsAppReaderTest, BodyTexts)
{
    // The text is trimmed, and a photo caption is joined to the photo label with a middle dot.
    // Whitespace-only text falls back to the generic label, and an unknown type such as 42 returns
    // its text unchanged.
    EXPECT_EQ(AppMessageReader::whatsAppBodyText(QString(" Didascalia \n"), 1),
              QString::fromUtf8("📷 Foto · Didascalia"));
    EXPECT_EQ(AppMessageReader::whatsAppBodyText(std::nullopt, 3), QString::fromUtf8("🎤 Messaggio vocale"));
    EXPECT_EQ(AppMessageReader::whatsAppBodyText(std::nullopt, 11), "GIF");
    EXPECT_EQ(AppMessageReader::whatsAppBodyText(QString("  "), 0), "Nuovo messaggio");
    EXPECT_EQ(AppMessageReader::whatsAppBodyText(QString("ciao"), 42), "ciao");
    EXPECT_EQ(AppMessageReader::whatsAppBodyText(std::nullopt, 15), "Adesivo");
}

TEST_F(WhatsAppReaderTest, NothingNewShowsTheNewestRowsOfTheStore)
{
    // Row 812 is 1000 s old; prepareBaselines records it as the baseline under the lowercased
    // identifier.
    build({message(812, 77, 1000, {{"text", "vecchio"}})});
    reader->prepareBaselines();
    EXPECT_EQ(reader->baseline("net.whatsapp.whatsapp"), 812);
    // Row 814 is outgoing and 40 s old, and row 815 is incoming and 3.4 s old, so only 815 can
    // give a card.
    append(
        {message(814, 77, 40, {{"text", "ciao!"}, {"from_me", 1}}), message(815, 77, 3.4, {{"text", "Ci vediamo?!"}})});

    ASSERT_TRUE(reader->readWhatsApp(whatsApp));
    // On the second read, 815 is already shown and 814 is outgoing, so the status describes both
    // rows, newest first, with their flags and ages.
    EXPECT_FALSE(reader->readWhatsApp(whatsApp)) << "a message already shown is never shown again";
    EXPECT_EQ(status("WhatsApp"),
              "nessun messaggio nuovo al suono · base 812 · riga 815: mio 0, tipo 0, evento 0, chat 77, testo 12 car., "
              "data 3.4 s fa · riga 814: mio 1, tipo 0, evento 0, chat 77, testo 5 car., data 40.0 s fa");
    EXPECT_EQ(status("WhatsApp · righe lette"), "#815 tipo 0, testo 12 car.");
}

TEST_F(WhatsAppReaderTest, OnlyRecentIncomingRowsAboveTheBaselineAreRead)
{
    // Row 1 is 30 s old, row 2 is outgoing and row 3 has type 6. Only row 4, which has no date, is
    // expected to be read.
    build({message(1, 77, 30, {{"text", "troppo vecchio"}}), message(2, 77, 1, {{"text", "mio"}, {"from_me", 1}}),
           message(3, 77, 1, {{"text", "evento"}, {"type", 6}}),
           message(4, 79, 0, {{"text", "senza data"}, {"no_date", true}})});
    const auto result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result) << "an undated message passes the 20 s window";
    EXPECT_EQ(result->notification.body, "senza data");
    EXPECT_EQ(result->count, 1);
    // Rows filtered out by the query do not appear in this status, and no discarded count is
    // added.
    EXPECT_EQ(status("WhatsApp · righe lette"), "#4 tipo 0, testo 10 car.");
}

TEST_F(WhatsAppReaderTest, AMessageJoinedToTwoChatsCountsOnce)
{
    // Two sessions carry Anna's JID; a message without session matches both through its sender.
    QJsonArray chats = standardChats();
    // Chat 80 repeats chat 77's JID, so a row without a chat that is matched through from_jid
    // joins both chats.
    chats.append(QJsonObject{{"pk", 80}, {"jid", annaJID}, {"name", "Anna (archiviata)"}});
    // A chat of -1 makes message() leave out the chat field.
    build({message(1, -1, 1, {{"text", "doppio"}, {"from_jid", annaJID}})}, {{"chats", chats}});

    const auto result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->count, 1);
    EXPECT_EQ(result->texts, QStringList{"doppio"});
    // The second join of the same row is counted as discarded instead of being added to the card.
    EXPECT_TRUE(status("WhatsApp · righe lette").endsWith(" · scartate/già viste: 1"));
}

TEST_F(WhatsAppReaderTest, APhotoFollowedByATextShowsTheTextWithoutMedia)
{
    // The card is expected for chat 77, which holds the newest row; the older row of chat 79 must
    // stay unshown.
    build({message(1, 79, 5, {{"text", "altra chat"}}), message(2, 77, 2, {{"type", 1}}),
           message(3, 77, 1, {{"text", "Guarda che bella"}})});
    const auto result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.body, "Guarda che bella");
    // The newest row is text, so the card shows that text and carries no media, even though row 2
    // is a photo.
    EXPECT_FALSE(result->notification.media);
    EXPECT_EQ(result->count, 2);
    // Texts run newest first and include the photo's empty text.
    EXPECT_EQ(result->texts, (QStringList{"Guarda che bella", ""}));
    EXPECT_EQ(reader->shown("net.whatsapp.whatsapp"), (QSet<qint64>{2, 3})) << "the other chat stays for a later read";

    // A second read picks up chat 79's row, which the first read left out of shown.
    const auto other = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->notification.title, "Lucia");
}

TEST_F(WhatsAppReaderTest, RowsWithoutAChatGroupTogetherWithoutAChatKey)
{
    // Both rows lack a chat field, so they share one card titled with the app's name.
    build({message(1, -1, 2, {{"text", "primo"}}), message(2, -1, 1, {{"text", "secondo"}})});
    const auto result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.title, "WhatsApp");
    EXPECT_EQ(result->count, 2);
    // Without a chat there is no chatKey, so the test expects no reply target and no unread entry.
    EXPECT_FALSE(result->notification.chatKey);
    EXPECT_FALSE(result->notification.reply);
    EXPECT_TRUE(reader->unreadSeen().isEmpty());
    EXPECT_EQ(status("WhatsApp · risposta"),
              "non possibile: numero non trovato (id nessuno, chat senza nome, 0 LID con numero in rubrica)");
    // This card gives one stack message, while the single-chat photo card above gives none.
    EXPECT_EQ(result->stackMessages(whatsApp).size(), 1);
}

TEST_F(WhatsAppReaderTest, MentionsInTheTextBecomeNames)
{
    buildContacts({{"contacts", QJsonArray{QJsonObject{{"full_name", "Anna Bianchi"}, {"whatsapp_id", annaJID}}}}});
    // "@12" matches no contact and must stay as written; the long number matches the address-book
    // entry built above.
    build({message(1, 78, 1, {{"text", "Ciao @393331112222 e @12"}, {"member", 5}})});
    const auto result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.body, "Bruno: Ciao @Anna Bianchi e @12");
    EXPECT_EQ(result->texts, QStringList{"Ciao @393331112222 e @12"}) << "texts stay raw";
    EXPECT_EQ(status("WhatsApp · tag"), "1 di 1 tag con il nome");
}

TEST_F(WhatsAppReaderTest, AChangedSchemaReadsNothingAndSaysWhy)
{
    // Leaving ZPUSHNAME out of ZWAMESSAGE makes the reader's query fail.
    build({message(1, 77, 1, {{"text", "ciao"}})},
          {{"omit_columns", QJsonObject{{"ZWAMESSAGE", QJsonArray{"ZPUSHNAME"}}}}});
    EXPECT_FALSE(reader->readWhatsApp(whatsApp));
    // The status still describes row 1 and ends with the SQL error.
    EXPECT_EQ(status("WhatsApp"),
              "nessun messaggio nuovo al suono · base nessuna · riga 1: mio 0, tipo 0, evento 0, "
              "chat 77, testo 4 car., data 1.0 s fa · errore: no such column: m.ZPUSHNAME");
    // The main query returned no rows, so this status stays empty.
    EXPECT_EQ(status("WhatsApp · righe lette"), "");
}

TEST_F(WhatsAppReaderTest, AMissingStoreReadsNothing)
{
    // Nothing was built, so no store file exists; both the read and the read-elsewhere check come
    // back empty.
    EXPECT_FALSE(reader->readWhatsApp(whatsApp));
    EXPECT_EQ(status("WhatsApp"), "database non trovato");
    EXPECT_TRUE(reader->whatsAppChatsReadElsewhere().isEmpty());
}

TEST_F(WhatsAppReaderTest, ReadDispatchTakesWhatsAppInAnyCase)
{
    build({message(1, 77, 1, {{"text", "ciao"}})});
    // canRead and read both match the identifier without regard to case, and the card keeps the
    // identifier as it was passed.
    EXPECT_TRUE(reader->canRead("NET.WHATSAPP.WHATSAPP"));
    const auto result = reader->read("NET.WHATSAPP.WHATSAPP");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.bundleIdentifier, "NET.WHATSAPP.WHATSAPP");
}

TEST_F(WhatsAppReaderTest, ChatsReadElsewhere)
{
    QJsonArray chats = standardChats();
    // Chat 77 starts with 3 unread messages.
    chats[0] = QJsonObject{{"pk", 77}, {"jid", annaJID}, {"name", "Anna"}, {"unread", 3}};
    build({}, {{"chats", chats}});

    EXPECT_TRUE(reader->whatsAppChatsReadElsewhere().isEmpty()) << "the first call only learns the counts";
    // Appending an unread row sets chat 77's count to 0; the drop from 3 to 0 is reported once.
    buildWhatsApp({{"append", true}, {"unread", QJsonArray{QJsonObject{{"chat", 77}, {"count", 0}}}}});
    EXPECT_EQ(reader->whatsAppChatsReadElsewhere(), QSet<QString>{"wa:77"});
    EXPECT_EQ(status("WhatsApp · letta altrove"), "chat wa:77 a zero non letti");
    EXPECT_TRUE(reader->whatsAppChatsReadElsewhere().isEmpty()) << "0 then 0 is nothing new";
    // Chat 79 has no unread field, so it is learned at 0; the default of -1 tells an absent entry
    // apart from 0.
    EXPECT_EQ(reader->unreadSeen().value("wa:79", -1), 0) << "a chat first seen at 0 is only learned";
}

TEST_F(WhatsAppReaderTest, AChatWithACardIsReportedOnceItIsRead)
{
    // Chat 79 has one incoming row, and before the read nothing is reported.
    build({message(1, 79, 1, {{"text", "ci sei?"}})});
    EXPECT_TRUE(reader->whatsAppChatsReadElsewhere().isEmpty());
    ASSERT_TRUE(reader->readWhatsApp(whatsApp));
    // The card records 1 unread for wa:79; the store has no count for that chat, which reads as 0,
    // so the next check reports it.
    EXPECT_EQ(reader->unreadSeen().value("wa:79"), 1);
    EXPECT_EQ(reader->whatsAppChatsReadElsewhere(), QSet<QString>{"wa:79"});
}
