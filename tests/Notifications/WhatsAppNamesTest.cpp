/*
 * Integration tests of how AppMessageReader turns WhatsApp identifiers into names and phone
 * numbers, using a message store and an address book that the fixture builds from JSON commands.
 * Each helper opens the store afresh and hands it to one reader method, so a check sees whatever
 * the last build wrote. Besides return values, the tests assert the status lines the reader keeps
 * per label, which record which source gave a name or number and why none was found. Timing cases
 * advance the fixture's scheduler to check when the address book is read again.
 */
#include "WhatsAppStoreFixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// Every test starts from build({}) with no messages, so the store exists before any helper opens
// it; tests then add chats, members or contacts on top.
class WhatsAppNamesTest : public WhatsAppStoreTest
{
protected:
    void SetUp() override
    {
        WhatsAppStoreTest::SetUp();
        build({});
    }

    // A failed open marks the test failed without aborting and returns a default SqliteReader, so
    // the calling helper still runs and its own expectations report the outcome.
    SqliteReader store()
    {
        std::optional<SqliteReader> database = reader->openDatabase(AppMessageReader::whatsAppStorePath(), "WhatsApp");
        EXPECT_TRUE(database);
        return database ? std::move(*database) : SqliteReader();
    }

    std::optional<QString> nameOf(const QString &jid)
    {
        const SqliteReader database = store();
        // Member -1 means no member row, so the name can come only from the JID.
        return reader->memberName(-1, jid, database);
    }

    AppMessageReader::ChatPhone phoneOf(qint64 chat, const QList<std::optional<QString>> &ids,
                                        const std::optional<QString> &chatName)
    {
        const SqliteReader database = store();
        return reader->chatPhone(chat, ids, chatName, database);
    }

    QString mentions(const QString &text)
    {
        const SqliteReader database = store();
        return reader->resolveMentions(text, database);
    }

