#pragma once

#include <QList>
#include <QUrl>
#include <memory>

// Opens a link in the handler the desktop has for it: a meeting link in its application or the
// browser.
//
// Contract: main thread; open() returns at once and reports nothing (the desktop shows its own
// error when no handler exists). The caller decides which links are opened.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl &url) = 0;

    static std::unique_ptr<UrlOpener> create();
};

// The desktop's URL handlers (QDesktopServices).
class DesktopUrlOpener final : public UrlOpener
{
public:
    void open(const QUrl &url) override;
};

// Tests and simulations: the links asked for, in order; nothing is opened.
class RecordingUrlOpener final : public UrlOpener
{
public:
    void open(const QUrl &url) override { opened << url; }
    QList<QUrl> opened;
};
