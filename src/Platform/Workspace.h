#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

// Opening things for the user: a link or file in its default handler, or another application by
// its bundle identifier.
//
// Contract: main thread; calls return at once (the opening itself happens elsewhere). Whether an
// application is known comes from `AppCatalog`; openApplication answers whether it was started.
class Workspace
{
public:
    virtual ~Workspace() = default;

    virtual void openUrl(const QUrl &url) = 0;
    // The system knows an application with that bundle identifier (compared lower-cased).
    virtual bool knowsApplication(const QString &bundleIdentifier) const = 0;
    virtual bool openApplication(const QString &bundleIdentifier) = 0;

    static std::unique_ptr<Workspace> create();
};

// Links through the desktop's URL handlers. Applications are known from the catalog, but the
// catalog carries no way to launch one, so opening an application reports that it can't.
class DesktopWorkspace final : public Workspace
{
public:
    void openUrl(const QUrl &url) override;
    bool knowsApplication(const QString &bundleIdentifier) const override;
    bool openApplication(const QString &bundleIdentifier) override;
};

// Tests: records what was opened; `installed` lists the applications it knows.
class RecordingWorkspace final : public Workspace
{
public:
    void openUrl(const QUrl &url) override { openedUrls << url; }
    bool knowsApplication(const QString &bundleIdentifier) const override
    {
        return installed.contains(bundleIdentifier, Qt::CaseInsensitive);
    }
    bool openApplication(const QString &bundleIdentifier) override
    {
        openedApplications << bundleIdentifier;
        return knowsApplication(bundleIdentifier);
    }

    QStringList installed;
    QList<QUrl> openedUrls;
    QStringList openedApplications;
};
