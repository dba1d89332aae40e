#include "AI/Ask/HookConnection.h"

#include <QLoggingCategory>
#include <QTcpSocket>

Q_LOGGING_CATEGORY(lcAskConnection, "quillanthor.ai.ask.connection", QtWarningMsg)

HookConnection::HookConnection(QTcpSocket *socket, Scheduler &scheduler, double idleTimeout, QObject *parent)
    : QObject(parent), m_socket(socket), m_scheduler(scheduler), m_parser(maxRequestBytes), m_idleTimeout(idleTimeout)
{
    socket->setParent(this);
    // Qt stops reading from the kernel once this much waits, so one peer can't make us buffer more.
    socket->setReadBufferSize(chunkBytes);
    m_acceptedAt = m_lastActivity = scheduler.uptime();
    connect(socket, &QTcpSocket::readyRead, this, &HookConnection::readAvailable);
    connect(socket, &QTcpSocket::disconnected, this, &HookConnection::peerGone);
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // readPending()'s look that finds nothing reports a time-out: the peer is still there.
        if (error != QAbstractSocket::SocketTimeoutError)
            peerGone();
    });
    armIdleDeadline(idleTimeout);
}

void HookConnection::armIdleDeadline(double seconds)
{
    m_readDeadline = m_scheduler.after(seconds, this, [this] { idleDeadlinePassed(); });
}

void HookConnection::idleDeadlinePassed()
{
    m_readDeadline = 0;
    if (m_phase != Phase::Reading)
        return;
    // Bytes arrived since the deadline was set: the time-out counts from the last of them.
    const double silent = silentFor();
    if (silent < m_idleTimeout) {
        armIdleDeadline(m_idleTimeout - silent);
        return;
    }
    qCDebug(lcAskConnection) << "silent for" << silent << "s before a complete request; closing";
    close();
    if (onClosedUnanswered)
        onClosedUnanswered(this);
}

double HookConnection::silentFor() const
{
    return m_scheduler.uptime() - m_lastActivity;
}

void HookConnection::readPending()
{
    if (m_phase != Phase::Reading || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_socket->waitForReadyRead(0);
}

void HookConnection::start()
{
    readAvailable();
}

HookConnection::~HookConnection()
{
    if (m_readDeadline)
        m_scheduler.cancel(m_readDeadline);
}

QByteArray HookConnection::replyBytes(int status, const QString &body)
{
    const QByteArray bodyBytes = body.toUtf8();
    QByteArray bytes = QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(status) + ' '
        + (status == 200 ? QByteArrayLiteral("OK") : QByteArrayLiteral("Error"))
        + QByteArrayLiteral("\r\nContent-Type: application/json\r\nContent-Length: ")
        + QByteArray::number(bodyBytes.size()) + QByteArrayLiteral("\r\nConnection: close\r\n\r\n");
    bytes.append(bodyBytes);
    return bytes;
}

void HookConnection::readAvailable()
{
    if (!m_socket)
        return;
    while (m_phase != Phase::Closed && m_socket && m_socket->bytesAvailable() > 0) {
        const QByteArray chunk = m_socket->read(chunkBytes);
        if (chunk.isEmpty())
            break;
        if (m_phase == Phase::Held)
            continue; // anything after the request is ignored; we only watch for a hang-up

        m_received += chunk.size();
        m_lastActivity = m_scheduler.uptime();
        if (m_received > maxRequestBytes) {
            qCWarning(lcAskConnection) << "request over" << maxRequestBytes << "bytes; dropping it";
            close();
            if (onClosedUnanswered)
                onClosedUnanswered(this);
            return;
        }
        const HttpRequestParser::State state = m_parser.feed(chunk);
        if (state == HttpRequestParser::State::Malformed) {
            qCWarning(lcAskConnection) << "malformed request; dropping it";
            close();
            if (onClosedUnanswered)
                onClosedUnanswered(this);
            return;
        }
        if (state == HttpRequestParser::State::Complete) {
            m_phase = Phase::Held;
            if (m_readDeadline) {
                m_scheduler.cancel(m_readDeadline);
                m_readDeadline = 0;
            }
            QPointer<HookConnection> self(this);
            if (onRequest)
                onRequest(m_parser.request(), this);
            // The agent may have hung up in the same breath; nobody would tell us later.
            if (self && m_phase == Phase::Held && m_socket && m_socket->state() != QAbstractSocket::ConnectedState)
                peerGone();
            return;
        }
    }
}

void HookConnection::peerGone()
{
    if (m_phase == Phase::Reading) {
        readAvailable(); // the last bytes may complete the request
        if (m_phase != Phase::Reading)
            return;
        close();
        if (onClosedUnanswered)
            onClosedUnanswered(this);
        return;
    }
    if (m_phase == Phase::Held) {
        qCDebug(lcAskConnection) << "the agent hung up before the answer";
        close();
        if (onAbandoned)
            onAbandoned(this);
    }
}

void HookConnection::send(int status, const QString &body)
{
    if (m_phase == Phase::Closed || !m_socket)
        return;
    m_phase = Phase::Closed;
    if (m_readDeadline) {
        m_scheduler.cancel(m_readDeadline);
        m_readDeadline = 0;
    }
    m_socket->write(replyBytes(status, body));
    // Out now where the socket takes it (a reply written while the application quits has no event
    // loop left to send it later); disconnectFromHost() flushes what is still queued.
    m_socket->flush();
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_socket->disconnectFromHost();
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        deleteLater();
        return;
    }
    // A peer that never reads our reply must not keep the socket forever.
    m_readDeadline = m_scheduler.after(m_idleTimeout, this, [this] {
        m_readDeadline = 0;
        close();
    });
}

void HookConnection::cancel()
{
    if (m_phase == Phase::Closed)
        return;
    close();
}

void HookConnection::close()
{
    m_phase = Phase::Closed;
    if (m_readDeadline) {
        m_scheduler.cancel(m_readDeadline);
        m_readDeadline = 0;
    }
    if (m_socket)
        m_socket->abort();
    deleteLater();
}
