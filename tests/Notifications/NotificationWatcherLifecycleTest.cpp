// Keeping the reader alive: file events, a database replaced by rename, failed opens and their
// retries, the permission seam, stop, the bulletin signal and the diagnostics.

#include "WatcherTestBase.h"

#include "Platform/BulletinSignal.h"

#include <QFile>
#include <cerrno>

namespace {
const QString chat = QStringLiteral("com.example.chat");

QJsonObject row(const QString &title, double date)
{
    return {{"app", "com.example.chat"}, {"title", title}, {"body", "testo"}, {"date", date}};
}
} // namespace

TEST_F(WatcherTest, StartWatchesTheFolderTheDatabaseAndItsWal)
{
    simulator->create();
    simulator->insert(chat, "x", "y", now()); // the simulator keeps its connection: the -wal stays
    startWatcher();
    QStringList watched = watcher->watchedPaths();
    watched.sort();
    EXPECT_EQ(watched, (QStringList{QFileInfo(databasePath).path(), databasePath, databasePath + "-wal"}));
}

TEST_F(WatcherTest, TenWritesInABurstMakeOnePoll)
{
    simulator->create();
    startWatcher();
    const int before = watcher->pollCount();

    const double milliseconds = simulator->burst(10);
    RecordProperty("burst_ms", QString::number(milliseconds, 'f', 1).toStdString());
    ASSERT_TRUE(waitForFileEvents());
    QCoreApplication::processEvents(); // whatever else the burst left queued arrives now
    EXPECT_EQ(watcher->pollCount(), before);

    scheduler->advance(NotificationWatcher::fileEventDelay - 0.001);
    EXPECT_EQ(watcher->pollCount(), before);
    scheduler->advance(0.001);
    EXPECT_EQ(watcher->pollCount(), before + 1);
    EXPECT_FALSE(watcher->isPollScheduled());
    scheduler->advance(0.9); // up to just before the 1 s timer: nothing else was queued
    EXPECT_EQ(watcher->pollCount(), before + 1);
}

TEST_F(WatcherTest, AFileEventPollFindsTheRowLongBeforeTheTimer)
{
    simulator->create();
    startWatcher();
    simulator->insert(chat, "Subito", "via file", now());
    pollAfterFileEvents();
    ASSERT_EQ(titles(), QStringList{"Subito"});
    EXPECT_EQ(diaryContaining(QStringLiteral("letta da file,")).size(), 1);
}

TEST_F(WatcherTest, ADeletedWalIsWatchedAgainWhenItReturns)
{
    simulator->create();
    simulator->insert(chat, "prima", "riga", now() - 1);
    startWatcher();
    ASSERT_TRUE(watcher->watchedPaths().contains(databasePath + "-wal"));

    ASSERT_TRUE(QFile::remove(databasePath + "-wal"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher->watchedPaths().contains(databasePath + "-wal"); }, 5000));
    QFile wal(databasePath + "-wal");
    ASSERT_TRUE(wal.open(QIODevice::WriteOnly)); // the daemon recreates it
    wal.close();
    QCoreApplication::processEvents();

    const int before = watcher->pollCount();
    scheduler->advance(NotificationWatcher::rearmDelay);
    EXPECT_TRUE(watcher->watchedPaths().contains(databasePath + "-wal"));
    EXPECT_GT(watcher->pollCount(), before);
}

TEST_F(WatcherTest, AWalCreatedLaterIsArmedByTheFolderEvent)
{
    simulator->create();
    startWatcher();
    ASSERT_TRUE(QFile::remove(databasePath + "-wal"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher->watchedPaths().contains(databasePath + "-wal"); }, 5000));

    // Created again before the delayed re-arm runs: the folder's event arms it at once.
    QFile wal(databasePath + "-wal");
    ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
    wal.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher->watchedPaths().contains(databasePath + "-wal"); }, 5000));
}

TEST_F(WatcherTest, ADatabaseReplacedByRenameGivesANewBaseline)
{
    simulator->create();
    simulator->insert(chat, "Nel vecchio file", "x", now() - 30);
    startWatcher();
    ASSERT_TRUE(watcher->isRunning());

    simulator->replace({row("Nel nuovo file 1", now()), row("Nel nuovo file 2", now())});
    ASSERT_TRUE(waitForFileEvents());
    scheduler->advance(1.0); // the timer sees a new inode and reopens
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::running(0));
    EXPECT_TRUE(watcher->diagnosticsReport().contains(QStringLiteral("File aperto ancora attuale: sì")));
    EXPECT_EQ(watcher->marks().size(), 2u);
    EXPECT_EQ(connected, 0); // no failure in between

    simulator->insert(chat, "Dopo il cambio", "y", now());
    ASSERT_TRUE(waitForFileEvents());
    scheduler->advance(1.0);
    EXPECT_EQ(titles(), QStringList{"Dopo il cambio"});
}

