#pragma once

#include "Messaging/WebMessengerService.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

// The hidden page of one web messenger session: a web view in a window that is kept running
// while nobody sees it.
//
// Contract: main thread. `run` answers exactly once, later (never inside the call): with the
// JSON text the script settled to, or with an error text. A page that navigates ends the scripts
// still running with an error. `snapshot` answers once, with a null image on failure. The event
// callbacks are set by the owner right after `make` and run later, never inside a call.
class MessengerPage
{
public:
    struct ScriptResult
    {
        bool ok = false;
        QString value; // the answer's JSON text, or the error's description
    };

    virtual ~MessengerPage() = default;

    // Loads `url` (protocol default cache, 60 s time-out).
    virtual void load(const QUrl &url) = 0;
    virtual void reload() = 0;
    virtual void stopLoading() = 0;
    virtual void run(const QString &script, std::function<void(const ScriptResult &)> done) = 0;
    // A picture of `rect` (page points), for a QR code the page would not give as data.
    virtual void snapshot(const QRectF &rect, std::function<void(const QImage &)> done) = 0;
    // The window for the user (titled, closable, in front) or out of sight again.
    virtual void show(const QString &title) = 0;
    virtual void hide() = 0;
    // The window is in view although it was hidden.
    virtual bool drifted() const = 0;

    // A navigation failed (the page could not be loaded, or broke off): the error's description.
    std::function<void(const QString &)> onLoadFailed;
    // The page's renderer process ended.
    std::function<void()> onCrashed;
};

// Makes the pages of the sessions and forgets a service's website data. Each service keeps its
// data (cookies, storage, cache) in its own folder, so forgetting one never touches the other.
class MessengerPageMaker
{
public:
    virtual ~MessengerPageMaker() = default;
    virtual std::unique_ptr<MessengerPage> make(const WebMessengerService &service) = 0;
    // Every website data record of the service's own profile is removed; reports nothing.
    virtual void forgetData(const WebMessengerService &service) = 0;

    // The folder that holds each service's data folder (named by its data keyword).
    static QString dataFolder();
    static void setDataFolder(const QString &folder);
};
