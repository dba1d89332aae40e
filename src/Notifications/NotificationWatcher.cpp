/*
 * Watches the Notification Center database: start() opens the first candidate that can be opened
 * read-only, takes a baseline of row marks and fills in their content and keys, then arms a
 * one-second timer and file watches. Each poll diffs the marks, fetches changed rows oldest first,
 * judges each one against its prior mark and the recent-content memory, writes the diary, reports
 * withdrawn keys and delivers the newest few candidates. A failed open sets the status and retries
 * with backoff; a missing database waits on path watches instead. m_marks is the state every poll
 * reads and replaces, so it has to be reset together with the connection.
 */
#include "Notifications/NotificationWatcher.h"

#include "Notifications/NotificationPollSteps.h"
#include "Platform/FileProbe.h"
#include "Platform/HomePaths.h"
#include "Support/FileEventSource.h"
#include "Support/PathWatch.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <cerrno>

// Warnings and above are logged by default; lower levels stay off unless the category is enabled.
Q_LOGGING_CATEGORY(lcNotificationDatabase, "quillanthor.notifications.database", QtWarningMsg)

QString NotificationWatcher::Status::text() const
{
    switch (kind) {
    case Kind::running:
        return QStringLiteral("Stato: in ascolto · %1 notifiche mostrate").arg(delivered);
    case Kind::failed:
        return QStringLiteral("Errore: ") + message;
    case Kind::stopped:
        return QStringLiteral("Stato: disattivato");
    case Kind::needsFullDiskAccess:
        return QStringLiteral("Stato: serve Accesso completo al disco");
    case Kind::databaseNotFound:
        return QStringLiteral("Stato: database notifiche non trovato");
    }
    return {};
}

