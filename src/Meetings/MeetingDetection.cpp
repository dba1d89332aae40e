/*
 * Decides which meeting application is using the microphone and whether its window can be seen,
 * reading everything through MeetingPlatform: the microphone's recording processes, the
 * workspace's running applications, the window list, the screens and accessibility elements.
 * detectMeeting fills in each recording process's bundle identifier, falling back to the catalog's
 * executable paths, and then meetingOf maps the first that matches to a service and to the main
 * application's process. The visibility checks work on the window list, except for Meet, whose
 * windows are first found by title. Nothing is cached, so each call reads the platform again.
 */
#include "Meetings/MeetingDetection.h"

#include "Platform/AccessibilityHelpers.h"
#include "Platform/AppCatalog.h"
#include "Platform/Workspace.h"
#include "Support/UnicodeText.h"

#include <cmath>
#include <functional>

namespace {
// teamsClassic is also a prefix of teams2, which matters for the prefix test in meetingOf.
const QString teams2 = QStringLiteral("com.microsoft.teams2");
const QString teamsClassic = QStringLiteral("com.microsoft.teams");
const QString discordApp = QStringLiteral("com.hnc.Discord");
const QString zoomApp = QStringLiteral("us.zoom.xos");
// windowInfo keeps only windows wider than narrowestWindow and taller than shortestWindow.
constexpr double shortestWindow = 120;
constexpr double narrowestWindow = 160;
// Minimum height for a Teams floating call window, lower than for ordinary windows.
constexpr double shortestMiniWindow = 90;
// Largest difference in left, top and width at which a listed window still counts as a Meet
// window's frame.
constexpr double frameTolerance = 4;
// A Teams window counts as the sharing border once it covers these shares of a screen's width and
// height.
constexpr double overlayWidthShare = 0.95;
constexpr double overlayHeightShare = 0.9;

struct Browser
{
    // Must be lower case, because meetingOf compares it with the lower-cased recording identifier;
    // application is compared exactly.
    const char *audioPrefix;
    const char *application;
};
// A browser's recording process → the browser application that shows the page.
constexpr Browser browsers[] = {
    {"company.thebrowser", "company.thebrowser.Browser"},
    {"com.google.chrome", "com.google.Chrome"},
    {"org.chromium.chromium", "org.chromium.Chromium"},
    {"com.microsoft.edgemac", "com.microsoft.edgemac"},
    {"com.brave.browser", "com.brave.Browser"},
    {"org.mozilla.firefox", "org.mozilla.firefox"},
    {"com.apple.webkit", "com.apple.Safari"},
    {"com.apple.safari", "com.apple.Safari"},
};

double area(const QRectF &rect)
{
    return rect.width() * rect.height();
}

bool isInteger(double value)
{
    // Rejects NaN, infinities and fractional window layers.
    return std::isfinite(value) && std::floor(value) == value;
}
} // namespace

QList<MicrophoneUser> MeetingDetection::microphoneUsers() const
{
    QList<MicrophoneUser> users = m_platform.microphone.users();
    for (MicrophoneUser &user : users) {
        // Identifiers the sound server already gave are kept; only empty ones are looked up, first
        // through the running application of the pid, then through its executable path.
        if (!user.bundleIdentifier.isEmpty())
            continue;
        if (const std::optional<RunningApplication> app = m_platform.workspace.runningApplication(user.pid))
            user.bundleIdentifier = app->bundleIdentifier;
        if (user.bundleIdentifier.isEmpty())
            user.bundleIdentifier = bundleIDFromExecutable(user.pid).value_or(QString());
    }
    return users;
}

std::optional<QString> MeetingDetection::bundleIDFromExecutable(qint32 pid) const
{
    const QString path = m_platform.workspace.executablePath(pid);
    // No executable path, or a catalog entry without an identifier, gives nullopt, which leaves
    // the identifier empty.
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<InstalledApp> app = m_platform.catalog.applicationForExecutable(path);
    if (!app || app->bundleIdentifier.isEmpty())
        return std::nullopt;
    return app->bundleIdentifier;
}

