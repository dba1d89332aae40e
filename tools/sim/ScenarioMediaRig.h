#pragma once

#include "sim/Scenario.h"

#include <QByteArray>
#include <QJsonValue>
#include <functional>
#include <memory>

class AudioOutput;
class Defaults;
class MediaKeyHandler;
class NotchModel;
class NowPlayingModel;
class ScriptedBrightness;
class ScriptedOutputVolume;
class VirtualScheduler;

// The media side of a scenario: a real now-playing model told what plays by the scenario's
// tracks (as the adapter would), a scripted output and panel driven by the real media-key
// handling, and the output device's name; a new playing track brings the media card as it does
// in the application. While it exists it is what the media card reads.
class ScenarioMediaRig
{
public:
    using Report = std::function<void(const QList<QPair<QString, QJsonValue>> &fields)>;

    ScenarioMediaRig(const ScenarioMedia &media, NotchModel &model, VirtualScheduler &scheduler, Defaults &defaults,
                     Report report);
    ~ScenarioMediaRig();

    void play(const std::optional<ScenarioTrack> &track);
    void press(int key, bool fine);

    NowPlayingModel &player() const { return *m_player; }

private:
    NotchModel &m_model;
    VirtualScheduler &m_scheduler;
    Report m_report;
    std::unique_ptr<NowPlayingModel> m_player;
    std::unique_ptr<AudioOutput> m_output;
    std::unique_ptr<ScriptedOutputVolume> m_volume;
    std::unique_ptr<ScriptedBrightness> m_brightness;
    std::unique_ptr<MediaKeyHandler> m_keys;
};
