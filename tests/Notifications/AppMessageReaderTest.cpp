/*
 * Runs AppMessageReader against SQLite stores that the MessageStoreTest fixture builds in a
 * temporary home. prepareBaselines records each store's last row once, and status keeps one line
 * per store, which diagnosticsText lists. The tests cover stores that are missing, not a database,
 * a folder, locked, or missing their tables. They also check that store paths are searched afresh
 * and that reads dispatch by bundle identifier in any letter case. A last test checks how
 * Result::stackMessages turns earlier texts into stack entries.
 */
#include "MessageStoreFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The reader puts this prefix before SQLite's own error text when the first read of a store fails.
const QString notReadable = QStringLiteral("database non leggibile (Accesso completo al disco?) ");

// Builds a Messages store description holding count rows that share the given date, as
// buildMessages reads it.
QJsonObject oldMessages(int count, double date)
{
    return {{"bulk", QJsonObject{{"count", count}, {"date", date}}}};
}

} // namespace

using ReaderCoreTest = MessageStoreTest;

TEST_F(ReaderCoreTest, BaselinesAreTakenOnceForTheStoresThatOpen)
{
    buildMessages(oldMessages(812, now() - 3600));
    reader->prepareBaselines();

    // The baseline is the last row, 812; WhatsApp was never built, so it has no baseline and a
    // not-found status.
    EXPECT_EQ(reader->baseline(AppMessageReader::messagesKey), 812);
    EXPECT_EQ(reader->status().value("Messaggi"), "pronto (ultima riga 812)");
    EXPECT_EQ(reader->status().value("WhatsApp"), "database non trovato");
    EXPECT_FALSE(reader->baseline(AppMessageReader::whatsAppKey));
    // Without a Mail version folder holding the store, Mail is skipped without a word.
    EXPECT_FALSE(reader->status().contains("Mail"));
    EXPECT_FALSE(reader->status().contains("Outlook"));

    // New rows arrive; a second call moves nothing.
    buildMessages(QJsonObject{{"append", true}, {"bulk", QJsonObject{{"count", 5}, {"date", now()}}}});
    // Five rows were appended, but the baseline stays 812 because it is taken only once per store.
    reader->prepareBaselines();
    EXPECT_EQ(reader->baseline(AppMessageReader::messagesKey), 812);
    EXPECT_EQ(reader->status().value("Messaggi"), "pronto (ultima riga 812)");
}

TEST_F(ReaderCoreTest, AStoreThatFailedAtStartGetsItsBaselineLater)
{
    reader->prepareBaselines();
    EXPECT_EQ(reader->status().value("Messaggi"), "database non trovato");
    buildMessages(oldMessages(3, now() - 3600));
    // A store missing at the first call is picked up by a later call, as baselines are only
    // skipped for stores that already have one.
    reader->prepareBaselines();
    EXPECT_EQ(reader->baseline(AppMessageReader::messagesKey), 3);
    EXPECT_EQ(reader->status().value("Messaggi"), "pronto (ultima riga 3)");
}

TEST_F(ReaderCoreTest, AFileThatIsNoDatabaseIsReportedUnreadable)
{
    // Tests run as root, where a permission can't be denied: a file that is no database fails
    // at the same first read a missing Full Disk Access fails at.
    writeFile(chatDatabase(), 4096);
    // A 4096-byte file that is not SQLite fails at the first read; SQLite's message goes both into
    // lastError and after the prefix in the status.
    reader->prepareBaselines();
    EXPECT_EQ(reader->status().value("Messaggi"), notReadable + "file is not a database");
    EXPECT_FALSE(reader->baseline(AppMessageReader::messagesKey));
    EXPECT_EQ(reader->lastError(), "file is not a database");
    EXPECT_FALSE(reader->readMessages("com.apple.MobileSMS"));
}

TEST_F(ReaderCoreTest, AFolderInPlaceOfTheStoreCannotBeOpened)
{
    // A directory at the store path makes openDatabase fail, and the status then carries the
    // SQLite result code.
    ASSERT_TRUE(QDir().mkpath(chatDatabase()));
    EXPECT_FALSE(reader->openDatabase(chatDatabase(), QStringLiteral("Messaggi")));
    EXPECT_TRUE(reader->status().value("Messaggi").startsWith("database non apribile (codice "))
        << reader->status().value("Messaggi").toStdString();
}

