#pragma once

#include "Meetings/MeetingPlatform.h"
#include "Meetings/MeetingTypes.h"
#include "Platform/MicrophoneUsers.h"
#include "Platform/WindowList.h"

#include <QList>
#include <optional>

// Which meeting application is using the microphone, whether its meeting window can be seen,
// and whether Teams' sharing border is up. Answers from the sound server's recording streams,
// the running applications, the on-screen window list and a few accessibility reads of browser
// window titles. Keeps no state; main thread.
class MeetingDetection
{
public:
    explicit MeetingDetection(const MeetingPlatform &platform) : m_platform(platform) {}

    // Small windows: below this share of its screen a Teams window is its floating call window.
    static constexpr double compactShare = 0.15;
    // A window this covered by other applications' windows is hidden.
    static constexpr double hiddenCoverage = 0.7;

    // The recording processes in the sound server's order, each with its application's bundle
    // identifier where one can be found (empty otherwise).
    QList<MicrophoneUser> microphoneUsers() const;
    // The application whose program the process runs (the catalog's executable paths).
    std::optional<QString> bundleIDFromExecutable(qint32 pid) const;
    // The first microphone user that is a meeting, mapped to the main application of its kind.
    std::optional<DetectedMeeting> detectMeeting() const;

    // A Meet window by its title, in the accessibility tree or in the window list.
    bool browserHasMeetWindow(qint32 pid) const;
    // The Meet windows' frames, from both.
    QList<QRectF> meetWindowFrames(qint32 pid) const;
    // The frames of the process's windows the window list titles as Meet.
    QList<QRectF> listedMeetWindows(qint32 pid) const;
    static std::optional<QRectF> meetWindowFrame(const AXElement &window);
    static bool isMeetWindowTitle(const QString &title);

    bool meetingWindowVisible(const Meeting &meeting) const;
    static std::optional<MeetingWindow> windowInfo(const WindowEntry &entry);
    bool isTeamsMiniWindow(const WindowEntry &entry, const Meeting &meeting) const;
    double screenAreaContaining(const QRectF &rect) const;
    bool teamsShareOverlayVisible(qint32 pid) const;

private:
    std::optional<DetectedMeeting> meetingOf(const MicrophoneUser &user) const;

    MeetingPlatform m_platform;
};
