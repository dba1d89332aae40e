/*
 * Builds a throwaway desktop session on disk: XDG-style data folders with desktop entries, hicolor
 * icons and shell programs that record how they were launched. The constructor creates the folder
 * tree and the theme index; the writer methods then add files to it. folders() and environment()
 * point the catalog or a child process at the same three roots. A launched marker program appends
 * to its marker file, which markerLines() and waitForMarker() read back.
 */
#include "support/DesktopApps.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

namespace {

// The theme declares only two directories: "48x48/apps" for PNG icons and "scalable/apps" for SVG
// icons.
const char hicolorIndex[] = "[Icon Theme]\n"
                            "Name=Hicolor\n"
                            "Directories=48x48/apps,scalable/apps\n"
                            "\n"
                            "[48x48/apps]\n"
                            "Size=48\n"
                            "Type=Threshold\n"
                            "\n"
                            "[scalable/apps]\n"
                            "Size=128\n"
                            "MinSize=8\n"
                            "MaxSize=512\n"
                            "Type=Scalable\n";

// Parent folders are created first, so a path can be nested. If the file cannot be opened, nothing
// is written and no error is reported.
void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

} // namespace

DesktopApps::DesktopApps()
{
    // Every data root gets an "applications" folder, but the icon theme index goes only under
    // dataDir().
    for (const QString &folder : {dataHome(), dataDir(), flatpakExports()})
        QDir().mkpath(folder + QStringLiteral("/applications"));
    QDir().mkpath(bin());
    writeText(dataDir() + QStringLiteral("/icons/hicolor/index.theme"), hicolorIndex);
}

QString DesktopApps::writeEntry(const QString &relative, const QString &body, const QString &dataFolder) const
{
    // An empty dataFolder means dataDir(). Because relative may hold slashes, "sub/app" becomes
    // ".../applications/sub/app.desktop", and writeText creates "sub".
    const QString path =
        (dataFolder.isEmpty() ? dataDir() : dataFolder) + QStringLiteral("/applications/") + relative + QStringLiteral(".desktop");
    QString text = QStringLiteral("[Desktop Entry]\n");
    // This is a plain substring check, so a line such as "X-Type=" anywhere in the body also
    // suppresses the default Type.
    if (!body.contains(QLatin1String("Type=")))
        text += QStringLiteral("Type=Application\n");
    text += body;
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    writeText(path, text.toUtf8());
    return path;
}

QString DesktopApps::markerProgram(const QString &name, const QString &marker) const
{
    const QString path = bin() + QLatin1Char('/') + name;
    // The script writes "done" after all its arguments, so a reader seeing "done" knows every
    // argument line is already there.
    writeText(path, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\necho done >> '%1'\n")
                        .arg(marker)
                        .toUtf8());
    // Sets mode 0755 so the script can be run directly as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return path;
}

void DesktopApps::writePngIcon(const QString &name, int size, const QColor &colour, const QString &dataFolder) const
{
    const QString folder = (dataFolder.isEmpty() ? dataDir() : dataFolder)
        + QStringLiteral("/icons/hicolor/%1x%1/apps").arg(size);
    QDir().mkpath(folder);
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(colour);
    icon.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void DesktopApps::writeSvgIcon(const QString &name, const QColor &colour, const QString &dataFolder) const
{
    writeText((dataFolder.isEmpty() ? dataDir() : dataFolder) + QStringLiteral("/icons/hicolor/scalable/apps/") + name
                  + QStringLiteral(".svg"),
              QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
                             "<rect width=\"16\" height=\"16\" fill=\"%1\"/></svg>")
                  .arg(colour.name())
                  .toUtf8());
}

DesktopAppCatalog::Folders DesktopApps::folders(const QString &themeName) const
{
    DesktopAppCatalog::Folders folders;
    // The roots are listed as data home, system folder, Flatpak export, which is the same order
    // environment() gives through XDG_DATA_HOME followed by XDG_DATA_DIRS.
    const QStringList data{dataHome(), dataDir(), flatpakExports()};
    for (const QString &folder : data) {
        folders.applications << folder + QStringLiteral("/applications");
        folders.icons << folder + QStringLiteral("/icons");
        folders.pixmaps << folder + QStringLiteral("/pixmaps");
    }
    folders.themeName = themeName;
    return folders;
}

QProcessEnvironment DesktopApps::environment() const
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataDir() + QLatin1Char(':') + flatpakExports());
    return environment;
}

QStringList DesktopApps::markerLines(const QString &file)
{
    QFile marker(file);
    if (!marker.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(marker.readAll()).split(QLatin1Char('\n'));
    // A file ending in a newline splits into a trailing empty string, which is dropped here:
    // "a\ndone\n" gives ["a", "done"].
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool DesktopApps::waitForMarker(const QString &file, int timeoutMs)
{
    // The event loop keeps running while this polls, and it returns false on timeout. A missing
    // file reads as no lines.
    return QTest::qWaitFor([&] { return markerLines(file).contains(QStringLiteral("done")); }, timeoutMs);
}
