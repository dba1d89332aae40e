#pragma once

#include <QByteArray>
#include <QList>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

// Sends complete requests back to back from another thread, one connection each and with plain
// blocking sockets, as many hook processes of the agent do at once; then reads every reply to
// its end. The test's event loop keeps running meanwhile, so the server sees a real burst.
// With `holdRequests` it connects them all first and sends only once released.
class BurstClient
{
public:
    BurstClient(quint16 port, QList<QByteArray> requests, bool holdRequests = false)
        : m_requests(std::move(requests)), m_released(!holdRequests)
    {
        replies.resize(m_requests.size());
        m_thread = std::thread([this, port] { run(port); });
    }
    ~BurstClient()
    {
        m_released = true;
        m_thread.join();
    }

    void release() { m_released = true; }
    bool finished() const { return m_finished; }
    int connected() const { return m_connected; }
    int sent() const { return m_sent; }

    // Per request, what came back before the server closed; "reset" when it reset the connection.
    QList<QByteArray> replies;

private:
    void run(quint16 port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QList<int> sockets;
        for (qsizetype i = 0; i < m_requests.size(); ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            timeval timeout{60, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
                ++m_connected;
            sockets.append(fd);
            if (m_released)
                send(fd, m_requests[i]);
        }
        if (m_sent < m_requests.size()) {
            while (!m_released)
                std::this_thread::yield();
            for (qsizetype i = 0; i < sockets.size(); ++i)
                send(sockets[i], m_requests[i]);
        }
        for (qsizetype i = 0; i < sockets.size(); ++i) {
            char buffer[4096];
            for (;;) {
                const ssize_t got = ::recv(sockets[i], buffer, sizeof buffer, 0);
                if (got > 0) {
                    replies[i].append(buffer, got);
                    continue;
                }
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    replies[i] = errno == ECONNRESET ? QByteArrayLiteral("reset") : QByteArrayLiteral("error");
                break;
            }
            ::close(sockets[i]);
        }
        m_finished = true;
    }

    void send(int fd, const QByteArray &request)
    {
        ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
        ++m_sent;
    }

    QList<QByteArray> m_requests;
    std::atomic<bool> m_released;
    std::atomic<int> m_connected = 0;
    std::thread m_thread;
    std::atomic<bool> m_finished = false;
    std::atomic<int> m_sent = 0;
};
