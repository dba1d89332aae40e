// Which rows of the Notification Center database become cards, on a database that the simulator
// changes the way the notification daemon does.

#include "WatcherTestBase.h"

#include <QRegularExpression>

namespace {
const QString chat = QStringLiteral("com.example.chat");
const QString mail = QStringLiteral("com.example.mail");
} // namespace

TEST_F(WatcherTest, RowsPresentAtStartAreABaselineAndNeverDelivered)
{
    simulator->create();
    simulator->insert(chat, "Vecchia", "di prima", now() - 5);
    simulator->insert(mail, "Anche questa", "di prima", now() - 2);
    startWatcher();
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::running(0));
    // One mark for each row present at start, so these rows count as known.
    EXPECT_EQ(watcher->marks().size(), 2u);

    scheduler->advance(1.0); // the poll timer
    EXPECT_GE(watcher->pollCount(), 1);
    EXPECT_TRUE(delivered.isEmpty());
    // The status counts the cards shown, so the baseline rows leave it at 0.
    EXPECT_EQ(watcher->statusText(), QStringLiteral("Stato: in ascolto · 0 notifiche mostrate"));
}

TEST_F(WatcherTest, FiveNewRowsDeliverTheThreeNewestOldestFirst)
{
    simulator->create();
    startWatcher();
    QList<qint64> ids;
    for (int i = 1; i <= 5; ++i)
        ids += simulator->insert(chat, QStringLiteral("Messaggio %1").arg(i), "testo", now() - 10 + i);
    pollAfterFileEvents();

    EXPECT_EQ(titles(), (QStringList{"Messaggio 3", "Messaggio 4", "Messaggio 5"}));
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::running(3));

    // What used to go wrong: all five were written down as "mostrata" though two never showed.
    const QStringList shown = diaryContaining(QStringLiteral("→ mostrata"));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].endsWith(
        QStringLiteral("#%1 com.example.chat → mostrata (riga nuova, letta da file, ritardo 7.0 s)").arg(ids[2])))
        << shown[0].toStdString();
    const QStringList skipped = diaryContaining(QStringLiteral("→ non mostrata"));
    ASSERT_EQ(skipped.size(), 2);
    EXPECT_TRUE(skipped[0].contains(QStringLiteral("#%1 ").arg(ids[0])));
    // The two oldest rows are skipped with a reason naming the cap of three per read.
    EXPECT_TRUE(skipped[0].contains(QStringLiteral("(riga nuova, letta da file: solo le ultime 3 di una lettura)")));
    EXPECT_TRUE(watcher->recentEvents().first().contains(QStringLiteral("#%1 ").arg(ids[0])));
    // lastSeen is the last shown diary line without its first space-separated field.
    EXPECT_EQ(watcher->lastSeen(), shown.last().section(QLatin1Char(' '), 1));
}

TEST_F(WatcherTest, ARedatedRowIsDeliveredAgain)
{
    simulator->create();
    // insert returns the new row ids; first() is the only one here.
    const qint64 id = simulator->insert(chat, "Anna", "ci sei?", now() - 300).first();
    startWatcher();

    // Moving a baseline row's date close to now makes it new again.
    simulator->redate(id, now() - 2);
    pollAfterFileEvents();
    ASSERT_EQ(titles(), QStringList{"Anna"});
    EXPECT_EQ(diaryContaining(QStringLiteral("data aggiornata")).size(), 1);
}

TEST_F(WatcherTest, AgeRulesForNewRows)
{
    simulator->create();
    startWatcher();
    simulator->insert(chat, "Troppo vecchia", "11 minuti", now() - 660);
    // About twenty years back, too old to be a plausible date, so it is delivered with an unknown
    // delay, logged as "ritardo ?".
    simulator->insert(chat, "Senza data plausibile", "vent'anni", now() - 20 * 365.25 * 86400);
    simulator->insert(chat, "Dieci minuti", "giusto in tempo", now() - 599.9); // 600 s at the poll
    pollAfterFileEvents();

    // The 660-second row is past the ten-minute limit and leaves no diary line at all.
    EXPECT_EQ(titles(), (QStringList{"Senza data plausibile", "Dieci minuti"}));
    EXPECT_EQ(diaryContaining(QStringLiteral("ritardo ?)")).size(), 1);
    EXPECT_EQ(diaryContaining(QStringLiteral("Troppo")).size(), 0);
}

