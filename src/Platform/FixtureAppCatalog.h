#pragma once

#include "Platform/AppCatalog.h"

#include <QMutex>
#include <atomic>

// For tests: a catalog that starts from a fixture file (the catalog file format of `AppCatalog`)
// or empty, and that a test installs applications into or removes them from while it runs.
// Counts lookups, so a test can tell whether a caller asked again or used its cache.
class FixtureAppCatalog final : public AppCatalog
{
public:
    FixtureAppCatalog() = default;
    // Loads the fixture; a fixture that can't be read is a test error, reported through `error()`.
    explicit FixtureAppCatalog(const QString &fixturePath);

    std::optional<InstalledApp> application(const QString &bundleIdentifier) const override;
    std::optional<InstalledApp> applicationForExecutable(const QString &path) const override;
    std::optional<InstalledApp> applicationForWindowClass(const QString &windowClass) const override;
    QList<InstalledApp> applications() const override;

    void install(const InstalledApp &app);
    void uninstall(const QString &bundleIdentifier);

    int lookupCount() const { return m_lookups.load(); }
    QString error() const { return m_error; }

private:
    mutable QMutex m_mutex;
    QHash<QString, InstalledApp> m_apps;
    mutable std::atomic<int> m_lookups{0};
    QString m_error;
};
