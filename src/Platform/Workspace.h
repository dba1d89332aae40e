#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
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

// Opening things for the user (a link or file in its default handler, another application by
// its bundle identifier), the running applications, which one is in front, and bringing one
// forward.
//
// Contract:
// - Main thread; every call answers at once from what the system knows now (an opening happens
//   elsewhere, on its own time).
// - Whether an application is known comes from `AppCatalog`; openApplication answers whether it
//   was started or brought forward.
// - runningApplications() lists applications in launch order (oldest first).
// - runningApplication(pid) also answers for a helper process of an application, with that
//   application's identity.
// - activate/hide answer whether the request was made; the application comes forward (or not)
//   on its own time.
// - The workspace that shared() gives lives for the whole process; create() gives an owned one.
class Workspace
{
public:
    virtual ~Workspace() = default;

    static std::unique_ptr<Workspace> create();
    // The workspace for this system unless replaced.
    static Workspace &shared();
    // Tests install their own; nullptr restores the system's.
    static void setShared(Workspace *workspace);

    virtual void openUrl(const QUrl &url) = 0;
    // The system knows an application with that bundle identifier (compared lower-cased).
    virtual bool knowsApplication(const QString &bundleIdentifier) const = 0;
    // Launches the application, or brings it forward when it runs.
    virtual bool openApplication(const QString &bundleIdentifier) = 0;

    virtual QList<RunningApplication> runningApplications() = 0;
    virtual std::optional<RunningApplication> runningApplication(qint32 pid) = 0;
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // The program file the process runs, empty when it can't be read.
    virtual QString executablePath(qint32 pid) = 0;
    virtual bool activate(qint32 pid) = 0;
    virtual bool hide(qint32 pid) = 0;
};

// Tests: records what was opened and asked for; `installed` lists the applications it knows, and
// a scripted list of running applications with a frontmost one. Activating or opening a running
// application makes it frontmost (unless a test turns that off).
class RecordingWorkspace final : public Workspace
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

    // "activate <pid>", "hide <pid>", "open <bundle identifier>", in order.
    QStringList requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    void openUrl(const QUrl &url) override { openedUrls << url; }
    bool knowsApplication(const QString &bundleIdentifier) const override;
    bool openApplication(const QString &bundleIdentifier) override;
    QList<RunningApplication> runningApplications() override { return m_apps; }
    std::optional<RunningApplication> runningApplication(qint32 pid) override;
    std::optional<RunningApplication> frontmostApplication() override;
    QString executablePath(qint32 pid) override { return m_executables.value(pid); }
    bool activate(qint32 pid) override;
    bool hide(qint32 pid) override;

    QStringList installed;
    QList<QUrl> openedUrls;
    QStringList openedApplications;

private:
    QList<RunningApplication> m_apps;
    QHash<qint32, RunningApplication> m_helpers;
    QHash<qint32, QString> m_executables;
    std::optional<qint32> m_frontmost;
    bool m_activationFollows = true;
    QStringList m_requests;
};
