#pragma once

#include <QStringList>
#include <memory>

// The file tray, as far as the notch controller drives it.
//
// Contract: main thread. resetTool() clears the tool note, deselects the tool and collapses the
// expanded row, unless a tool job is running (then it does nothing).
class FileTray
{
public:
    virtual ~FileTray() = default;

    virtual void resetTool() = 0;

    static std::unique_ptr<FileTray> create();
};

// A tray that holds no files and offers no tools: there is no tool state to reset.
class EmptyFileTray final : public FileTray
{
public:
    void resetTool() override {}
};

// Tests: counts resets; records "tray.resetTool" in `log`.
class RecordingFileTray final : public FileTray
{
public:
    explicit RecordingFileTray(QStringList *log = nullptr) : m_log(log) {}
    void resetTool() override
    {
        ++resets;
        if (m_log)
            *m_log << QStringLiteral("tray.resetTool");
    }

    int resets = 0;

private:
    QStringList *m_log;
};

inline std::unique_ptr<FileTray> FileTray::create()
{
    return std::make_unique<EmptyFileTray>();
}