// The backoff starts at retryInterval, and the diary keeps diaryLines time-stamped lines.
NotificationWatcher::NotificationWatcher(Scheduler &scheduler, QObject *parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_backoff(scheduler, this, retryInterval),
      m_lastSeen(QStringLiteral("nessuna notifica nuova letta")),
      m_diary(diaryLines, QStringLiteral("HH:mm:ss"), scheduler)
{
}

NotificationWatcher::~NotificationWatcher()
{
    // The pending retry is cancelled before the connection, timer and file sources are closed.
    m_backoff.cancel();
    closeDatabase();
}

QStringList NotificationWatcher::databaseCandidates()
{
    QStringList paths{HomePaths::shared().home()
                      + QStringLiteral("/Library/Group Containers/group.com.apple.usernoted/db2/db")};
    // A directory such as "/var/folders/ab/cd/0" gets a trailing "/" before the subpath is
    // appended.
    if (std::optional<QString> darwin = FileProbe::shared().darwinUserDirectory(); darwin && !darwin->isEmpty()) {
        QString folder = *darwin;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        paths.append(folder + QStringLiteral("com.apple.notificationcenter/db2/db"));
    }
    return paths;
}

void NotificationWatcher::setStatus(const Status &status)
{
    // Status compares kind, count and message, so each new delivered count still emits.
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void NotificationWatcher::noteEvent(const QString &text)
{
    m_diary.add(text);
    m_lastSeen = text;
}

void NotificationWatcher::closeDatabase()
{
    m_scheduler.cancel(m_timer);
    m_timer = 0;
    // keys() returns a copy, so cancelFileSource may take entries out of the hash during the loop.
    for (const QString &path : m_fileSources.keys())
        cancelFileSource(path);
    m_database.close();
}

void NotificationWatcher::start()
{
    // Everything from an earlier connection is dropped first, so a restart always takes a fresh
    // baseline.
    closeDatabase();

    QString chosen;
    bool permissionFailure = false;
    for (const QString &path : databaseCandidates()) {
        const int error = FileProbe::shared().openReadOnly(path);
        if (error == 0) {
            chosen = path;
            break;
        }
        // A permission error on any candidate outranks "not found", since Full Disk Access is then
        // the likely cause.
        if (error == EPERM || error == EACCES)
            permissionFailure = true;
    }
    if (chosen.isEmpty()) {
        setStatus(permissionFailure ? Status::needsFullDiskAccess() : Status::databaseNotFound());
        scheduleRetry();
        return;
    }

    if (std::optional<SqliteReader::OpenError> error = m_database.open(chosen)) {
        const QString message =
            error->message.isEmpty() ? QStringLiteral("codice %1").arg(error->code) : error->message;
        qCWarning(lcNotificationDatabase) << "notification database" << chosen << "did not open:" << message;
        setStatus(Status::failed(message));
        scheduleRetry();
        return;
    }
    m_databasePath = chosen;

    const NotificationDatabase::MarksRead baseline = m_database.readMarks();
    if (!baseline.marks) {
        // Without a baseline every row would later look new; give the connection up entirely so
        // that nothing polls stale marks and the retry reopens (an empty table is a fine baseline).
        qCWarning(lcNotificationDatabase) << "notification database baseline failed:" << baseline.error;
        m_database.close();
        setStatus(Status::failed(baseline.error));
        scheduleRetry();
        return;
    }
    m_marks = *baseline.marks;

    // Baseline rows get their content signature and source key, so a later rewrite can be told
    // apart from a touch and a deletion can be reported by key; fetched rows that are absent from
    // the marks are skipped.
    for (const Row &row : m_database.fetchRows()) {
        const auto mark = m_marks.find(row.id);
        if (mark == m_marks.end())
            continue;
        mark->second.content = contentSignature(row);
        const std::optional<NotchNotification> record = decodeRecord(row.data, row.bundleID, m_scheduler.now());
        mark->second.key = record ? std::optional(sourceKey(*record)) : std::nullopt;
    }

    // An inode of 0 when it is unknown; tick() compares against this to notice a replaced file.
    m_openedInode = FileProbe::shared().inode(chosen).value_or(0);
    m_recentContent.clear();
    m_delivered = 0;
    setStatus(Status::running(0));

    m_backoff.succeeded();
    dropCandidateWatches();

    watchFiles(chosen);
    m_timer = m_scheduler.every(pollInterval, this, [this] { tick(); });

    // onConnected fires only for a success that follows an earlier failure, never on the first
    // open.
    if (m_hadFailure) {
        m_hadFailure = false;
        if (onConnected)
            onConnected();
    }
}

void NotificationWatcher::stop()
{
    // Cleared first, so that a backoff retry, a path watch or restartAfterDelay running later does
    // not start again.
    m_wantsRunning = false;
    m_backoff.cancel();
    dropCandidateWatches();
    closeDatabase();
    setStatus(Status::stopped());
}

void NotificationWatcher::scheduleRetry()
{
    // Set even when nothing is wanted, so a later successful start still reports onConnected.
    m_hadFailure = true;
    if (!m_wantsRunning)
        return;
    watchCandidates();
    // A database that is not there (every machine but a Mac) is looked for again only when
    // something appears on the way to it: no timer runs for it.
    if (m_status.kind == Status::Kind::databaseNotFound) {
        m_backoff.cancel();
        return;
    }
    m_backoff.failed([this] {
        if (m_wantsRunning && !m_status.isRunning())
            start();
    });
}

void NotificationWatcher::retryNow()
{
    // A path-watch event while already running is ignored; cancelling the backoff keeps a timed
    // retry from starting a second time.
    if (!m_wantsRunning || m_status.isRunning())
        return;
    m_backoff.cancel();
    start();
}

void NotificationWatcher::watchCandidates()
{
    const QStringList candidates = databaseCandidates();
    // Repeated failures with the same paths keep the existing watches instead of recreating them.
    if (candidates == m_watchedCandidates)
        return;
    dropCandidateWatches();
    m_watchedCandidates = candidates;
    for (const QString &path : candidates)
        m_candidateWatches.append(new PathWatch(path, [this] { retryNow(); }, this));
}

void NotificationWatcher::dropCandidateWatches()
{
    // deleteLater: this may run inside one of the watches' own calls.
    for (const QPointer<PathWatch> &watch : std::as_const(m_candidateWatches)) {
        // The QPointer is null for a watch that has already been destroyed.
        if (watch)
            watch->deleteLater();
    }
    m_candidateWatches.clear();
    m_watchedCandidates.clear();
}

void NotificationWatcher::restartSoon()
{
    restartAfterDelay();
}

Task NotificationWatcher::restartAfterDelay()
{
    // The wish is checked after the wait because stop() may have run meanwhile.
    co_await sleepFor(restartDelay, this, m_scheduler); // an interrupted wait counts as elapsed
    if (m_wantsRunning)
        start();
}

void NotificationWatcher::tick()
{
    if (!m_databasePath.isEmpty()) {
        const std::optional<quint64> inode = FileProbe::shared().inode(m_databasePath);
        // An inode that is unreadable (file gone) or different means another file now sits at the
        // path; when not wanted nothing is polled.
        if (inode && *inode == m_openedInode) {
            poll(QStringLiteral("timer"));
        } else if (m_wantsRunning) {
            // Replaced by a new file or gone: a new baseline, or the retry until it is back.
            start();
        }
        return;
    }
    poll(QStringLiteral("timer"));
}

void NotificationWatcher::poll(const QString &reason)
{
    if (!m_database.isOpen())
        return;
    ++m_pollCount;
    const NotificationDatabase::MarksRead read = m_database.readMarks();
    if (!read.marks) {
        // A failed read that is not a prepare failure only skips this poll and leaves the marks as
        // they were.
        if (read.prepareFailed)
            setStatus(Status::failed(read.error));
        return;
    }
    const NotificationMarks &current = *read.marks;
    const Date now = m_scheduler.now();

    // At most maxFetchedPerPoll rows are passed on as changed in one diff.
    MarksDiff diff = diffMarks(m_marks, current, maxFetchedPerPoll);
    if (diff.changed.isEmpty()) {
        m_marks = std::move(diff.next);
        reportRemoved(diff.withdrawn, m_marks);
        return;
    }

    PollOutcome outcome;
    // judgeRow reads the prior marks from m_marks, so they are replaced only after every row has
    // been judged.
    for (const Row &row : fetchChangedRows(diff.changed, current)) {
        if (const auto mark = current.find(row.id); mark != current.end())
            judgeRow(row, mark->second.stamp, now, diff.next, outcome);
    }
    m_marks = std::move(diff.next);
    forgetOldContent(now);

    // Five candidates with a limit of three give 2: indices 2 to 4, the newest, are delivered.
    const int firstDelivered = std::max(0, int(outcome.candidates.size()) - maxDeliveredPerPoll);
    // Diary and withdrawals come before delivery, because a delivery handler may destroy the
    // watcher.
    noteOutcome(outcome, firstDelivered, reason);
    reportRemoved(diff.withdrawn, m_marks);
    deliver(outcome.candidates, firstDelivered);
}

QList<NotificationWatcher::Row> NotificationWatcher::fetchChangedRows(const QList<qint64> &ids,
                                                                      const NotificationMarks &current)
{
    const auto stampOf = [&current](qint64 id) {
        const auto found = current.find(id);
        // A row missing from the marks sorts as stamp 0, first; equal stamps are ordered by id.
        return found == current.end() ? 0.0 : found->second.stamp;
    };
    // Oldest first, so that when a poll holds more than can be shown the newest are shown.
    QList<Row> rows = m_database.fetchRows(ids);
    std::sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        const double sa = stampOf(a.id), sb = stampOf(b.id);
        return sa != sb ? sa < sb : a.id < b.id;
    });
    return rows;
}

