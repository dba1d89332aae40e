#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Support/Date.h"

#include <QByteArray>
#include <QString>
#include <optional>

// How one row of the Notification Center `record` table is read: its property-list blob becomes
// a card record, its own date is found, its content is summarised so that rewrites can be told
// from mere touches, its age is classed, and keys identify it for withdrawal and de-duplication.
// Pure functions apart from the installed-application lookups.

// One fetched row.
struct NotificationRow
{
    qint64 id = 0;                   // rec_id
    std::optional<QString> bundleID; // app.identifier of the row's application
    std::optional<QByteArray> data;  // record.data
};

// The age class of a row's date.
struct RowAge
{
    bool dated = false;  // plausible: under 3650 days old and under a day ahead
    bool recent = false; // at most 600 s old, or undated
    bool fresh = false;  // under 120 s old; never for an undated row
    bool operator==(const RowAge &) const = default;
};

// The card of a record blob, or none when it is no dictionary or has neither title, subtitle nor
// body. `bundleID` is the row's application; the record's own "app" wins when it is installed.
// The card is dated `now`, the moment of decoding.
std::optional<NotchNotification> decodeRecord(const std::optional<QByteArray> &data,
                                              const std::optional<QString> &bundleID, Date now);

// The record's own "date" (a date or a number), as seconds since 2001.
std::optional<double> decodeDate(const std::optional<QByteArray> &data);

// A summary that changes when the notification's sender, texts or date change.
QString contentSignature(const NotificationRow &row);

// `date` and `now` in seconds since 2001; a date of 0 means "none".
RowAge rowAge(double date, double now);

NotchNotification::SourceKey sourceKey(const NotchNotification &record);

// Bundle identifier (or `fallback`), title and body, unchanged, joined with "|".
QString dedupKey(const NotchNotification &record, const QString &fallback);

// The blob's shape for diary lines, never its texts: "chiavi: app,date,req | req: body,titl".
QString describeRecord(const std::optional<QByteArray> &data);
