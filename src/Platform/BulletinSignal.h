#pragma once

#include <functional>
#include <memory>

// The Notification Center's "a bulletin was added" signal
// (com.apple.notificationcenterui.bulletin_added), on which the notification database is read
// at once instead of at the next poll.
//
// Contract: the owner sets onBulletinAdded, then calls start(); the callback runs on the main
// thread, never after stop() or destruction. start() answers whether the signal can arrive at
// all; where it can't, the 1 s poll and the file events still find every notification.
class BulletinSignal
{
public:
    virtual ~BulletinSignal() = default;

    std::function<void()> onBulletinAdded;

    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool isListening() const = 0;

    // The implementation for this system.
    static std::unique_ptr<BulletinSignal> create();
};

// This system has no Notification Center and so no such signal.
class UnavailableBulletinSignal final : public BulletinSignal
{
public:
    bool start() override { return false; }
    void stop() override {}
    bool isListening() const override { return false; }
};

// Tests and demonstrations: post() delivers the signal while started.
class ScriptedBulletinSignal final : public BulletinSignal
{
public:
    bool start() override
    {
        m_listening = true;
        return true;
    }
    void stop() override { m_listening = false; }
    bool isListening() const override { return m_listening; }

    void post()
    {
        if (m_listening && onBulletinAdded)
            onBulletinAdded();
    }

private:
    bool m_listening = false;
};
