#include "Platform/FixtureAppCatalog.h"

#include <algorithm>

FixtureAppCatalog::FixtureAppCatalog(const QString &fixturePath)
{
    m_apps = readCatalogFile(fixturePath, &m_error);
}

std::optional<InstalledApp> FixtureAppCatalog::application(const QString &bundleIdentifier) const
{
    ++m_lookups;
    QMutexLocker lock(&m_mutex);
    const auto found = m_apps.constFind(bundleIdentifier.toLower());
    if (found != m_apps.constEnd())
        return *found;
    // An application installed with a desktop entry id answers to that id too.
    for (const InstalledApp &app : m_apps) {
        if (!app.desktopId.isEmpty() && app.desktopId.compare(bundleIdentifier, Qt::CaseInsensitive) == 0)
            return app;
    }
    return std::nullopt;
}

std::optional<InstalledApp> FixtureAppCatalog::applicationForExecutable(const QString &path) const
{
    ++m_lookups;
    QMutexLocker lock(&m_mutex);
    return matchExecutable(m_apps, path);
}

std::optional<InstalledApp> FixtureAppCatalog::applicationForWindowClass(const QString &windowClass) const
{
    ++m_lookups;
    QMutexLocker lock(&m_mutex);
    return matchWindowClass(m_apps, windowClass);
}

QList<InstalledApp> FixtureAppCatalog::applications() const
{
    QMutexLocker lock(&m_mutex);
    QList<InstalledApp> all = m_apps.values();
    std::sort(all.begin(), all.end(), [](const InstalledApp &a, const InstalledApp &b) {
        return a.bundleIdentifier.toLower() < b.bundleIdentifier.toLower();
    });
    return all;
}

void FixtureAppCatalog::install(const InstalledApp &app)
{
    QMutexLocker lock(&m_mutex);
    m_apps.insert(app.bundleIdentifier.toLower(), app);
}

void FixtureAppCatalog::uninstall(const QString &bundleIdentifier)
{
    QMutexLocker lock(&m_mutex);
    m_apps.remove(bundleIdentifier.toLower());
}
