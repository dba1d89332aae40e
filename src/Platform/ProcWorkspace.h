#pragma once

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
// which follows launch order. Linux has no common notion of the frontmost application, of hiding
// one or of bringing one forward: those answer nothing and false.
class ProcWorkspace final : public Workspace
{
public:
    // `procRoot`: where the proc file system is (tests point it at a folder of their own).
    explicit ProcWorkspace(QString procRoot = QStringLiteral("/proc"), AppCatalog *catalog = nullptr);

    void openUrl(const QUrl &url) override;
    bool knowsApplication(const QString &bundleIdentifier) const override;
    bool openApplication(const QString &bundleIdentifier) override;
    QList<RunningApplication> runningApplications() override;
    std::optional<RunningApplication> runningApplication(qint32 pid) override;
    std::optional<RunningApplication> frontmostApplication() override { return std::nullopt; }
    QString executablePath(qint32 pid) override;
    bool activate(qint32) override { return false; }
    bool hide(qint32) override { return false; }

private:
    AppCatalog &catalog() const;
    qint32 parentOf(qint32 pid) const;
    static RunningApplication running(qint32 pid, const InstalledApp &app);

    QString m_procRoot;
    AppCatalog *m_catalog;
};
