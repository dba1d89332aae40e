#include "Platform/FixtureAppCatalog.h"

FixtureAppCatalog::FixtureAppCatalog(const QString &fixturePath)
{
    m_apps = readCatalogFile(fixturePath, &m_error);
}

std::optional<InstalledApp> FixtureAppCatalog::application(const QString &bundleIdentifier) const
{
    ++m_lookups;
    QMutexLocker lock(&m_mutex);
    const auto found = m_apps.constFind(bundleIdentifier.toLower());
    if (found == m_apps.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<InstalledApp> FixtureAppCatalog::applicationForExecutable(const QString &path) const
{
    ++m_lookups;
    QMutexLocker lock(&m_mutex);
    return matchExecutable(m_apps, path);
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