// What used to go wrong: a baseline that could not be read left the connection open with no
// timer and no watchers while the status still said "in ascolto", and later polls compared the
// new file against the old marks, bringing old rows back as new cards.
TEST_F(WatcherTest, AFailedBaselineClosesTheDatabaseAndRetries)
{
    simulator->create();
    simulator->insert(chat, "Vecchia", "x", now() - 30);
    startWatcher();

    simulator->replace({row("Danneggiata", now())}, /*corrupt*/ true);
    scheduler->advance(1.0);
    EXPECT_EQ(watcher->status().kind, NotificationWatcher::Status::Kind::failed);
    EXPECT_FALSE(watcher->isOpen());
    EXPECT_FALSE(watcher->status().message.isEmpty());
    watcher->poll(QStringLiteral("bulletin")); // the owner's signals find nothing to read
    EXPECT_TRUE(delivered.isEmpty());

    simulator->replace({row("Riparata 1", now()), row("Riparata 2", now())});
    scheduler->advance(NotificationWatcher::retryInterval);
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::running(0));
    EXPECT_EQ(connected, 1);
    scheduler->advance(2.0);
    EXPECT_TRUE(delivered.isEmpty());
}

TEST_F(WatcherTest, AnEmptyRecordTableIsAValidBaseline)
{
    simulator->create();
    startWatcher();
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::running(0));
    EXPECT_TRUE(watcher->marks().empty());
}

TEST_F(WatcherTest, WithoutPermissionItWaitsForFullDiskAccessThenConnectsOnce)
{
    simulator->create();
    probe.setOpenError(databasePath, EACCES);
    startWatcher();
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::needsFullDiskAccess());
    EXPECT_EQ(watcher->statusText(), QStringLiteral("Stato: serve Accesso completo al disco"));
    const int probes = probe.openCalls();
    scheduler->advance(NotificationWatcher::retryInterval);
    EXPECT_GT(probe.openCalls(), probes); // retried
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::needsFullDiskAccess());
    EXPECT_EQ(connected, 0);

    probe.clearOpenErrors(); // the user grants access
    scheduler->advance(NotificationWatcher::retryInterval * 2); // each wait twice the last
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::running(0));
    EXPECT_EQ(connected, 1);
    scheduler->advance(30.0);
    EXPECT_EQ(connected, 1);
}

TEST_F(WatcherTest, SecondCandidateAndMissingDatabase)
{
    const QString darwin = tempDir.filePath(QStringLiteral("darwin"));
    probe.setDarwinUserDirectory(darwin);
    ASSERT_EQ(NotificationWatcher::databaseCandidates().size(), 2);
    EXPECT_EQ(NotificationWatcher::databaseCandidates().at(1), darwin + "/com.apple.notificationcenter/db2/db");
    startWatcher(); // nothing created yet
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::databaseNotFound());

    probe.setOpenError(databasePath, EPERM);
    DatabaseSimulator other(NotificationWatcher::databaseCandidates().at(1));
    other.create();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->isRunning(); }, 5000)) << "the new database was not noticed";
    EXPECT_TRUE(watcher->diagnosticsReport().contains(QStringLiteral("In uso: ") + darwin));
    EXPECT_TRUE(watcher->diagnosticsReport().contains(databasePath + QStringLiteral(" → permesso negato")));
    watcher->stop();
}

// Used to go wrong: without a database (every machine but a Mac) the reader tried to open it
// every 3 s for as long as the application ran.
TEST_F(WatcherTest, AMissingDatabaseIsLookedForOnlyWhenItsFoldersChange)
{
    startWatcher();
    ASSERT_EQ(watcher->status(), NotificationWatcher::Status::databaseNotFound());
    const int probes = probe.openCalls();
    scheduler->advance(3600);
    EXPECT_EQ(probe.openCalls(), probes);
    EXPECT_EQ(scheduler->pendingCount(), 0);

    simulator->create();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher->isRunning(); }, 5000));
    EXPECT_EQ(connected, 1);
}

TEST_F(WatcherTest, StopDropsAPendingRetry)
{
    startWatcher();
    ASSERT_EQ(watcher->status(), NotificationWatcher::Status::databaseNotFound());
    watcher->stop();
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::stopped());
    simulator->create();
    scheduler->advance(10.0);
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::stopped());
    EXPECT_EQ(scheduler->pendingCount(), 0);

    startWatcher(); // the owner starts it afresh
    EXPECT_TRUE(watcher->isRunning());
    EXPECT_EQ(connected, 1); // it failed before, so this is a recovery
}

