#include "Platform/Workspace.h"

void RecordingWorkspace::addApplication(const RunningApplication &app, const QString &executable)
{
    m_apps.append(app);
    if (!executable.isEmpty())
        m_executables.insert(app.pid, executable);
}

void RecordingWorkspace::addHelper(qint32 pid, const RunningApplication &app, const QString &executable)
{
    RunningApplication helper = app;
    helper.pid = pid;
    m_helpers.insert(pid, helper);
    if (!executable.isEmpty())
        m_executables.insert(pid, executable);
}

void RecordingWorkspace::removeApplication(qint32 pid)
{
    m_apps.removeIf([pid](const RunningApplication &app) { return app.pid == pid; });
    m_helpers.remove(pid);
    if (m_frontmost == pid)
        m_frontmost.reset();
}

void RecordingWorkspace::setHidden(qint32 pid, bool hidden)
{
    for (RunningApplication &app : m_apps) {
        if (app.pid == pid)
            app.hidden = hidden;
    }
}

std::optional<RunningApplication> RecordingWorkspace::runningApplication(qint32 pid)
{
    for (const RunningApplication &app : std::as_const(m_apps)) {
        if (app.pid == pid)
            return app;
    }
    const auto helper = m_helpers.constFind(pid);
    if (helper != m_helpers.constEnd())
        return *helper;
    return std::nullopt;
}

std::optional<RunningApplication> RecordingWorkspace::frontmostApplication()
{
    if (!m_frontmost)
        return std::nullopt;
    return runningApplication(*m_frontmost);
}

bool RecordingWorkspace::activate(qint32 pid)
{
    m_requests.append(QStringLiteral("activate %1").arg(pid));
    if (!runningApplication(pid))
        return false;
    if (m_activationFollows)
        m_frontmost = pid;
    setHidden(pid, false);
    return true;
}

bool RecordingWorkspace::hide(qint32 pid)
{
    m_requests.append(QStringLiteral("hide %1").arg(pid));
    setHidden(pid, true);
    return runningApplication(pid).has_value();
}

bool RecordingWorkspace::knowsApplication(const QString &bundleIdentifier) const
{
    if (installed.contains(bundleIdentifier, Qt::CaseInsensitive))
        return true;
    for (const RunningApplication &app : m_apps) {
        if (!bundleIdentifier.isEmpty() && app.bundleIdentifier.compare(bundleIdentifier, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool RecordingWorkspace::openApplication(const QString &bundleIdentifier)
{
    openedApplications << bundleIdentifier;
    m_requests.append(QStringLiteral("open %1").arg(bundleIdentifier));
    for (const RunningApplication &app : std::as_const(m_apps)) {
        if (!bundleIdentifier.isEmpty() && app.bundleIdentifier.compare(bundleIdentifier, Qt::CaseInsensitive) == 0) {
            if (m_activationFollows)
                m_frontmost = app.pid;
            return true;
        }
    }
    return knowsApplication(bundleIdentifier);
}
