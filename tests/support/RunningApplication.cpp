/*
 * Starts the application, or another program, as a child in a setting of its own: a given or
 * temporary home, an optional defaults file in it, and an environment stripped of the test's
 * platform, XDG and bus variables. A private dbus-daemon is started first so its address can be
 * handed to the application. The application's output is merged into one log that grows whenever
 * output is read, from the readyRead signal or from the waits. terminate(), kill() and the
 * destructor all end in waitForExit(), which gives an exit code, -1 or -2.
 */
#include "support/RunningApplication.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QScreen>
#include <QTest>

#include <signal.h>
#include <sys/prctl.h>

namespace {
// Runs in each child before exec: SIGTERM reaches it when the starting thread dies, so no bus or
// application outlives the test.
void dieWithParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}
} // namespace

RunningApplication::RunningApplication() : RunningApplication(Options()) {}

RunningApplication::RunningApplication(Options options) : m_options(std::move(options)) {}

RunningApplication::~RunningApplication()
{
    // A graceful end first, SIGKILL for an application still not ended after five seconds, and the
    // bus last.
    if (isRunning())
        terminate(5000);
    if (m_app && m_app->state() != QProcess::NotRunning) {
        m_app->kill();
        m_app->waitForFinished(5000);
    }
    if (m_bus) {
        m_bus->terminate();
        m_bus->waitForFinished(5000);
    }
}

QString RunningApplication::binaryPath()
{
    return QStringLiteral(QUILL_BINARY_DIR "/src/quillanthor");
}

bool RunningApplication::startSessionBus(int timeoutMs)
{
    // Uses m_environment, so start() must fill it before calling this.
    m_bus = std::make_unique<QProcess>();
    // Services the bus starts on demand (the desktop's calendar service, say) live in the
    // application's home, never the user's.
    m_bus->setProcessEnvironment(m_environment);
    m_bus->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_bus->setChildProcessModifier(dieWithParent);
    // --print-address=1 makes the daemon write its address on fd 1, read here as the first stdout
    // line; --nofork keeps the daemon itself as the child, so stopping m_bus stops it.
    m_bus->start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QTest::qWaitFor([&] { return m_bus->canReadLine() || m_bus->state() == QProcess::NotRunning; }, timeoutMs);
    // An empty line, from an exited daemon or a time-out, is the failure.
    m_sessionBus = m_bus->readLine().trimmed();
    if (m_sessionBus.isEmpty())
        m_error = QStringLiteral("the private session bus gave no address");
    return !m_sessionBus.isEmpty();
}

