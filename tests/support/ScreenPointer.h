#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>

// The pointer of an X display as a user moves it, for launch tests that click the real
// application's notch. The notch lets clicks through wherever it draws nothing, so a click is
// pressed only once the X server hands the pointer's position to a window.
//
// `display` is an X display name (":5"); empty is the display the tests run under.
namespace ScreenPointer {

// The top-level window X would hand a click at the pointer to; 0 over the bare root.
quint32 windowUnderPointer(const QByteArray &display = {});

// The top-level window titled `title` (WM_NAME), or 0.
quint32 windowTitled(const QByteArray &display, const QByteArray &title);

// The input and bounding shapes and the place of the top-level window titled `title`, as one
// line for a failure message.
QString describeWindow(const QByteArray &display, const QByteArray &title);

// Moves the pointer to `point`, waits until `window` takes it (any window when 0) and `ready`
// holds (when given: what is to be clicked stands still, with the pointer already on it), then
// clicks button 1. While waiting, the pointer moves by a pixel now and then, as a resting hand does.
// Empty on success, else what went wrong (with the notch window's shapes).
QString clickWhenTaken(const QByteArray &display, QPoint point, quint32 window = 0, int timeoutMs = 20000,
                       const std::function<bool()> &ready = {});

// The picture `grab` gives once six grabs in a row agree and differ from `unlike` (a card has
// dropped and its content faded in), or the last one at the time-out; `settled` says which.
QImage settledPicture(const std::function<QImage()> &grab, const QImage &unlike = {}, int timeoutMs = 15000,
                      bool *settled = nullptr);

} // namespace ScreenPointer