void NotificationWatcher::judgeRow(const Row &row, double stamp, Date now, NotificationMarks &next,
                                   PollOutcome &outcome)
{
    const auto priorIt = m_marks.find(row.id);
    const NotificationRowMark *prior = priorIt == m_marks.end() ? nullptr : &priorIt->second;
    const QString app = row.bundleID.value_or(QStringLiteral("?"));
    const QString tag = QStringLiteral("#%1 %2 → ").arg(row.id).arg(app);

    // The mark's stamp wins; otherwise the record's own date; 0 tells rowAge that the row is
    // undated.
    double date = 0;
    if (stamp > 0)
        date = stamp;
    else if (std::optional<double> own = decodeDate(row.data))
        date = *own;
    const RowAge age = rowAge(date, now.seconds());

    const QString content = contentSignature(row);
    const std::optional<NotchNotification> record = decodeRecord(row.data, row.bundleID, now);
    // The new mark is written whatever the verdict, so later polls compare against this content
    // even for rows that were not shown.
    NotificationRowMark &mark = next[row.id];
    mark.content = content;
    mark.key = record ? std::optional(sourceKey(*record)) : std::nullopt;

    const RowClass rowClass = classifyRow(prior, stamp, content, record.has_value(), age);
    if (rowClass.kind == RowClass::Kind::unreadable)
        outcome.lines.append(
            {tag + QStringLiteral("scartata (") + describeRecord(row.data) + QLatin1Char(')'), -1, {}, {}});
    if (!rowClass.candidate)
        return;

    const QString key = dedupKey(*record, app);
    const auto seen = m_recentContent.constFind(key);
    // A key seen under duplicateWindow (10 s) ago is dropped without refreshing its time, so
    // duplicates cannot keep extending the window.
    if (seen != m_recentContent.constEnd() && now.secondsSince(*seen) < duplicateWindow) {
        outcome.lines.append({tag + QStringLiteral("doppione ignorato"), -1, {}, {}});
        return;
    }
    m_recentContent.insert(key, now);
    const QString delay = age.dated ? QString::asprintf("%.1f s", now.seconds() - date) : QStringLiteral("?");
    // The candidate index lets noteOutcome tell shown lines from those cut by the per-poll limit.
    outcome.lines.append({tag, int(outcome.candidates.size()), rowClass.name(), delay});
    outcome.candidates.append(*record);
}

