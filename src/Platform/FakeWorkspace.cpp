/*
 * Holds scripted running applications and helper processes for tests and answers workspace queries
 * from them, logging every activate, hide and open request as text. Helpers are found by pid but
 * setHidden() only touches listed applications, and activate() and openApplication() move the
 * frontmost pid only while m_activationFollows is set.
 */
#include "Platform/FakeWorkspace.h"

void FakeWorkspace::addApplication(const RunningApplication &app, const QString &executable)
{
    m_apps.append(app);
    if (!executable.isEmpty())
        m_executables.insert(app.pid, executable);
}

void FakeWorkspace::addHelper(qint32 pid, const RunningApplication &app, const QString &executable)
{
    RunningApplication helper = app;
    helper.pid = pid;
    m_helpers.insert(pid, helper);
    if (!executable.isEmpty())
        m_executables.insert(pid, executable);
}

void FakeWorkspace::removeApplication(qint32 pid)
{
    // Removing the frontmost pid leaves no frontmost application; its executable stays in
    // m_executables.
    m_apps.removeIf([pid](const RunningApplication &app) { return app.pid == pid; });
    m_helpers.remove(pid);
    if (m_frontmost == pid)
        m_frontmost.reset();
}

void FakeWorkspace::setHidden(qint32 pid, bool hidden)
{
    for (RunningApplication &app : m_apps) {
        if (app.pid == pid)
            app.hidden = hidden;
    }
}

std::optional<RunningApplication> FakeWorkspace::runningApplication(qint32 pid)
{
    // Listed applications are searched before helpers, so a pid in both answers with the listed
    // one.
    for (const RunningApplication &app : std::as_const(m_apps)) {
        if (app.pid == pid)
            return app;
    }
    const auto helper = m_helpers.constFind(pid);
    if (helper != m_helpers.constEnd())
        return *helper;
    return std::nullopt;
}

std::optional<RunningApplication> FakeWorkspace::frontmostApplication()
{
    if (!m_frontmost)
        return std::nullopt;
    return runningApplication(*m_frontmost);
}

bool FakeWorkspace::activate(qint32 pid)
{
    m_requests.append(QStringLiteral("activate %1").arg(pid));
    if (!runningApplication(pid))
        return false;
    // Without following, activation still succeeds and unhides the application, but the frontmost
    // one stays.
    if (m_activationFollows)
        m_frontmost = pid;
    setHidden(pid, false);
    return true;
}

bool FakeWorkspace::hide(qint32 pid)
{
    // The request is logged and hidden state set before the pid is checked; an unknown pid just
    // answers false.
    m_requests.append(QStringLiteral("hide %1").arg(pid));
    setHidden(pid, true);
    return runningApplication(pid).has_value();
}

bool FakeWorkspace::openApplication(const QString &bundlePath)
{
    m_requests.append(QStringLiteral("open %1").arg(bundlePath));
    for (const RunningApplication &app : std::as_const(m_apps)) {
        // An empty path matches nothing, not even an application whose bundle path is empty.
        if (!bundlePath.isEmpty() && app.bundlePath == bundlePath) {
            if (m_activationFollows)
                m_frontmost = app.pid;
            return true;
        }
    }
    return false;
}