TEST_F(WatcherTest, FortyFiveChangedRowsFetchOnlyTheFortyNewest)
{
    simulator->create();
    startWatcher();
    const QList<qint64> ids = simulator->insert(chat, "Ondata", "testo", now() - 1, {{"count", 45}});
    ASSERT_EQ(ids.size(), 45);
    pollAfterFileEvents();

    EXPECT_EQ(titles(), (QStringList{"Ondata 43", "Ondata 44", "Ondata 45"}));
    int lookedAt = 0;
    for (qint64 id : ids) {
        // A mark with content means the row's record was read.
        const bool seen = watcher->marks().at(id).content.has_value();
        lookedAt += seen;
        // Ids rise with insertion, so the five oldest rows, up to ids[4], are marked without being
        // read.
        EXPECT_EQ(seen, id > ids[4]) << "row " << id;
    }
    EXPECT_EQ(lookedAt, 40);

    // The five absorbed rows count as known from now on: later polls leave them alone.
    scheduler->advance(1.0);
    // The next poll delivers nothing more: only the three cards from the wave remain.
    EXPECT_EQ(delivered.size(), 3);
}

TEST_F(WatcherTest, ARepeatWithinTenSecondsIsDropped)
{
    simulator->create();
    startWatcher();
    simulator->insert(chat, "Marco", "arrivo", now());
    pollAfterFileEvents();
    ASSERT_EQ(delivered.size(), 1);

    scheduler->advance(5.0);
    simulator->insert(chat, "Marco", "arrivo", now());
    pollAfterFileEvents();
    EXPECT_EQ(delivered.size(), 1);
    EXPECT_EQ(diaryContaining(QStringLiteral("doppione ignorato")).size(), 1);

    // At exactly ten seconds the same title and body are no longer a repeat, so the window stops
    // short of ten seconds.
    scheduler->advance(5.0); // ten seconds after the first
    simulator->insert(chat, "Marco", "arrivo", now());
    pollAfterFileEvents();
    EXPECT_EQ(delivered.size(), 2);
}

TEST_F(WatcherTest, RewrittenRowsAreJudgedByTheirContent)
{
    simulator->create();
    const qint64 old = simulator->insert(chat, "Settimana scorsa", "prima", now() - 7 * 86400).first();
    const qint64 touched = simulator->insert(chat, "Toccata", "uguale", now() - 7 * 86400).first();
    startWatcher();
    // Size of the touched row's mark before the rewrite, to show later that the padding was seen.
    const qint64 sizeBefore = watcher->marks().at(touched).size;

    simulator->rewrite(old, {{"title", "Settimana scorsa"}, {"body", "dopo la modifica"}});
    // Same title and body with only padding added: the row grows, but its content does not change.
    simulator->rewrite(touched, {{"title", "Toccata"}, {"body", "uguale"}, {"pad", 40}});
    pollAfterFileEvents();

    // Only the row whose body changed becomes a card, even though its date is a week old.
    ASSERT_EQ(titles(), QStringList{"Settimana scorsa"});
    EXPECT_EQ(delivered[0].body, QStringLiteral("dopo la modifica"));
    EXPECT_EQ(diaryContaining(QStringLiteral("notifica sostituita")).size(), 1);
    EXPECT_GT(watcher->marks().at(touched).size, sizeBefore); // noticed, and judged a mere touch
}

TEST_F(WatcherTest, AnUndecodableRowIsReportedOncePerContent)
{
    simulator->create();
    startWatcher();
    const qint64 id =
        simulator->insert(chat, "", "", now(), {{"data_base64", QString::fromLatin1(QByteArray("junk").toBase64())}})
            .first();
    pollAfterFileEvents();
    // The record stored is the Base64 of "junk", and its 4 bytes are reported as no plist.
    const QString line = QStringLiteral("#%1 com.example.chat → scartata (4 byte, non è una plist)").arg(id);
    ASSERT_EQ(diaryContaining(line).size(), 1);

    simulator->redate(id, now() + 1); // a new stamp, the same content: no second line
    pollAfterFileEvents();
    // Reports are keyed by content, so a new date alone adds no line.
    EXPECT_EQ(diaryContaining(QStringLiteral("scartata")).size(), 1);

    simulator->rewrite(id, {{"data_base64", QString::fromLatin1(QByteArray("other junk").toBase64())}});
    pollAfterFileEvents();
    // New content brings a second report, and none of them becomes a card.
    EXPECT_EQ(diaryContaining(QStringLiteral("scartata")).size(), 2);
    EXPECT_TRUE(delivered.isEmpty());
}

