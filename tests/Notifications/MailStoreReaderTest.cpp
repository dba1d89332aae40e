/*
 * Tests AppMessageReader's mail stores: readMail on the Mail store and readOutlook on the other
 * client's profiles, both built by the MessageStoreTest fixture. A read answers nothing, or a
 * result with a count, one text per sender (newest first) and one notification card. status()
 * keeps a line of text per store, which the tests compare. Mail counts only mails from the last
 * ten minutes, whichever of the two epochs their date is stored in. readOutlook has no time window
 * and relies on a row baseline, taken by prepareBaselines or by its first read.
 */
#include "MessageStoreFixture.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString mailApp = QStringLiteral("com.apple.mail");
const QString outlookApp = QStringLiteral("com.microsoft.Outlook");

// extra carries optional columns such as comment, summary, read or deleted. The three main fields
// are inserted last, so they override any same-named keys in extra.
QJsonObject mail(const QString &address, const QString &subject, double dateReceived, QJsonObject extra = {})
{
    extra.insert("address", address);
    extra.insert("subject", subject);
    extra.insert("date_received", dateReceived);
    return extra;
}

// senders is a QJsonValue, so a test can store a null sender list.
QJsonObject outlookMail(const QJsonValue &senders, const QString &subject, QJsonObject extra = {})
{
    extra.insert("senders", senders);
    extra.insert("subject", subject);
    return extra;
}

} // namespace

class MailReaderTest : public MessageStoreTest
{
protected:
    // now() counts seconds in the fixture's own epoch; this converts it to Unix seconds for mails
    // stored that way.
    double unixNow() const { return Date(now()).toUnix(); }
};

// In both epochs a mail 601 seconds old falls out and one 599 seconds old counts; a date 601
// seconds ahead is left out too.
TEST_F(MailReaderTest, OnlyMailsOfTheLastTenMinutesCountInEitherEpoch)
{
    buildMail({{"mails",
                QJsonArray{mail("unix-601@x.it", "a", unixNow() - 601), mail("unix-599@x.it", "b", unixNow() - 599),
                           mail("2001-601@x.it", "c", now() - 601), mail("2001-599@x.it", "d", now() - 599),
                           mail("futuro@x.it", "e", unixNow() + 601)}}});
    const auto result = reader->readMail(mailApp);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->count, 2);
    EXPECT_EQ(result->texts, (QStringList{"2001-599@x.it", "unix-599@x.it"}));
    EXPECT_EQ(reader->status().value("Mail"), "email letta al suono (2)");
}

TEST_F(MailReaderTest, ThreeNewMailsMakeOneCardForTheNewest)
{
    buildMail({{"mails",
                QJsonArray{mail("anna@x.it", "Fattura", unixNow() - 30, {{"comment", "Anna Rossi"}}),
                           mail("bruno@x.it", "Cena", unixNow() - 20, {{"summary", "  Ci vediamo alle 8\n"}}),
                           mail("carla@x.it", "Riunione", unixNow() - 10,
                                {{"comment", "Carla"}, {"summary", "Spostata a domani"}})}}});
    const auto result = reader->readMail(mailApp);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->count, 3);
    // Each sender text is the comment when the mail has one, otherwise the address.
    EXPECT_EQ(result->texts, (QStringList{"Carla", "bruno@x.it", "Anna Rossi"}));
    EXPECT_EQ(result->notification.title, "Carla");
    // The card shows the newest mail. The title is its sender text, the body joins subject and
    // trimmed summary with a middle dot, and the subtitle is the bare subject.
    EXPECT_EQ(result->notification.body, "Riunione · Spostata a domani");
    EXPECT_EQ(result->notification.subtitle, "Riunione");
    EXPECT_FALSE(result->notification.reply);
    EXPECT_FALSE(result->notification.media);
    EXPECT_TRUE(result->stackMessages(mailApp).isEmpty());

    // A second read finds nothing new, because the mails just read are not counted again.
    EXPECT_FALSE(reader->readMail(mailApp));
    EXPECT_EQ(reader->status().value("Mail"), "nessuna email nuova al suono · ok");
}

