#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

// Drives tests/tools/notification_db_sim.py in serve mode: a separate process that writes the
// Notification Center database the way the daemon does, while the reader under test watches.
// Each call waits for the simulator's answer, so when it returns the change is committed.
class DatabaseSimulator
{
public:
    explicit DatabaseSimulator(QString databasePath);
    ~DatabaseSimulator();

    QString path() const { return m_path; }

    // Sends one command; fails the test when the simulator reports an error.
    QJsonObject run(const QJsonObject &command);

    void create(const QJsonArray &dateColumns = {});
    // One row (or `count` rows in one commit, titles numbered) of `app`, dated `date`.
    QList<qint64> insert(const QString &app, const QString &title, const QString &body, double date,
                         QJsonObject extra = {});
    void redate(qint64 id, double date);
    void rewrite(qint64 id, QJsonObject fields);
    void remove(const QList<qint64> &ids);
    double burst(int count); // answers the milliseconds the writes took
    void replace(const QJsonArray &rows, bool corrupt = false);
    // Closes the writer's connection as the daemon does when it saves; the next command reopens.
    void close();

private:
    QString m_path;
    QProcess m_process;
};
