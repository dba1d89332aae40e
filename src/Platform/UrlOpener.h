#pragma once

#include <QList>
#include <QUrl>

// Opens a link with the handler the desktop registered for its scheme (a chat application's
// "whatsapp://" link, a web page), as the workspace does on macOS.
//
// Contract: main thread; open() answers at once whether a handler took the URL and never
// retries. The chosen opener lives for the whole process.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    // QDesktopServices unless replaced.
    static UrlOpener &shared();
    // Tests install their own; nullptr restores the desktop's.
    static void setShared(UrlOpener *opener);

    virtual bool open(const QUrl &url) = 0;
};

// For tests: records every URL in order and answers `answer`.
class RecordingUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return answer;
    }

    QList<QUrl> opened;
    bool answer = true;
};
