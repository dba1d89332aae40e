/*
 * Runs reads on a thread of its own through a QObject that lives there. run() queues a lambda onto
 * that thread, the lambda reads with a tree built for the requested bus, and the results are
 * queued back to m_home on the owner's thread.
 */
#include "Platform/AtspiTreeWorker.h"

#include "Platform/AtspiAccessibilityTree.h"

AtspiTreeWorker::AtspiTreeWorker() : m_onThread(new QObject)
{
    m_thread.setObjectName(QStringLiteral("atspi-tree-reads"));
    m_onThread->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_onThread, &QObject::deleteLater);
    m_thread.start();
}

AtspiTreeWorker::~AtspiTreeWorker()
{
    // Set before anything else, so reads already queued but not yet begun return at once.
    m_closing = true;
    // The tree's connection is closed on the thread that opened it.
    QMetaObject::invokeMethod(m_onThread, [this] { m_tree.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void AtspiTreeWorker::run(const QString &busAddress, AccessibilityTree::ElementsRead read, Done done)
{
    QMetaObject::invokeMethod(
        m_onThread,
        [this, busAddress, read = std::move(read), done = std::move(done)]() mutable {
            if (m_closing)
                return;
            // A changed address replaces the tree, and the old one is destroyed here on the worker
            // thread.
            if (!m_tree || m_treeAddress != busAddress) {
                m_tree = AtspiAccessibilityTree::forWorkerThread(m_clock, busAddress);
                m_treeAddress = busAddress;
            }
            const QList<AXElement> elements = read(*m_tree);
            QList<std::optional<AtspiObject>> objects;
            objects.reserve(elements.size());
            for (const AXElement &element : elements)
                objects.append(element.isNull() ? std::nullopt : m_tree->objectReference(element));
            // Sent to m_home so done runs from the owner's event loop; m_home is destroyed with
            // the worker, and Qt then drops any queued call to it.
            QMetaObject::invokeMethod(
                &m_home, [done = std::move(done), objects = std::move(objects)] { done(objects); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
