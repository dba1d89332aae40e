#pragma once

#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A private PulseAudio server for one test (tests/fixtures/pulseaudio/private-pulseaudio), reached only through
// its socket in a temporary folder, with a helper that records from it with `parecord` the way a
// meeting application records the microphone. Real time: waits are bounded, never fixed sleeps.
//
//     PulseAudioServer server;
//     if (!server.start()) GTEST_SKIP() << server.error();
//     auto recorder = server.startRecorder();
class PulseAudioServer
{
public:
    ~PulseAudioServer() { stop(); }

    // Ends the server (its socket goes with it); start() brings it back on the same socket.
    void stop()
    {
        m_recorders.clear();
        if (m_daemon) {
            m_daemon->terminate();
            if (!m_daemon->waitForFinished(5000))
                m_daemon->kill();
            m_daemon->waitForFinished(5000);
        }
        m_daemon.reset();
    }

    static bool isInstalled()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("parecord")).isEmpty();
    }

    // Starts the server and waits (at most `timeoutMs`) until it accepts clients.
    bool start(int timeoutMs = 20000)
    {
        if (!isInstalled()) {
            m_error = "pulseaudio and parecord are not installed; scripts/setup.sh installs them";
            return false;
        }
        m_daemon = std::make_unique<QProcess>();
        m_daemon->setProcessChannelMode(QProcess::SeparateChannels);
        m_daemon->start(fixturePath(QStringLiteral("pulseaudio/private-pulseaudio")), {m_folder.path()});
        const QDeadlineTimer deadline(timeoutMs);
        QByteArray log;
        while (!deadline.hasExpired()) {
            if (m_daemon->state() == QProcess::NotRunning)
                break;
            m_daemon->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
            log += m_daemon->readAllStandardError();
            if (log.contains("Daemon startup complete."))
                return true;
        }
        m_error = "the private PulseAudio server did not start: " + log.right(2000).toStdString();
        return false;
    }

    std::string error() const { return m_error; }
    QString serverString() const { return QStringLiteral("unix:") + m_folder.filePath(QStringLiteral("native")); }

    // A client environment that reaches this server only.
    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), serverString());
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_folder.filePath(QStringLiteral("runtime")));
        return environment;
    }

    // Starts `parecord` recording (to nowhere) from the default source; it keeps recording until
    // the returned process is destroyed.
    QProcess *startRecorder()
    {
        auto recorder = std::make_unique<QProcess>();
        recorder->setProcessEnvironment(clientEnvironment());
        recorder->start(QStringLiteral("parecord"), {QStringLiteral("--raw"), QStringLiteral("/dev/null")});
        if (!recorder->waitForStarted(10000))
            return nullptr;
        m_recorders.push_back(std::move(recorder));
        return m_recorders.back().get();
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_daemon;
    std::vector<std::unique_ptr<QProcess>> m_recorders;
    std::string m_error;
};
