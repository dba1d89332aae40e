/*
 * Answers which applications are installed. shared() hands out one process-wide catalog: a test
 * catalog installed with setShared(), otherwise a DesktopAppCatalog made on first use.
 * readCatalogFile turns a hand-edited JSON list into entries keyed by lower-cased identifier,
 * keeping icons inside the file's folder and executables absolute. matchExecutable and
 * matchWindowClass search such a set of entries. applicationNamed tries identifier, window class
 * and display name in turn through the virtual lookups.
 */
#include "Platform/AppCatalog.h"

#include "Platform/DesktopAppCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

// Enabled from warnings up by default, so each skipped entry or rejected path below is reported
// without extra logging rules.
Q_LOGGING_CATEGORY(lcAppCatalog, "quillanthor.platform.apps", QtWarningMsg)

namespace {
// Set by setShared(); shared() checks it on every call, so a test catalog takes effect at once and
// nullptr falls back to the session catalog.
AppCatalog *s_appCatalogOverride = nullptr;
// Kept outside the static in shared() so the post routine, a lambda without captures, can reach
// the catalog.
DesktopAppCatalog *s_sessionCatalog = nullptr;

// The icon named by a catalog entry, only when it stays inside the catalog's folder: the file
// is edited by hand and must not become a way to read images from anywhere.
QImage loadIcon(const QDir &folder, const QString &relative, const QString &catalogPath)
{
    // A missing "icon" key arrives here as an empty string and gives a null icon without a
    // warning.
    if (relative.isEmpty())
        return {};
    // Canonical paths, so neither ".." nor a symbolic link leads out of the folder.
    const QString resolved = QFileInfo(folder.absoluteFilePath(relative)).canonicalFilePath();
    // The trailing slash makes the prefix test exact: with the root "/data/cat/", a file
    // "/data/catalog2/x.png" does not count as inside "/data/cat".
    const QString root = folder.canonicalPath() + QLatin1Char('/');
    // Absolute paths are refused even when they point inside the folder. A relative path that
    // resolves to nothing (no such file) is not reported here; it reaches the unreadable-icon
    // warning below instead.
    if (QDir::isAbsolutePath(relative) || (!resolved.isEmpty() && !resolved.startsWith(root))) {
        qCWarning(lcAppCatalog) << catalogPath << ": icon path outside the catalog folder ignored:" << relative;
        return {};
    }
    const QImage icon = resolved.isEmpty() ? QImage() : QImage(resolved);
    if (icon.isNull())
        qCWarning(lcAppCatalog) << catalogPath << ": unreadable icon" << relative;
    return icon;
}
} // namespace

