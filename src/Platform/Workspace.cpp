#include "Platform/Workspace.h"

#include "Platform/AppCatalog.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWorkspace, "quillanthor.platform.workspace", QtWarningMsg)

std::unique_ptr<Workspace> Workspace::create()
{
    return std::make_unique<DesktopWorkspace>();
}

void DesktopWorkspace::openUrl(const QUrl &url)
{
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        qCWarning(lcWorkspace) << "no handler opened" << url.toDisplayString();
}

bool DesktopWorkspace::knowsApplication(const QString &bundleIdentifier) const
{
    return !bundleIdentifier.isEmpty() && AppCatalog::shared().isInstalled(bundleIdentifier);
}

bool DesktopWorkspace::openApplication(const QString &bundleIdentifier)
{
    qCDebug(lcWorkspace) << "applications can't be launched here:" << bundleIdentifier;
    return false;
}
