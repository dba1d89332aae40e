/*
 * Runs the loopback listener for the coding agent's hooks and turns each accepted socket into a
 * HookConnection owned by the server. listenOn and listenerFailed call each other, each failure
 * moving m_portIndex one port on until portCount is reached. m_reading tracks connections still
 * waiting for their request; accept calls makeRoom before adding one, and makeRoom evicts the
 * longest-silent reader only after reading what it already sent.
 */
#include "AI/Ask/HookServer.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>

Q_LOGGING_CATEGORY(lcAskServer, "quillanthor.ai.ask.server", QtWarningMsg)

HookServer::HookServer(Scheduler &scheduler, quint16 basePort, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_basePort(basePort)
{
}

HookServer::~HookServer()
{
    close();
}

void HookServer::listen()
{
    // Closing first makes listen() a restart at the port kept in m_portIndex.
    close();
    listenOn(quint16(m_basePort + m_portIndex));
}

void HookServer::close()
{
    if (!m_listener)
        return;
    // Disconnecting before deleteLater keeps a late signal from a listener on its way out from
    // reaching this server.
    m_listener->disconnect(this);
    m_listener->close();
    m_listener->deleteLater();
    m_listener = nullptr;
}

void HookServer::listenOn(quint16 port)
{
    auto *listener = new QTcpServer(this);
    listener->setListenBacklogSize(listenBacklog);
    if (!listener->listen(QHostAddress::LocalHost, port)) {
        qCDebug(lcAskServer) << "port" << port << "unavailable:" << listener->errorString();
        // The failed listener was never stored or connected, so it can be deleted at once.
        delete listener;
        listenerFailed();
        return;
    }
    m_listener = listener;
    connect(listener, &QTcpServer::newConnection, this, &HookServer::accept);
    connect(listener, &QTcpServer::acceptError, this, [this, listener](QAbstractSocket::SocketError error) {
        // Ignores an error from a listener that has already been replaced.
        if (listener != m_listener)
            return;
        qCWarning(lcAskServer) << "listener failed:" << error;
        close();
        listenerFailed();
    });
    if (onReady)
        onReady(port);
}

void HookServer::listenerFailed()
{
    // Example: base 47653 with index 4 failing makes the index 5, equal to portCount, so it wraps
    // to 0 and gives up instead of trying 47658.
    ++m_portIndex;
    if (m_portIndex >= portCount) {
        m_portIndex = 0;
        qCWarning(lcAskServer) << "no free port for the coding agent's hooks";
        if (onGaveUp)
            onGaveUp();
        return;
    }
    listenOn(quint16(m_basePort + m_portIndex));
}

void HookServer::pruneReading()
{
    // Drops entries whose connection was deleted (null QPointer) or has moved on to Held or
    // Closed.
    m_reading.removeIf([](const QPointer<HookConnection> &connection) {
        return !connection || connection->phase() != HookConnection::Phase::Reading;
    });
}

int HookServer::readingConnections() const
{
    int count = 0;
    for (const QPointer<HookConnection> &connection : m_reading) {
        if (connection && connection->phase() == HookConnection::Phase::Reading)
            ++count;
    }
    return count;
}

void HookServer::makeRoom()
{
    pruneReading();
    // Each pass evicts at most one connection; the loop ends below the cap or when even the
    // quietest peer was heard from within evictableSilence.
    while (m_reading.size() >= maxReadingConnections) {
        QPointer<HookConnection> quietest;
        for (const QPointer<HookConnection> &connection : std::as_const(m_reading)) {
            if (connection && (!quietest || connection->silentFor() > quietest->silentFor()))
                quietest = connection;
        }
        if (!quietest || quietest->silentFor() < evictableSilence)
            return; // all of them are young: a burst of real calls is let in over the cap
        // Its request may be waiting unread; reading it may complete it or show it is alive.
        quietest->readPending();
        pruneReading();
        // Rechecked because readPending may have completed the request, closed the connection or
        // reset its silence.
        if (quietest && quietest->phase() == HookConnection::Phase::Reading
            && quietest->silentFor() >= evictableSilence) {
            qCDebug(lcAskServer) << "too many idle connections; dropping the one silent longest";
            m_reading.removeOne(quietest);
            quietest->cancel();
        }
    }
}

void HookServer::accept()
{
    while (m_listener && m_listener->hasPendingConnections()) {
        QTcpSocket *socket = m_listener->nextPendingConnection();
        if (!socket)
            break;
        makeRoom();
        // Owned by the server, so it survives the listener closing; the callback reads onRequest
        // at call time, so a later change still applies.
        auto *connection = new HookConnection(socket, m_scheduler, idleTimeout, this);
        connection->onRequest = [this](const AIAskRequest &request, HookConnection *from) {
            if (onRequest)
                onRequest(request, from);
        };
        m_reading.append(connection);
        connection->start();
    }
}