    // Keeps the address book's modification time while its content changes.
    void rebuildContactsKeepingTime(const QJsonObject &command)
    {
        const QString path = AppMessageReader::whatsAppContactsPath();
        // The stamp is read before the rebuild so the rewritten file can be set back to it;
        // otherwise a new time could trigger a reload and the timing test would not isolate the
        // 300-second timer.
        const QDateTime stamp = QFileInfo(path).lastModified();
        buildContacts(command);
        // setFileTime works only on an open file, hence the open first.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }

    // The id fields are copied as given and the name added under full_name; an empty name is kept,
    // which the reader then skips.
    static QJsonObject contact(const QString &name, const QJsonObject &ids)
    {
        QJsonObject c = ids;
        c.insert("full_name", name);
        return c;
    }
};

// Anna's JID gives a j: and a p: key, Lucia's LID one j: key and her phone JID two more, making
// the five keys in the status; the nameless row adds none.
TEST_F(WhatsAppNamesTest, TheAddressBookGivesNamesByJIDAndByNumber)
{
    buildContacts(
        {{"contacts",
          QJsonArray{contact("Anna Bianchi", {{"whatsapp_id", annaJID}}),
                     contact("Lucia Verdi", {{"lid", luciaLID}, {"whatsapp_id", "393335556666@s.whatsapp.net"}}),
                     contact("", {{"whatsapp_id", "393330001111@s.whatsapp.net"}})}}});

    EXPECT_EQ(nameOf(annaJID), "Anna Bianchi");
    EXPECT_EQ(nameOf("393331112222:3@s.whatsapp.net"), "Anna Bianchi") << "the device number is dropped";
    // 00393331112222 has fourteen digits; its last nine, 331112222, equal the p: key of Anna's
    // JID.
    EXPECT_EQ(nameOf("00393331112222"), "Anna Bianchi") << "a number matches by its last nine digits";
    EXPECT_EQ(nameOf(luciaLID), "Lucia Verdi");
    EXPECT_EQ(nameOf("393330001111@s.whatsapp.net"), std::nullopt) << "a row without a name is skipped";
    // Only a row carrying both a LID and a phone JID fills the LID-to-number table.
    EXPECT_EQ(reader->lidPhones(), (QHash<QString, QString>{{"123456789012345", "393335556666"}}));
    EXPECT_EQ(status("WhatsApp · rubrica"),
              "5 chiavi (colonne: ZFULLNAME, ZGIVENNAME, ZLID, ZWHATSAPPID, ZPHONENUMBER)");
    EXPECT_EQ(status("WhatsApp · nomi"), "non in rubrica: nickname (@s.whatsapp.net, 5 chiavi in rubrica)");
}

TEST_F(WhatsAppNamesTest, ABareLIDDoesNotLendItsNameToANumber)
{
    // What used to go wrong: "12331112222" in ZLID was keyed "p:331112222", the key of every
    // number ending in those nine digits, so their messages were shown as Lara's.
    buildContacts(
        {{"contacts",
          QJsonArray{contact("Lara", {{"lid", "12331112222"}, {"whatsapp_id", "393337778888@s.whatsapp.net"}})}}});
    // This number ends in the same nine digits as Lara's LID and must not borrow her name from it.
    EXPECT_EQ(nameOf("440331112222@s.whatsapp.net"), std::nullopt);
    EXPECT_EQ(nameOf("12331112222@lid"), "Lara");
    // The LID still maps to the phone number from the same row.
    EXPECT_EQ(reader->lidPhones().value("12331112222"), "393337778888");
}

TEST_F(WhatsAppNamesTest, TheOneToOneChatNamesAMemberUnlessItIsANumber)
{
    buildWhatsApp(
        {{"append", true},
         {"chats",
          QJsonArray{QJsonObject{{"pk", 90}, {"jid", brunoJID}, {"name", "Bruno dal calcetto"}},
                     QJsonObject{{"pk", 91}, {"jid", "393339990000@s.whatsapp.net"}, {"name", "+39 333 999 0000"}}}}});
    const SqliteReader database = store();
    // With no address-book entry, the name comes from the one-to-one chat's name, as the status
    // records.
    EXPECT_EQ(reader->memberName(5, std::nullopt, database), "Bruno dal calcetto");
    EXPECT_EQ(status("WhatsApp · nomi"), "nome dalla chat singola");
    // This chat is named only by a number, which counts as no name, so nothing is returned.
    EXPECT_EQ(reader->memberName(-1, QString("393339990000@s.whatsapp.net"), database), std::nullopt);
}

TEST_F(WhatsAppNamesTest, AMemberIsAlsoFoundByItsOtherIDColumns)
{
    // extra_columns adds ZMEMBERLID to the member table; the member's own jid is Lucia's LID, but
    // the contact is keyed only by the other LID, so the match can come only from the extra
    // column.
    buildWhatsApp(
        {{"extra_columns", QJsonObject{{"ZWAGROUPMEMBER", QJsonArray{"ZMEMBERLID"}}}},
         {"chats", standardChats()},
         {"members",
          QJsonArray{QJsonObject{{"pk", 5}, {"chat", 78}, {"jid", luciaLID}, {"ZMEMBERLID", "555666777888@lid"}}}}});
    buildContacts({{"contacts", QJsonArray{contact("Lucia Verdi", {{"lid", "555666777888@lid"}})}}});
    const SqliteReader database = store();
    EXPECT_EQ(reader->memberName(5, std::nullopt, database), "Lucia Verdi");
}

TEST_F(WhatsAppNamesTest, TheNumberBehindAOneToOneChat)
{
    buildContacts(
        {{"contacts",
          QJsonArray{contact("Lucia Verdi", {{"lid", luciaLID}, {"whatsapp_id", "393335556666@s.whatsapp.net"}}),
                     contact("Marco", {{"whatsapp_id", "393331230000@s.whatsapp.net"}}),
                     contact("Marco", {{"whatsapp_id", "393334560000@s.whatsapp.net"}}),
                     contact("Sara", {{"whatsapp_id", "393337890000@s.whatsapp.net"}}),
                     contact("Sara", {{"whatsapp_id", "393337890000@s.whatsapp.net"}})}}});
    const std::optional<QString> lid = luciaLID;
    const std::optional<QString> otherLID = QString("999888777666@lid");

    struct Case
    {
        const char *name;
        AppMessageReader::ChatPhone found;
        std::optional<QString> phone;
        std::optional<QString> source;
    };
    // The two Marco rows share a name with different numbers, so the name alone is ambiguous and
    // gives no phone; the two Sara rows carry one number, and the padded " Sara " still matches
    // after trimming. "+1234" has too few digits to count as a number.
    const QList<Case> cases{
        {"the chat's JID", phoneOf(77, {annaJID, otherLID}, "Anna"), "393331112222", "id della chat"},
        {"a LID known to the address book", phoneOf(79, {lid, lid}, "Lucia"), "393335556666", "rubrica (LID)"},
        {"a chat named by a number", phoneOf(-1, {otherLID}, "+39 333 111 2222"), "393331112222",
         "nome della chat (numero non in rubrica)"},
        {"a chat named by too short a number", phoneOf(-1, {otherLID}, "+1234"), std::nullopt, std::nullopt},
        {"a name two contacts share with different numbers", phoneOf(-1, {otherLID}, "Marco"), std::nullopt,
         std::nullopt},
        {"a name two rows share with the same number", phoneOf(-1, {otherLID}, " Sara "), "393337890000",
         "rubrica (nome)"},
        {"nothing known", phoneOf(-1, {otherLID}, "Gianni"), std::nullopt, std::nullopt},
    };
    for (const Case &row : cases) {
        EXPECT_EQ(row.found.phone, row.phone) << row.name;
        EXPECT_EQ(row.found.source, row.source) << row.name;
    }
    // An ambiguous name stays in namePhones with an empty number rather than being dropped; the
    // "-" default tells absence apart from that empty entry.
    EXPECT_EQ(reader->namePhones().value("Marco", "-"), "");
}

TEST_F(WhatsAppNamesTest, AnotherJIDColumnOfTheChatGivesItsNumber)
{
    buildWhatsApp(
        {{"extra_columns", QJsonObject{{"ZWACHATSESSION", QJsonArray{"ZALTJID"}}}},
         {"chats",
          QJsonArray{QJsonObject{{"pk", 79}, {"jid", luciaLID}, {"ZALTJID", "393335556666@s.whatsapp.net"}}}}});
    // The chat's own JID is a LID unknown to the address book, so only ZALTJID can supply the
    // number.
    const AppMessageReader::ChatPhone found = phoneOf(79, {luciaLID, std::nullopt}, "Lucia");
    EXPECT_EQ(found.phone, "393335556666");
    EXPECT_EQ(found.source, "altra colonna della chat");
}

TEST_F(WhatsAppNamesTest, TheReplyStatusSaysWhyNoNumberWasFound)
{
    // 41 contacts each with a LID and a phone, none of them Lucia, so the status counts 41 LIDs
    // with numbers yet finds no number for her.
    QJsonArray contacts;
    for (int i = 0; i < 41; ++i)
        contacts.append(contact(QString("Contatto %1").arg(i),
                                {{"lid", QString("7000%1@lid").arg(i + 100000)},
                                 {"whatsapp_id", QString("3934700%1@s.whatsapp.net").arg(i + 10000)}}));
    buildContacts({{"contacts", contacts}});
    build({message(1, 79, 1, {{"text", "ciao"}, {"from_jid", luciaLID}})});

    const auto result = reader->readWhatsApp(whatsApp);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->notification.reply);
    // Without a number the reply target falls back to opening the chat by its name.
    EXPECT_EQ(*result->notification.reply, (ReplyTarget{ReplyTarget::WhatsAppChat{"Lucia"}, "Lucia", false}));
    EXPECT_EQ(status("WhatsApp · risposta"),
              "apre la chat per nome: numero non trovato (id @lid, @lid, nome = testo, 41 LID con numero in rubrica)");
}

