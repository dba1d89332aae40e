/*
 * Reads the Bluetooth report from a system profiler tool and hands the parsed profiles to a
 * one-shot callback; the fake answers from its table after a delay through the scheduler. In the
 * process version every path (missing tool, failed launch, crash, timeout, non-zero exit, normal
 * exit) ends in the same `answer` wrapper.
 */
#include "Devices/BluetoothProfiler.h"

#include "Support/Scheduler.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>

ProcessBluetoothProfiler::ProcessBluetoothProfiler(QString path, QObject *parent)
    : QObject(parent), m_path(std::move(path))
{
}

void ProcessBluetoothProfiler::read(std::function<void(Profiles)> done)
{
    // The callback is shared by the queued answer and both process handlers; exchanging it for
    // null means whichever path calls first answers, and any later call does nothing.
    auto finish = std::make_shared<std::function<void(Profiles)>>(std::move(done));
    const auto answer = [finish](Profiles profiles) {
        if (*finish) {
            auto callback = std::exchange(*finish, nullptr);
            callback(std::move(profiles));
        }
    };
    if (!QFileInfo(m_path).isExecutable()) {
        // Never answer from inside read(): the caller may not be ready for it.
        QMetaObject::invokeMethod(this, [answer] { answer({}); }, Qt::QueuedConnection);
        return;
    }
    // Parented to the profiler, so a process still running is destroyed with it.
    auto *process = new QProcess(this);
    process->setStandardErrorFile(QProcess::nullDevice());
    // A hung tool must not keep the profiler busy for ever.
    Scheduler::shared().after(timeoutSeconds, process, [process] { process->kill(); });
    connect(process, &QProcess::finished, this, [process, answer](int code, QProcess::ExitStatus status) {
        const QByteArray output = process->readAllStandardOutput();
        process->deleteLater();
        // A crash or a non-zero exit code answers an empty map instead of a parse.
        answer(status == QProcess::NormalExit && code == 0 ? DeviceMonitor::parseProfilerReport(output)
                                                           : Profiles());
    });
    connect(process, &QProcess::errorOccurred, this, [process, answer](QProcess::ProcessError error) {
        // Only a failed launch gets no `finished` signal; other errors end there too and are
        // answered by the handler above.
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
            answer({});
        }
    });
    process->start(m_path, {QStringLiteral("SPBluetoothDataType"), QStringLiteral("-json")});
}

void FakeBluetoothProfiler::read(std::function<void(Profiles)> done)
{
    ++runs;
    // The table is copied when read() is called, so changes to `profiles` after it do not reach a
    // pending answer.
    m_scheduler.after(delay, [done = std::move(done), answer = profiles] { done(answer); });
}
