#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The output volume, mute and default output device of the sound server (PulseAudio, or
// PipeWire's Pulse server), through libpulse.
//
// Contract: any call may block briefly (a round trip to the server, at most about a second);
// every call looks the default output device up again, so it acts on the device current then.
// Without a server every answer is neutral (false, 0, nullopt) and setters do nothing.
// onDefaultSinkChanged runs on the main thread after the default output or its properties
// change.
class PulseAudio
{
public:
    struct Sink
    {
        QString name;          // the server's sink name
        QString description;   // the name people read
        quint32 transport = 0; // four-character code: 'blue', 'usb ', 'bltn', 'hdmi', 'airp' or 0
    };

    PulseAudio();
    ~PulseAudio();

    bool isConnected() const;
    std::optional<Sink> defaultSink();
    bool outputVolumeSettable();
    double outputVolume();
    // Clamped to 0…1 first.
    void setOutputVolume(double level);
    bool outputMuted();
    void setOutputMuted(bool muted);

    std::function<void()> onDefaultSinkChanged;

    static quint32 fourCC(const char (&code)[5]);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