bool RunningApplication::start(int timeoutMs)
{
    // With no given home and no usable temporary directory there is nowhere to run; error() is
    // left as it was.
    if (m_options.home.isEmpty() && !m_home.isValid())
        return false;
    const QString config = QDir(home()).filePath(QStringLiteral(".config"));
    // An empty defaults object writes nothing, so a given home keeps any defaults file it has and
    // a new home has none.
    if (!m_options.defaults.isEmpty()) {
        QDir().mkpath(config + QStringLiteral("/Quillanthor"));
        QFile defaults(config + QStringLiteral("/Quillanthor/defaults.json"));
        if (!defaults.open(QIODevice::WriteOnly) || defaults.write(QJsonDocument(m_options.defaults).toJson()) < 0) {
            m_error = QStringLiteral("cannot write the defaults");
            return false;
        }
        defaults.close();
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Unset so XDG paths fall back to the new HOME and the child reaches neither the test's
    // Wayland display nor its buses; DISPLAY stays, so it shows on the test's X display.
    for (const QString &name : {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("WAYLAND_DISPLAY"),
                                QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("XDG_CONFIG_HOME"),
                                QStringLiteral("XDG_DATA_HOME"), QStringLiteral("XDG_CACHE_HOME"),
                                QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS")})
        environment.remove(name);
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       m_options.systemBusAddress.isEmpty()
                           ? QStringLiteral("unix:path=") + QDir(home()).filePath(QStringLiteral("no-system-bus"))
                           : m_options.systemBusAddress);
    environment.insert(QStringLiteral("QUILLANTHOR_SIMULATED_NOTCH"), m_options.simulatedNotch);
    if (!m_options.logRules.isEmpty())
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), m_options.logRules.join(QLatin1Char(';')));
    // Extra variables go on last and override everything above, except the session bus address,
    // which is set after the bus starts and restored from them just below.
    environment.insert(m_options.extraEnvironment);
    m_environment = environment;
    if (!startSessionBus(timeoutMs))
        return false;
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(m_sessionBus));
    // A test that brings its own session bus (with its services already on it) keeps it.
    if (m_options.extraEnvironment.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                             m_options.extraEnvironment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));

    m_app = std::make_unique<QProcess>();
    m_app->setProcessEnvironment(m_environment);
    // Merged so Qt's messages on stderr land in the same log as stdout.
    m_app->setProcessChannelMode(QProcess::MergedChannels);
    m_app->setChildProcessModifier(dieWithParent);
    QObject::connect(m_app.get(), &QProcess::readyReadStandardOutput, m_app.get(), [this] { readLog(); });
    m_app->start(m_options.program.isEmpty() ? binaryPath() : m_options.program, m_options.arguments);
    // Only the exec is awaited; readiness is for waitForLog() to see.
    if (!m_app->waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("the application did not start: ") + m_app->errorString();
        return false;
    }
    return true;
}

void RunningApplication::readLog()
{
    m_log += QString::fromUtf8(m_app->readAllStandardOutput());
}

bool RunningApplication::isRunning() const
{
    return m_app && m_app->state() == QProcess::Running;
}

qint64 RunningApplication::pid() const
{
    return m_app ? m_app->processId() : 0;
}

bool RunningApplication::waitForLog(const QRegularExpression &pattern, int timeoutMs)
{
    if (!m_app)
        return false;
    // Ends on a match or on exit, and the final match decides which, so an exit without the line
    // gives false; readLog() inside takes output the signal has not delivered yet.
    return QTest::qWaitFor(
        [&] {
            readLog();
            return pattern.match(m_log).hasMatch() || m_app->state() == QProcess::NotRunning;
        },
        timeoutMs)
        && pattern.match(m_log).hasMatch();
}

int RunningApplication::terminate(int timeoutMs)
{
    if (!m_app)
        return -1;
    if (m_app->state() == QProcess::Running)
        ::kill(pid_t(m_app->processId()), SIGTERM);
    return waitForExit(timeoutMs);
}

bool RunningApplication::kill(int timeoutMs)
{
    if (!m_app)
        return false;
    if (m_app->state() == QProcess::Running)
        ::kill(pid_t(m_app->processId()), SIGKILL);
    // A SIGKILLed process ends as a crash, so waitForExit() gives -2 and this returns true; only a
    // time-out gives false.
    return waitForExit(timeoutMs) != -1;
}

int RunningApplication::waitForExit(int timeoutMs)
{
    if (!m_app)
        return -1;
    // Awaited on the process's own end, the event loop turning meanwhile.
    if (m_app->state() != QProcess::NotRunning
        && !QTest::qWaitFor([&] { return m_app->state() == QProcess::NotRunning; }, timeoutMs))
        return -1;
    // Read once more after the end, so the last output is in the log.
    readLog();
    return m_app->exitStatus() == QProcess::CrashExit ? -2 : m_app->exitCode();
}

QImage RunningApplication::grabScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Window 0 grabs the whole primary screen; no screen gives a null image.
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

QImage RunningApplication::grabScreenArea(const QRect &area)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage() : QImage();
}

void RunningApplication::keepShot(const QImage &image, const QString &name)
{
    const QString folder = QStringLiteral(QUILL_BINARY_DIR "/shots");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
