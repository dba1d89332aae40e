#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <optional>

// An installed application as the system knows it.
struct InstalledApp
{
    QString bundleIdentifier; // spelled as the catalog spells it
    QString displayName;      // the name the file manager shows; may still end in ".app"
    QImage icon;              // null when the catalog has no readable icon for it
    // The program file, or the folder the application is installed in; absolute; empty when the
    // catalog doesn't say. It ties a running process to its application.
    QString executable;
};

// Which applications are installed, by bundle identifier: their display name and icon.
//
// Contract: lookups are const and safe from any thread at the same time; bundle identifiers are
// compared lower-cased; no answer means "not installed". An application installed later is
// found by the next lookup, so callers that cache must cache only hits. The chosen catalog lives
// for the whole process.
class AppCatalog
{
public:
    virtual ~AppCatalog() = default;

    // The catalog for this system unless replaced.
    static AppCatalog &shared();
    // Tests install their own; nullptr restores the system's.
    static void setShared(AppCatalog *catalog);

    virtual std::optional<InstalledApp> application(const QString &bundleIdentifier) const = 0;
    bool isInstalled(const QString &bundleIdentifier) const { return application(bundleIdentifier).has_value(); }
    // The application a process running the program file `path` belongs to: the entry whose
    // `executable` is that file, or the folder holding it (the innermost such folder wins).
    virtual std::optional<InstalledApp> applicationForExecutable(const QString &path) const = 0;

    // Reads a catalog file, keyed by lower-cased bundle identifier:
    //   {"applications": [{"bundleIdentifier": "com.example.App", "name": "App",
    //                      "icon": "icons/app.png", "executable": "/opt/app/app"}]}
    // "icon" is optional and relative to the file's folder; a path leaving that folder is
    // ignored. "executable" is optional and absolute (a file, or a folder ending in "/"). Entries without a non-empty
    // identifier and name are skipped, and so is a second entry for an identifier already listed. An unreadable file
    // gives no applications and `error` says why.
    static QHash<QString, InstalledApp> readCatalogFile(const QString &path, QString *error = nullptr);
    // applicationForExecutable over a set of entries.
    static std::optional<InstalledApp> matchExecutable(const QHash<QString, InstalledApp> &apps, const QString &path);
};

// Linux has no registry of application bundles. This catalog knows the applications listed in
// a catalog file (format above), by default "<Application Support>/Quillanthor/applications.json"
// under `HomePaths`, and nothing when there is no such file. The file is read again whenever it
// changes, so a listed application counts as installed from the next lookup on.
class FileAppCatalog final : public AppCatalog
{
public:
    // An empty path means the default file under the current `HomePaths`, resolved per lookup.
    explicit FileAppCatalog(QString filePath = {});

    static QString defaultFilePath();

    std::optional<InstalledApp> application(const QString &bundleIdentifier) const override;
    std::optional<InstalledApp> applicationForExecutable(const QString &path) const override;

private:
    // The entries of the current file (read again when it changed); call with m_mutex held.
    const QHash<QString, InstalledApp> &currentApps() const;

    QString m_filePath;
    mutable QMutex m_mutex;
    mutable QString m_loadedPath;
    mutable QDateTime m_loadedModified;
    mutable qint64 m_loadedSize = -1;
    mutable QHash<QString, InstalledApp> m_apps;
};