TEST_F(WatcherTest, DateColumnsDecideTheStampExpression)
{
    struct Case
    {
        const char *name;
        QJsonArray columns;
        QString expression;
    };
    // With all three columns the stamp is the larger request date. request_last_date wins over
    // delivered_date, delivered_date serves when it is alone, and with no date column the stamp is
    // the constant 0.
    const std::vector<Case> cases = {
        {"all three",
         {"request_date", "request_last_date", "delivered_date"},
         "MAX(IFNULL(r.request_date, 0), IFNULL(r.request_last_date, 0))"},
        {"delivered date alone", {"delivered_date"}, "IFNULL(r.delivered_date, 0)"},
        {"last request date alone", {"request_last_date", "delivered_date"}, "IFNULL(r.request_last_date, 0)"},
        {"no date column", {"none"}, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        simulator->create(c.columns); // "none": a placeholder column that holds no date
        // Restarting after create makes each case read the schema afresh.
        watcher->stop();
        startWatcher();
        EXPECT_TRUE(watcher->diagnosticsReport().contains(QStringLiteral("Colonne data usate: ") + c.expression));
    }

    // Without date columns the record's own date rules: a fresh one is delivered, a stale one not.
    delivered.clear();
    simulator->insert(chat, "Dal blob", "fresca", now() - 3);
    simulator->insert(chat, "Dal blob vecchia", "stantia", now() - 3600);
    pollAfterFileEvents();
    EXPECT_EQ(titles(), QStringList{"Dal blob"});
}

TEST_F(WatcherTest, DeletedRowsAreReportedOnceWithTheirKeys)
{
    simulator->create();
    const qint64 a = simulator->insert(chat, "Anna", " ciao ", now() - 30).first();
    const qint64 b = simulator->insert(mail, "Fattura", "in allegato", now() - 20).first();
    simulator->insert(mail, "Resta", "qui", now() - 10);
    startWatcher();

    simulator->remove({a, b});
    pollAfterFileEvents();
    ASSERT_EQ(removed.size(), 1);
    // Keys are app, title and body with blanks trimmed, so " ciao " becomes "ciao". Both deletions
    // arrive in one set, through one signal.
    const QSet<NotchNotification::SourceKey> expected{{chat, "Anna", "ciao"}, {mail, "Fattura", "in allegato"}};
    EXPECT_EQ(removed[0], expected);
    EXPECT_EQ(
        diaryContaining(QStringLiteral("2 notifica/e tolta/e dal Centro Notifiche (lette altrove?) → via dal notch"))
            .size(),
        1);
}

TEST_F(WatcherTest, ARemovedRowWithATwinStillPresentIsNotWithdrawn)
{
    simulator->create();
    const qint64 first = simulator->insert(chat, "Anna", "ciao", now() - 30).first();
    simulator->insert(chat, "Anna", "ciao", now() - 20);
    startWatcher();

    simulator->remove({first});
    pollAfterFileEvents();
    // Cards are withdrawn by key, and the twin row keeps the same key in the table.
    EXPECT_TRUE(removed.isEmpty());
}

TEST_F(WatcherTest, HistoryListsAnApplicationsEarlierNotifications)
{
    simulator->create();
    const QString quoted = QStringLiteral("com.o'brien.chat");
    simulator->insert(quoted, "Sean", "uno", now() - 30);
    simulator->insert(quoted, "Altro", "due", now() - 20);
    simulator->insert(QStringLiteral("com.O'Brien.Chat"), "Sean", "tre", now() - 10);
    simulator->insert(chat, "Sean", "non sua", now() - 5);
    startWatcher();

    // The application match ignores case: both spellings count, while the other app's row does
    // not. Results come newest first.
    const QList<StackMessage> all = watcher->history(QStringLiteral("COM.O'BRIEN.CHAT"), std::nullopt, 24);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].body, QStringLiteral("tre"));
    EXPECT_EQ(all[2].body, QStringLiteral("uno"));
    // Dates come back as the seconds they were stored with.
    EXPECT_DOUBLE_EQ(all[0].date.seconds(), now() - 10);

    // A limit of 1 keeps only the newest row with exactly this title.
    const QList<StackMessage> sean = watcher->history(quoted, QStringLiteral("Sean"), 1);
    ASSERT_EQ(sean.size(), 1);
    EXPECT_EQ(sean[0].body, QStringLiteral("tre"));
    EXPECT_TRUE(watcher->history(quoted, QStringLiteral("sean"), 24).isEmpty()); // exact title only
    // An empty title matches no row.
    EXPECT_TRUE(watcher->history(quoted, QString(), 24).isEmpty());
    // The quotes and OR in the application string are matched as plain text, so nothing comes
    // back.
    EXPECT_TRUE(watcher->history(QStringLiteral("x' OR '1'='1"), std::nullopt, 24).isEmpty());
}
