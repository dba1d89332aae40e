#pragma once

#include "Support/Scheduler.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <optional>

// The user defaults: a typed key/value store kept as one JSON object on disk, so Bool, number,
// string, array and dictionary stay apart (switch rules depend on a value's stored type).
// A file that can't be parsed, or is no regular file (a FIFO, a device, a link to one), or is
// larger than `maximumFileBytes`, is moved aside to "<file>.corrupt" and the store starts empty,
// so a damaged file never stops the application; the earlier damaged copies move to
// "<file>.corrupt.1" … ".corrupt.4". The file is opened without blocking and never read past the
// cap. A link is the user's own choice and is followed: the file it points to is read and written
// (the link stays), and keeps its mode, as any existing file does (PrivateFiles).
//
// Writing: a change is seen by every reader in this process at once, but reaches the disk
// `writeDelay` later on the shared Scheduler, together with every other change made meanwhile,
// as one atomic replace of the whole file (a burst of changes costs one durable write). Pending
// changes are also written by flush(), when the application is about to quit, and when the store
// is destroyed; a termination signal becomes a normal quit (TerminationSignals), so it flushes too.
// Main thread only.
class Defaults : public QObject
{
    Q_OBJECT
public:
    static constexpr double writeDelay = 0.5; // seconds
    static constexpr qint64 maximumFileBytes = 32 * 1024 * 1024;
    static constexpr int keptCorruptCopies = 5;

    // `delay`: how long changes wait to be written together (tests and fixtures choose theirs).
    explicit Defaults(QString filePath, QObject *parent = nullptr) : Defaults(std::move(filePath), writeDelay, parent)
    {
    }
    Defaults(QString filePath, double delay, QObject *parent = nullptr);
    ~Defaults() override;

    // The application's store (in the XDG config folder) unless replaced.
    static Defaults &shared();
    // Tests install their own store; nullptr restores the application's.
    static void setShared(Defaults *defaults);
    static QString defaultFilePath();

    QJsonValue value(const QString &key) const; // Undefined when missing
    bool contains(const QString &key) const { return m_values.contains(key); }
    QStringList keys() const { return m_values.keys(); }
    void set(const QString &key, const QJsonValue &value);
    void remove(const QString &key);

    // A Bool switch: the stored value when it is a Bool, else `defaultValue`.
    bool boolSwitch(const QString &key, bool defaultValue) const;
    // The platform's Bool reading: missing → false; numbers are true when non-zero; strings
    // "yes"/"true"/"1" (any case) are true.
    bool platformBool(const QString &key) const;
    std::optional<bool> boolValue(const QString &key) const;
    std::optional<double> number(const QString &key) const;
    std::optional<QString> string(const QString &key) const;
    std::optional<QJsonArray> array(const QString &key) const;
    std::optional<QJsonObject> dictionary(const QString &key) const;

    // Writes pending changes now; false when the file could not be written (the changes stay
    // pending and are written with the next change, flush, quit or the store's end).
    bool flush();
    bool hasPendingWrite() const { return m_dirty; }

    QString filePath() const { return m_filePath; }
    // Set when the file on disk was unreadable at load and was moved aside.
    QString recoveredCorruptFile() const { return m_corruptCopy; }

Q_SIGNALS:
    void changed(const QString &key);

private:
    void load();
    void setAside();
    // The newest damaged copy is age 0.
    QString corruptCopyPath(int age) const;
    bool save();
    void changedValue(const QString &key);
    void scheduleWrite();
    bool writePending();

    QString m_filePath;
    double m_delay;
    QJsonObject m_values;
    QString m_corruptCopy;
    bool m_dirty = false;          // memory differs from the file
    bool m_writeScheduled = false; // a delayed write is waiting on the Scheduler
    TimerId m_writeTimer = 0;
};