namespace {
// An absolute path in the form /proc/<pid>/exe reports: symbolic links resolved where the file
// exists, and a folder kept with its closing slash.
QString executablePath(const QString &written, const QString &catalogPath)
{
    if (written.isEmpty())
        return {};
    if (!QDir::isAbsolutePath(written)) {
        qCWarning(lcAppCatalog) << catalogPath << ": executable path must be absolute:" << written;
        return {};
    }
    // Remembered first because both canonicalFilePath and cleanPath drop a trailing slash, and the
    // slash is what marks a folder match in matchExecutable.
    const bool folder = written.endsWith(QLatin1Char('/'));
    const QString canonical = QFileInfo(written).canonicalFilePath();
    // A path that does not exist yet is only normalised, for example "/opt/x/../app/" becomes
    // "/opt/app", and then gets its slash back: "/opt/app/".
    QString path = canonical.isEmpty() ? QDir::cleanPath(written) : canonical;
    if (folder && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

std::optional<InstalledApp> AppCatalog::matchExecutable(const QHash<QString, InstalledApp> &apps, const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const InstalledApp *best = nullptr;
    for (const InstalledApp &app : apps) {
        const QString &executable = app.executable;
        if (executable.isEmpty())
            continue;
        // A folder entry matches anything below it. A file entry matches itself, or paths under it
        // only with a separating slash, so "/opt/app" matches "/opt/app/bin" but not
        // "/opt/application".
        const bool inside = executable.endsWith(QLatin1Char('/'))
            ? path.startsWith(executable)
            : (path == executable || path.startsWith(executable + QLatin1Char('/')));
        // The innermost folder wins; equal paths are decided by identifier, not by hash order.
        if (inside
            && (!best || executable.size() > best->executable.size()
                || (executable.size() == best->executable.size() && app.bundleIdentifier < best->bundleIdentifier)))
            best = &app;
    }
    if (!best)
        return std::nullopt;
    // Hands back a copy of the entry; the pointer only lives for the search.
    return *best;
}

AppCatalog &AppCatalog::shared()
{
    // An installed override always wins, and the session catalog is never created while one is
    // set.
    if (s_appCatalogOverride)
        return *s_appCatalogOverride;
    // Lives as long as the process. Its reading thread uses Qt's and our own statics, so the
    // application waits for a read under way before those go away.
    static DesktopAppCatalog *catalog = [] {
        // The function-local static runs this once, even when several threads call shared() at the
        // same time.
        s_sessionCatalog = new DesktopAppCatalog;
        // Post routines run while QCoreApplication is being destroyed, which is before the statics
        // the reading thread relies on are torn down.
        qAddPostRoutine([] { s_sessionCatalog->waitUntilRead(); });
        return s_sessionCatalog;
    }();
    return *catalog;
}

void AppCatalog::setShared(AppCatalog *catalog)
{
    s_appCatalogOverride = catalog;
}

QHash<QString, InstalledApp> AppCatalog::readCatalogFile(const QString &path, QString *error)
{
    QHash<QString, InstalledApp> apps;
    // Every failure returns an empty set and leaves its reason in `error`, if one was passed in.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QHash<QString, InstalledApp>();
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1 is not JSON: %2").arg(path, parseError.errorString()));
    // A document whose top level is not an object yields an empty object here, so it fails as
    // having no "applications" list.
    const QJsonValue list = document.object().value(QLatin1String("applications"));
    if (!list.isArray())
        return fail(QStringLiteral("%1 has no \"applications\" list").arg(path));

    const QDir folder = QFileInfo(path).absoluteDir();
    int position = 0;
    // An element that is not an object becomes an empty object and is skipped below with a
    // warning.
    for (const QJsonValue &entry : list.toArray()) {
        const QJsonObject object = entry.toObject();
        const QJsonValue identifier = object.value(QLatin1String("bundleIdentifier"));
        const QJsonValue name = object.value(QLatin1String("name"));
        // The identifier must contain more than whitespace. The name only has to be non-empty.
        if (!identifier.isString() || identifier.toString().trimmed().isEmpty() || !name.isString()
            || name.toString().isEmpty()) {
            qCWarning(lcAppCatalog) << path << ": entry" << position
                                    << "skipped, it needs a bundleIdentifier and a name";
            // `position` counts every element, skipped ones included, so the index in each warning
            // is the element's place in the file's list.
            ++position;
            continue;
        }
        // Keys are lower-cased, so "com.Example.App" and "com.example.app" collide; the first one
        // listed is kept.
        const QString key = identifier.toString().toLower();
        if (apps.contains(key)) {
            qCWarning(lcAppCatalog) << path << ": second entry for" << identifier.toString() << "skipped";
            ++position;
            continue;
        }
        InstalledApp app;
        // The entry keeps the file's own spelling; only the key is lower-cased.
        app.bundleIdentifier = identifier.toString();
        app.displayName = name.toString();
        app.icon = loadIcon(folder, object.value(QLatin1String("icon")).toString(), path);
        app.executable = executablePath(object.value(QLatin1String("executable")).toString(), path);
        app.windowClass = object.value(QLatin1String("windowClass")).toString();
        // A missing or non-Bool value reads as false.
        app.usesNotifications = object.value(QLatin1String("usesNotifications")).toBool();
        apps.insert(key, app);
        ++position;
    }
    // Cleared on success so a caller reusing the string does not see an earlier failure.
    if (error)
        error->clear();
    return apps;
}

std::optional<InstalledApp> AppCatalog::matchWindowClass(const QHash<QString, InstalledApp> &apps,
                                                      const QString &windowClass)
{
    if (windowClass.isEmpty())
        return std::nullopt;
    // Entries are lower-cased one by one in the loop as well, so "Firefox" and "firefox" match.
    const QString wanted = windowClass.toLower();
    const InstalledApp *byName = nullptr;
    for (const InstalledApp &app : apps) {
        // An explicit StartupWMClass match returns at once, ahead of any name-based candidate.
        if (app.windowClass.toLower() == wanted)
            return app;
        // Without StartupWMClass, toolkits name the class after the program or the desktop id.
        const bool named = app.windowClass.isEmpty()
            && (app.desktopId.toLower() == wanted || QFileInfo(app.executable).fileName().toLower() == wanted);
        // Among several name-based candidates, the smallest identifier wins, so the answer does
        // not depend on hash order.
        if (named && (!byName || app.bundleIdentifier < byName->bundleIdentifier))
            byName = &app;
    }
    if (!byName)
        return std::nullopt;
    return *byName;
}

QImage AppCatalog::themeIcon(const QString &) const
{
    // The base catalog has no theme, so every name gives a null image; subclasses that read a
    // theme override this.
    return {};
}

std::optional<InstalledApp> AppCatalog::applicationNamed(const QString &name) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (std::optional<InstalledApp> app = application(trimmed))
        return app;
    if (std::optional<InstalledApp> app = applicationForWindowClass(trimmed))
        return app;
    // A display-name hit asks application() again because applications() may leave the icon out.
    for (const InstalledApp &app : applications()) {
        if (app.displayName.compare(trimmed, Qt::CaseInsensitive) == 0)
            return application(app.bundleIdentifier);
    }
    return std::nullopt;
}