std::optional<DetectedMeeting> MeetingDetection::detectMeeting() const
{
    // Users come in the sound server's order, and the first one that maps to a meeting wins;
    // others are skipped.
    for (const MicrophoneUser &user : microphoneUsers()) {
        if (std::optional<DetectedMeeting> found = meetingOf(user))
            return found;
    }
    return std::nullopt;
}

std::optional<DetectedMeeting> MeetingDetection::meetingOf(const MicrophoneUser &user) const
{
    // Lower-cased only for the prefix tests; the results carry the user's original identifier or a
    // fixed one.
    const QString id = user.bundleIdentifier.toLower();
    const QList<RunningApplication> running = m_platform.workspace.runningApplications();
    // Several copies of one application can run (another user's, a second instance): the one
    // that records is the call's; a helper records for the first, as the system lists them.
    auto firstOf = [&running, &user](const std::function<bool(const RunningApplication &)> &matches) {
        const RunningApplication *first = nullptr;
        for (const RunningApplication &app : running) {
            if (!matches(app))
                continue;
            // A pid of 0 or less never matches, so the first listed match is used.
            if (user.pid > 0 && app.pid == user.pid)
                return &app;
            if (!first)
                first = &app;
        }
        return first;
    };
    auto runningWith = [&firstOf](const QString &bundle) {
        return firstOf([&bundle](const RunningApplication &app) { return app.bundleIdentifier == bundle; });
    };

    // teams2 and classic identifiers, and any identifier starting with com.microsoft.teams, land
    // here; a running teams2 is preferred over the classic client.
    if (id.startsWith(teamsClassic)) {
        const RunningApplication *app = runningWith(teams2);
        if (!app)
            app = runningWith(teamsClassic);
        // With no Teams application running, the recording process itself is reported.
        if (!app)
            return DetectedMeeting{MeetingService::teams, user.bundleIdentifier, user.pid};
        return DetectedMeeting{MeetingService::teams,
                               app->bundleIdentifier.isEmpty() ? user.bundleIdentifier : app->bundleIdentifier,
                               app->pid};
    }
    if (id.startsWith(QLatin1String("com.hnc.discord"))) {
        const RunningApplication *app = firstOf([](const RunningApplication &candidate) {
            const QString bundle = candidate.bundleIdentifier.toLower();
            // Helper processes are skipped so the reported pid is the main Discord application's.
            return bundle.startsWith(QLatin1String("com.hnc.discord")) && !bundle.contains(QLatin1String("helper"));
        });
        if (app)
            return DetectedMeeting{MeetingService::discord,
                                   app->bundleIdentifier.isEmpty() ? discordApp : app->bundleIdentifier, app->pid};
        // Without a running Discord application the fixed identifier is reported with the
        // recording process's pid.
        return DetectedMeeting{MeetingService::discord, discordApp, user.pid};
    }
    if (id.startsWith(QLatin1String("us.zoom"))) {
        const RunningApplication *app = runningWith(zoomApp);
        // Zoom always reports zoomApp as its bundle, whatever the recording identifier was.
        return DetectedMeeting{MeetingService::zoom, zoomApp, app ? app->pid : user.pid};
    }
    // The first matching prefix decides; without a Meet window it returns nullopt at once, without
    // trying later entries.
    for (const Browser &browser : browsers) {
        if (!id.startsWith(QLatin1String(browser.audioPrefix)))
            continue;
        const RunningApplication *app = runningWith(QLatin1String(browser.application));
        if (app && browserHasMeetWindow(app->pid))
            return DetectedMeeting{MeetingService::meet, QLatin1String(browser.application), app->pid};
        return std::nullopt;
    }
    return std::nullopt;
}

bool MeetingDetection::isMeetWindowTitle(const QString &title)
{
    // Case-sensitive: "Meet - abc" and "x | Google Meet" match, "meet - abc" does not.
    return title.startsWith(QLatin1String("Meet")) || title.contains(QLatin1String("Google Meet"))
        || title.contains(QLatin1String("meet.google.com"));
}

