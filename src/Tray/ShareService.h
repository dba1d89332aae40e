#pragma once

#include <QList>
#include <QUrl>
#include <functional>
#include <memory>

// The system's service for sending files to a nearby device (AirDrop on a Mac).
//
// Contract: lookup and canPerform answer at once on the main thread. perform() opens the
// service's window; `finished` is called once, on any thread, when the window closes, with
// whether the files were shared.
class ShareService
{
public:
    virtual ~ShareService() = default;

    virtual bool canPerform(const QList<QUrl> &files) = 0;
    virtual void perform(const QList<QUrl> &files, std::function<void(bool shared)> finished) = 0;

    // The AirDrop service; none where the system has no such service.
    using Lookup = std::function<std::unique_ptr<ShareService>()>;
    // This desktop has nothing like AirDrop: the lookup finds no service.
    static Lookup systemLookup();
};
