#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <type_traits>

// Runs `work` on the global thread pool and hands its result to `done` on `context`'s thread;
// `done` never runs once `context` is destroyed. For reads that must not block the main thread.
template <typename Work, typename Done> void runOffMainThread(QObject *context, Work work, Done done)
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->future().then(context, [done = std::move(done)](Result result) { done(result); });
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        promise->start();
        promise->addResult(work());
        promise->finish();
    });
}
