#pragma once

#include "Platform/AccessibilityTree.h"
#include "Platform/AtspiBus.h"
#include "Support/Clock.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class AtspiAccessibilityTree;

// The thread on which AtspiAccessibilityTree walks large trees, so the main thread goes on while
// another application answers thousands of calls. It reads with a tree of its own, on a connection
// of its own to the accessibility bus, and hands back object references, not elements: elements
// belong to the tree that made them.
//
// Contract:
// - Made, used and destroyed on one thread, the owner's, which runs an event loop. The thread
//   starts with the worker.
// - Reads run one at a time, in the order asked. Each gets the worker's tree on the bus at the
//   `busAddress` it was asked with (a new tree when the bus moved).
// - `done` gets, for each element the read returned, its object reference (nothing for a null
//   element or one of another tree), on the owner's thread from its event loop; never after the
//   worker is destroyed.
// - Destroying the worker waits for the read underway to end and drops those not begun.
class AtspiTreeWorker
{
public:
    using Done = std::function<void(const QList<std::optional<AtspiObject>> &objects)>;

    AtspiTreeWorker();
    ~AtspiTreeWorker();
    AtspiTreeWorker(const AtspiTreeWorker &) = delete;
    AtspiTreeWorker &operator=(const AtspiTreeWorker &) = delete;

    void run(const QString &busAddress, AccessibilityTree::ElementsRead read, Done done);

private:
    // The worker thread's own: its reads don't share the owner's clock, which promises nothing
    // across threads.
    SystemClock m_clock;
    std::unique_ptr<AtspiAccessibilityTree> m_tree;
    QString m_treeAddress;

    std::atomic<bool> m_closing = false;
    QObject m_home;
    QThread m_thread;
    QObject *m_onThread = nullptr;
};
