#pragma once

#include "Platform/ActiveWindow.h"
#include "Platform/AppCatalog.h"
#include "Platform/Workspace.h"

#include <QHash>

// The workspace on Linux. Links go through their scheme's handler (QDesktopServices, which asks
// xdg-open), except the system-settings links, which open the desktop's own settings page
// (`DesktopSettingsPanes`). Applications are the catalog's desktop entries and start as the
// desktop starts them (`DesktopLaunch`). Running applications are processes from the proc file
// system, each tied to its application by `ProcessApplications`; a running application is a
// process of an application whose parent is no process of that same application (so an
// application's helper processes are not listed on their own); processes are listed by number,
// which follows launch order. The frontmost application is the one whose window is active, and
// an application comes forward by activating its topmost window, as the desktop's window list
// says (`ActiveWindow`: EWMH on X11; a desktop without one answers nothing and false). Hiding
// an application has no common form on Linux: false.
class ProcWorkspace final : public Workspace
{
public:
    // `procRoot`: where the proc file system is (tests point it at a folder of their own);
    // `windows`: the desktop's windows, by default the X11 desktop's when Qt draws on one.
    explicit ProcWorkspace(QString procRoot = QStringLiteral("/proc"), AppCatalog *catalog = nullptr,
                           ActiveWindow *windows = nullptr);
    ~ProcWorkspace() override;

    void openUrl(const QUrl &url) override;
    bool knowsApplication(const QString &bundleIdentifier) const override;
    bool openApplication(const QString &bundleIdentifier) override;
    QList<RunningApplication> runningApplications() override;
    std::optional<RunningApplication> runningApplication(qint32 pid) override;
    std::optional<RunningApplication> frontmostApplication() override;
    QString executablePath(qint32 pid) override;
    bool activate(qint32 pid) override;
    bool hide(qint32) override { return false; }

private:
    AppCatalog &catalog() const;
    ActiveWindow &windows();
    qint32 parentOf(qint32 pid) const;
    bool descendsFrom(qint32 pid, qint32 ancestor) const;
    static RunningApplication running(qint32 pid, const InstalledApp &app);

    QString m_procRoot;
    AppCatalog *m_catalog;
    ActiveWindow *m_windows;
    std::unique_ptr<ActiveWindow> m_ownWindows;
};
