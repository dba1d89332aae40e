#pragma once

#include "AI/Ask/HookConnection.h"
#include "Support/Scheduler.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QTcpServer;

// The loopback HTTP listener that the coding agent's hooks call. It binds 127.0.0.1 only, on the
// first port of basePort … basePort+4 that it can have, and hands every complete request to
// onRequest together with its connection.
//
// Contract:
// - listen() closes the current listener and tries basePort + portIndex(); a failure moves to the
//   next port; after the last one portIndex() is 0 again and onGaveUp fires. A success fires
//   onReady(port). portIndex() is kept after a success, so the next listen() starts there.
// - A listener that fails after it was ready moves on the same way.
// - Closing the listener leaves open connections alone: held requests still get their answer.
// - Every request that arrives complete gets to onRequest. Past maxReadingConnections
//   connections waiting for their request, a new one pushes out the one silent longest, but only
//   once it has been silent for evictableSilence and after what it already sent has been read:
//   idle peers can't lock the agent out, and a burst of real calls, all accepted before any of
//   them is read, loses none.
class HookServer : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 defaultBasePort = 47653;
    static constexpr int portCount = 5;
    static constexpr double idleTimeout = 10.0;
    static constexpr int maxReadingConnections = 32;
    static constexpr double evictableSilence = 2.0;
    // Connections the system may queue for us before we accept them.
    static constexpr int listenBacklog = 1024;

    explicit HookServer(Scheduler &scheduler = Scheduler::shared(), quint16 basePort = defaultBasePort,
                        QObject *parent = nullptr);
    ~HookServer() override;

    void listen();
    void close();

    bool isListening() const { return m_listener != nullptr; }
    quint16 basePort() const { return m_basePort; }
    int portIndex() const { return m_portIndex; }
    int readingConnections() const;

    std::function<void(quint16 port)> onReady;
    std::function<void()> onGaveUp;
    std::function<void(const AIAskRequest &, HookConnection *)> onRequest;

private:
    void listenOn(quint16 port);
    void listenerFailed();
    void accept();
    void pruneReading();
    void makeRoom();

    Scheduler &m_scheduler;
    quint16 m_basePort;
    int m_portIndex = 0;
    QTcpServer *m_listener = nullptr;
    QList<QPointer<HookConnection>> m_reading; // oldest first
};
