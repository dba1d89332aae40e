#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notifications/NotificationDatabase.h"
#include "Notifications/NotificationRecordDecoding.h"

#include <QList>
#include <QString>

// The pure steps of one poll of the notification database, apart from reading it: which rows
// changed since the last marks, and what a changed row counts as. NotificationWatcher::poll runs
// them in this order and acts on their answers.

struct MarksDiff
{
    // The marks after this poll: the table's rows now, keeping what was known of unchanged rows.
    NotificationMarks next;
    // New or changed rows to look at, newest first (date, then id), at most the limit; the rest
    // keep their fresh marks in `next` and are never looked at.
    QList<qint64> changed;
    // Source keys of rows that decoded when last seen and are gone now.
    QList<NotchNotification::SourceKey> withdrawn;
};

// A row is unchanged while its date and blob size are.
MarksDiff diffMarks(const NotificationMarks &known, const NotificationMarks &current, int maxChanged);

// What a changed row is, compared with what was known of it before this poll.
struct RowClass
{
    enum class Kind {
        newRow,          // not known before: shown when recent
        redated,         // a later date: shown when recent
        rewritten,       // known, never looked at, not redated: shown only when fresh
        replaced,        // its content changed: shown
        touched,         // same content, only moved or resized: never shown
        unreadable,      // does not decode, and did not look like this before: a diary line
        stillUnreadable, // does not decode, as before: nothing to say
    };

    Kind kind = Kind::touched;
    bool candidate = false; // may become a card

    // The diary's word for a candidate ("riga nuova", …); "" for the others.
    QString name() const;
    bool operator==(const RowClass &) const = default;
};

// `prior` is the row's mark before this poll (nullptr for a new row), `stamp` its date now,
// `content` its content signature now, `decodes` whether its blob gave a card.
RowClass classifyRow(const NotificationRowMark *prior, double stamp, const QString &content, bool decodes,
                     const RowAge &age);
