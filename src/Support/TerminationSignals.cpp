/*
 * Turns termination signals into a quit on the main thread through a self-pipe. The handler writes
 * one byte per signal to the pipe's write end, and a QSocketNotifier on the read end calls
 * readPipe(), which drains the bytes, emits received() for each one and then quits. The pipe ends
 * and the saved previous handlers are file statics shared by the constructor, the handler and the
 * destructor. The constructor creates the pipe before it installs the handlers, and the destructor
 * restores the handlers before it closes the pipe, so a signal never finds the pipe closed.
 */
#include "Support/TerminationSignals.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <iterator>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcTermination, "quillanthor.termination", QtWarningMsg)

namespace {

// Written by the signal handler, read on the main thread; -1 while no instance is installed.
int g_pipe[2] = {-1, -1};
// The signals that are handled. g_previous runs parallel to this array: g_previous[i] holds the
// action that was in place for handled[i].
constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction g_previous[std::size(handled)];

// Runs in signal context, so it does nothing but write(2) and restore errno, which leaves errno
// unchanged for the code the signal interrupted. The pipe is non-blocking, so when it is full the
// byte is dropped and the handler does not block.
void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

const QList<int> &TerminationSignals::handledSignals()
{
    static const QList<int> list(std::begin(handled), std::end(handled));
    return list;
}

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // A second instance leaves m_notifier null, so isInstalled() is false and its destructor does
    // nothing.
    if (g_pipe[0] >= 0) {
        qCWarning(lcTermination) << "termination signals are already handled by another instance";
        return;
    }
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcTermination) << "no pipe for termination signals; they end the process at once";
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action after the first delivery, which makes the one-shot
    // rule work. SA_RESTART resumes system calls that the signal interrupted.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < std::size(handled); ++i)
        ::sigaction(handled[i], &action, &g_previous[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    for (size_t i = 0; i < std::size(handled); ++i)
        ::sigaction(handled[i], &g_previous[i], nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readPipe()
{
    // Reads in chunks of 16 bytes until read returns 0 or -1 (EAGAIN on the non-blocking pipe).
    // The application quits only if at least one byte arrived.
    unsigned char bytes[16];
    ssize_t count = 0;
    bool any = false;
    while ((count = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            qCInfo(lcTermination) << "signal" << int(bytes[i]) << "received: quitting";
            Q_EMIT received(int(bytes[i]));
        }
        any = true;
    }
    if (any)
        QCoreApplication::quit();
}
