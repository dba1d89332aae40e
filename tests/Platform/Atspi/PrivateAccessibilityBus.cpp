/*
 * Sets up an isolated accessibility stack for a test. The constructor checks for the launcher,
 * runs it on the private session bus with a per-test runtime folder, waits for the org.a11y.Bus
 * name and asks it for the accessibility bus address. Any failure stops setup and leaves its
 * reason in m_error. Fixture applications get the same environment and signal readiness with a
 * line on stdout. The fixture owns them until its destructor kills them, before it ends the
 * launcher.
 */
#include "Platform/Atspi/PrivateAccessibilityBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

namespace {
const QString launcherPath = QStringLiteral("/usr/libexec/at-spi-bus-launcher");

// Every child's environment is the system one, with the session bus pointed at the private daemon
// and HOME moved into the per-test folder. The inherited accessibility address and display
// variables are dropped, so children don't pick up the machine's own ones.
QProcessEnvironment environmentFor(const QString &sessionAddress, const QString &runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);
    // The launcher puts the accessibility bus's socket in the runtime folder: one per test.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), runtime);
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}
} // namespace

PrivateAccessibilityBus::PrivateAccessibilityBus()
{
    if (!QFile::exists(launcherPath)) {
        m_error = QStringLiteral("at-spi2-core is not installed");
        return;
    }
    if (!m_session.isRunning() || !m_runtime.isValid()) {
        m_error = QStringLiteral("no private session bus");
        return;
    }
    m_launcher.setProcessEnvironment(environmentFor(m_session.address(), m_runtime.path()));
    m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_launcher.start(launcherPath, {QStringLiteral("--launch-immediately")});
    const QDBusConnection bus = m_session.connection();
    // The process gets 5 s to start. Its bus name is then polled for up to 10 s, since the
    // launcher can be running before it has claimed the name.
    if (!m_launcher.waitForStarted(5000)
        || !PrivateBus::waitFor([&] { return bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); },
                                10000)) {
        m_error = QStringLiteral("the accessibility bus launcher did not start");
        return;
    }
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
                                                                       QStringLiteral("/org/a11y/bus"),
                                                                       QStringLiteral("org.a11y.Bus"),
                                                                       QStringLiteral("GetAddress")),
                                        QDBus::Block, 10000);
    // An error reply has no arguments, so value(0) yields an empty string, and the reply's error
    // text goes into the message.
    m_address = reply.arguments().value(0).toString();
    if (m_address.isEmpty())
        m_error = QStringLiteral("the launcher gave no accessibility bus: ") + reply.errorMessage();
}

PrivateAccessibilityBus::~PrivateAccessibilityBus()
{
    // Applications go first, while the buses they talk to still exist. Each gets 3 s to exit after
    // being killed.
    for (auto &application : m_applications) {
        application->kill();
        application->waitForFinished(3000);
    }
    // The launcher ends the accessibility bus and the registry it started.
    m_launcher.terminate();
    // A launcher that ignores terminate for 3 s is killed.
    if (!m_launcher.waitForFinished(3000)) {
        m_launcher.kill();
        m_launcher.waitForFinished(3000);
    }
}

QProcess *PrivateAccessibilityBus::startApplication(const QStringList &arguments, const QProcessEnvironment &extra)
{
    auto application = std::make_unique<QProcess>();
    QProcessEnvironment environment = environmentFor(m_session.address(), m_runtime.path());
    environment.insert(extra);
    application->setProcessEnvironment(environment);
    application->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    application->start(QStringLiteral(QUILL_BINARY_DIR "/tests/atspi-fixture-app"), arguments);
    // On failure the local unique_ptr destroys the QProcess, which kills the child. Only ready
    // applications are kept, and the caller gets nullptr.
    if (!application->waitForStarted(5000) || !awaitLine(application.get(), QStringLiteral("ready"), 10000))
        return nullptr;
    m_applications.push_back(std::move(application));
    // The pointer stays valid until the fixture is destroyed.
    return m_applications.back().get();
}

void PrivateAccessibilityBus::command(QProcess *application, const QString &line)
{
    application->write((line + QLatin1Char('\n')).toUtf8());
    application->waitForBytesWritten(1000);
}

bool PrivateAccessibilityBus::awaitLine(QProcess *application, const QString &line, int timeoutMs)
{
    const QByteArray wanted = line.toUtf8();
    // Each poll reads every complete line already buffered. A dead process ends the wait early,
    // and the final state check turns that into false, so a line printed just before exiting does
    // not count.
    return QTest::qWaitFor(
        [&] {
            while (application->canReadLine()) {
                if (application->readLine().trimmed() == wanted)
                    return true;
            }
            return application->state() == QProcess::NotRunning;
        },
        timeoutMs)
        && application->state() != QProcess::NotRunning;
}
