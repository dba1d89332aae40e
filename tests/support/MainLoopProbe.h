#pragma once

#include "support/RunningApplication.h"

#include <QRegularExpression>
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
    explicit MainLoopProbe(quint16 port)
        : m_thread([this, port] {
              while (!m_stop) {
                  const double trip = roundTrip(port);
                  std::lock_guard lock(m_mutex);
                  m_longest = std::max(m_longest, trip);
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
    int answers()
    {
        std::lock_guard lock(m_mutex);
        return m_answers;
    }

    // The port of the running application's hook server ("aiAskEnabled" on), from its log; 0 when
    // it did not say.
    static quint16 hookPort(RunningApplication &app)
    {
        if (!app.waitForLog(QRegularExpression(QStringLiteral("listening on port (\\d+)")), 30000))
            return 0;
        return app.log().section(QStringLiteral("listening on port "), -1).section(QLatin1Char(' '), 0, 0).toUShort();
    }

private:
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
    int m_answers = 0;
    std::thread m_thread;

};