void NotificationWatcher::forgetOldContent(Date now)
{
    for (auto it = m_recentContent.begin(); it != m_recentContent.end();) {
        // Entries live for duplicateMemory (60 s), longer than the duplicate window they serve.
        if (now.secondsSince(it.value()) >= duplicateMemory)
            it = m_recentContent.erase(it);
        else
            ++it;
    }
}

void NotificationWatcher::noteOutcome(const PollOutcome &outcome, int firstDelivered, const QString &reason)
{
    for (const PollLine &line : outcome.lines) {
        if (line.candidate < 0) {
            noteEvent(line.text);
        } else if (line.candidate >= firstDelivered) {
            noteEvent(line.text + QStringLiteral("mostrata (") + line.candidateClass + QStringLiteral(", letta da ")
                      + reason + QStringLiteral(", ritardo ") + line.delay + QLatin1Char(')'));
        } else {
            noteEvent(line.text + QStringLiteral("non mostrata (") + line.candidateClass + QStringLiteral(", letta da ")
                      + reason + QStringLiteral(": solo le ultime %1 di una lettura)").arg(maxDeliveredPerPoll));
        }
    }
}

void NotificationWatcher::deliver(const QList<NotchNotification> &candidates, int first)
{
    // The handler may delete this watcher; the QPointer stops the loop before any member is
    // touched again.
    QPointer<NotificationWatcher> alive(this);
    bool deliveredAny = false;
    for (int i = first; i < candidates.size(); ++i) {
        ++m_delivered;
        deliveredAny = true;
        if (onNotification)
            onNotification(candidates.at(i));
        if (!alive)
            return; // the handler ended this watcher
    }
    // The status is updated once after the loop, so a poll emits at most one statusChanged for its
    // deliveries.
    if (deliveredAny)
        setStatus(Status::running(m_delivered));
}

