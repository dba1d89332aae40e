#pragma once

#include <QString>

// Before it makes its first Qt Quick window, Qt's GLX support asks the OpenGL driver whether the
// scene may be drawn on a render thread of its own, through a context made only for that question.
// That loads the driver (a good part of a second on software GL) before the first window can be
// made and mapped, on the main thread. Qt answers no for two drivers only: Mesa's nouveau and the
// "Chromium" renderer of old VirtualBox guests (and Mesa before 10, long gone). The kernel names the
// driver of each graphics card without loading anything: where no card runs one of those, the
// question is skipped and the render thread loads the driver while the start goes on.
namespace OpenGLThreadCheck {

// Whether Qt's question can be skipped, from the graphics cards under `drmClassFolder`
// (sysfs's /sys/class/drm): no card whose driver is one Qt would refuse.
bool skippable(const QString &drmClassFolder);

// Before the application object exists. A user's own QT_OPENGL_NO_SANITY_CHECK stands.
void skipWhereSafe();

} // namespace OpenGLThreadCheck
