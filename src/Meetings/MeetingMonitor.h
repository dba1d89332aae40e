#pragma once

#include "Support/Date.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Scheduler;

// Follows the online meeting that is running (the meeting application using the microphone).
//
// Contract: the owner sets onHidden and onVisible, then calls start() once; both run on the main
// thread, when the meeting application's window was hidden or became visible again. meeting()
// answers the running meeting now.
class MeetingMonitor
{
public:
    struct Meeting
    {
        QString service;  // the meeting service's name
        QString bundleID; // the meeting application
        qint64 pid = 0;
        Date since;
        bool operator==(const Meeting &) const = default;
    };

    virtual ~MeetingMonitor() = default;

    std::function<void()> onHidden;
    std::function<void()> onVisible;
    virtual void start() = 0;
    virtual std::optional<Meeting> meeting() const = 0;
    // The meeting application's window is hidden (minimised or behind others): the notch may
    // offer the meeting on hover.
    virtual bool windowHidden() const { return false; }
    // A quick re-read when the pointer comes to the notch.
    virtual void refreshOnHover() {}

    // Card text must be hidden: the running meeting shares the screen and the user's
    // "hideTextWhileSharing" switch is on. onHidesTextChanged runs after each change.
    virtual bool hidesText() const { return false; }
    // Re-reads whether the screen is shared when the last read is stale, before a card relies on
    // hidesText(). The read may end later (Discord's runs off the main thread): hidesText() keeps
    // the known answer until then, and a change is announced through onHidesTextChanged.
    virtual void hidesTextNow() {}
    // The user changed "hideTextWhileSharing".
    virtual void setHideTextWhileSharing(bool /*hide*/) {}
    std::function<void()> onHidesTextChanged;

    // The monitor of the meeting applications on this system (MeetingAppMonitor), polling on
    // `scheduler`.
    static std::unique_ptr<MeetingMonitor> create(Scheduler &scheduler);
};

// Sees no meeting: no meeting card and no meeting live tab.
class NoMeetingMonitor final : public MeetingMonitor
{
public:
    void start() override {}
    std::optional<Meeting> meeting() const override { return std::nullopt; }
};

// Tests: a meeting the test sets; records "meetings.start" in `log`.
class ScriptedMeetingMonitor final : public MeetingMonitor
{
public:
    explicit ScriptedMeetingMonitor(QStringList *log = nullptr) : m_log(log) {}
    void start() override
    {
        if (m_log)
            *m_log << QStringLiteral("meetings.start");
    }
    std::optional<Meeting> meeting() const override { return running; }
    bool windowHidden() const override { return hidden; }
    void refreshOnHover() override { ++hoverRefreshes; }
    bool hidesText() const override { return sharingHides && hideWhileSharing; }
    void hidesTextNow() override { ++sharingChecks; }
    void setHideTextWhileSharing(bool hide) override
    {
        const bool before = hidesText();
        hideWhileSharing = hide;
        if (hidesText() != before && onHidesTextChanged)
            onHidesTextChanged();
    }
    // The meeting shares the screen (as the meeting application reports it).
    void setSharing(bool sharing)
    {
        const bool before = hidesText();
        sharingHides = sharing;
        if (hidesText() != before && onHidesTextChanged)
            onHidesTextChanged();
    }

    std::optional<Meeting> running;
    bool hidden = true;
    int hoverRefreshes = 0;
    bool sharingHides = false;
    bool hideWhileSharing = true;
    int sharingChecks = 0;

private:
    QStringList *m_log;
};
