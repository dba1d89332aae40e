#include "Messaging/MediaPictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMediaPlayer>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>

namespace MediaPictures {

QImage thumbnail(const QUrl &file)
{
    QFile source(file.toLocalFile());
    if (!source.open(QIODevice::ReadOnly) || source.size() == 0)
        return {};
    const uchar *mapped = source.map(0, source.size());
    QByteArray bytes = mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), source.size())
                              : source.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > thumbnailSide || size.height() > thumbnailSide))
        reader.setScaledSize(size.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio));
    QImage image;
    // A partly written file reads with an error: no picture rather than half of one.
    if (!reader.read(&image))
        return {};
    if (image.width() > thumbnailSide || image.height() > thumbnailSide)
        image = image.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return asPoints(image.copy());
}

} // namespace MediaPictures

namespace {
class QtVideoFrameGrabber final : public VideoFrameGrabber
{
public:
    explicit QtVideoFrameGrabber(Scheduler &scheduler) : m_scheduler(scheduler) {}

    void grab(const QUrl &file, std::function<void(const QImage &)> done) override
    {
        auto *player = new QMediaPlayer;
        auto *sink = new QVideoSink(player);
        player->setVideoSink(sink);
        auto finished = std::make_shared<bool>(false);
        auto finish = [player, finished, done](const QImage &image) {
            if (*finished)
                return;
            *finished = true;
            player->stop();
            player->deleteLater();
            done(image);
        };
        QObject::connect(sink, &QVideoSink::videoFrameChanged, player, [finish](const QVideoFrame &frame) {
            QImage image = frame.toImage();
            if (image.isNull())
                return;
            finish(MediaPictures::asPoints(image.scaled(MediaPictures::thumbnailSide, MediaPictures::thumbnailSide,
                                                        Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        });
        QObject::connect(player, &QMediaPlayer::errorOccurred, player, [finish] { finish({}); });
        QPointer<QMediaPlayer> watched(player);
        m_scheduler.after(grabTimeout, [watched, finish] {
            if (watched)
                finish({});
        });
        player->setSource(file);
        player->play();
    }

private:
    Scheduler &m_scheduler;
};
} // namespace

std::unique_ptr<VideoFrameGrabber> VideoFrameGrabber::createDefault(Scheduler &scheduler)
{
    return std::make_unique<QtVideoFrameGrabber>(scheduler);
}