TEST_F(MailReaderTest, AMailWithoutSubjectSaysSo)
{
    buildMail({{"mails", QJsonArray{mail("anna@x.it", "", unixNow() - 5, {{"summary", "Solo anteprima"}})}}});
    const auto withPreview = reader->readMail(mailApp);
    ASSERT_TRUE(withPreview);
    // An empty subject puts the placeholder in the body but leaves the subtitle empty.
    EXPECT_EQ(withPreview->notification.body, "(senza oggetto) · Solo anteprima");
    EXPECT_EQ(withPreview->notification.subtitle, "");

    buildMail({{"mails", QJsonArray{mail("anna@x.it", "Solo oggetto", unixNow() - 5)}}});
    // A fresh reader starts without the state the first read left behind.
    reader = std::make_unique<AppMessageReader>();
    const auto subjectOnly = reader->readMail(mailApp);
    ASSERT_TRUE(subjectOnly);
    EXPECT_EQ(subjectOnly->notification.body, "Solo oggetto");
}

TEST_F(MailReaderTest, ReadAndDeletedMailsAreLeftOutAndOldStoresStillRead)
{
    buildMail({{"mails",
                QJsonArray{mail("letta@x.it", "a", unixNow() - 5, {{"read", 1}}),
                           mail("cancellata@x.it", "b", unixNow() - 5, {{"deleted", 1}}),
                           mail("nuova@x.it", "c", unixNow() - 5)}}});
    const auto filtered = reader->readMail(mailApp);
    ASSERT_TRUE(filtered);
    EXPECT_EQ(filtered->texts, QStringList{"nuova@x.it"});

    // An older store without summaries, read or deleted flags: every recent mail counts.
    buildMail({{"omit_columns", QJsonObject{{"messages", QJsonArray{"summary", "read", "deleted"}}}},
               {"mails",
                QJsonArray{mail("letta@x.it", "a", unixNow() - 5, {{"read", 1}, {"summary", "x"}}),
                           mail("nuova@x.it", "b", unixNow() - 5)}}});
    reader = std::make_unique<AppMessageReader>();
    // With the flag columns gone, the flagged mail counts as well. The newest mail has no summary
    // column, so the body is just its subject "b".
    const auto old = reader->readMail(mailApp);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->count, 2);
    EXPECT_EQ(old->notification.body, "b");
}

TEST_F(MailReaderTest, AStoreOfAnUnknownLayoutIsReported)
{
    buildMail({{"omit_columns", QJsonObject{{"messages", QJsonArray{"date_received"}}}},
               {"mails", QJsonArray{mail("a@x.it", "a", unixNow())}}});
    EXPECT_FALSE(reader->readMail(mailApp));
    // The status reports how many columns the unrecognised table has.
    EXPECT_EQ(reader->status().value("Mail"), "schema non riconosciuto (15 colonne)");
}

TEST_F(MailReaderTest, TheBaselineKeepsEarlierMailsOut)
{
    buildMail({{"mails", QJsonArray{mail("prima@x.it", "a", unixNow() - 5)}}});
    // prepareBaselines records the current last row (1), so that row is never reported and only
    // rows added later are read.
    reader->prepareBaselines();
    EXPECT_EQ(reader->status().value("Mail"), "pronto (ultima riga 1)");
    EXPECT_FALSE(reader->readMail(mailApp));
    buildMail({{"append", true}, {"mails", QJsonArray{mail("dopo@x.it", "b", unixNow() - 1)}}});
    const auto result = reader->readMail(mailApp);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->texts, QStringList{"dopo@x.it"});
}

TEST_F(MailReaderTest, WithoutAStoreNothingIsReadAndNothingSaid)
{
    EXPECT_FALSE(reader->readMail(mailApp));
    EXPECT_FALSE(reader->readOutlook(outlookApp));
    EXPECT_TRUE(reader->status().isEmpty());
}

