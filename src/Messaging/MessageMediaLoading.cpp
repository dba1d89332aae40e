#include "Messaging/MessageMediaLoading.h"

#include "Notifications/AppMessageReader.h"

#include "Messaging/OggOpus.h"
#include "Messaging/VoiceDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

// One piece of work of a pass for one item, made away from the main thread.
struct MessageMediaLoading::Job
{
    qsizetype index = 0;
    MessageMediaFile file;
    bool voice = false;
    QImage picture;
    bool fromPreview = false;
    std::optional<double> duration;
};

namespace {
qint64 mediaLoadingFileSize(const MessageMediaFile &file)
{
    const QFileInfo info(file.url.toLocalFile());
    return info.exists() ? info.size() : 0;
}
} // namespace

MessageMediaLoading::MessageMediaLoading(std::weak_ptr<MessageMedia> media, Scheduler &scheduler,
                                         std::shared_ptr<VideoFrameGrabber> grabber)
    : m_media(std::move(media)), m_scheduler(scheduler), m_grabber(std::move(grabber))
{
}

MessageMediaLoading *MessageMediaLoading::start(const std::shared_ptr<MessageMedia> &media, Scheduler &scheduler,
                                                std::shared_ptr<VideoFrameGrabber> grabber)
{
    if (!media)
        return nullptr;
    if (!grabber)
        grabber = VideoFrameGrabber::createDefault(scheduler);
    auto *loop = new MessageMediaLoading(media, scheduler, std::move(grabber));
    const qsizetype n = media->refs().size();
    loop->m_isFinal = QList<bool>(n, false);
    loop->m_loadedURL = QList<QUrl>(n);
    loop->m_lastSize = QList<qint64>(n, -1);
    loop->m_startedAt = scheduler.now().seconds();
    loop->pass();
    return loop;
}

std::optional<double> MessageMediaLoading::voiceDuration(const QUrl &file)
{
    const QString path = file.toLocalFile();
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = source.readAll();
    if (VoiceDecoder::isOgg(path)) {
        const std::optional<OggOpus> opus = OggOpus::parse(bytes);
        return opus ? std::optional<double>(opus->duration) : std::nullopt;
    }
    const std::optional<CafOpus> caf = VoiceDecoder::readCaf(bytes);
    if (!caf || !(caf->sampleRate > 0))
        return std::nullopt;
    return double(caf->validFrames) / caf->sampleRate;
}

void MessageMediaLoading::pass()
{
    const std::shared_ptr<MessageMedia> media = m_media.lock();
    if (!media || !media->resolve())
        return deleteLater();
    auto jobs = std::make_shared<QList<Job>>();
    for (qsizetype i = 0; i < media->refs().size(); ++i) {
        if (m_isFinal[i])
            continue;
        const std::optional<MessageMediaFile> file = media->resolve()(media->refs()[i]);
        if (!file)
            continue;
        if (!media->duration() && file->duration && *file->duration > 0)
            media->setDuration(file->duration);
        if (media->kind() == MessageMedia::Kind::voice) {
            if (!file->isFinal)
                continue;
            const qint64 size = mediaLoadingFileSize(*file);
            const bool complete = file->expectedSize >= 1 ? size >= file->expectedSize
                                                          : size >= 1 && size == m_lastSize[i];
            m_lastSize[i] = size;
            if (complete)
                jobs->append(Job{i, *file, true, {}, false, std::nullopt});
            continue;
        }
        if (m_loadedURL[i] == file->url)
            continue;
        jobs->append(Job{i, *file, false, {}, false, std::nullopt});
    }
    if (jobs->isEmpty())
        return endPass();
    const bool needDuration = !media->duration();
    QPointer<MessageMediaLoading> self(this);
    QThreadPool::globalInstance()->start([self, jobs, needDuration] {
        for (Job &job : *jobs) {
            if (job.voice) {
                if (needDuration)
                    job.duration = voiceDuration(job.file.url);
                continue;
            }
            job.picture = MediaPictures::thumbnail(job.file.url);
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, jobs] {
            if (self)
                self->grabFrames(jobs, 0);
        }, Qt::QueuedConnection);
    });
}

// Items without a picture try the video's first frame, then the preview, one after another.
void MessageMediaLoading::grabFrames(std::shared_ptr<QList<Job>> jobs, int from)
{
    for (int i = from; i < jobs->size(); ++i) {
        Job &job = (*jobs)[i];
        if (job.voice || !job.picture.isNull())
            continue;
        const bool previewLeft = job.file.preview && !job.fromPreview && *job.file.preview != m_loadedURL[job.index];
        const QUrl source = job.fromPreview ? *job.file.preview : job.file.url;
        QPointer<MessageMediaLoading> self(this);
        m_grabber->grab(source, [self, jobs, i, previewLeft](const QImage &frame) {
            if (!self)
                return;
            Job &grabbed = (*jobs)[i];
            grabbed.picture = frame;
            if (frame.isNull() && previewLeft) {
                grabbed.fromPreview = true;
                grabbed.picture = MediaPictures::thumbnail(*grabbed.file.preview);
                if (grabbed.picture.isNull())
                    return self->grabFrames(jobs, i); // the preview's own first frame
                return self->grabFrames(jobs, i + 1);
            }
            if (frame.isNull() && grabbed.fromPreview)
                grabbed.fromPreview = false; // nothing from either: leave the slot as it was
            self->grabFrames(jobs, i + 1);
        });
        return;
    }
    applyJobs(std::move(jobs));
}

void MessageMediaLoading::applyJobs(std::shared_ptr<QList<Job>> jobs)
{
    const std::shared_ptr<MessageMedia> media = m_media.lock();
    if (!media)
        return deleteLater();
    for (const Job &job : *jobs) {
        if (job.voice) {
            if (!media->duration() && job.duration)
                media->setDuration(job.duration);
            media->setVoice(VoiceSource{job.file.url});
            m_isFinal[job.index] = true;
            continue;
        }
        if (job.picture.isNull())
            continue;
        media->setImage(job.index, job.picture);
        m_loadedURL[job.index] = job.fromPreview ? *job.file.preview : job.file.url;
        m_isFinal[job.index] = !job.fromPreview && job.file.isFinal;
    }
    endPass();
}

void MessageMediaLoading::endPass()
{
    const std::shared_ptr<MessageMedia> media = m_media.lock();
    if (!media)
        return deleteLater();
    if (std::all_of(m_isFinal.begin(), m_isFinal.end(), [](bool f) { return f; }))
        return deleteLater();
    const double elapsed = m_scheduler.now().seconds() - m_startedAt;
    if (elapsed > giveUpAfter) {
        media->setGaveUp(true);
        return deleteLater();
    }
    QPointer<MessageMediaLoading> self(this);
    m_scheduler.after(elapsed < fastPhase ? fastInterval : slowInterval, [self] {
        if (self)
            self->pass();
    });
}

void MessageMediaLoading::startFrom(AppMessageReader &reader, Scheduler &scheduler)
{
    reader.startMediaLoading = [&reader, &scheduler](const std::shared_ptr<MessageMedia> &media) {
        if (MessageMediaLoading *loop = start(media, scheduler))
            loop->setParent(&reader);
    };
}
