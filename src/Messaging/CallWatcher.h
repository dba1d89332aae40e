#pragma once

#include "Records/IncomingCall.h"

#include <QStringList>
#include <functional>
#include <memory>

// Watches for ringing calls of the chat applications and holds the call state behind the call
// card.
//
// Contract: the owner sets onRing and onEnd; both run on the main thread, when a call starts and
// stops ringing. raiseWhatsApp() brings the calling application's call window forward.
class CallWatcher
{
public:
    virtual ~CallWatcher() = default;

    std::function<void(const IncomingCall &)> onRing;
    std::function<void(const IncomingCall &)> onEnd;
    virtual void raiseWhatsApp() = 0;

    static std::unique_ptr<CallWatcher> create();
};

// No call window of another application can be read here: no call rings.
class NoCallWatcher final : public CallWatcher
{
public:
    void raiseWhatsApp() override {}
};

// Tests: ring() and end() play a call; raises are counted.
class ScriptedCallWatcher final : public CallWatcher
{
public:
    void raiseWhatsApp() override { ++raises; }
    void ring(const IncomingCall &call)
    {
        if (onRing)
            onRing(call);
    }
    void end(const IncomingCall &call)
    {
        if (onEnd)
            onEnd(call);
    }

    int raises = 0;
};

inline std::unique_ptr<CallWatcher> CallWatcher::create()
{
    return std::make_unique<NoCallWatcher>();
}
