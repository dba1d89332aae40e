#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class PulseAudio;

// The volume and mute of the current default output, as the volume and mute keys drive them,
// and their changes, whoever makes them.
//
// Contract: main thread; every call acts on the output that is default at that moment. Without
// an output, settable() is false, volume() 0, muted() false and the setters do nothing.
// setVolume() clamps to 0…1. After watch(), onReading hears every new reading of the default
// output (our own writes included).
class OutputVolume
{
public:
    // The default output as the sound server last described it.
    struct Reading
    {
        QString output;   // which output (the server's name for it)
        double level = 0; // 0…1
        bool muted = false;
        bool hasVolume = false;
        bool operator==(const Reading &) const = default;
    };

    virtual ~OutputVolume() = default;

    // A new reading; none when there is no output or no sound server. `fresh`: the first reading
    // of a new connection to the server, which tells nothing about a change.
    std::function<void(const std::optional<Reading> &reading, bool fresh)> onReading;
    virtual void watch() {}

    virtual bool settable() = 0;
    virtual double volume() = 0;
    virtual void setVolume(double level) = 0;
    virtual bool muted() = 0;
    virtual void setMuted(bool muted) = 0;
};

// Through the sound server (PulseAudio or PipeWire's Pulse server).
class PulseOutputVolume final : public OutputVolume
{
public:
    PulseOutputVolume();
    ~PulseOutputVolume() override;

    bool settable() override;
    double volume() override;
    void setVolume(double level) override;
    bool muted() override;
    void setMuted(bool muted) override;

    void watch() override;

    // The connection, shared with the output device's name and symbol (AudioOutput).
    PulseAudio &pulse() { return *m_pulse; }

private:
    std::unique_ptr<PulseAudio> m_pulse;
};

// Tests: a settable output at the level the test sets; records the writes; report() plays a
// reading once watch() ran.
class ScriptedOutputVolume final : public OutputVolume
{
public:
    void watch() override { watching = true; }
    void report(const std::optional<Reading> &reading, bool fresh = false)
    {
        if (watching && onReading)
            onReading(reading, fresh);
    }

    bool settable() override { return isSettable; }
    double volume() override { return level; }
    void setVolume(double value) override
    {
        level = value < 0 ? 0 : value > 1 ? 1 : value;
        volumeWrites << level;
    }
    bool muted() override { return isMuted; }
    void setMuted(bool value) override
    {
        isMuted = value;
        muteWrites << value;
    }

    bool isSettable = true;
    double level = 0.5;
    bool isMuted = false;
    bool watching = false;
    QList<double> volumeWrites;
    QList<bool> muteWrites;
};
