#pragma once

#include <QList>
#include <QString>
#include <optional>

// A running application as the workspace lists it: the main process of an installed
// application, not each of its helper processes.
struct RunningApplication
{
    qint32 pid = 0;
    QString bundleIdentifier; // empty when the application has none
    QString localizedName;
    QString bundlePath; // where it is installed; empty when unknown
    bool hidden = false;

    bool operator==(const RunningApplication &) const = default;
};

// The running applications, which one is in front, and bringing one forward.
//
// Contract:
// - Main thread; every call answers at once from what the system knows now.
// - runningApplications() lists applications in launch order (oldest first).
// - runningApplication(pid) also answers for a helper process of an application, with that
//   application's identity.
// - activate/hide/openApplication answer whether the request was made; the application comes
//   forward (or not) on its own time.
// - The workspace that shared() gives lives for the whole process.
class Workspace
{
public:
    virtual ~Workspace() = default;

    // The workspace for this system unless replaced.
    static Workspace &shared();
    // Tests install their own; nullptr restores the system's.
    static void setShared(Workspace *workspace);

    virtual QList<RunningApplication> runningApplications() = 0;
    virtual std::optional<RunningApplication> runningApplication(qint32 pid) = 0;
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // The program file the process runs, empty when it can't be read.
    virtual QString executablePath(qint32 pid) = 0;
    virtual bool activate(qint32 pid) = 0;
    virtual bool hide(qint32 pid) = 0;
    // Launches the application installed at `bundlePath`, or brings it forward when it runs.
    virtual bool openApplication(const QString &bundlePath) = 0;
};
