#pragma once

#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The built application as a user starts it: a home of its own (setup already completed unless
// the defaults say otherwise), a private session bus (whose services, dconf's among them, run in
// that home too), no reachable system bus unless given, and the test's X display. Its log lines are kept and can be awaited; everything started is stopped
// when this object goes.
class RunningApplication
{
public:
    struct Options
    {
        // Written as the defaults file before the start; empty: no file at all (a first start).
        QJsonObject defaults{{QStringLiteral("onboardingCompleted.v1"), true}};
        QStringList logRules;               // QT_LOGGING_RULES entries, e.g. "quillanthor.notch.phase.debug=true"
        QString simulatedNotch = QStringLiteral("200x32");
        QString systemBusAddress;           // empty: a path nothing listens on
        QProcessEnvironment extraEnvironment;
        QStringList arguments;
        // Another copy of the program (an unpacked package's); empty: the built one.
        QString program;
        // An existing home to run in (another launch's, to start again after it); empty: a new one.
        QString home;
    };

    RunningApplication();
    explicit RunningApplication(Options options);
    ~RunningApplication();

    // Starts the bus and the application; false (with error()) when either does not start.
    bool start(int timeoutMs = 10000);
    QString error() const { return m_error; }

    // Waits until a log line matches, running the event loop; false on time-out or exit. The
    // default wait is long: a start under load (several copies of the suite on two cores) takes
    // its greeting well past twenty seconds, and the wait ends as soon as the line comes.
    bool waitForLog(const QRegularExpression &pattern, int timeoutMs = 60000);
    QString log() const { return m_log; }
    bool isRunning() const;
    qint64 pid() const;

    // SIGTERM, then the exit code (-1 when it did not end in time, -2 when it crashed).
    int terminate(int timeoutMs = 20000);
    // SIGKILL, as a crash ends it: nothing of it runs any more. False when it did not end in time.
    bool kill(int timeoutMs = 20000);
    // Waits for the application to end by itself; its exit code as terminate() gives it.
    int waitForExit(int timeoutMs = 20000);

    QString home() const { return m_options.home.isEmpty() ? m_home.path() : m_options.home; }
    QByteArray sessionBusAddress() const { return m_sessionBus; }
    // The application's environment (its home, buses and the extra variables): a tool run with it
    // changes what the application sees (gsettings through the session's dconf, say).
    QProcessEnvironment environment() const { return m_environment; }

    // The screen as the X server shows it now.
    static QImage grabScreen();
    // Only `area` of it (a band from the top left keeps the screen's coordinates): a small area is
    // read quickly enough on a loaded machine to catch what shows for a moment.
    static QImage grabScreenArea(const QRect &area);
    // Keeps a grab for a person to look at: <build>/shots/<name>.png.
    static void keepShot(const QImage &image, const QString &name);

    // The built application program.
    static QString binaryPath();

private:
    bool startSessionBus(int timeoutMs);
    void readLog();

    Options m_options;
    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_app;
    QByteArray m_sessionBus;
    QProcessEnvironment m_environment;
    QString m_log;
    QString m_error;
};
