// The reader's history of an application's notifications and its diagnostics section: both
// read the open database beside the polling, neither changes any state.

#include "Notifications/NotificationWatcher.h"

#include "Platform/FileProbe.h"

#include <QLocale>
#include <cerrno>

namespace {

// Formats the date in the local time zone as day, abbreviated month and year in the current
// locale, then a 24-hour time with seconds, joined by a comma.
QString shortDateTime(Date date)
{
    const QDateTime local = date.toLocalDateTime();
    return QLocale().toString(local.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ")
        + local.time().toString(QStringLiteral("HH:mm:ss"));
}

// Fixed to three decimals, so the second counts of the newest mark and of the clock line up in the
// report.
QString plainNumber(double value)
{
    return QString::number(value, 'f', 3);
}

// WHERE clause shared by the two diagnostics queries below. It matches identifiers by substring
// with LIKE, which SQLite compares without case for ASCII letters by default.
const QString kWatchedApps = QStringLiteral("WHERE a.identifier LIKE '%anthropic%' OR a.identifier LIKE '%claude%'\n"
                                            "   OR a.identifier LIKE '%xcode%' OR a.identifier LIKE '%whatsapp%'");

} // namespace

// Returns up to limit messages from one application, newest first, optionally only those with
// exactly the given title. The query reads at most 300 rows, and rows that fail to decode or whose
// title differs are skipped. So fewer than limit may come back, and any limit above 300 is never
// reached.
QList<StackMessage> NotificationWatcher::history(const QString &bundleIdentifier, const std::optional<QString> &title,
                                                 int limit) const
{
    QList<StackMessage> messages;
    // An empty title filter gives an empty list rather than meaning "no filter"; a closed database
    // gives one too.
    if (!m_database.isOpen() || (title && title->isEmpty()))
        return messages;
    // The stamp expression is pasted twice, as selected column 2 and as the sort key, so the order
    // and the reported time come from the same value.
    const QString stamp = m_database.stampExpression();
    // The identifier is bound, never pasted into the statement.
    SqliteStatement statement =
        m_database.reader().prepare(QStringLiteral("SELECT a.identifier, r.data, ") + stamp + QStringLiteral("\n")
                                    + QStringLiteral("FROM record r JOIN app a ON a.app_id = r.app_id\n")
                                    + QStringLiteral("WHERE lower(a.identifier) = ?1\n") + QStringLiteral("ORDER BY ")
                                    + stamp + QStringLiteral(" DESC, r.rec_id DESC LIMIT 300"));
    // Checked after preparing, so a failed statement and a limit of zero or less both give an
    // empty list.
    if (!statement.isValid() || limit <= 0)
        return messages;
    // The column is compared through lower(), so the bound value is lowercased to match whatever
    // case the caller passes.
    statement.bind(1, bundleIdentifier.toLower());
    // One instant for the whole read: it goes to every decodeRecord call and is the last fallback
    // date.
    const Date now = m_scheduler.now();
    while (messages.size() < limit && statement.next()) {
        const std::optional<QByteArray> data = statement.blob(1);
        const std::optional<NotchNotification> record = decodeRecord(data, statement.text(0), now);
        if (!record || (title && record->title != *title))
            continue;
        // A stamp of zero, below zero or NaN fails the test, and the date decoded from the record
        // blob is used instead. If that is missing too, the message is dated now. Example: stamp 0
        // and no date in the blob leave seconds at 0, so Date(now) is stored.
        double seconds = statement.real(2);
        if (!(seconds > 0))
            seconds = decodeDate(data).value_or(0);
        messages.append(StackMessage{record->title, record->body, seconds > 0 ? Date(seconds) : now});
    }
    return messages;
}

// Builds a multi-line report. It always lists the readability of every candidate path. When a
// database is open and its path known, it adds whether the file is still the one opened, the table
// schemas, the tracked marks, the logged events, the watched applications and the newest rows.
// Rows show only an id, identifier, readability and describeRecord's summary, never decoded titles
// or bodies.
QString NotificationWatcher::diagnosticsReport() const
{
    QStringList lines{QStringLiteral("Quillanthor – diagnostica notifiche"), statusText(),
                      QStringLiteral("Percorsi candidati:")};
    for (const QString &path : databaseCandidates()) {
        // Opening and closing the file our connection holds would drop its locks (FileProbe.h).
        const int error = FileProbe::shared().checkReadable(path);
        QString state;
        if (error == 0)
            state = QStringLiteral("leggibile");
        else if (error == EPERM || error == EACCES)
            state = QStringLiteral("permesso negato");
        else
            state = QStringLiteral("non esiste (errno %1)").arg(error);
        lines.append(QStringLiteral("  ") + path + QStringLiteral(" → ") + state);
    }
    // Without an open database or a known path, the report ends after the path list.
    if (!m_database.isOpen() || m_databasePath.isEmpty())
        return lines.join(QLatin1Char('\n'));

    const SqliteReader &reader = m_database.reader();
    const QString stamp = m_database.stampExpression();
    const Date now = m_scheduler.now();

    lines.append(QStringLiteral("In uso: ") + m_databasePath);
    // Compares the path's current inode with the one recorded when the database was opened. A
    // replaced file shows "no" with both numbers; a path with no inode reports 0.
    const quint64 inode = FileProbe::shared().inode(m_databasePath).value_or(0);
    lines.append(QStringLiteral("File aperto ancora attuale: ")
                 + (inode == m_openedInode ? QStringLiteral("sì")
                                           : QStringLiteral("no (%1 → %2)").arg(m_openedInode).arg(inode)));

    lines.append(QStringLiteral("Schema:"));
    SqliteStatement schema = reader.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table'"));
    while (schema.next()) {
        if (std::optional<QString> sql = schema.text(0))
            lines.append(QStringLiteral("  ") + *sql);
    }

    lines.append(QStringLiteral("Ultima lettura: ") + m_lastSeen);
    // Marks stamped more than 60 seconds past now are only counted as future. newest is the
    // largest stamp among the rest, 0 when none remain. Example: stamps 100 and 500 with now at
    // 200 give future 1 and newest 100.
    double newest = 0;
    int future = 0;
    for (const auto &[id, mark] : m_marks) {
        if (mark.stamp > now.seconds() + 60)
            ++future;
        else
            newest = std::max(newest, mark.stamp);
    }
    lines.append(QStringLiteral("Righe seguite: %1 · più recente %2 · adesso %3 · righe con data nel futuro: %4")
                     .arg(m_marks.size())
                     .arg(plainNumber(newest), plainNumber(now.seconds()))
                     .arg(future));
    lines.append(QStringLiteral("Colonne data usate: ") + stamp);

    lines.append(QStringLiteral("Ultimi eventi letti:"));
    // The event section always has at least one line: a placeholder when the diary is empty,
    // otherwise each diary line indented.
    if (m_diary.lines().isEmpty())
        lines.append(QStringLiteral("  nessuno da quando è partito"));
    for (const QString &event : m_diary.lines())
        lines.append(QStringLiteral("  ") + event);

    lines.append(QStringLiteral("App registrate che contengono claude/anthropic/xcode/whatsapp:"));
    // The LEFT JOIN keeps applications that have no rows, which report a count of 0. A latest
    // value that is not above 0 prints "mai" instead of a date.
    SqliteStatement apps = reader.prepare(QStringLiteral("SELECT a.identifier, COUNT(r.rec_id), MAX(") + stamp
                                          + QStringLiteral(")\nFROM app a LEFT JOIN record r ON r.app_id = a.app_id\n")
                                          + kWatchedApps + QStringLiteral("\nGROUP BY a.app_id"));
    // A failed prepare prints the reader's error message instead of rows; the recent-rows query
    // below has no such check.
    if (!apps.isValid()) {
        lines.append(QStringLiteral("  errore: ") + reader.errorMessage());
    } else {
        int count = 0;
        while (apps.next()) {
            ++count;
            const double latest = apps.real(2);
            lines.append(QStringLiteral("  ") + apps.text(0).value_or(QStringLiteral("?")) + QStringLiteral(" · ")
                         + QString::number(apps.int64(1)) + QStringLiteral(" notifiche nel Centro Notifiche · ultima: ")
                         + (latest > 0 ? shortDateTime(Date(latest)) : QStringLiteral("mai")));
        }
        // Zero result rows means no registered application identifier matched the watched
        // patterns.
        if (count == 0)
            lines.append(QStringLiteral("  nessuna: macOS non ha mai ricevuto notifiche da queste app"));
    }

    lines.append(QStringLiteral("Ultime righe di Claude/Xcode/WhatsApp (senza contenuto):"));
    // The four newest rows of the watched applications, ordered and dated with the same stamp
    // fallback as history.
    SqliteStatement recent =
        reader.prepare(QStringLiteral("SELECT r.rec_id, a.identifier, r.data, ") + stamp
                       + QStringLiteral("\nFROM record r JOIN app a ON a.app_id = r.app_id\n") + kWatchedApps
                       + QStringLiteral("\nORDER BY ") + stamp + QStringLiteral(" DESC, r.rec_id DESC LIMIT 4"));
    while (recent.next()) {
        const std::optional<QByteArray> data = recent.blob(2);
        double seconds = recent.real(3);
        if (!(seconds > 0))
            seconds = decodeDate(data).value_or(0);
        // Decoding here only tests readability; the decoded record is thrown away, and
        // describeRecord supplies the shown summary.
        const bool readable = decodeRecord(data, recent.text(1), now).has_value();
        lines.append(QStringLiteral("  #%1 ").arg(recent.int64(0)) + recent.text(1).value_or(QStringLiteral("?"))
                     + QStringLiteral(" · ") + shortDateTime(Date(seconds)) + QStringLiteral(" → ")
                     + (readable ? QStringLiteral("leggibile") : QStringLiteral("NON leggibile"))
                     + QStringLiteral(" · ") + describeRecord(data));
    }

    lines.append(QStringLiteral("Ultime 5 righe nel database (senza contenuto):"));
    // The five newest rows of any application. The LEFT JOIN keeps rows whose app is missing; a
    // row without identifier text prints "?".
    SqliteStatement last = reader.prepare(QStringLiteral("SELECT r.rec_id, a.identifier, r.data\n"
                                                         "FROM record r LEFT JOIN app a ON a.app_id = r.app_id\n"
                                                         "ORDER BY ")
                                          + stamp + QStringLiteral(" DESC, r.rec_id DESC LIMIT 5"));
    if (!last.isValid()) {
        lines.append(QStringLiteral("  errore: ") + reader.errorMessage());
    } else {
        while (last.next()) {
            const std::optional<QByteArray> data = last.blob(2);
            const bool readable = decodeRecord(data, last.text(1), now).has_value();
            lines.append(QStringLiteral("  #%1 ").arg(last.int64(0)) + last.text(1).value_or(QStringLiteral("?"))
                         + QStringLiteral(" → ")
                         + (readable ? QStringLiteral("leggibile") : QStringLiteral("NON leggibile"))
                         + QStringLiteral(" · ") + describeRecord(data));
        }
    }
    return lines.join(QLatin1Char('\n'));
}