TEST_F(MailReaderTest, OutlookSendersAreTheFirstEntryOfTheList)
{
    buildOutlook(
        {{"mails",
          QJsonArray{outlookMail("Anna Rossi <anna@x.it>; Bruno <bruno@x.it>", "1"), outlookMail("<solo@x.it>", "2"),
                     outlookMail(QJsonValue(), "3"), outlookMail("  Carla Bianchi  <carla@x.it>", "4"),
                     outlookMail("Riga\n <riga@x.it>", "5"), outlookMail("dario@x.it", "6")}}});
    reader->prepareBaselines();
    // Every mail so far is below the baseline; the same list arrives anew.
    buildOutlook(
        {{"append", true},
         {"mails",
          QJsonArray{outlookMail("Anna Rossi <anna@x.it>; Bruno <bruno@x.it>", "1"), outlookMail("<solo@x.it>", "2"),
                     outlookMail(QJsonValue(), "3"), outlookMail("  Carla Bianchi  <carla@x.it>", "4"),
                     outlookMail("Riga\n <riga@x.it>", "5"), outlookMail("dario@x.it", "6")}}});
    const auto result = reader->readOutlook(outlookApp);
    ASSERT_TRUE(result);
    // Texts are newest first, and each keeps only the first sender of its list. A name before an
    // address is kept and trimmed, and a bare <address> stays as written. A null list falls back
    // to the app name, and a newline inside the name survives.
    EXPECT_EQ(result->texts,
              (QStringList{"dario@x.it", "Riga\n", "Carla Bianchi", "Outlook", "<solo@x.it>", "Anna Rossi"}));
    EXPECT_EQ(result->notification.bundleIdentifier, outlookApp);
    EXPECT_EQ(reader->status().value("Outlook"), "email letta al suono (6)");
}

TEST_F(MailReaderTest, OutlookWithoutABaselineTakesItInsteadOfShowingOldMail)
{
    // Mended: with no time window, a first read without a baseline used to show up to ten old
    // unread mails as new.
    buildOutlook(
        {{"mails", QJsonArray{outlookMail("Vecchia <v@x.it>", "vecchia"), outlookMail("Nuova <n@x.it>", "nuova")}}});
    // The first read without a baseline only records the last row (2) and answers nothing.
    EXPECT_FALSE(reader->readOutlook(outlookApp));
    EXPECT_EQ(reader->baseline(AppMessageReader::outlookKey), 2);
    EXPECT_EQ(reader->status().value("Outlook"), "pronto (ultima riga 2)");

    buildOutlook({{"append", true},
                  {"mails",
                   QJsonArray{outlookMail("Poi <p@x.it>", "poi", {{"preview", " Testo "}}),
                              outlookMail("Letta <l@x.it>", "letta", {{"read", 1}})}}});
    const auto result = reader->readOutlook(outlookApp);
    ASSERT_TRUE(result);
    // The read mail is left out. The other mail's preview is trimmed and joined to its subject.
    EXPECT_EQ(result->count, 1);
    EXPECT_EQ(result->notification.title, "Poi");
    EXPECT_EQ(result->notification.body, "poi · Testo");
    EXPECT_FALSE(reader->readOutlook(outlookApp));
    EXPECT_EQ(reader->status().value("Outlook"), "nessuna email nuova al suono · ok");
}

TEST_F(MailReaderTest, OutlookReadsTheFirstProfileAndOlderLayouts)
{
    // Profile B's store lacks the sender list and read flag columns.
    buildOutlook({{"omit_columns", QJsonObject{{"Mail", QJsonArray{"Message_SenderList", "Message_ReadFlag"}}}}},
                 "B profilo");
    buildOutlook({}, "A profilo");
    reader->prepareBaselines();
    buildOutlook({{"append", true}, {"mails", QJsonArray{outlookMail("Da A <a@x.it>", "in A")}}}, "A profilo");
    buildOutlook({{"append", true}, {"mails", QJsonArray{outlookMail("Da B <b@x.it>", "in B")}}}, "B profilo");
    // With both profiles present, only the one whose name sorts first is read.
    const auto result = reader->readOutlook(outlookApp);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->notification.title, "Da A");

    // The profile that sorts first goes away: the next read finds the other, whose store lacks
    // the sender list and read flag.
    QDir(QFileInfo(outlookDatabase("A profilo")).path()).removeRecursively();
    // A fresh reader with fresh baselines, so the remaining profile is read from its current last
    // row.
    reader = std::make_unique<AppMessageReader>();
    reader->prepareBaselines();
    buildOutlook({{"append", true}, {"mails", QJsonArray{outlookMail("ignoto", "di nuovo in B", {{"read", 1}})}}},
                 "B profilo");
    const auto fallback = reader->readOutlook(outlookApp);
    ASSERT_TRUE(fallback);
    // Without a sender column the title falls back to the app name, and without a read flag the
    // flagged mail still counts.
    EXPECT_EQ(fallback->notification.title, "Outlook");
    EXPECT_EQ(fallback->notification.body, "di nuovo in B");
}
