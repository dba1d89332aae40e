#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notifications/NotificationRecordDecoding.h"
#include "Support/SqliteReader.h"

#include <QList>
#include <QSet>
#include <QString>
#include <map>
#include <optional>

// What the reader knows of one row of the `record` table between polls.
struct NotificationRowMark
{
    double stamp = 0;               // the row's date (seconds since 2001) from the date columns; 0 for none
    qint64 size = 0;                // byte length of the row's blob; 0 for none
    std::optional<QString> content; // content signature, once looked at
    std::optional<NotchNotification::SourceKey> key; // source key, when the row decodes
};

// Marks by rec_id, in id order.
using NotificationMarks = std::map<qint64, NotificationRowMark>;

// The read-only connection to the Notification Center database and the queries the reader runs
// on it. The schema belongs to the system; only `record` (rec_id, app_id, data and any of
// request_date, request_last_date, delivered_date) and `app` (app_id, identifier) are relied on.
class NotificationDatabase
{
public:
    static constexpr int busyTimeoutMilliseconds = 250;

    // Opens read-only with the busy time-out and reads which date columns exist.
    std::optional<SqliteReader::OpenError> open(const QString &path);
    void close();
    bool isOpen() const { return m_reader.isOpen(); }
    QString path() const { return m_reader.path(); }

    // The SQL expression giving a row's date: request_date and request_last_date (their
    // maximum when both exist), else delivered_date, else "0".
    QString stampExpression() const { return m_stampExpression; }
    static QString stampExpressionFor(const QSet<QString> &columns);

    struct MarksRead
    {
        std::optional<NotificationMarks> marks; // none when the query failed
        bool prepareFailed = false;
        QString error; // SQLite's message when the query failed
    };
    // rec_id, date and blob length of every row: the cheap query of every poll.
    MarksRead readMarks() const;

    // The rows with these ids (every row without a list), as SQLite returns them; rows that
    // can't be read are left out.
    QList<NotificationRow> fetchRows(const std::optional<QList<qint64>> &ids = std::nullopt) const;

    const SqliteReader &reader() const { return m_reader; }

private:
    SqliteReader m_reader;
    QString m_stampExpression = QStringLiteral("0");
};
