#pragma once

#include "Support/Scheduler.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The output volume, mute and default output device of the sound server (PulseAudio, or
// PipeWire's Pulse server), through libpulse.
//
// Contract:
// - Main thread. The setters and readers may block briefly (a round trip to the server); every
//   one looks the default output device up again, so it acts on the device current then.
//   Without a server every answer is neutral (false, 0, nullopt) and setters do nothing.
// - The connection follows the server's change events on libpulse's own thread and keeps a
//   description of the default output, handed to onOutputChanged on the main thread. When the
//   server goes away, onOutputChanged hears none and a new connection is tried after 1 s, then
//   after a delay that doubles up to 60 s, one attempt at a time; the log says so once per
//   change between reachable and unreachable.
class PulseAudio
{
public:
    struct Sink
    {
        QString name;          // the server's sink name
        QString description;   // the name people read
        quint32 transport = 0; // four-character code: 'blue', 'usb ', 'bltn', 'hdmi', 'airp' or 0
        bool operator==(const Sink &) const = default;
    };

    // The default output as the server last described it.
    struct Output
    {
        Sink sink;
        double volume = 0; // the loudest channel; 1 is 100 % (more when amplified)
        bool muted = false;
        bool hasVolume = false;
        bool operator==(const Output &) const = default;
    };

    static constexpr double firstRetryDelay = 1.0;
    static constexpr double longestRetryDelay = 60.0;

    // `server`: a server string ("unix:/run/…/native"); empty for the session's own (PULSE_SERVER
    // or libpulse's default). Connects before returning; a null `scheduler` is the shared one.
    explicit PulseAudio(QString server = {}, Scheduler *scheduler = nullptr);
    ~PulseAudio();

    bool isConnected() const;
    std::optional<Sink> defaultSink();
    bool outputVolumeSettable();
    double outputVolume();
    // Clamped to 0…1 first.
    void setOutputVolume(double level);
    bool outputMuted();
    void setOutputMuted(bool muted);

    // The default output's name, description or transport changed (another output became the
    // default, or the server went away or came back).
    std::function<void()> onDefaultSinkChanged;
    // Each new description of the default output: after a change of its volume or mute, after
    // another output became the default; none when there is no output or no server. `fresh` is
    // true for the first description after (re)connecting. Not called for a description equal to
    // the last one of the same connection.
    std::function<void(const std::optional<Output> &output, bool fresh)> onOutputChanged;
    // The last description handed out.
    std::optional<Output> output() const;

    static quint32 fourCC(const char (&code)[5]);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
