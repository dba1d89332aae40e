#pragma once

#include <QString>

// Where the application's own files are, whether it runs from its build folder or from an
// installed prefix (a package installed or unpacked anywhere): the program in <prefix>/bin, its
// private companions (the web module, the PDF probe) in <prefix>/lib/quillanthor, its desktop
// entry in <prefix>/share/applications. Everything is found from the program's own folder, so a
// prefix that moved still works.
namespace InstallLayout {

// The application's one id on the desktop: the desktop entry's and icon's name, the AppStream
// component, the autostart entry, the windows' X11 instance name. Its domain is the application's
// bundle identifier "app.quillanthor"; the desktop wants three parts (AppStream's rDNS rule).
inline const QString appId = QStringLiteral("app.quillanthor.Quillanthor");

// From <prefix>/bin to the companions' folder (the install rules use the same folder).
inline const QString companionFolderFromBin = QStringLiteral("../lib/quillanthor");

// The companion file `name` for a program in `programFolder`: the installed place when it is
// there, else beside the program (the build folder; also the name an error reports).
QString companionFile(const QString &programFolder, const QString &name);
// The same for the running program; empty before the application object exists.
QString companionFile(const QString &name);

// The desktop entry of the prefix the program in `programFolder` was installed into; empty when
// there is none (a build folder).
QString installedDesktopEntry(const QString &programFolder);

} // namespace InstallLayout
