#pragma once

#include <QStringList>
#include <functional>
#include <memory>

// Takes the volume, mute and brightness keys before the system acts on them, so the notch can
// answer them with its own HUD.
//
// Contract: the owner sets onKey, then calls start(); onKey runs on the main thread for each key
// press while active, and its answer true swallows the key (false lets the system handle it).
// start() may be called again (with prompt it may ask once for the permission it needs); stop()
// ends interception until the next start().
class MediaKeyInterceptor
{
public:
    enum class Key { volumeUp, volumeDown, mute, brightnessUp, brightnessDown };

    virtual ~MediaKeyInterceptor() = default;

    std::function<bool(Key key, bool fine)> onKey;
    virtual void start(bool prompt) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    static std::unique_ptr<MediaKeyInterceptor> create();
};

// Nothing lets an application take these keys away from the desktop here: no key is
// intercepted and the system keeps its own handling.
class UnavailableMediaKeyInterceptor final : public MediaKeyInterceptor
{
public:
    void start(bool) override {}
    void stop() override {}
    bool isActive() const override { return false; }
};

// Tests: records "mediaKeys.start(prompt)" / "mediaKeys.stop" in `log`; press() plays a key.
class RecordingMediaKeyInterceptor final : public MediaKeyInterceptor
{
public:
    explicit RecordingMediaKeyInterceptor(QStringList *log = nullptr) : m_log(log) {}
    void start(bool prompt) override
    {
        m_active = true;
        ++starts;
        note(prompt ? QStringLiteral("mediaKeys.start(prompt)") : QStringLiteral("mediaKeys.start"));
    }
    void stop() override
    {
        m_active = false;
        ++stops;
        note(QStringLiteral("mediaKeys.stop"));
    }
    bool isActive() const override { return m_active; }
    bool press(Key key, bool fine = false) { return m_active && onKey && onKey(key, fine); }

    int starts = 0;
    int stops = 0;

private:
    void note(const QString &line)
    {
        if (m_log)
            *m_log << line;
    }
    QStringList *m_log;
    bool m_active = false;
};

inline std::unique_ptr<MediaKeyInterceptor> MediaKeyInterceptor::create()
{
    return std::make_unique<UnavailableMediaKeyInterceptor>();
}
