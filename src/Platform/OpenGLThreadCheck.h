#pragma once

#include <QString>

// Before it makes its first Qt Quick window, Qt's GLX support asks the OpenGL driver whether the
// scene may be drawn on a render thread of its own, through a throwaway context made only for that
// question. Qt answers no for two drivers only: Mesa's nouveau and the "Chromium" renderer of old
// VirtualBox guests (and Mesa before 10, long gone). The kernel names the driver of each graphics
// card without loading anything: where no card runs one of those, the question and its context are
// skipped. (The driver itself still loads on the main thread: the window's GLX visual needs it.)
namespace OpenGLThreadCheck {

// Whether Qt's question can be skipped, from the graphics cards under `drmClassFolder`
// (sysfs's /sys/class/drm): no card whose driver is one Qt would refuse.
bool skippable(const QString &drmClassFolder);

// Before the application object exists. A user's own QT_OPENGL_NO_SANITY_CHECK stands.
void skipWhereSafe();

} // namespace OpenGLThreadCheck
