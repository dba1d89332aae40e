#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notch/Core/StackMessage.h"
#include "Notifications/NotificationDatabase.h"
#include "Support/Backoff.h"
#include "Support/Diary.h"
#include "Support/Scheduler.h"
#include "Support/Task.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>

class FileEventSource;
class PathWatch;

// Reads the Notification Center database strictly read-only and hands the notifications that
// other applications post to its owner as card records.
//
// It keeps a small mark (date and blob size) for every row of the `record` table and, once a
// second, within a few hundredths of a second of every write to the database files, and whenever
// the owner asks (the bulletin signal, the log watcher's "database saved"), finds which rows are
// new or rewritten. Rows present when it starts are a baseline and are never delivered as they
// are. At most three cards are delivered per poll, oldest first; rows that vanished are reported
// as withdrawn. It never writes to the database.
//
// Callbacks run on the main thread, synchronously inside start() and poll().
class NotificationWatcher : public QObject
{
    Q_OBJECT
    // One line for the settings and the diagnostics, e.g. "Stato: in ascolto · 3 notifiche mostrate".
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    // True while the database is open and watched.
    Q_PROPERTY(bool running READ isRunning NOTIFY statusChanged)

public:
    struct Status
    {
        enum class Kind { running, failed, stopped, needsFullDiskAccess, databaseNotFound };
        Kind kind = Kind::stopped;
        int delivered = 0; // running only
        QString message;   // failed only

        static Status running(int delivered) { return {Kind::running, delivered, {}}; }
        static Status failed(QString message) { return {Kind::failed, 0, std::move(message)}; }
        static Status stopped() { return {Kind::stopped, 0, {}}; }
        static Status needsFullDiskAccess() { return {Kind::needsFullDiskAccess, 0, {}}; }
        static Status databaseNotFound() { return {Kind::databaseNotFound, 0, {}}; }

        bool isRunning() const { return kind == Kind::running; }
        QString text() const;
        bool operator==(const Status &) const = default;
    };

    using Row = NotificationRow;
    using RowMark = NotificationRowMark;

    static constexpr double pollInterval = 1.0;
    static constexpr double retryInterval = 3.0;
    static constexpr double fileEventDelay = 0.04;
    static constexpr double rearmDelay = 0.15;
    static constexpr double restartDelay = 1.5;
    static constexpr int maxFetchedPerPoll = 40;
    static constexpr int maxDeliveredPerPoll = 3;
    static constexpr double duplicateWindow = 10.0;
    static constexpr double duplicateMemory = 60.0;
    static constexpr int diaryLines = 12;

    explicit NotificationWatcher(Scheduler &scheduler = Scheduler::shared(), QObject *parent = nullptr);
    ~NotificationWatcher() override;

    // Set once by the owner.
    std::function<void(const NotchNotification &)> onNotification;
    std::function<void()> onConnected; // the database opened after an earlier failure
    std::function<void(const QSet<NotchNotification::SourceKey> &)> onRemoved;

    // Candidate database paths in order of preference (one or two).
    static QStringList databaseCandidates();

    // The owner wants the reader running: retries and restarts happen only while this holds.
    void setWantsRunning(bool wants) { m_wantsRunning = wants; }
    bool wantsRunning() const { return m_wantsRunning; }

    // Opens (or reopens from scratch) the database and begins watching; failures go to status().
    void start();
    // Stops watching, closes the database and drops the retry: status "stopped".
    void stop();
    // One diff of the `record` table; `reason` ("timer", "file", "bulletin", "log", …) only
    // names the trigger in the diary. Nothing happens while no database is open.
    void poll(const QString &reason);
    // Restarts 1.5 s from now while still wanted (after the system banners were switched).
    void restartSoon();

    Status status() const { return m_status; }
    QString statusText() const { return m_status.text(); }
    bool isRunning() const { return m_status.isRunning(); }
    bool isOpen() const { return m_database.isOpen(); }

    // An application's earlier notifications still in the database, newest first: at most
    // `limit`, from its 300 newest rows, only those titled exactly `title` when one is given.
    QList<StackMessage> history(const QString &bundleIdentifier, const std::optional<QString> &title, int limit) const;
    // The reader's section of the diagnostics report: paths, schema, recent decisions, no texts.
    QString diagnosticsReport() const;

    // The diary: the last 12 time-stamped decisions, oldest first.
    QStringList recentEvents() const { return m_diary.lines(); }
    QString lastSeen() const { return m_lastSeen; }
    int delivered() const { return m_delivered; }
    // What is known of every row since the last poll.
    const NotificationMarks &marks() const { return m_marks; }
    // Diffs run since creation, and whether a file-event poll is pending (tests, benchmark).
    int pollCount() const { return m_pollCount; }
    bool isPollScheduled() const { return m_pollScheduled; }
    QStringList watchedPaths() const { return m_fileSources.keys(); }

Q_SIGNALS:
    void statusChanged();

private:
    // What one poll makes of its changed rows. Diary lines wait until it is known which
    // candidates are shown, so that only those read "mostrata".
    struct PollLine
    {
        QString text;
        int candidate = -1; // index into candidates, or none
        QString candidateClass;
        QString delay;
    };
    struct PollOutcome
    {
        QList<PollLine> lines;
        QList<NotchNotification> candidates;
    };

    QList<Row> fetchChangedRows(const QList<qint64> &ids, const NotificationMarks &current);
    // Marks the row in `next` and, when it is to be shown, adds it to the outcome's candidates.
    void judgeRow(const Row &row, double stamp, Date now, NotificationMarks &next, PollOutcome &outcome);
    void forgetOldContent(Date now);
    void noteOutcome(const PollOutcome &outcome, int firstDelivered, const QString &reason);
    void deliver(const QList<NotchNotification> &candidates, int first);
    void setStatus(const Status &status);
    void noteEvent(const QString &text);
    void closeDatabase();
    void scheduleRetry();
    void retryNow();
    void watchCandidates();
    void dropCandidateWatches();
    void tick();
    void watchFiles(const QString &databasePath);
    void handleFileEvent(const QString &watchedPath, bool deletedOrRenamed, const QString &folder,
                         const QString &databasePath);
    void cancelFileSource(const QString &path);
    void reportRemoved(const QList<NotchNotification::SourceKey> &withdrawn, const NotificationMarks &marks);
    Task pollAfterFileEvent();
    Task rearmAfterRecreation();
    Task restartAfterDelay();

    Scheduler &m_scheduler;
    Status m_status;
    NotificationDatabase m_database;
    TimerId m_timer = 0;
    // A database that failed is tried again after 3 s, then after twice the last wait up to 5 min;
    // a missing one only when something changes in the folders on the way to it.
    Backoff m_backoff;
    QList<QPointer<PathWatch>> m_candidateWatches;
    QStringList m_watchedCandidates;
    QHash<QString, QPointer<FileEventSource>> m_fileSources;
    bool m_wantsRunning = false;
    QString m_lastSeen;
    bool m_hadFailure = false;
    int m_delivered = 0;
    QString m_databasePath;
    quint64 m_openedInode = 0;
    NotificationMarks m_marks;
    QHash<QString, Date> m_recentContent;
    Diary m_diary;
    bool m_pollScheduled = false;
    int m_pollCount = 0;
};
