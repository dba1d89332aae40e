#pragma once

#include "Messaging/VoiceDecoder.h"
#include "Support/Scheduler.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The sound output of the voice player: plays one decoded buffer at a time.
//
// Contract: main thread. `start` answers an error text when the output can't start (nothing then
// plays and `finished` never runs); otherwise `finished` runs once, later, when the buffer has
// been played to its end, unless `stop` came first. `playedSeconds` is 0 before the output has
// played anything and after `stop`.
class VoiceSink
{
public:
    virtual ~VoiceSink() = default;
    virtual std::optional<QString> start(const PcmBuffer &buffer, std::function<void()> finished) = 0;
    virtual void stop() = 0;
    virtual double playedSeconds() const = 0;

    // The default output (Qt Multimedia's audio sink on the default device).
    static std::unique_ptr<VoiceSink> createDefault();
};

// Tests: plays on the scheduler's time; `failure` makes `start` fail with that text.
class FakeVoiceSink final : public VoiceSink
{
public:
    explicit FakeVoiceSink(Scheduler &scheduler) : m_scheduler(scheduler) {}
    ~FakeVoiceSink() override { m_scheduler.cancel(m_end); }

    std::optional<QString> start(const PcmBuffer &buffer, std::function<void()> finished) override
    {
        ++starts;
        if (failure)
            return failure;
        m_scheduler.cancel(m_end);
        m_startedAt = m_scheduler.uptime();
        m_playing = true;
        m_end = m_scheduler.after(buffer.seconds(), [this, finished] {
            m_end = 0;
            m_playing = false;
            if (finished)
                finished();
        });
        return std::nullopt;
    }
    void stop() override
    {
        m_scheduler.cancel(m_end);
        m_end = 0;
        m_playing = false;
    }
    double playedSeconds() const override { return m_playing ? m_scheduler.uptime() - m_startedAt : 0; }
    bool isPlaying() const { return m_playing; }

    std::optional<QString> failure;
    int starts = 0;

private:
    Scheduler &m_scheduler;
    TimerId m_end = 0;
    double m_startedAt = 0;
    bool m_playing = false;
};
