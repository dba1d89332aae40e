/*
 * Runs one child process at a time and turns its merged output into whole lines. LineSplitter
 * buffers bytes across reads and cuts them at newlines. LineProcess owns the QProcess, feeds each
 * read into the splitter and reports start, lines, exit and start failure through its callbacks. A
 * replaced child is disconnected at once and deletes itself once it ends.
 */
#include "Support/LineProcess.h"

#include <QList>
#include <QPointer>

void LineSplitter::feed(const QByteArray &bytes, const std::function<void(const QByteArray &)> &line)
{
    m_buffer.append(bytes);
    QList<QByteArray> lines;
    qsizetype start = 0;
    // Each line excludes its '\n'; a '\r' before it stays part of the line.
    for (qsizetype end; (end = m_buffer.indexOf('\n', start)) >= 0; start = end + 1)
        lines.append(m_buffer.mid(start, end - start));
    // Only the unfinished tail stays: the buffer "a\nbc" hands out "a" and keeps "bc".
    m_buffer.remove(0, start);
    // Bounds memory: a tail longer than m_maxPending with no newline is discarded, so the next
    // line handed out begins mid-text.
    if (m_buffer.size() > m_maxPending)
        m_buffer.clear();
    // Handed out only once the buffer is consistent, so a handler may clear or feed it.
    for (const QByteArray &one : std::as_const(lines)) {
        if (line)
            line(one);
    }
}

LineProcess::LineProcess(QObject *parent) : QObject(parent)
{
}

LineProcess::~LineProcess()
{
    // The current child and any still ending after terminate(): none may outlive us.
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        // Disconnected first, so signals raised by kill() reach no slot of an object being
        // destroyed.
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            // Blocks for at most one second per child.
            process->waitForFinished(1000);
        }
    }
}

void LineProcess::start(const QString &program, const QStringList &arguments)
{
    // The running child is not waited for; disconnected, its late output and exit reach no
    // callback.
    if (m_process)
        terminate();
    // A partial line left by the previous child must not join the new child's first line.
    m_splitter.clear();
    auto *process = new QProcess(this);
    m_process = process;
    process->setProcessChannelMode(QProcess::MergedChannels);
    // A tool that reads its input sees end-of-file at once instead of waiting.
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::started, this, [this] {
        if (onStarted)
            onStarted();
    });
    connect(process, &QProcess::readyReadStandardOutput, this, &LineProcess::readAvailable);
    connect(process, &QProcess::finished, this, &LineProcess::handleFinished);
    connect(process, &QProcess::errorOccurred, this, &LineProcess::handleError);
    process->start(program, arguments, QIODevice::ReadOnly);
}

void LineProcess::terminate()
{
    QProcess *process = std::exchange(m_process, nullptr);
    if (!process)
        return;
    process->disconnect(this);
    m_splitter.clear();
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // The old child is parented to this object, so the destructor still kills it if it has not
    // ended by then.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->terminate();
}

bool LineProcess::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 LineProcess::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void LineProcess::readAvailable()
{
    if (!m_process)
        return;
    const QByteArray bytes = m_process->readAllStandardOutput();
    if (bytes.isEmpty())
        return;
    // Captured so each line can check that this child is still current; a handler that calls
    // start() or terminate() replaces or clears m_process.
    QPointer<QProcess> current = m_process;
    m_splitter.feed(bytes, [this, current](const QByteArray &line) {
        // A line handler that stopped or restarted the process ends this delivery.
        if (m_process == current && current && onLine)
            onLine(line);
    });
}

void LineProcess::handleFinished(int exitCode, QProcess::ExitStatus)
{
    // Only the current child counts; a child from before a restart is ignored.
    QProcess *process = qobject_cast<QProcess *>(sender());
    if (!process || process != m_process)
        return;
    readAvailable(); // what the tool wrote just before it ended
    // The lines just delivered may have stopped or restarted the process.
    if (process != m_process)
        return;
    m_process = nullptr;
    process->deleteLater();
    if (onExited)
        onExited(exitCode);
}

void LineProcess::handleError(QProcess::ProcessError error)
{
    QProcess *process = qobject_cast<QProcess *>(sender());
    // Only a failed start ends the child here; other errors are ignored, and a crash still arrives
    // through finished.
    if (!process || process != m_process || error != QProcess::FailedToStart)
        return;
    const QString description = process->errorString();
    m_process = nullptr;
    process->disconnect(this);
    process->deleteLater();
    if (onStartFailed)
        onStartFailed(description);
}
