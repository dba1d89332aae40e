// The Mail and Outlook store readers of AppMessageReader: the newest unread mails above the
// store's baseline, with queries adapted to the columns the installed store version has.
#include "Notifications/AppMessageReader.h"

#include "Notifications/StoreReading.h"
#include "Support/Date.h"
#include "Support/UnicodeText.h"

#include <QCoreApplication>
#include <cmath>

// One candidate mail from either store; readMailRow and readOutlookRow both fill it, so
// readMailStore can filter and build the card the same way for Mail and Outlook.
struct AppMessageReader::MailRow
{
    // Row id in the store; the queries return ids above the baseline in descending order, and
    // readMailStore hands each id to markShown.
    qint64 id = 0;
    QString sender;
    QString subject;
    QString summary; // Outlook: the preview
};

namespace {

// Returns part when the table has the column and fallback (empty by default) when it does not, so
// a clause naming a missing column is left out instead of making prepare fail.
QString optionalPart(const QSet<QString> &columns, const QString &column, const QString &part,
                     const QString &fallback = QString())
{
    return columns.contains(column) ? part : fallback;
}

// The selected columns come in a fixed order: id, address, comment, subject, summary, date.
// readMailRow reads them by that index. Without a "summary" column, the fifth value becomes NULL
// and the summaries join is dropped. Without "read" or "deleted", that filter is simply not
// applied.
QString mailQuery(const QSet<QString> &cols)
{
    const QString summary = QStringLiteral("summary");
    return QStringLiteral("SELECT m.ROWID, a.address, a.comment, s.subject, ")
        + optionalPart(cols, summary, QStringLiteral("su.summary"), QStringLiteral("NULL"))
        + QStringLiteral(", m.date_received\nFROM messages m\nLEFT JOIN addresses a ON a.ROWID = m.sender\n"
                         "LEFT JOIN subjects s ON s.ROWID = m.subject\n")
        + optionalPart(cols, summary, QStringLiteral("LEFT JOIN summaries su ON su.ROWID = m.summary"))
        + QStringLiteral("\nWHERE m.ROWID > ?1 ")
        + optionalPart(cols, QStringLiteral("read"), QStringLiteral("AND IFNULL(m.read, 0) = 0")) + QStringLiteral(" ")
        + optionalPart(cols, QStringLiteral("deleted"), QStringLiteral("AND IFNULL(m.deleted, 0) = 0"))
        + QStringLiteral("\nORDER BY m.ROWID DESC LIMIT 10");
}

// The Outlook query selects id, sender list, subject and preview in the order readOutlookRow reads
// them. A missing sender list or preview column becomes NULL, and a missing read flag drops the
// unread filter.
QString outlookQuery(const QSet<QString> &cols)
{
    return QStringLiteral("SELECT Record_RecordID, ")
        + optionalPart(cols, QStringLiteral("Message_SenderList"), QStringLiteral("Message_SenderList"),
                       QStringLiteral("NULL"))
        + QStringLiteral(", Message_NormalizedSubject,\n       ")
        + optionalPart(cols, QStringLiteral("Message_Preview"), QStringLiteral("Message_Preview"),
                       QStringLiteral("NULL"))
        + QStringLiteral("\nFROM Mail WHERE Record_RecordID > ?1 ")
        + optionalPart(cols, QStringLiteral("Message_ReadFlag"), QStringLiteral("AND IFNULL(Message_ReadFlag, 0) = 0"))
        + QStringLiteral("\nORDER BY Record_RecordID DESC LIMIT 10");
}

// Outlook trims only spaces from a display name, keeping line breaks.
QString trimmedOfSpaces(const QString &text)
{
    // Only spaces are stripped, from both ends. For example, "  Ann\n  " keeps its line break and
    // becomes "Ann\n". A string of spaces only ends with start equal to end and gives an empty
    // string.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

} // namespace

// Mail dates may count from 1970 or from 2001. The row passes if its date lies within
// mailWindowSeconds of now measured either way. Otherwise it is skipped without touching rows.
void AppMessageReader::readMailRow(const SqliteStatement &statement, QList<MailRow> &rows) const
{
    // Mail keeps its dates in seconds since 1970 or since 2001, depending on the version.
    const double received = statement.real(5);
    const double now = now2001();
    const bool recent =
        std::abs(Date(now).toUnix() - received) < mailWindowSeconds || std::abs(now - received) < mailWindowSeconds;
    if (!recent)
        return;
    MailRow row;
    row.id = statement.int64(0);
    // The sender prefers the address comment (column 2), then the bare address (column 1), then
    // the store label when both are NULL.
    row.sender = columnText(statement, 2).value_or(columnText(statement, 1).value_or(mailLabel));
    row.subject = columnText(statement, 3).value_or(QString());
    row.summary = columnText(statement, 4).value_or(QString());
    rows.append(row);
}

void AppMessageReader::readOutlookRow(const SqliteStatement &statement, QList<MailRow> &rows) const
{
    // The first entry of the semicolon-separated list is used. Its text before '<' is taken as the
    // name, with outer spaces trimmed, so an entry shaped "Name <address>" gives "Name". A NULL
    // list yields the store label as sender.
    const QString list = columnText(statement, 1).value_or(outlookLabel);
    const QString first = list.section(QLatin1Char(';'), 0, 0);
    const QString name = trimmedOfSpaces(first.section(QLatin1Char('<'), 0, 0));
    MailRow row;
    row.id = statement.int64(0);
    // When nothing stands before '<', or the trimmed name is empty, the whole first entry is shown
    // instead.
    row.sender = name.isEmpty() ? first : name;
    row.subject = columnText(statement, 2).value_or(QString());
    row.summary = columnText(statement, 3).value_or(QString());
    rows.append(row);
}

std::optional<AppMessageReader::Result> AppMessageReader::readMail(const QString &bundleIdentifier)
{
    return readMailStore(bundleIdentifier, false);
}

std::optional<AppMessageReader::Result> AppMessageReader::readOutlook(const QString &bundleIdentifier)
{
    return readMailStore(bundleIdentifier, true);
}

// Both stores follow one path. It finds the store, takes a first baseline for Outlook, checks the
// required columns, and reads up to ten rows above the baseline. It keeps the ids markShown
// accepts and builds one card from the newest of them, counting all kept mails.
std::optional<AppMessageReader::Result> AppMessageReader::readMailStore(const QString &bundleIdentifier, bool outlook)
{
    const QString key = outlook ? outlookKey : mailKey;
    const QString label = outlook ? outlookLabel : mailLabel;
    // When the store path cannot be found, the call ends with no card and sets no status here.
    const std::optional<QString> path = outlook ? outlookStorePath() : mailStorePath();
    if (!path)
        return std::nullopt;

    // Outlook has no time window: without a baseline every old unread mail would count as new.
    // The notification's own text makes this one card.
    if (outlook && !baseline(key)) {
        takeBaseline(key, label, *path);
        return std::nullopt;
    }

    std::optional<SqliteReader> database = openDatabase(*path, label);
    if (!database)
        return std::nullopt;

    // The column set decides both the required-column check below and which optional parts the
    // query builders include.
    const QSet<QString> cols = tableColumns(*database, outlook ? QStringLiteral("Mail") : QStringLiteral("messages"));
    const QStringList required = outlook
        ? QStringList{QStringLiteral("Record_RecordID"), QStringLiteral("Message_NormalizedSubject")}
        : QStringList{QStringLiteral("sender"), QStringLiteral("subject"), QStringLiteral("date_received")};
    for (const QString &column : required) {
        if (!cols.contains(column)) {
            // A store missing any required column is not queried; the status reports how many
            // columns the table had.
            setStatus(label, QStringLiteral("schema non riconosciuto (%1 colonne)").arg(cols.size()));
            return std::nullopt;
        }
    }

    QList<MailRow> rows;
    SqliteStatement statement = database->prepare(outlook ? outlookQuery(cols) : mailQuery(cols));
    if (statement.isValid()) {
        // Mail has no forced baseline, so without one 0 is bound and every row id qualifies. The
        // unread and deleted filters and the date window in readMailRow then do the limiting.
        statement.bind(1, baseline(key).value_or(0));
        while (statement.next()) {
            if (outlook)
                readOutlookRow(statement, rows);
            else
                readMailRow(statement, rows);
        }
        // A failed step or prepare is recorded through noteFailure. Rows read before a failure are
        // still used, and the empty-result status shows the recorded error.
        if (!statement.finishedNormally())
            noteFailure(*database);
    } else {
        noteFailure(*database);
    }
    statement.finalize();

    QList<MailRow> kept;
    for (const MailRow &row : std::as_const(rows)) {
        // Only rows for which markShown returns true are kept, preserving the query's descending
        // id order.
        if (markShown(key, row.id))
            kept.append(row);
    }
    if (kept.isEmpty()) {
        // The status ends with the last recorded error, or "ok" when none was noted.
        setStatus(label,
                  QStringLiteral("nessuna email nuova al suono · ") + m_lastError.value_or(QStringLiteral("ok")));
        return std::nullopt;
    }

    // Because order is preserved, the first kept row has the highest id.
    const MailRow &newest = kept.first();
    const QString subject =
        newest.subject.isEmpty() ? QCoreApplication::translate("AppMessageReader", "(senza oggetto)") : newest.subject;
    const QString text = trimmedText(newest.summary);
    // For example, subject "Hi" with summary "See you" gives "Hi · See you". With an empty summary
    // the body is just the subject, or the translated placeholder when the subject is empty too.
    const QString body = text.isEmpty() ? subject : subject + QStringLiteral(" · ") + text;

    Result result{readerCard(bundleIdentifier, newest.sender, body), int(kept.size()), {}};
    // The subtitle takes the raw subject, so it stays empty rather than showing the placeholder.
    result.notification.subtitle = newest.subject;
    // texts holds one sender per kept mail, newest first, so its length matches the count passed
    // to the Result.
    for (const MailRow &row : std::as_const(kept))
        result.texts.append(row.sender);
    setStatus(label, QStringLiteral("email letta al suono (%1)").arg(kept.size()));
    return result;
}
