#pragma once

#include "Platform/AppCatalog.h"
#include "Platform/Workspace.h"

#include <QHash>

// The workspace on Linux. Links go through the desktop's URL handlers; applications are known from
// the catalog, which carries no way to launch one, so opening an application reports that it
// can't. Running applications are processes from the proc file system, tied to applications through the
// executable paths of the application catalog. A running application is a process whose program
// belongs to a catalog entry and whose parent runs no program of that same entry (so an
// application's helper processes are not listed on their own); processes are listed by number,
// which follows launch order. Linux has no common notion of the frontmost application, of
// hiding one or of bringing one forward: those answer nothing and false.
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
