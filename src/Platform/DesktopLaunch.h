#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Starting an application the way the desktop starts it from its menu: GIO launches the desktop
// entry (Exec run with its field codes expanded as the Desktop Entry Specification says, with no
// file or link of ours added; D-Bus activation for DBusActivatable=true entries), with a startup
// notification on an X11 display so the desktop shows the launch and gives the new window focus.
//
// Contract: main thread; answers whether the application was started (or asked to activate); the
// program runs on its own time. No text from outside ever becomes part of a command line: the
// entry file alone says what runs.
namespace DesktopLaunch {

bool launchEntry(const QString &entryPath, QString *error = nullptr);

// Where the process changed its own environment for itself (a forced interface language), what an
// application it starts gets instead: `value`, or no such variable at all. Main thread, before the
// launches it is for.
void setLaunchVariable(const QByteArray &name, const std::optional<QByteArray> &value);

} // namespace DesktopLaunch