TEST_F(WatcherTest, RestartSoonReopensAfterADelay)
{
    simulator->create();
    startWatcher();
    simulator->insert(chat, "x", "y", now());
    watcher->restartSoon();
    scheduler->advance(1.0); // the timer delivers the new row
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::running(1));
    scheduler->advance(NotificationWatcher::restartDelay - 1.0 - 0.01);
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::running(1));
    scheduler->advance(0.01);
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::running(0)); // reopened from scratch
    scheduler->advance(2.0);
    EXPECT_EQ(delivered.size(), 1);
}

TEST_F(WatcherTest, TheBulletinSignalMakesTheOwnerPoll)
{
    simulator->create();
    startWatcher();
    ScriptedBulletinSignal bulletin;
    bulletin.onBulletinAdded = [this] {
        if (watcher->isOpen())
            watcher->poll(QStringLiteral("bulletin"));
    };
    ASSERT_TRUE(bulletin.start());
    simulator->insert(chat, "Dal segnale", "z", now());
    bulletin.post();
    EXPECT_EQ(titles(), QStringList{"Dal segnale"});
    EXPECT_EQ(diaryContaining(QStringLiteral("letta da bulletin")).size(), 1);

    EXPECT_FALSE(UnavailableBulletinSignal().start()); // this system has no such signal
}

TEST_F(WatcherTest, DiagnosticsShowShapesNotTexts)
{
    startWatcher();
    QStringList lines = watcher->diagnosticsReport().split('\n');
    ASSERT_EQ(lines.size(), 4); // no database: it ends after the candidate lines
    EXPECT_EQ(lines[0], QStringLiteral("Quillanthor – diagnostica notifiche"));
    EXPECT_EQ(lines[1], QStringLiteral("Stato: database notifiche non trovato"));
    EXPECT_EQ(lines[3], QStringLiteral("  ") + databasePath + QStringLiteral(" → non esiste (errno 2)"));

    simulator->create();
    simulator->insert(QStringLiteral("net.whatsapp.WhatsApp"), "Segreto", "testo privato", now() - 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->isRunning(); }, 5000));
    simulator->insert(chat, "Altro segreto", "altro testo", now());
    pollAfterFileEvents();
    const QString report = watcher->diagnosticsReport();
    EXPECT_FALSE(report.contains(QStringLiteral("Segreto")));
    EXPECT_FALSE(report.contains(QStringLiteral("testo")));
    EXPECT_TRUE(
        report.contains(QStringLiteral("  net.whatsapp.WhatsApp · 1 notifiche nel Centro Notifiche · ultima: ")));
    EXPECT_TRUE(report.contains(QStringLiteral("Schema:\n  CREATE TABLE app")));
    EXPECT_TRUE(report.contains(QStringLiteral("Righe seguite: 2 · più recente ")));
    EXPECT_TRUE(report.contains(QStringLiteral("leggibile · chiavi: app,date,orig,req,uuid | req: body,titl")));
    EXPECT_TRUE(report.contains(QStringLiteral("Ultimi eventi letti:\n  ")));
}

// What used to go wrong: the report opened and closed the database file the reader holds, which
// on Linux drops the process's locks on it; the writer, closing next, took itself for the last
// connection and deleted "-wal" and "-shm", and the reader read a stale snapshot for good while
// its status still said "in ascolto".
TEST_F(WatcherTest, TheDiagnosticsReportLeavesTheReaderListening)
{
    simulator->create();
    startWatcher();
    simulator->insert(chat, "Prima del rapporto", "x", now());
    pollAfterFileEvents();
    ASSERT_EQ(titles(), QStringList{"Prima del rapporto"});

    EXPECT_TRUE(watcher->diagnosticsReport().contains(databasePath + QStringLiteral(" → leggibile")));
    simulator->insert(chat, "Salvata alla chiusura", "y", now());
    simulator->close();
    EXPECT_TRUE(QFile::exists(databasePath + QStringLiteral("-shm"))) << "the reader still holds the database";
    simulator->insert(chat, "Dopo il salvataggio", "z", now());
    scheduler->advance(NotificationWatcher::pollInterval);
    EXPECT_EQ(titles(), (QStringList{"Prima del rapporto", "Salvata alla chiusura", "Dopo il salvataggio"}));
}

TEST_F(WatcherTest, AFileThatIsNoDatabaseFailsWithSqlitesMessage)
{
    QFile file(databasePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    startWatcher();
    EXPECT_EQ(watcher->status(), NotificationWatcher::Status::failed(QStringLiteral("file is not a database")));
    EXPECT_EQ(watcher->statusText(), QStringLiteral("Errore: file is not a database"));
    EXPECT_FALSE(watcher->isOpen());

    ASSERT_TRUE(QFile::remove(databasePath));
    simulator->create();
    scheduler->advance(NotificationWatcher::retryInterval);
    EXPECT_TRUE(watcher->isRunning());
    EXPECT_EQ(connected, 1);
}
