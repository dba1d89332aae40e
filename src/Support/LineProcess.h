#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <functional>

// Splits a byte stream into lines at line feeds. A partial line waits for its line feed; one
// that grows past the limit without a line feed is discarded whole and reading goes on.
class LineSplitter
{
public:
    explicit LineSplitter(qsizetype maxPendingBytes = 1'000'000) : m_maxPending(maxPendingBytes) {}

    // Appends `bytes` and hands every complete line (without its line feed) to `line`, in order.
    void feed(const QByteArray &bytes, const std::function<void(const QByteArray &)> &line);
    void clear() { m_buffer.clear(); }
    qsizetype pendingBytes() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
    qsizetype m_maxPending;
};

// A child process read line by line on the main thread: standard output and standard error
// arrive merged on one stream, as a tool's own error text belongs with its entries.
//
// Contract:
// - The program and its arguments are passed as a list, never through a shell.
// - Exactly one of onStartFailed or onExited follows every start(), later, on the main thread;
//   onStarted comes first when the launch works. Reports of a process that was terminate()d
//   are not delivered, so the owner never hears from a process it already let go.
// - Destroying the object kills a running child.
class LineProcess : public QObject
{
    Q_OBJECT
public:
    explicit LineProcess(QObject *parent = nullptr);
    ~LineProcess() override;

    std::function<void()> onStarted;
    std::function<void(const QByteArray &line)> onLine;
    std::function<void(const QString &error)> onStartFailed; // the launch error's description
    std::function<void(int exitStatus)> onExited;            // exit code, or the signal's number

    void start(const QString &program, const QStringList &arguments);
    // Asks the child to end (SIGTERM) and stops reporting about it.
    void terminate();
    bool isRunning() const;
    qint64 processId() const;

    void setMaxPendingBytes(qsizetype bytes) { m_splitter = LineSplitter(bytes); }

private:
    void readAvailable();
    void handleFinished(int exitCode, QProcess::ExitStatus status);
    void handleError(QProcess::ProcessError error);

    QProcess *m_process = nullptr;
    LineSplitter m_splitter;
};
