#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// What the tray's save and copy actions need of the desktop: a folder picker, showing files in
// the file manager, and the clipboard.

// Asks the user for a folder.
//
// Contract: main thread; `done` follows once with the chosen folder or none when cancelled.
class FolderChooser
{
public:
    struct Request
    {
        QString title;
        QString prompt;
        std::optional<QString> startFolder;
    };

    virtual ~FolderChooser() = default;
    virtual void choose(const Request &request, std::function<void(std::optional<QString> folder)> done) = 0;

    // A modal folder dialog; where the application runs without widgets, it answers cancelled.
    static std::unique_ptr<FolderChooser> create();
};

// Tests: records each request and answers `answer` at once.
class RecordingFolderChooser final : public FolderChooser
{
public:
    void choose(const Request &request, std::function<void(std::optional<QString>)> done) override
    {
        requests << request;
        done(answer);
    }
    std::optional<QString> answer;
    QList<Request> requests;
};

// Shows files selected in the file manager.
//
// Contract: main thread; returns at once. The default asks org.freedesktop.FileManager1 on the
// session bus to show the items, and opens their folder when no file manager answers there.
class FileRevealer
{
public:
    virtual ~FileRevealer() = default;
    virtual void reveal(const QList<QUrl> &files) = 0;

    static std::unique_ptr<FileRevealer> create();
    static std::unique_ptr<FileRevealer> createOn(const QDBusConnection &bus);
};

class RecordingFileRevealer final : public FileRevealer
{
public:
    void reveal(const QList<QUrl> &files) override { revealed << files; }
    QList<QList<QUrl>> revealed;
};

// The desktop's clipboard, for files.
//
// Contract: main thread; writeFiles() replaces what the clipboard held by the file URLs.
class FilePasteboard
{
public:
    virtual ~FilePasteboard() = default;
    virtual void writeFiles(const QList<QUrl> &files) = 0;

    static std::unique_ptr<FilePasteboard> create();
};

class RecordingFilePasteboard final : public FilePasteboard
{
public:
    void writeFiles(const QList<QUrl> &files) override { writes << files; }
    QList<QList<QUrl>> writes;
};
