#pragma once

#include <QImage>
#include <QSize>

class QQuickItem;

// Renders a view into an image with a transparent background, the way reviewers and view tests
// look at the notch. With a display (Xvfb or a desktop) a real window renders it through the GPU
// path, shaders included; on the offscreen platform the software scene graph draws it.
namespace ViewSnapshot {

// True when this process renders on the offscreen platform (no GPU path).
bool offscreen();
// Renders `item` (which has no parent yet) at `size` points and `scale` pixels per point. The
// item is re-parented into a window for the time of the call and handed back without a parent.
// Returns a null image when nothing could be rendered.
QImage render(QQuickItem *item, QSize size, double scale = 1.0);
// The same with the software scene graph whatever the process uses, as on the offscreen
// platform; windows made afterwards keep the process's renderer.
QImage renderInSoftware(QQuickItem *item, QSize size, double scale = 1.0);

} // namespace ViewSnapshot
