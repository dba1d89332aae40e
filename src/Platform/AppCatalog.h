#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

// An installed application as the system knows it.
struct InstalledApp
{
    // The identifier the program knows it by: for a desktop entry that plays the part of an
    // application the program's tables name (Spotify, WhatsApp, Mail…), that name
    // (`AppAliases`), else the entry's id; for a catalog-file entry, as the file spells it.
    QString bundleIdentifier;
    QString displayName; // in the user's language; may still end in ".app" in a catalog file
    QImage icon;         // null when there is no readable icon (or applications() left it out)
    // The program file, or the folder the application is installed in; absolute; empty when the
    // catalog doesn't say. It ties a running process to its application.
    QString executable;
    QString desktopId;     // the desktop entry's id without ".desktop"; empty for catalog-file entries
    QString entryPath;     // the desktop entry file, from which the application is launched
    QString windowClass;   // StartupWMClass: the WM_CLASS its windows carry; empty when not said
    bool usesNotifications = false; // the entry says it sends notifications (X-GNOME-UsesNotifications)
};

// Which applications are installed: their display name and icon, by the identifier the program
// uses, by desktop entry id, by program file and by window class.
//
// Contract: lookups are const and safe from any thread at the same time; identifiers are
// compared lower-cased; no answer means "not installed". An application installed later is
// found by the next lookup, so callers that cache must cache only hits. The chosen catalog lives
// for the whole process.
class AppCatalog
{
public:
    virtual ~AppCatalog() = default;

    // The catalog for this system unless replaced: the desktop's entries (`DesktopAppCatalog`).
    static AppCatalog &shared();
    // Tests install their own; nullptr restores the system's.
    static void setShared(AppCatalog *catalog);

    // By bundle identifier, by desktop entry id (with or without ".desktop") or by an identifier
    // that `AppAliases` maps to installed entries.
    virtual std::optional<InstalledApp> application(const QString &bundleIdentifier) const = 0;
    bool isInstalled(const QString &bundleIdentifier) const { return application(bundleIdentifier).has_value(); }
    // The application a process running the program file `path` belongs to: the entry whose
    // `executable` is that file, or the folder holding it (the innermost such folder wins).
    virtual std::optional<InstalledApp> applicationForExecutable(const QString &path) const = 0;
    // The application whose windows carry this WM_CLASS (its StartupWMClass, else its desktop id
    // or program name), compared case-insensitively.
    virtual std::optional<InstalledApp> applicationForWindowClass(const QString &windowClass) const = 0;
    // Every installed application, ordered by identifier; icons may be left out (ask
    // application() for one).
    virtual QList<InstalledApp> applications() const = 0;

    // An icon of the desktop's icon theme (or an image file, by absolute path) at the size the
    // catalog reads application icons; null when there is none. The base catalog knows no theme.
    virtual QImage themeIcon(const QString &name) const;

    // The application a free-form name stands for (a notification's application name): by
    // identifier, by window class, then by display name.
    std::optional<InstalledApp> applicationNamed(const QString &name) const;

    // Reads a catalog file, keyed by lower-cased bundle identifier:
    //   {"applications": [{"bundleIdentifier": "com.example.App", "name": "App",
    //                      "icon": "icons/app.png", "executable": "/opt/app/app"}]}
    // "icon" is optional and relative to the file's folder; a path leaving that folder is
    // ignored. "executable" is optional and absolute (a file, or a folder ending in "/");
    // "windowClass" (a string) and "usesNotifications" (a Bool) are optional. Entries without a non-empty
    // identifier and name are skipped, and so is a second entry for an identifier already listed. An unreadable file
    // gives no applications and `error` says why.
    static QHash<QString, InstalledApp> readCatalogFile(const QString &path, QString *error = nullptr);
    // applicationForExecutable over a set of entries.
    static std::optional<InstalledApp> matchExecutable(const QHash<QString, InstalledApp> &apps, const QString &path);
    // applicationForWindowClass over a set of entries.
    static std::optional<InstalledApp> matchWindowClass(const QHash<QString, InstalledApp> &apps,
                                                        const QString &windowClass);
};