TEST_F(WhatsAppNamesTest, TheAddressBookIsReloadedAfter300SecondsOrWhenItsFilesChange)
{
    buildContacts({{"contacts", QJsonArray{contact("Anna", {{"whatsapp_id", annaJID}})}}});
    EXPECT_EQ(nameOf(annaJID), "Anna");

    rebuildContactsKeepingTime({{"contacts", QJsonArray{contact("Anna Bianchi", {{"whatsapp_id", annaJID}})}}});
    // The next reload is due at 300 s; at 299 the unchanged timestamp keeps the cached names.
    scheduler->advance(299);
    EXPECT_EQ(nameOf(annaJID), "Anna") << "unchanged files are not read again before 300 s";
    scheduler->advance(1);
    EXPECT_EQ(nameOf(annaJID), "Anna Bianchi");

    rebuildContactsKeepingTime({{"contacts", QJsonArray{contact("Anna B.", {{"whatsapp_id", annaJID}})}}});
    // Only 10 s after the last reload, so the timer cannot account for a change here.
    scheduler->advance(10);
    EXPECT_EQ(nameOf(annaJID), "Anna Bianchi");
    const QString wal = AppMessageReader::whatsAppContactsPath() + "-wal";
    writeFile(wal, 0);
    QFile walFile(wal);
    ASSERT_TRUE(walFile.open(QIODevice::ReadWrite));
    // A newer modification time on the -wal file counts as a change seen at once, without waiting
    // for the timer.
    ASSERT_TRUE(walFile.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    EXPECT_EQ(nameOf(annaJID), "Anna B.") << "a change of the write-ahead log reloads at once";
}

TEST_F(WhatsAppNamesTest, AnUnrecognisedAddressBookKeepsTheOldNames)
{
    buildContacts({{"contacts", QJsonArray{contact("Anna", {{"whatsapp_id", annaJID}})}}});
    EXPECT_EQ(nameOf(annaJID), "Anna");

    // With both name columns gone the table is not recognised; the reader keeps the names of the
    // last good read instead of clearing them.
    buildContacts({{"omit_columns", QJsonObject{{"ZWAADDRESSBOOKCONTACT", QJsonArray{"ZFULLNAME", "ZGIVENNAME"}}}}});
    scheduler->advance(300);
    EXPECT_EQ(nameOf(annaJID), "Anna");
    EXPECT_EQ(status("WhatsApp · rubrica"), "tabella ZWAADDRESSBOOKCONTACT non riconosciuta (15 colonne)");

    // A missing database behaves the same way: the status changes, the names stay.
    QFile::remove(AppMessageReader::whatsAppContactsPath());
    scheduler->advance(300);
    EXPECT_EQ(nameOf(annaJID), "Anna");
    EXPECT_EQ(status("WhatsApp · rubrica"), "database non trovato");
}

TEST_F(WhatsAppNamesTest, MentionsOfKnownPeopleBecomeNames)
{
    buildContacts(
        {{"contacts",
          QJsonArray{contact("Anna Bianchi", {{"whatsapp_id", annaJID}}),
                     contact("Lucia Verdi", {{"lid", luciaLID}, {"whatsapp_id", "393335556666@s.whatsapp.net"}})}}});
    // "@12" is too short to be looked up, so it is left as is and not counted, giving 1 of 1.
    EXPECT_EQ(mentions("Ciao @393331112222, ci sei? @12"), "Ciao @Anna Bianchi, ci sei? @12");
    EXPECT_EQ(status("WhatsApp · tag"), "1 di 1 tag con il nome");
    // Each repeated mention counts in the status even when it resolves to the same contact.
    EXPECT_EQ(mentions("@123456789012345 e @393331112222 e @393331112222"),
              "@Lucia Verdi e @Anna Bianchi e @Anna Bianchi");
    EXPECT_EQ(status("WhatsApp · tag"), "3 di 3 tag con il nome");
    // "@99999999" counts as a tag but no contact has it, so it stays unchanged.
    EXPECT_EQ(mentions("@99999999 chi?"), "@99999999 chi?");
    EXPECT_EQ(status("WhatsApp · tag"), "0 di 1 tag con il nome");
    EXPECT_EQ(mentions("nessun tag"), "nessun tag");
}

TEST_F(WhatsAppNamesTest, MentionsFallBackToTheMessageStoresNames)
{
    // No address book here: names come from a member's first_name, the push name on a message sent
    // by member 6, a member's encoded contact name, and the profile push-name table, trimmed.
    buildWhatsApp({{"chats", standardChats()},
                   {"members",
                    QJsonArray{QJsonObject{{"pk", 5}, {"chat", 78}, {"jid", "11112222@lid"}, {"first_name", "Bru"}},
                               QJsonObject{{"pk", 6}, {"chat", 78}, {"jid", "33334444@lid"}},
                               QJsonObject{{"pk", 7},
                                           {"chat", 78},
                                           {"jid", "55556666@lid"},
                                           // the name as protocol-buffer bytes (field 1: "Gio")
                                           {"contact_name_hex", "0a0347696f"}}}},
                   {"messages", QJsonArray{message(1, 78, 100, {{"member", 6}, {"push_name", "Cate"}, {"text", "x"}})}},
                   {"push_names", QJsonArray{QJsonObject{{"jid", "77778888@lid"}, {"name", " Dario "}}}}});
    EXPECT_EQ(mentions("@11112222 @33334444 @55556666 @77778888"), "@Bru @Cate @Gio @Dario");

    // After a rebuild without the profile table the earlier "Dario" stays cached, while a new LID
    // has nowhere left to look.
    build({}, {{"omit_tables", QJsonArray{"ZWAPROFILEPUSHNAME"}}});
    EXPECT_EQ(mentions("@77778888"), "@Dario") << "found names are kept";
    EXPECT_EQ(mentions("@99990000"), "@99990000") << "without the profile table there is no push name";
}

TEST_F(WhatsAppNamesTest, HundredsOfMentionsAreLookedUpOnceEach)
{
    QJsonArray contacts;
    QString text;
    QString expected;
    // Even i get a contact and odd i do not, so half of the 300 distinct numbers resolve; doubling
    // the text gives 600 tags, 300 of them named.
    for (int i = 0; i < 300; ++i) {
        // Each number is 39347 plus i padded to seven digits, e.g. i = 5 gives 393470000005.
        const QString number = QString("39347%1").arg(i, 7, 10, QLatin1Char('0'));
        if (i % 2 == 0)
            contacts.append(contact(QString("C%1").arg(i), {{"whatsapp_id", number + "@s.whatsapp.net"}}));
        text += "@" + number + " ";
        expected += (i % 2 == 0 ? QString("@C%1 ").arg(i) : "@" + number + " ");
    }
    buildContacts({{"contacts", contacts}});
    EXPECT_EQ(mentions(text + text), expected + expected);
    EXPECT_EQ(status("WhatsApp · tag"), "300 di 600 tag con il nome");
}
