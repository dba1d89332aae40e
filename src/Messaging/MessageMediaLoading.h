#pragma once

#include "Messaging/MediaPictures.h"
#include "Records/MessageMedia.h"
#include "Support/Scheduler.h"

#include <QObject>

class AppMessageReader;
#include <memory>

// The loading loop of a message's media: asks the store's resolve closure for every item until
// each has its final file, turns pictures and videos into thumbnails, waits until a voice note's
// file is complete and finds its length. Passes run at once, then every 0.3 s for 3 s and every
// 0.8 s after; after 20 s unfinished it sets `gaveUp` and stops.
//
// Contract: main thread. The loop holds the media weakly and ends at its next pass once the media
// is gone. Pictures and lengths are made away from the main thread (video frames through the
// grabber); a pass waits for them, so one media never runs two passes at once.
class MessageMediaLoading : public QObject
{
    Q_OBJECT
public:
    static constexpr double fastInterval = 0.3;
    static constexpr double slowInterval = 0.8;
    static constexpr double fastPhase = 3.0;
    static constexpr double giveUpAfter = 20.0;

    // Starts the loop; it deletes itself when done.
    static MessageMediaLoading *start(const std::shared_ptr<MessageMedia> &media, Scheduler &scheduler = Scheduler::shared(),
                                      std::shared_ptr<VideoFrameGrabber> grabber = nullptr);

    // Every media `reader` makes starts its loop, which ends with the reader at the latest.
    static void startFrom(AppMessageReader &reader, Scheduler &scheduler = Scheduler::shared());

    // A voice note's length from its file: Ogg/Opus by its pages, CAF/Opus by its packet table.
    static std::optional<double> voiceDuration(const QUrl &file);

private:
    struct Job;
    MessageMediaLoading(std::weak_ptr<MessageMedia> media, Scheduler &scheduler, std::shared_ptr<VideoFrameGrabber> grabber);
    void pass();
    void applyJobs(std::shared_ptr<QList<Job>> jobs);
    void grabFrames(std::shared_ptr<QList<Job>> jobs, int from);
    void endPass();

    std::weak_ptr<MessageMedia> m_media;
    Scheduler &m_scheduler;
    std::shared_ptr<VideoFrameGrabber> m_grabber;
    double m_startedAt = 0;
    QList<bool> m_isFinal;
    QList<QUrl> m_loadedURL;
    QList<qint64> m_lastSize;
};
