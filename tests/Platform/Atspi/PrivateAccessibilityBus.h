#pragma once

#include "Platform/PrivateBus.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// The desktop's accessibility bus for one test: a private session bus, at-spi2-core's bus launcher
// on it (which starts the accessibility bus and, on first use, the registry), and fixture
// applications (atspi-fixture-app) that put their controls on it. Everything started is stopped
// when the fixture ends; nothing of the machine's own buses is used.
class PrivateAccessibilityBus
{
public:
    PrivateAccessibilityBus();
    ~PrivateAccessibilityBus();

    // Empty when everything runs; otherwise why not (for a skip message).
    QString error() const { return m_error; }
    QDBusConnection sessionConnection() const { return m_session.connection(); }
    QString sessionAddress() const { return m_session.address(); }
    QString accessibilityAddress() const { return m_address; }

    // Starts atspi-fixture-app with `arguments` (and `extra` in its environment) and waits for it
    // to be registered.
    QProcess *startApplication(const QStringList &arguments, const QProcessEnvironment &extra = {});
    // Writes a command line to a fixture application.
    static void command(QProcess *application, const QString &line);
    // Waits for a line of the application's output (running the event loop).
    static bool awaitLine(QProcess *application, const QString &line, int timeoutMs = 5000);

private:
    PrivateBus m_session;
    QTemporaryDir m_runtime;
    QProcess m_launcher;
    QString m_address;
    QString m_error;
    std::vector<std::unique_ptr<QProcess>> m_applications;
};
