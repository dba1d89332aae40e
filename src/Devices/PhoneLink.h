#pragma once

#include <QStringList>
#include <memory>

// The link to phones attached by cable, which later names them.
//
// Contract: start() subscribes to device attachment (once; a second call does nothing);
// isRunning() is true from then on while the subscription holds.
class PhoneLink
{
public:
    virtual ~PhoneLink() = default;

    virtual void start() = 0;
    virtual bool isRunning() const = 0;

    static std::unique_ptr<PhoneLink> create();
};

// No phone link: phones are announced without their details.
class NoPhoneLink final : public PhoneLink
{
public:
    void start() override {}
    bool isRunning() const override { return false; }
};

// Tests: records "phoneLink.start" in `log`.
class RecordingPhoneLink final : public PhoneLink
{
public:
    explicit RecordingPhoneLink(QStringList *log = nullptr) : m_log(log) {}
    void start() override
    {
        m_running = true;
        if (m_log)
            *m_log << QStringLiteral("phoneLink.start");
    }
    bool isRunning() const override { return m_running; }

private:
    QStringList *m_log;
    bool m_running = false;
};

inline std::unique_ptr<PhoneLink> PhoneLink::create()
{
    return std::make_unique<NoPhoneLink>();
}