bool MeetingDetection::browserHasMeetWindow(qint32 pid) const
{
    const AXElement app = m_platform.accessibility.application(pid);
    // A missing windows attribute reads as no windows.
    const QList<AXElement> windows = axElements(app, QStringLiteral("AXWindows")).value_or(QList<AXElement>());
    for (const AXElement &window : windows) {
        const QString title =
            trimmedText(stripFormatCharacters(axString(window, QStringLiteral("AXTitle")).value_or(QString())));
        if (isMeetWindowTitle(title))
            return true;
    }
    // The window list has the browser's titles too, with the accessibility bus off.
    return !listedMeetWindows(pid).isEmpty();
}

QList<QRectF> MeetingDetection::listedMeetWindows(qint32 pid) const
{
    QList<QRectF> frames;
    const std::optional<QList<WindowEntry>> entries = m_platform.windows.windows(true);
    // A window list that cannot be read gives no frames.
    for (const WindowEntry &entry : entries.value_or(QList<WindowEntry>())) {
        if (entry.ownerPid != pid || !entry.name || !entry.bounds)
            continue;
        if (isMeetWindowTitle(trimmedText(stripFormatCharacters(*entry.name))))
            frames.append(*entry.bounds);
    }
    return frames;
}

std::optional<QRectF> MeetingDetection::meetWindowFrame(const AXElement &window)
{
    // Only windows titled as Meet that have both a position and a size give a frame.
    if (!isMeetWindowTitle(axText(window, QStringLiteral("AXTitle")).value_or(QString())))
        return std::nullopt;
    const std::optional<QPointF> position = axAttribute<QPointF>(window, QStringLiteral("AXPosition"));
    const std::optional<QSizeF> size = axAttribute<QSizeF>(window, QStringLiteral("AXSize"));
    if (!position || !size)
        return std::nullopt;
    return QRectF(*position, *size);
}

QList<QRectF> MeetingDetection::meetWindowFrames(qint32 pid) const
{
    QList<QRectF> frames;
    const AXElement app = m_platform.accessibility.application(pid);
    for (const AXElement &window : axElements(app, QStringLiteral("AXWindows")).value_or(QList<AXElement>())) {
        if (std::optional<QRectF> frame = meetWindowFrame(window))
            frames.append(*frame);
    }
    // A window can appear twice, once from each source; matchesFrame only needs one of them to
    // match.
    return frames + listedMeetWindows(pid);
}

std::optional<MeetingWindow> MeetingDetection::windowInfo(const WindowEntry &entry)
{
    // Only windows on layer 0 with an owner and bounds are kept; any other layer is left out.
    if (!entry.layer || !isInteger(*entry.layer) || *entry.layer != 0 || !entry.ownerPid || !entry.bounds)
        return std::nullopt;
    // Both limits are strict: a 160-wide or 120-tall window is dropped.
    if (entry.bounds->width() <= narrowestWindow || entry.bounds->height() <= shortestWindow)
        return std::nullopt;
    return MeetingWindow{*entry.ownerPid, *entry.bounds};
}

double MeetingDetection::screenAreaContaining(const QRectF &rect) const
{
    const QList<QRectF> screens = m_platform.windows.screens();
    // Without screens the area is 1, so the share tests compare against a finite value.
    if (screens.isEmpty())
        return 1.0;
    // Picks the screen with the largest overlap; ties keep the earlier one, and a rect on no
    // screen uses the first.
    QRectF pick = screens.first();
    double pickOverlap = area(pick.intersected(rect));
    for (qsizetype i = 1; i < screens.size(); ++i) {
        const double overlap = area(screens.at(i).intersected(rect));
        if (overlap > pickOverlap) {
            pick = screens.at(i);
            pickOverlap = overlap;
        }
    }
    const double full = area(pick);
    // Areas of 1 or less are raised to 1.
    return full <= 1.0 ? 1.0 : full;
}

bool MeetingDetection::isTeamsMiniWindow(const WindowEntry &entry, const Meeting &meeting) const
{
    if (!entry.ownerPid || !entry.bounds || *entry.ownerPid != meeting.pid)
        return false;
    // An unknown alpha counts as shown; 0 or less means transparent.
    if (entry.alpha && *entry.alpha <= 0)
        return false;
    const QRectF &bounds = *entry.bounds;
    // On a 1920×1080 screen the limit is 0.15 × 2,073,600 = 311,040, so a 400×300 window (120,000)
    // is a floating call window.
    return bounds.width() >= narrowestWindow && bounds.height() >= shortestMiniWindow
        && area(bounds) < compactShare * screenAreaContaining(bounds);
}

