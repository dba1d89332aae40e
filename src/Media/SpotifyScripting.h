#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The script bridge to the Spotify desktop application and its running state.
//
// Contract: main thread. run() executes `script` away from the main thread, one script at a
// time in submission order, and calls `done` later on the main thread with the reply (nullopt
// when the run failed). The caller asks isSpotifyRunning() first: nothing is sent to a Spotify
// that does not run.
class SpotifyScripting
{
public:
    virtual ~SpotifyScripting() = default;
    virtual void run(const QString &script, std::function<void(std::optional<QString> reply)> done) = 0;
    virtual bool isSpotifyRunning() = 0;
};

// No script bridge to another application exists here (Spotify is followed through MPRIS like
// every other player): Spotify never counts as running, so no script is ever run.
class UnavailableSpotifyScripting final : public SpotifyScripting
{
public:
    void run(const QString &, std::function<void(std::optional<QString>)> done) override { done(std::nullopt); }
    bool isSpotifyRunning() override { return false; }
};

// Tests: answers each script from `replies` (first key the script contains), records every
// script in `scripts`; `running` is what isSpotifyRunning() answers. With `hold` set, replies
// wait in `pending` until the test calls release().
class ScriptedSpotifyScripting final : public SpotifyScripting
{
public:
    void run(const QString &script, std::function<void(std::optional<QString>)> done) override
    {
        scripts << script;
        std::optional<QString> reply;
        for (const auto &[key, value] : replies) {
            if (script.contains(key)) {
                reply = value;
                break;
            }
        }
        if (hold)
            pending.push_back([done, reply] { done(reply); });
        else
            done(reply);
    }
    bool isSpotifyRunning() override
    {
        ++runningChecks;
        return running;
    }
    void release()
    {
        auto waiting = std::move(pending);
        pending.clear();
        for (auto &fn : waiting)
            fn();
    }

    std::vector<std::pair<QString, std::optional<QString>>> replies;
    QStringList scripts;
    bool running = false;
    bool hold = false;
    int runningChecks = 0;
    std::vector<std::function<void()>> pending;
};
