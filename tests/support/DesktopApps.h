#pragma once

#include "Platform/DesktopAppCatalog.h"

#include <QColor>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// Installed applications as the desktop keeps them, in a temporary folder: desktop entries in a
// data home, a system data folder and a Flatpak-style export, an icon theme ("hicolor", with
// bitmap and vector icons) and small programs an entry can run. Everything is in the real
// formats, so GIO and the icon theme read it as they read a user's session.
class DesktopApps
{
public:
    DesktopApps();

    QString dataHome() const { return m_root.filePath(QStringLiteral("home/.local/share")); }
    QString dataDir() const { return m_root.filePath(QStringLiteral("usr/share")); }
    QString flatpakExports() const { return m_root.filePath(QStringLiteral("flatpak/exports/share")); }
    QString bin() const { return m_root.filePath(QStringLiteral("bin")); }
    QString path(const QString &relative) const { return m_root.filePath(relative); }

    // Writes "<data folder>/applications/<relative>.desktop": "[Desktop Entry]" and `body`
    // (lines, "Type=Application" added unless the body sets a Type). Answers its path.
    QString writeEntry(const QString &relative, const QString &body, const QString &dataFolder = {}) const;
    // A program in bin() that appends each of its arguments, one per line, to `marker`, then a
    // line "done". Answers its path.
    QString markerProgram(const QString &name, const QString &marker) const;
    // hicolor icons: a PNG filled with `colour` at `size`, or a scalable SVG.
    void writePngIcon(const QString &name, int size, const QColor &colour, const QString &dataFolder = {}) const;
    void writeSvgIcon(const QString &name, const QColor &colour, const QString &dataFolder = {}) const;

    // The catalog's folders: data home, the system folder, the Flatpak export.
    DesktopAppCatalog::Folders folders(const QString &themeName = {}) const;
    // XDG_DATA_HOME and XDG_DATA_DIRS naming the same folders, for a child process.
    QProcessEnvironment environment() const;

    // Waits (a few seconds at most, running the event loop) until `file` holds a line "done".
    static bool waitForMarker(const QString &file, int timeoutMs = 10000);
    static QStringList markerLines(const QString &file);

private:
    QTemporaryDir m_root;
};