void NotificationWatcher::reportRemoved(const QList<NotchNotification::SourceKey> &withdrawn,
                                        const NotificationMarks &marks)
{
    if (withdrawn.isEmpty())
        return;
    QSet<NotchNotification::SourceKey> still;
    for (const auto &[id, mark] : marks) {
        if (mark.key)
            still.insert(*mark.key);
    }
    QSet<NotchNotification::SourceKey> gone;
    for (const NotchNotification::SourceKey &key : withdrawn) {
        // A key still held by a remaining row, such as a rewritten copy, is not reported, nor is
        // one lacking a bundle or both title and body.
        if (!key.bundle.isEmpty() && (!key.title.isEmpty() || !key.body.isEmpty()) && !still.contains(key))
            gone.insert(key);
    }
    if (gone.isEmpty())
        return;
    noteEvent(
        QStringLiteral("%1 notifica/e tolta/e dal Centro Notifiche (lette altrove?) → via dal notch").arg(gone.size()));
    if (onRemoved)
        onRemoved(gone);
}

void NotificationWatcher::watchFiles(const QString &databasePath)
{
    const QString folder = QFileInfo(databasePath).path();
    for (const QString &path : {folder, databasePath, databasePath + QStringLiteral("-wal")}) {
        // A path that still has a live source is skipped, so repeated calls add only the missing
        // watches.
        if (m_fileSources.contains(path) && m_fileSources.value(path))
            continue;
        FileEventSource *source = FileEventSource::watch(
            path,
            [this, path, folder, databasePath](FileEventSource::Events events) {
                // The handler is told only whether the event was a deletion or a rename.
                handleFileEvent(path, events & (FileEventSource::Delete | FileEventSource::Rename), folder,
                                databasePath);
            },
            this);
        if (source)
            m_fileSources.insert(path, source);
        else
            m_fileSources.remove(path); // e.g. no "-wal" yet: the folder's events arm it later
    }
}

void NotificationWatcher::cancelFileSource(const QString &path)
{
    // take() removes the entry, so watchFiles will arm the path again later.
    if (QPointer<FileEventSource> source = m_fileSources.take(path)) {
        source->cancel();
        source->deleteLater(); // possibly from inside its own handler
    }
}

void NotificationWatcher::handleFileEvent(const QString &watchedPath, bool deletedOrRenamed, const QString &folder,
                                          const QString &databasePath)
{
    if (!m_database.isOpen())
        return;
    if (deletedOrRenamed) {
        // The file was replaced or removed: its source is dropped and, after rearmDelay, the path
        // is watched again.
        cancelFileSource(watchedPath);
        rearmAfterRecreation();
        return;
    }
    if (watchedPath == folder)
        watchFiles(databasePath); // a "-wal" file created since gets its watcher
    // Events that arrive while a poll is pending are folded into it.
    if (!m_pollScheduled) {
        m_pollScheduled = true;
        pollAfterFileEvent();
    }
}

Task NotificationWatcher::pollAfterFileEvent()
{
    co_await sleepFor(fileEventDelay, this, m_scheduler); // a burst of writes ends in one poll
    // Cleared before polling, so writes during the poll schedule another one.
    m_pollScheduled = false;
    poll(QStringLiteral("file"));
}

Task NotificationWatcher::rearmAfterRecreation()
{
    co_await sleepFor(rearmDelay, this, m_scheduler);
    // The connection may have closed or restarted during the wait.
    if (m_databasePath.isEmpty() || !m_database.isOpen())
        co_return;
    watchFiles(m_databasePath);
    poll(QStringLiteral("file ricreato"));
}