bool MeetingDetection::meetingWindowVisible(const Meeting &meeting) const
{
    const std::optional<RunningApplication> app = m_platform.workspace.runningApplication(meeting.pid);
    // A hidden application's meeting is never visible.
    if (app && app->hidden)
        return false;
    const std::optional<QList<WindowEntry>> entries = m_platform.windows.windows(true);
    // Without a window list the meeting is taken as visible.
    if (!entries)
        return true;
    QList<MeetingWindow> windows;
    for (const WindowEntry &entry : *entries) {
        if (std::optional<MeetingWindow> window = windowInfo(entry))
            windows.append(*window);
    }
    if (meeting.service == MeetingService::teams) {
        const std::optional<RunningApplication> front = m_platform.workspace.frontmostApplication();
        // The floating call window hides the meeting only while Teams is not the frontmost
        // application.
        if (!front || front->pid != meeting.pid) {
            for (const WindowEntry &entry : *entries) {
                if (isTeamsMiniWindow(entry, meeting))
                    return false;
            }
        }
    }
    QList<QRectF> frames;
    if (meeting.service == MeetingService::meet) {
        frames = meetWindowFrames(meeting.pid);
        // A Meet meeting with no titled frame has no window to show.
        if (frames.isEmpty())
            return false;
    }
    auto matchesFrame = [&frames](const QRectF &rect) {
        for (const QRectF &frame : frames) {
            // Height is not compared.
            if (std::abs(frame.left() - rect.left()) < frameTolerance
                && std::abs(frame.top() - rect.top()) < frameTolerance
                && std::abs(frame.width() - rect.width()) < frameTolerance)
                return true;
        }
        return false;
    };
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const MeetingWindow &window = windows.at(i);
        if (window.pid != meeting.pid)
            continue;
        if (meeting.service == MeetingService::meet && !matchesFrame(window.rect))
            continue;
        double covered = 0;
        // Only windows listed earlier count as covering, so the list is treated as front to back,
        // and windows of the same process never cover.
        for (qsizetype j = 0; j < i; ++j) {
            if (windows.at(j).pid != meeting.pid)
                covered += area(windows.at(j).rect.intersected(window.rect));
        }
        const double own = area(window.rect);
        // Teams windows below compactShare of their screen are the floating call window and are
        // skipped here.
        if (meeting.service == MeetingService::teams && own < compactShare * screenAreaContaining(window.rect))
            continue;
        // A 100,000-area window with 60,000 covered gives 0.6 < 0.7, so it is visible; for areas
        // of 1 or less the covered area itself is compared.
        if ((own > 1 && covered / own < hiddenCoverage) || (own <= 1 && covered < hiddenCoverage))
            return true;
    }
    return false;
}

bool MeetingDetection::teamsShareOverlayVisible(qint32 pid) const
{
    const std::optional<QList<WindowEntry>> entries = m_platform.windows.windows(true);
    if (!entries)
        return false;
    const QList<QRectF> screens = m_platform.windows.screens();
    for (const WindowEntry &entry : *entries) {
        // The sharing border is any integer layer of 1 or more owned by the process.
        if (!entry.ownerPid || *entry.ownerPid != pid || !entry.layer || !isInteger(*entry.layer) || *entry.layer < 1)
            continue;
        if (entry.alpha && *entry.alpha <= 0)
            continue;
        // Missing bounds read as an empty rect, which fails the size test.
        const QRectF bounds = entry.bounds.value_or(QRectF());
        for (const QRectF &screen : screens) {
            // On a 1920×1080 screen the border must be at least 1824 wide and 972 tall and overlap
            // that screen.
            if (bounds.width() >= overlayWidthShare * screen.width()
                && bounds.height() >= overlayHeightShare * screen.height() && bounds.intersects(screen))
                return true;
        }
    }
    return false;
}
