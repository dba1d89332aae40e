#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <memory>

// One blocking read at a time, off the main thread, for a source that signals "something
// changed" in bursts. A request while a read runs asks for exactly one more read after it, however
// many requests come meanwhile; each finished read hands its result to `done` on the owner's thread.
//
// Contract: construct and request() on the owner's (main) thread. `read` runs on a worker thread
// of its own and must touch nothing of the owner; `done` never runs once the owner is destroyed.
// Destroying the CoalescedRead waits for a read under way to end.
template <typename Result> class CoalescedRead
{
public:
    CoalescedRead(QObject *owner, std::function<Result()> read, std::function<void(const Result &)> done)
        : m_owner(owner), m_read(std::move(read)), m_done(std::move(done))
    {
        m_pool.setMaxThreadCount(1);
        m_pool.setExpiryTimeout(-1);
    }
    ~CoalescedRead()
    {
        *m_alive = false;
        m_pool.waitForDone();
    }

    CoalescedRead(const CoalescedRead &) = delete;
    CoalescedRead &operator=(const CoalescedRead &) = delete;

    void request()
    {
        if (m_reading) {
            m_again = true;
            return;
        }
        m_reading = true;
        m_pool.start([this, owner = QPointer<QObject>(m_owner), alive = m_alive] {
            Result result = m_read();
            if (!owner)
                return;
            QMetaObject::invokeMethod(
                owner.data(),
                [this, alive, result = std::move(result)] {
                    if (*alive)
                        finished(result);
                },
                Qt::QueuedConnection);
        });
    }

    bool isReading() const { return m_reading; }

private:
    void finished(const Result &result)
    {
        m_reading = false;
        if (m_done)
            m_done(result);
        if (m_again) {
            m_again = false;
            request();
        }
    }

    QObject *m_owner;
    std::function<Result()> m_read;
    std::function<void(const Result &)> m_done;
    QThreadPool m_pool;
    bool m_reading = false;
    bool m_again = false;
    // Cleared when this object goes, so a result still queued to a living owner is dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
