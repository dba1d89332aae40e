#pragma once

#include "Platform/Workspace.h"

#include <QHash>
#include <QStringList>

// For tests: a scripted list of running applications and a frontmost one. Activating or opening
// an application makes it frontmost (unless a test turns that off) and every request is
// recorded, so a test can check who was brought forward, in which order.
class FakeWorkspace final : public Workspace
{
public:
    // Later entries are newer; helpers get their application's identity through addHelper.
    void addApplication(const RunningApplication &app, const QString &executable = {});
    // A process of `app` that is not listed on its own (runningApplication answers for it).
    void addHelper(qint32 pid, const RunningApplication &app, const QString &executable = {});
    void removeApplication(qint32 pid);
    void setFrontmost(std::optional<qint32> pid) { m_frontmost = pid; }
    void setHidden(qint32 pid, bool hidden);
    void setActivationFollows(bool follows) { m_activationFollows = follows; }

    // "activate <pid>", "hide <pid>", "open <path>", in order.
    QStringList requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    QList<RunningApplication> runningApplications() override { return m_apps; }
    std::optional<RunningApplication> runningApplication(qint32 pid) override;
    std::optional<RunningApplication> frontmostApplication() override;
    QString executablePath(qint32 pid) override { return m_executables.value(pid); }
    bool activate(qint32 pid) override;
    bool hide(qint32 pid) override;
    bool openApplication(const QString &bundlePath) override;

private:
    QList<RunningApplication> m_apps;
    QHash<qint32, RunningApplication> m_helpers;
    QHash<qint32, QString> m_executables;
    std::optional<qint32> m_frontmost;
    bool m_activationFollows = true;
    QStringList m_requests;
};
