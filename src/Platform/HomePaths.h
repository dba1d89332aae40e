#pragma once

#include <QString>

// Where the files the system keeps under the user's home live. Everything that reads another
// application's store resolves its path here, so tests and demonstrations can point the whole
// application at a folder of fixture files in the real formats.
class HomePaths
{
public:
    static HomePaths &shared();

    QString home() const { return m_home; }
    // Tests and demonstrations: a folder standing for the user's home.
    void setHome(const QString &home) { m_home = home; }
    void reset();

    QString library() const { return m_home + QStringLiteral("/Library"); }
    QString applicationSupport() const { return library() + QStringLiteral("/Application Support"); }
    QString groupContainers() const { return library() + QStringLiteral("/Group Containers"); }
    QString containers() const { return library() + QStringLiteral("/Containers"); }
    QString preferences() const { return library() + QStringLiteral("/Preferences"); }
    QString logs() const { return library() + QStringLiteral("/Logs"); }
    // A path below the home folder, e.g. ".claude/settings.json".
    QString inHome(const QString &relative) const { return m_home + QLatin1Char('/') + relative; }

private:
    HomePaths();
    QString m_home;
};
