#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

// Finds the browser tab that plays the current media and brings it forward.
//
// Contract: main thread. knowsBrowser() answers whether the bundle identifier (lower-cased) is a
// browser whose tabs can be searched; focus() selects that browser's first tab whose title
// contains `title` and returns at once.
class BrowserTabLocator
{
public:
    virtual ~BrowserTabLocator() = default;

    virtual bool knowsBrowser(const QString &bundleIdentifier) const = 0;
    virtual void focus(const QString &bundleIdentifier, const QString &title) = 0;

    static std::unique_ptr<BrowserTabLocator> create();
};

// No browser here lets another application search and select its tabs: no browser is known,
// so a click on the media card opens the playing application instead.
class NoBrowserTabLocator final : public BrowserTabLocator
{
public:
    bool knowsBrowser(const QString &) const override { return false; }
    void focus(const QString &, const QString &) override {}
};

// Tests: knows the browsers listed in `browsers`; records every focus.
class RecordingBrowserTabLocator final : public BrowserTabLocator
{
public:
    bool knowsBrowser(const QString &bundleIdentifier) const override
    {
        return browsers.contains(bundleIdentifier.toLower());
    }
    void focus(const QString &bundleIdentifier, const QString &title) override
    {
        focused << qMakePair(bundleIdentifier, title);
    }

    QStringList browsers; // lower-cased
    QList<QPair<QString, QString>> focused;
};

inline std::unique_ptr<BrowserTabLocator> BrowserTabLocator::create()
{
    return std::make_unique<NoBrowserTabLocator>();
}
