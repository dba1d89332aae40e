#include "Platform/AppCatalog.h"

#include "Platform/HomePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppCatalog, "quillanthor.platform.apps", QtWarningMsg)

namespace {
AppCatalog *s_override = nullptr;

// The icon named by a catalog entry, only when it stays inside the catalog's folder: the file
// is edited by hand and must not become a way to read images from anywhere.
QImage loadIcon(const QDir &folder, const QString &relative, const QString &catalogPath)
{
    if (relative.isEmpty())
        return {};
    // Canonical paths, so neither ".." nor a symbolic link leads out of the folder.
    const QString resolved = QFileInfo(folder.absoluteFilePath(relative)).canonicalFilePath();
    const QString root = folder.canonicalPath() + QLatin1Char('/');
    if (QDir::isAbsolutePath(relative) || (!resolved.isEmpty() && !resolved.startsWith(root))) {
        qCWarning(lcAppCatalog) << catalogPath << ": icon path outside the catalog folder ignored:" << relative;
        return {};
    }
    const QImage icon = resolved.isEmpty() ? QImage() : QImage(resolved);
    if (icon.isNull())
        qCWarning(lcAppCatalog) << catalogPath << ": unreadable icon" << relative;
    return icon;
}
}

AppCatalog &AppCatalog::shared()
{
    if (s_override)
        return *s_override;
    static FileAppCatalog catalog;
    return catalog;
}

void AppCatalog::setShared(AppCatalog *catalog)
{
    s_override = catalog;
}

QHash<QString, InstalledApp> AppCatalog::readCatalogFile(const QString &path, QString *error)
{
    QHash<QString, InstalledApp> apps;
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
    const QJsonValue list = document.object().value(QLatin1String("applications"));
    if (!list.isArray())
        return fail(QStringLiteral("%1 has no \"applications\" list").arg(path));

    const QDir folder = QFileInfo(path).absoluteDir();
    int position = 0;
    for (const QJsonValue &entry : list.toArray()) {
        const QJsonObject object = entry.toObject();
        const QJsonValue identifier = object.value(QLatin1String("bundleIdentifier"));
        const QJsonValue name = object.value(QLatin1String("name"));
        if (!identifier.isString() || identifier.toString().trimmed().isEmpty() || !name.isString()
            || name.toString().isEmpty()) {
            qCWarning(lcAppCatalog) << path << ": entry" << position << "skipped, it needs a bundleIdentifier and a name";
            ++position;
            continue;
        }
        const QString key = identifier.toString().toLower();
        if (apps.contains(key)) {
            qCWarning(lcAppCatalog) << path << ": second entry for" << identifier.toString() << "skipped";
            ++position;
            continue;
        }
        InstalledApp app;
        app.bundleIdentifier = identifier.toString();
        app.displayName = name.toString();
        app.icon = loadIcon(folder, object.value(QLatin1String("icon")).toString(), path);
        apps.insert(key, app);
        ++position;
    }
    if (error)
        error->clear();
    return apps;
}

FileAppCatalog::FileAppCatalog(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString FileAppCatalog::defaultFilePath()
{
    return HomePaths::shared().applicationSupport() + QStringLiteral("/Quillanthor/applications.json");
}

std::optional<InstalledApp> FileAppCatalog::application(const QString &bundleIdentifier) const
{
    if (bundleIdentifier.isEmpty())
        return std::nullopt;
    const QString path = m_filePath.isEmpty() ? defaultFilePath() : m_filePath;
    const QFileInfo info(path);

    QMutexLocker lock(&m_mutex);
    if (!info.exists()) {
        m_apps.clear();
        m_loadedPath.clear();
        m_loadedSize = -1;
        return std::nullopt;
    }
    if (path != m_loadedPath || info.lastModified() != m_loadedModified || info.size() != m_loadedSize) {
        QString error;
        m_apps = readCatalogFile(path, &error);
        if (!error.isEmpty())
            qCWarning(lcAppCatalog).noquote() << "application catalog off:" << error;
        m_loadedPath = path;
        m_loadedModified = info.lastModified();
        m_loadedSize = info.size();
    }
    const auto found = m_apps.constFind(bundleIdentifier.toLower());
    if (found == m_apps.constEnd())
        return std::nullopt;
    return *found;
}
