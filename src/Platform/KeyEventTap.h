#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

// One raw keyboard event as a system-wide key tap sees it: type 10 key down, 11 key up,
// 14 system-defined (media keys; subtype 8 with the key in data1), 0xFFFFFFFE/0xFFFFFFFF the
// tap was disabled. `flags` carries the modifier bits (Shift 0x20000, Option 0x80000).
struct RawKeyEvent
{
    quint32 type = 0;
    quint64 flags = 0;
    int keyCode = 0;
    int subtype = 0;
    qint64 data1 = 0;
};

// A filtering tap in front of every application's keyboard events.
//
// Contract: main thread. install() puts `handler` in front of the event stream; the handler's
// true removes the event. isTrusted() answers whether the process may tap (asking the user
// once when `prompt`). remove() takes the tap away; enable() re-enables a tap the system
// disabled.
class KeyEventTap
{
public:
    virtual ~KeyEventTap() = default;
    virtual bool isTrusted(bool prompt) = 0;
    virtual bool install(std::function<bool(const RawKeyEvent &)> handler) = 0;
    virtual void enable() = 0;
    virtual void remove() = 0;

    // The X server's key grabs where there is one, else the unavailable tap.
    static std::unique_ptr<KeyEventTap> create();
};

// No X server to take keys on (Wayland without XWayland, offscreen): never trusted, nothing
// installs, and every key keeps the desktop's own handling.
class UnavailableKeyEventTap final : public KeyEventTap
{
public:
    bool isTrusted(bool) override { return false; }
    bool install(std::function<bool(const RawKeyEvent &)>) override { return false; }
    void enable() override {}
    void remove() override {}
};

// Tests: trusted when `trusted`; feed() plays a raw event through the installed handler.
class ScriptedKeyEventTap final : public KeyEventTap
{
public:
    bool isTrusted(bool prompt) override
    {
        prompts += prompt ? 1 : 0;
        return trusted;
    }
    bool install(std::function<bool(const RawKeyEvent &)> h) override
    {
        if (!trusted)
            return false;
        handler = std::move(h);
        ++installs;
        return true;
    }
    void enable() override { ++enables; }
    void remove() override { handler = nullptr; }
    // True when the event was removed from the stream.
    bool feed(const RawKeyEvent &event) { return handler && handler(event); }

    bool trusted = false;
    int prompts = 0, installs = 0, enables = 0;
    std::function<bool(const RawKeyEvent &)> handler;
};
