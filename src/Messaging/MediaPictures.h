#pragma once

#include "Support/Scheduler.h"

#include <QImage>
#include <QUrl>
#include <functional>
#include <memory>

// The first frame of a video file, for a message's thumbnail.
//
// Contract: main thread; `done` runs once, later, with a null image when no frame came (an
// unreadable file, no video, or no frame within the grabber's time).
class VideoFrameGrabber
{
public:
    virtual ~VideoFrameGrabber() = default;
    virtual void grab(const QUrl &file, std::function<void(const QImage &)> done) = 0;

    // Qt Multimedia's player on a video sink, given up after `grabTimeout` seconds.
    static std::unique_ptr<VideoFrameGrabber> createDefault(Scheduler &scheduler = Scheduler::shared());
    static constexpr double grabTimeout = 3;
};

namespace MediaPictures {
constexpr int thumbnailSide = 220;
// A thumbnail of at most 220 pixels a side, turned as the picture's orientation says; null for a
// missing, empty or partly written file. Any thread.
QImage thumbnail(const QUrl &file);
// The picture's size in points is its size in pixels.
inline QImage asPoints(QImage image)
{
    image.setDevicePixelRatio(1);
    return image;
}
} // namespace MediaPictures
