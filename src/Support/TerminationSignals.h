#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a normal quit on the main thread, so the process ends
// through QCoreApplication::aboutToQuit and the destructors (where pending user-defaults writes
// are flushed) instead of dying in the middle of its work.
//
// Contract:
// - The signal handler only writes the signal's number to a pipe (async-signal-safe); a socket
//   notifier reads it on the owner's thread, emits received() and then quits the application.
// - The handlers are one-shot: a second signal while the application is quitting ends the
//   process at once, so a stuck shutdown can still be interrupted.
// - One instance per process (a second one installs nothing: isInstalled() is false). Its
//   destructor puts back the handlers it found.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }
    static const QList<int> &handledSignals();

Q_SIGNALS:
    // Emitted on the owner's thread before the quit, with the signal's number.
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
