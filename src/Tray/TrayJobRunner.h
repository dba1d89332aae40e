#pragma once

#include "Tray/TrayJob.h"
#include "Tray/TrayProcess.h"

#include <QList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// The job body: picks the files the job applies to (PDFs for shrinkPDF, images for convert,
// everything for the ZIP jobs) and hands them to its tool. Outputs come back in tray order.
// Throws for a failed zipAll, zipEach or convert; shrinkPDF never fails as a whole.
QList<TrayOutput> performTrayJob(const TrayJob &job, const QList<QUrl> &files, const TrayToolPaths &tools);

// Runs tray jobs away from the main thread.
//
// Contract: run() is called on the main thread and returns at once; `done` follows once, on the
// main thread, with the outputs or none when the job threw. Nothing cancels a running job: it
// runs to its end even when the caller is gone (then `done` is still called; the caller holds
// itself weakly).
class TrayJobRunner
{
public:
    using Done = std::function<void(std::optional<QList<TrayOutput>> outputs)>;

    virtual ~TrayJobRunner() = default;
    virtual void run(const TrayJob &job, const QList<QUrl> &files, const TrayToolPaths &tools, Done done) = 0;

    // One worker thread of its own.
    static std::unique_ptr<TrayJobRunner> create();
};
