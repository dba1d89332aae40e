/*
 * Starts a dbus-daemon of its own, reads the bus address it prints, and runs python3 -m dbusmock
 * processes against that bus with both bus address variables pointing at it. isRunning reports
 * whether an address was read, and connection and startMock are only useful when it was. Mocks are
 * kept in start order, so stopLastMock undoes the latest, and the destructor stops the mocks
 * first, then drops the named connection, then the daemon.
 */
#include "Platform/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QTest>
#include <QUuid>

#include <signal.h>
#include <sys/prctl.h>

namespace {
// A test that crashes takes its bus along, instead of leaving it holding the test's output open.
void dieWithParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}
} // namespace

PrivateBus::PrivateBus()
{
    // The modifier runs in the child between fork and exec, so the death signal is set on the
    // daemon itself.
    m_daemon.setChildProcessModifier(dieWithParent);
    // --print-address=1 writes the bus address as one line on stdout, read below; --nofork keeps
    // the daemon as this QProcess's own child so terminate reaches it.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    // On failure m_address stays empty, so isRunning is false.
    if (!m_daemon.waitForStarted(5000))
        return;
    QDeadlineTimer deadline(5000);
    // Polls in 100 ms steps for up to 5 s until a whole line is buffered; if none comes, the
    // address read below is empty.
    while (!m_daemon.canReadLine() && !deadline.hasExpired())
        m_daemon.waitForReadyRead(100);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    // A unique name keeps each fixture's connection apart in Qt's per-name connection cache, so
    // connection() returns the same one each time and the destructor can drop exactly it.
    m_connectionName = QStringLiteral("privatebus-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

PrivateBus::~PrivateBus()
{
    for (auto &mock : m_mocks) {
        mock->terminate();
        mock->waitForFinished(3000);
    }
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    m_daemon.terminate();
    m_daemon.waitForFinished(3000);
}

QDBusConnection PrivateBus::connection() const
{
    return QDBusConnection::connectToBus(m_address, m_connectionName);
}

bool PrivateBus::startMock(const QStringList &arguments, const QString &busName)
{
    auto mock = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    mock->setProcessEnvironment(environment);
    mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mock->setChildProcessModifier(dieWithParent);
    mock->start(QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
    if (!mock->waitForStarted(5000))
        return false;
    m_mocks.push_back(std::move(mock));
    const QDBusConnection bus = connection();
    // A started process is not yet serving: this polls for up to 10 s until busName is owned on
    // the bus. A mock that starts but never registers stays in m_mocks and is stopped with the
    // rest.
    return waitFor([&] { return bus.interface()->isServiceRegistered(busName).value(); }, 10000);
}

void PrivateBus::stopLastMock()
{
    // With no mocks left this does nothing.
    if (m_mocks.empty())
        return;
    m_mocks.back()->terminate();
    m_mocks.back()->waitForFinished(3000);
    m_mocks.pop_back();
}

bool PrivateBus::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}
