/*
 * Runs a tray job's tool on the files it applies to, away from the main thread. performTrayJob
 * picks the files for each kind and calls the ZIP, PDF or image tool. The worker runner queues
 * each job on a pool of its own, turns a thrown error into an empty result, and posts `done` back
 * to the application object's thread.
 */
#include "Tray/TrayJobRunner.h"

#include "Tray/TrayFiles.h"
#include "Tray/TrayImages.h"
#include "Tray/TrayPdf.h"
#include "Tray/TrayZip.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThreadPool>

// Defaults to warnings, so the Info lines about failed jobs show only when the category is
// enabled.
Q_LOGGING_CATEGORY(lcTrayJobs, "quillanthor.tray.jobs", QtWarningMsg)

QList<TrayOutput> performTrayJob(const TrayJob &job, const QList<QUrl> &files, const TrayToolPaths &tools)
{
    switch (job.kind) {
    case TrayJob::Kind::zipAll:
        return TrayZip::zipFiles(files);
    case TrayJob::Kind::zipEach:
        return TrayZip::zipEachFile(files);
    case TrayJob::Kind::shrinkPDF: {
        QList<TrayOutput> outputs;
        for (const QUrl &file : files) {
            // Non-PDFs are skipped. A PDF that reducePDF can't shrink adds nothing, so the list
            // may be empty without any error.
            if (!TrayFiles::isPDFFile(file))
                continue;
            if (const std::optional<QUrl> reduced = TrayPdf::reducePDF(file, tools))
                outputs << TrayOutput{*reduced, file};
        }
        return outputs;
    }
    case TrayJob::Kind::convert: {
        // Only images reach convertImages, which may receive an empty list.
        QList<QUrl> images;
        for (const QUrl &file : files) {
            if (TrayFiles::isImageFile(file))
                images << file;
        }
        return TrayImages::convertImages(images, job.format, tools);
    }
    }
    // Reached only for a value outside Kind.
    return {};
}

namespace {

class WorkerTrayJobRunner final : public TrayJobRunner
{
public:
    // With one thread, jobs run one after another in the order run() was called.
    WorkerTrayJobRunner() { m_pool.setMaxThreadCount(1); }
    // Blocks until queued and running jobs have finished.
    ~WorkerTrayJobRunner() override { m_pool.waitForDone(); }

    void run(const TrayJob &job, const QList<QUrl> &files, const TrayToolPaths &tools, Done done) override
    {
        // Job, files and tools are captured by copy, so the job does not depend on the caller's
        // objects staying alive.
        m_pool.start([job, files, tools, done = std::move(done)] {
            std::optional<QList<TrayOutput>> outputs;
            try {
                outputs = performTrayJob(job, files, tools);
            } catch (const std::exception &failure) {
                qCInfo(lcTrayJobs) << "tray job failed:" << failure.what();
            }
            // Queued on the application object, so `done` runs on that object's thread through its
            // event loop; outputs stay nullopt when the job threw.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [done, outputs] { done(outputs); }, Qt::QueuedConnection);
        });
    }

private:
    QThreadPool m_pool;
};

} // namespace

std::unique_ptr<TrayJobRunner> TrayJobRunner::create()
{
    return std::make_unique<WorkerTrayJobRunner>();
}
