#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <optional>

// The user defaults: a typed key/value store kept as one JSON object on disk, so Bool, number,
// string, array and dictionary stay apart (switch rules depend on a value's stored type).
// Every change is written at once, atomically. A file that can't be parsed is moved aside to
// "<file>.corrupt" and the store starts empty, so a damaged file never stops the application.
class Defaults : public QObject
{
    Q_OBJECT
public:
    explicit Defaults(QString filePath, QObject *parent = nullptr);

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

    QString filePath() const { return m_filePath; }
    // Set when the file on disk was unreadable at load and was moved aside.
    QString recoveredCorruptFile() const { return m_corruptCopy; }

Q_SIGNALS:
    void changed(const QString &key);

private:
    void load();
    bool save();

    QString m_filePath;
    QJsonObject m_values;
    QString m_corruptCopy;
};
