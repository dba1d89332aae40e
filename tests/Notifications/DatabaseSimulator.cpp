/*
 * Drives a python3 helper started with --serve through its standard input and output, one JSON
 * object per line each way. Each method builds a command object with a "cmd" field and sends it
 * through run. run writes the command, waits for a single answer line, parses it, and fails the
 * test unless "ok" is true. The constructor starts the process; the destructor closes its input
 * and waits up to five seconds before killing it.
 */
#include "DatabaseSimulator.h"

#include "support/TestSupport.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

DatabaseSimulator::DatabaseSimulator(QString databasePath) : m_path(std::move(databasePath))
{
    // The helper's stderr goes to the test's own stderr, so stdout carries only answers.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {testToolPath(QStringLiteral("notification_db_sim.py")), m_path, QStringLiteral("--serve")});
    EXPECT_TRUE(m_process.waitForStarted(10000)) << m_process.errorString().toStdString();
}

DatabaseSimulator::~DatabaseSimulator()
{
    // Closing stdin marks the end of commands, and the helper is given five seconds to exit on its
    // own.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
}

QJsonObject DatabaseSimulator::run(const QJsonObject &command)
{
    // The trailing newline ends the command, since the helper reads one line per command.
    m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    m_process.waitForBytesWritten(5000);
    // Data can arrive in pieces, so reading waits until a whole line is buffered; a 10-second
    // silence records a failure and returns an empty object.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000)) {
            ADD_FAILURE() << "the simulator did not answer " << QJsonDocument(command).toJson().toStdString();
            return {};
        }
    }
    // A line that is not a JSON object parses to an empty object, whose missing "ok" fails the
    // check.
    const QJsonObject answer = QJsonDocument::fromJson(m_process.readLine()).object();
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

void DatabaseSimulator::create(const QJsonArray &dateColumns)
{
    QJsonObject command{{"cmd", "create"}};
    // date_columns is sent only when columns are given.
    if (!dateColumns.isEmpty())
        command.insert(QStringLiteral("date_columns"), dateColumns);
    run(command);
}

QList<qint64> DatabaseSimulator::insert(const QString &app, const QString &title, const QString &body, double date,
                                        QJsonObject extra)
{
    // The fixed keys are written over extra, so any same-named field in extra is replaced.
    extra.insert(QStringLiteral("cmd"), QStringLiteral("insert"));
    extra.insert(QStringLiteral("app"), app);
    extra.insert(QStringLiteral("title"), title);
    extra.insert(QStringLiteral("body"), body);
    extra.insert(QStringLiteral("date"), date);
    QList<qint64> ids;
    // A missing rec_ids answer gives an empty list.
    for (const QJsonValue &id : run(extra).value(QStringLiteral("rec_ids")).toArray())
        ids.append(id.toInteger());
    return ids;
}

void DatabaseSimulator::redate(qint64 id, double date)
{
    run({{"cmd", "redate"}, {"rec_id", id}, {"date", date}});
}

void DatabaseSimulator::rewrite(qint64 id, QJsonObject fields)
{
    fields.insert(QStringLiteral("cmd"), QStringLiteral("rewrite"));
    fields.insert(QStringLiteral("rec_id"), id);
    run(fields);
}

void DatabaseSimulator::remove(const QList<qint64> &ids)
{
    QJsonArray list;
    for (qint64 id : ids)
        list.append(id);
    run({{"cmd", "delete"}, {"rec_ids", list}});
}

double DatabaseSimulator::burst(int count)
{
    // Returns the helper's elapsed_ms, or 0 if the answer lacks it.
    return run({{"cmd", "burst"}, {"count", count}}).value(QStringLiteral("elapsed_ms")).toDouble();
}

void DatabaseSimulator::replace(const QJsonArray &rows, bool corrupt)
{
    run({{"cmd", "replace"}, {"rows", rows}, {"corrupt", corrupt}});
}

void DatabaseSimulator::close()
{
    run({{"cmd", "close"}});
}
