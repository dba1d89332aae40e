#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Support/Backoff.h"
#include "Support/Diary.h"
#include "Support/Scheduler.h"
#include "Support/Task.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class LineProcess;
class PathWatch;

// Follows the notification daemon's entries in the system log: runs the log tool as a child
// process streaming newline-delimited JSON and reports, as they happen,
// - a notification being presented (the sender's bundle identifier), before the database has it;
// - a notification's text when the log shows it, as a finished card paired with its presentation;
// - the daemon saving its database, so that the database reader looks at once.
// It also keeps the diary that the whole notification road writes its decisions into.
//
// While the owner wants it running, the tool restarts 5 s after it ends, then after twice the last
// wait up to 5 min while it keeps ending without a line (once it delivers a line the wait is 5 s
// again). A tool that is not there (every system but a Mac, unless a stand-in is configured) is
// launched again only when something appears in its folder: no timer runs for it. Everything
// runs on the main thread; callbacks are called synchronously while one line is handled.
class NotificationLogWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr double restartDelay = 5.0;
    static constexpr double longestRestartDelay = 300.0;
    static constexpr double pairingWindow = 20.0;
    static constexpr double duplicateWindow = 30.0;
    static constexpr int diaryLines = 30;
    static constexpr qsizetype maxLineBytes = 1'000'000;

    explicit NotificationLogWatcher(Scheduler &scheduler = Scheduler::shared(), QObject *parent = nullptr);
    ~NotificationLogWatcher() override;

    // Set by the owner before start().
    std::function<void(const QString &bundleIdentifier)> onPresent;
    std::function<void(const NotchNotification &card)> onContent;
    std::function<void()> onDatabaseSaved;

    // The log tool's arguments, predicate included, in order.
    static QStringList arguments();
    static QString predicate();

    // Wants the stream running and launches the tool unless it already runs.
    void start();
    // Stops the tool and any pending restart; the pairing maps and the diary stay.
    void stop();

    // One diary line, time-stamped; the owner writes its intake decisions here too.
    void log(const QString &text);
    // The log-stream section of the diagnostics report.
    QString diagnosticsText() const;

    // One line of the tool's output, as the running tool delivers it (replays may feed lines too).
    void handleLine(const QByteArray &line);

    // "Log di sistema: …": off, listening, not started, ended and restarting, needs an administrator.
    QString statusText() const { return m_statusText; }
    // Whether the log shows notification texts: none seen yet, visible, or hidden.
    QString contentStatus() const { return m_contentStatus; }
    QStringList events() const { return m_diary.lines(); }
    bool wantsRunning() const { return m_wantsRunning; }
    bool hasProcess() const { return m_hasProcess; }
    bool isRestartPending() const { return m_restart.isWaiting(); }
    // The tool is missing and its folder is watched for it.
    bool isWaitingForTool() const { return m_toolWatch != nullptr; }

private:
    struct StoredContent
    {
        NotchNotification card;
        Date at;
    };

    void launch();
    void scheduleRestart();
    void waitForTool(const QString &error);
    void processExited(int exitStatus);
    void handlePresentation(const QString &message);
    void handleText(const QString &message);

    Scheduler &m_scheduler;
    QHash<QString, StoredContent> m_contents;
    QHash<QString, Date> m_presentedWithoutContent;
    QString m_contentStatus;
    QString m_statusText;
    LineProcess *m_process = nullptr;
    bool m_hasProcess = false;
    bool m_wantsRunning = false;
    bool m_runAnswered = false;
    Backoff m_restart;
    std::unique_ptr<PathWatch> m_toolWatch;
    QHash<QString, Date> m_recent;
    Diary m_diary;
};
