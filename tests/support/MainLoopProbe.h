#pragma once

#include "support/RunningApplication.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// Asks the running application's hook server for an answer again and again from a thread of its
// own, and keeps the longest round trip: how long the application's main thread kept a peer
// waiting. A request it refuses is answered on the main thread like any other.
class MainLoopProbe
{
public:
    // With the application's `pid`, each round trip also counts the main thread's own CPU time
    // meanwhile: how much of a long answer was work on that thread rather than a wait for a core.
    explicit MainLoopProbe(quint16 port, qint64 pid = 0)
        : m_thread([this, port, pid] {
              while (!m_stop) {
                  const double busyBefore = mainThreadSeconds(pid);
                  const double trip = roundTrip(port);
                  const double busy = mainThreadSeconds(pid) - busyBefore;
                  std::lock_guard lock(m_mutex);
                  if (trip > m_longest) {
                      m_longest = trip;
                      m_busyInLongest = busy;
                  }
                  m_longestBusy = std::max(m_longestBusy, busy);
                  ++m_answers;
              }
          })
    {
    }
    ~MainLoopProbe() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    double longest()
    {
        std::lock_guard lock(m_mutex);
        return m_longest;
    }
    // The main thread's CPU time during the longest round trip, and the most it took in any one
    // (0 without a pid).
    double busyInLongest()
    {
        std::lock_guard lock(m_mutex);
        return m_busyInLongest;
    }
    double longestBusy()
    {
        std::lock_guard lock(m_mutex);
        return m_longestBusy;
    }
    int answers()
    {
        std::lock_guard lock(m_mutex);
        return m_answers;
    }

    // The port of the running application's hook server ("aiAskEnabled" on): from the hook it
    // puts in the agent's settings in its home, or from its log when its category is on; 0 when
    // neither comes.
    static quint16 hookPort(RunningApplication &app)
    {
        const QRegularExpression logged(QStringLiteral("listening on port (\\d+)"));
        const QRegularExpression hooked(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)/claude/"));
        quint16 port = 0;
        (void)QTest::qWaitFor(
            [&] {
                QRegularExpressionMatch match = logged.match(app.log());
                if (!match.hasMatch()) {
                    QFile settings(app.home() + QStringLiteral("/.claude/settings.json"));
                    if (settings.open(QIODevice::ReadOnly))
                        match = hooked.match(QString::fromUtf8(settings.readAll()));
                }
                port = match.hasMatch() ? match.captured(1).toUShort() : 0;
                return port != 0;
            },
            30000);
        return port;
    }

private:
    // The first field of the main thread's schedstat: its time on a CPU, in nanoseconds.
    static double mainThreadSeconds(qint64 pid)
    {
        if (pid <= 0)
            return 0;
        QFile stat(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        return stat.readAll().split(' ').value(0).toDouble() / 1e9;
    }

    static double roundTrip(quint16 port)
    {
        const auto start = std::chrono::steady_clock::now();
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval limit{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        char answer[64];
        const char request[] = "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) > 0)
            (void)::recv(fd, answer, sizeof answer, 0);
        ::close(fd);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    double m_longest = 0;
    double m_busyInLongest = 0;
    double m_longestBusy = 0;
    int m_answers = 0;
    std::thread m_thread;

};