TEST_F(ReaderCoreTest, AStoreLockedPastTheBusyTimeOutEndsTheReadWithItsStatus)
{
    buildMail({{"mails",
                QJsonArray{QJsonObject{
                    {"address", "a@example.com"}, {"subject", "S"}, {"date_received", Date(now()).toUnix()}}}}});
    // A second connection holding an exclusive transaction keeps the reader out until its busy
    // time-out ends; after the rollback the same read succeeds.
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(mailDatabase().toUtf8().constData(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(reader->readMail("com.apple.mail"));
    EXPECT_EQ(reader->status().value("Mail"), notReadable + "database is locked");

    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    EXPECT_TRUE(reader->readMail("com.apple.mail"));
}

TEST_F(ReaderCoreTest, AStoreWithoutItsTablesEndsTheReadWithTheError)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(chatDatabase()).path()));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(chatDatabase().toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE other (x INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    // Without a message table the baseline is 0, and the later read fails with status base 0, last
    // row -1 and SQLite's error.
    reader->prepareBaselines();
    EXPECT_EQ(reader->status().value("Messaggi"), "pronto (ultima riga 0)");
    EXPECT_FALSE(reader->readMessages("com.apple.MobileSMS"));
    EXPECT_EQ(reader->status().value("Messaggi"),
              "nessun messaggio nuovo al suono · base 0, ultima riga -1 · errore: no such table: message");
}

TEST_F(ReaderCoreTest, StorePathsAreSearchedOnEveryUse)
{
    EXPECT_FALSE(AppMessageReader::mailStorePath());
    EXPECT_FALSE(reader->canRead("com.apple.mail"));
    buildMail({}, 3);
    buildMail({}, 7);
    // Only "MailData/Envelope Index" counts; a V21 folder is beyond the versions searched.
    buildMail({}, 21);
    // Of versions 3, 7 and 21, the path resolves to 7 over 3, because 21 is outside the search.
    EXPECT_EQ(AppMessageReader::mailStorePath(), mailDatabase(7));
    EXPECT_TRUE(reader->canRead("COM.APPLE.MAIL"));

    EXPECT_FALSE(reader->canRead("com.microsoft.Outlook"));
    // Profile B is built before A, but A is chosen; the empty "0 vuoto" folder has no store and is
    // passed over though its name sorts first.
    buildOutlook({}, "Profilo B");
    buildOutlook({}, "Profilo A");
    ASSERT_TRUE(
        QDir().mkpath(homePath("Library/Group Containers/UBF8T346G9.Office/Outlook/Outlook 15 Profiles/0 vuoto")));
    EXPECT_EQ(AppMessageReader::outlookStorePath(), outlookDatabase("Profilo A"));
    EXPECT_TRUE(reader->canRead("com.microsoft.Outlook"));
}

TEST_F(ReaderCoreTest, DispatchFollowsTheBundleIdentifierInAnyCase)
{
    EXPECT_TRUE(reader->canRead("com.apple.MobileSMS"));
    EXPECT_TRUE(reader->canRead("NET.WHATSAPP.WHATSAPP"));
    EXPECT_FALSE(reader->canRead("com.example.chat"));

    // One handle, one chat and a two-second-old message linked to that chat and handle.
    buildMessages(
        {{"handles", QJsonArray{"+393331112222"}},
         {"chats", QJsonArray{QJsonObject{{"guid", "iMessage;-;+393331112222"}}}},
         {"messages",
          QJsonArray{QJsonObject{{"text", "Ci sei?"}, {"handle", 1}, {"date", now() - 2}, {"chats", QJsonArray{1}}}}}});
    const auto result = reader->read("com.apple.MobileSMS");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.bundleIdentifier, "com.apple.MobileSMS");
    EXPECT_EQ(result->notification.appName, "Messaggi");
    ASSERT_TRUE(result->notification.icon.asImage());
    // The notification is stamped with the scheduler's time, not the message's own date.
    EXPECT_EQ(result->notification.date, scheduler->now());

    // An unknown bundle identifier returns nothing and leaves every status as it was.
    const auto before = reader->status();
    EXPECT_FALSE(reader->read("com.example.chat"));
    EXPECT_EQ(reader->status(), before);
}

TEST_F(ReaderCoreTest, DiagnosticsListEveryStatusInOrderWithTheVoiceNote)
{
    EXPECT_EQ(reader->diagnosticsText(), "  lettura diretta: nessuna notifica di WhatsApp o Messaggi vista");

    buildMessages(oldMessages(2, now() - 3600));
    reader->prepareBaselines();
    // Asking for a missing attachment adds its own status line, listed right after Messaggi.
    reader->messagesMediaFile(99);
    EXPECT_EQ(reader->diagnosticsText(),
              "  Messaggi: pronto (ultima riga 2)\n"
              "  Messaggi · allegati: allegato non trovato\n"
              "  WhatsApp: database non trovato\n"
              "  vocali: nessun vocale ascoltato");
    // When set, voiceNote supplies the text of the last diagnostics line.
    reader->voiceNote = [] { return QStringLiteral("vocale in riproduzione"); };
    EXPECT_TRUE(reader->diagnosticsText().endsWith("\n  vocali: vocale in riproduzione"));
}

TEST(ReaderResult, StackMessagesAreTheEarlierTextsOfAChatResult)
{
    AppMessageReader::Result result;
    result.notification.title = QStringLiteral("Anna");
    result.notification.date = Date(1000);
    result.count = 3;
    // The first text is the one already shown, so only the earlier ones become stack entries, with
    // the result's title and date.
    result.texts = {QStringLiteral("terzo"), QString(), QStringLiteral("primo")};

    const QList<StackMessage> stack = result.stackMessages("com.apple.MobileSMS");
    ASSERT_EQ(stack.size(), 1);
    // The empty text is dropped, leaving only "primo".
    EXPECT_EQ(stack[0], (StackMessage{"Anna", "primo", Date(1000)}));
    EXPECT_EQ(result.stackMessages("net.whatsapp.WhatsApp").size(), 1);
    // Mail results give no stack, and with a count of 1 there is nothing earlier to stack.
    EXPECT_TRUE(result.stackMessages("com.apple.mail").isEmpty());

    result.count = 1;
    EXPECT_TRUE(result.stackMessages("com.apple.MobileSMS").isEmpty());

    result.count = 12;
    result.texts.clear();
    for (int i = 12; i >= 1; --i)
        result.texts.append(QString::number(i));
    // Of texts 12 down to 1, the first is left out and the next eight, 11 to 4, are kept.
    const QList<StackMessage> capped = result.stackMessages("com.apple.mobilesms");
    ASSERT_EQ(capped.size(), 8);
    EXPECT_EQ(capped.first().body, "11");
    EXPECT_EQ(capped.last().body, "4");
}
