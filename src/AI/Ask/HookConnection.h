#pragma once

#include "AI/Ask/HttpRequestParser.h"
#include "Support/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QTcpSocket;

// One accepted connection of the hook server: reads exactly one request, then either answers it
// at once or is held open by an ask until the answer is written.
//
// Contract:
// - onRequest fires once, when a complete request has arrived. The receiver either calls send()
//   or keeps the connection; while kept, onAbandoned fires (once) if the agent hangs up, and no
//   reply can be written any more.
// - A connection that stays silent for idleTimeout while its request is incomplete (the time
//   starts again with every byte received), that sends more than maxRequestBytes, that sends a
//   malformed request or that hangs up early is closed without a reply (onClosedUnanswered).
// - send() writes one reply and closes; later sends do nothing. cancel() closes without a reply.
// - The object deletes itself (deleteLater) once closed; hold it through QPointer.
class HookConnection : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 maxRequestBytes = 1'000'000;
    static constexpr qint64 chunkBytes = 65'536;

    enum class Phase { Reading, Held, Closed };

    HookConnection(QTcpSocket *socket, Scheduler &scheduler, double idleTimeout, QObject *parent = nullptr);
    ~HookConnection() override;

    // Reads what has already arrived; call once the callbacks are set.
    void start();
    // Reads what the system already holds for this connection without waiting for the event
    // loop, so a decision about it sees every byte that was sent.
    void readPending();

    Phase phase() const { return m_phase; }
    double acceptedAt() const { return m_acceptedAt; }
    qint64 receivedBytes() const { return m_received; }
    // Seconds since the last byte arrived (or since the connection was accepted).
    double silentFor() const;
    // The agent's port and ours on the loopback interface; 0 once the socket is gone.
    quint16 peerPort() const;
    quint16 localPort() const;

    void send(int status, const QString &body);
    void cancel();

    static QByteArray replyBytes(int status, const QString &body);

    std::function<void(const AIAskRequest &, HookConnection *)> onRequest;
    std::function<void(HookConnection *)> onAbandoned;
    std::function<void(HookConnection *)> onClosedUnanswered;

private:
    void readAvailable();
    void peerGone();
    void close();
    void armIdleDeadline(double seconds);
    void idleDeadlinePassed();

    QPointer<QTcpSocket> m_socket;
    Scheduler &m_scheduler;
    HttpRequestParser m_parser;
    Phase m_phase = Phase::Reading;
    qint64 m_received = 0;
    double m_acceptedAt = 0;
    double m_lastActivity = 0;
    double m_idleTimeout;
    TimerId m_readDeadline = 0;
};
