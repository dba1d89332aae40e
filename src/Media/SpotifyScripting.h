#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// What one script run answered: the text of its result (none when it failed or gave no text)
// and, when it failed, the script error information ("NSAppleScriptErrorNumber" when the
// failure has a number). A run that could not start is a failure without a number.
struct SpotifyScriptRun
{
    std::optional<QString> reply;
    std::optional<QVariantMap> error;
};

// The script bridge to the Spotify desktop application and its running state.
//
// Contract: main thread. run() executes `script` away from the main thread, one script at a
// time in submission order, and calls `done` later on the main thread with what the run
// answered. The caller asks isSpotifyRunning() first: nothing is sent to a Spotify that does not
// run.
class SpotifyScripting
{
public:
    virtual ~SpotifyScripting() = default;
    virtual void run(const QString &script, std::function<void(const SpotifyScriptRun &run)> done) = 0;
    virtual bool isSpotifyRunning() = 0;
};

// No script bridge to another application exists here (Spotify is followed through MPRIS like
// every other player): Spotify never counts as running, so no script is ever run.
class UnavailableSpotifyScripting final : public SpotifyScripting
{
public:
    void run(const QString &, std::function<void(const SpotifyScriptRun &)> done) override
    {
        done({std::nullopt, QVariantMap{{QStringLiteral("NSAppleScriptErrorMessage"), QStringLiteral("unavailable")}}});
    }
    bool isSpotifyRunning() override { return false; }
};

// Tests: answers each script from `errors`, else from `replies` (first key the script contains;
// a nullopt reply is a failure without a number, no key a run without text), records every
// script in `scripts`; `running` is what isSpotifyRunning() answers. With `hold` set, replies
// wait in `pending` until the test calls release().
class ScriptedSpotifyScripting final : public SpotifyScripting
{
public:
    void run(const QString &script, std::function<void(const SpotifyScriptRun &)> done) override
    {
        scripts << script;
        SpotifyScriptRun run = answer(script);
        if (hold)
            pending.push_back([done, run] { done(run); });
        else
            done(run);
    }
    SpotifyScriptRun answer(const QString &script) const
    {
        for (const auto &[key, error] : errors) {
            if (script.contains(key))
                return {std::nullopt, error};
        }
        for (const auto &[key, value] : replies) {
            if (script.contains(key))
                return {value, value ? std::nullopt : std::optional<QVariantMap>(QVariantMap())};
        }
        return {};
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

    std::vector<std::pair<QString, QVariantMap>> errors;
    std::vector<std::pair<QString, std::optional<QString>>> replies;
    QStringList scripts;
    bool running = false;
    bool hold = false;
    int runningChecks = 0;
    std::vector<std::function<void()>> pending;
};
