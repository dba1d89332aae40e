// Reading the meeting's control states out of the meeting application's own user interface.
#include "Meetings/MeetingAppMonitor.h"

#include "Meetings/DiscordButtons.h"
#include "Meetings/LabelRules.h"
#include "Meetings/MeetingElementFinders.h"
#include "Platform/AccessibilityHelpers.h"

namespace {
using namespace MeetingElementFinders;

// Microphone, camera and two share slots come before a state read's timer candidates.
constexpr qsizetype stateSlots = 4;

std::optional<bool> negated(const std::optional<bool> &value)
{
    return value ? std::optional<bool>(!*value) : std::nullopt;
}

QString word(const std::optional<bool> &value, const char *whenTrue, const char *whenFalse)
{
    if (!value)
        return QStringLiteral("?");
    return QString::fromUtf8(*value ? whenTrue : whenFalse);
}

// The elements a share state is told from: Teams' share button and, unless its label already
// says a share runs, a control that stops one; Zoom's menu item with shortcut "S"; Meet's share
// button. Uses nothing but `tree`, so it may run on another thread.
QList<AXElement> findShareControls(AccessibilityTree &tree, MeetingService service, qint32 pid, int zoomBudget)
{
    switch (service) {
    case MeetingService::teams: {
        const AXElement button = findTeamsElement(tree, pid, teamsPrefixes(MeetingControl::share));
        if (parseShareLabel(axLabel(button)) == true)
            return {button, AXElement()};
        return {button, findTeamsSharingControl(tree, pid)};
    }
    case MeetingService::zoom:
        return {findZoomMenuItem(tree, pid, QStringLiteral("S"), zoomBudget)};
    case MeetingService::meet:
        return {findMeetButton(tree, pid, MeetingControl::share)};
    case MeetingService::discord:
        break;
    }
    return {};
}

// The elements the states are told from, in this order: microphone, camera, then the share
// controls (findShareControls; a null fourth slot but for Teams). Uses nothing but `tree`.
QList<AXElement> findStateControls(AccessibilityTree &tree, MeetingService service, qint32 pid, int zoomBudget)
{
    QList<AXElement> found;
    switch (service) {
    case MeetingService::teams:
        found = {findTeamsElement(tree, pid, teamsPrefixes(MeetingControl::mic)),
                 findTeamsElement(tree, pid, teamsPrefixes(MeetingControl::camera))};
        break;
    case MeetingService::zoom:
        found = {findZoomMenuItem(tree, pid, QStringLiteral("A"), zoomBudget),
                 findZoomMenuItem(tree, pid, QStringLiteral("V"), zoomBudget)};
        break;
    case MeetingService::meet:
        found = {findMeetButton(tree, pid, MeetingControl::mic), findMeetButton(tree, pid, MeetingControl::camera)};
        break;
    case MeetingService::discord:
        return {};
    }
    found += findShareControls(tree, service, pid, zoomBudget);
    found.resize(stateSlots);
    return found;
}
} // namespace

// What a state read's timer scan saw besides its elements: written on the reading thread, read
// on the main thread once the elements arrived.
struct MeetingAppMonitor::TimerScan
{
    bool windowsRead = false;
    QList<int> seconds;
};

void MeetingAppMonitor::readStates()
{
    if (!m_meeting)
        return;
    if (m_meeting->service == Service::discord)
        readDiscordStates(m_meeting->pid);
    else
        readStatesInBackground();
}

// Teams', Zoom's and Meet's trees can be large: the controls and the call timer are looked for
// where the tree can keep the walk off the main thread, the known states answering meanwhile.
// One read at a time; asked again meanwhile, it reads once more after it.
void MeetingAppMonitor::readStatesInBackground()
{
    if (!m_meeting || m_meeting->service == Service::discord)
        return;
    if (m_stateReadUnderway) {
        m_stateReadAgain = true;
        return;
    }
    const Service service = m_meeting->service;
    const qint32 pid = m_meeting->pid;
    const quint64 meeting = m_meetingSerial;
    const quint64 presses = m_pressesMade;
    const Date started = now();
    const bool scanTimer = m_timerElement.isNull() && (service == Service::teams || service == Service::zoom);
    const auto timers = std::make_shared<TimerScan>();
    m_stateReadUnderway = true;
    m_platform.accessibility.readInBackground(
        [service, pid, scanTimer, started, timers](AccessibilityTree &reader) {
            QList<AXElement> timerElements;
            if (scanTimer) {
                if (const std::optional<QList<TimerCandidate>> candidates =
                        scanCallTimer(reader, pid, timerScanBudget, timerScanDepth, started)) {
                    timers->windowsRead = true;
                    for (const TimerCandidate &candidate : *candidates) {
                        timerElements.append(candidate.element);
                        timers->seconds.append(candidate.seconds);
                    }
                }
            }
            return findStateControls(reader, service, pid, zoomMenuBudget) + timerElements;
        },
        [self = QPointer<MeetingAppMonitor>(this), service, pid, meeting, presses, started,
         timers](const QList<AXElement> &found) {
            if (!self)
                return;
            if (self->m_meetingSerial == meeting && self->m_meeting)
                self->applyStates(service, pid, found, *timers, started, self->m_pressesMade != presses);
            self->m_stateReadUnderway = false;
            if (std::exchange(self->m_stateReadAgain, false))
                self->readStatesInBackground();
        });
}

// A press made while the read was underway keeps its state until the read after it; the timer
// candidates are kept either way.
void MeetingAppMonitor::applyStates(Service service, qint32 pid, const QList<AXElement> &found, const TimerScan &timers,
                                    Date scannedAt, bool pressedMeanwhile)
{
    if (timers.windowsRead && m_timerElement.isNull()) {
        QList<TimerCandidate> candidates;
        for (qsizetype i = 0; i < timers.seconds.size(); ++i) {
            const AXElement element = found.value(stateSlots + i);
            if (!element.isNull())
                candidates.append(TimerCandidate{element, timers.seconds.at(i), scannedAt});
        }
        m_timerCandidates = candidates;
    }
    if (pressedMeanwhile)
        return;
    const std::optional<bool> mic = parseToggleLabel(axLabel(found.value(0)));
    const std::optional<bool> cameraOff = parseToggleLabel(axLabel(found.value(1)));
    const QList<AXElement> share = found.mid(2, 2);
    switch (service) {
    case Service::teams:
        if (mic)
            setMicMuted(mic);
        if (cameraOff)
            setCameraOn(!*cameraOff);
        if (const std::optional<bool> shared = sharingFrom(service, pid, share))
            setSharing(shared);
        return;
    case Service::zoom:
    case Service::meet:
        // A missing control makes the microphone and camera unknown: Zoom's menu and Meet's
        // buttons are there whenever a meeting runs.
        setMicMuted(mic);
        setCameraOn(negated(cameraOff));
        if (const std::optional<bool> shared = sharingFrom(service, pid, share))
            setSharing(shared);
        return;
    case Service::discord:
        return;
    }
}

// Microphone and deafen: the check box's value when it has one, else the label.
std::optional<bool> MeetingAppMonitor::discordToggleState(const AXElement &element, bool labelFirst) const
{
    if (element.isNull())
        return std::nullopt;
    const std::optional<double> value = axNumber(element, QStringLiteral("AXValue"));
    if (!labelFirst && value)
        return *value != 0;
    return parseToggleLabel(axLabel(element));
}

// Discord's tree can hold tens of thousands of elements: its scans run where the tree can keep
// them off the main thread. `done` gets nothing when the call ended or another process took over
// meanwhile, and is never called once the monitor is gone. A scan that looked for the hang-up
// button answers the quiet-grace check too.
void MeetingAppMonitor::scanDiscord(qint32 pid, const QSet<Control> &wanted,
                                    std::function<void(const std::optional<DiscordButtonMap> &found)> done)
{
    ++m_discordScansUnderway;
    const quint64 meeting = m_meetingSerial;
    const Date started = now();
    DiscordButtons::scanDiscordButtonsInBackground(
        m_platform.accessibility, pid, wanted,
        [self = QPointer<MeetingAppMonitor>(this), pid, meeting, started, hangup = wanted.contains(Control::hangup),
         done = std::move(done)](const DiscordButtonMap &found) {
            if (!self)
                return;
            --self->m_discordScansUnderway;
            if (self->m_meetingSerial != meeting || !self->m_meeting || self->m_meeting->service != Service::discord
                || self->m_meeting->pid != pid) {
                done(std::nullopt);
                return;
            }
            if (hangup) {
                self->m_discordCallAnswer = found.contains(Control::hangup);
                self->m_discordCallAnswerFrom = started;
                if (*self->m_discordCallAnswer)
                    self->cacheDiscordButton(Control::hangup, pid, found.value(Control::hangup));
            }
            done(found);
        });
}

// One full scan at a time; the polls meanwhile read the buttons already cached.
void MeetingAppMonitor::readDiscordStates(qint32 pid)
{
    if (discordScanUnderway())
        return;
    scanDiscord(pid, {Control::mic, Control::camera, Control::share, Control::deafen, Control::hangup},
                [this, pid](const std::optional<DiscordButtonMap> &found) {
                    if (found)
                        applyDiscordScan(pid, *found);
                });
}

void MeetingAppMonitor::applyDiscordScan(qint32 pid, const DiscordButtonMap &found)
{
    m_discordShareScannedAt = uptime();
    m_discordButtonCache = found;
    m_discordButtonCachePID = pid;

    const AXElement mic = found.value(Control::mic);
    const AXElement deafen = found.value(Control::deafen);
    const AXElement share = found.value(Control::share);
    if (const std::optional<bool> muted = discordToggleState(mic, false))
        setMicMuted(muted);
    if (const std::optional<bool> deaf = discordToggleState(deafen, false))
        setDeafened(deaf);
    if (const AXElement camera = found.value(Control::camera); !camera.isNull()) {
        // For the camera the label says more than the value.
        if (const std::optional<bool> off = parseToggleLabel(axLabel(camera)))
            setCameraOn(!*off);
        else if (const std::optional<double> value = axNumber(camera, QStringLiteral("AXValue")))
            setCameraOn(*value != 0);
    }
    if (const std::optional<bool> shared = DiscordButtons::discordShareState(share))
        setSharing(shared);
    if (m_deafened == true)
        setMicMuted(true);

    setStatus(QStringLiteral("Discord · microfono ") + word(m_micMuted, "spento", "acceso")
              + QStringLiteral(" · audio ") + word(m_deafened, "silenziato", "attivo") + QStringLiteral(" · video ")
              + word(m_cameraOn, "acceso", "spento") + QStringLiteral(" · schermo ")
              + word(m_sharing, "condiviso", "no") + QStringLiteral(" (\"") + axLabel(share)
              + QStringLiteral("\") · letti da: microfono ") + describeReadSource(mic) + QStringLiteral(", audio ")
              + describeReadSource(deafen));
}

void MeetingAppMonitor::refreshDiscordFromCache()
{
    if (!m_meeting || m_meeting->service != Service::discord || m_discordButtonCachePID != m_meeting->pid
        || m_discordButtonCache.isEmpty())
        return;
    const qint32 pid = m_meeting->pid;
    m_discordButtonCache.removeIf(
        [](const auto &entry) { return DiscordButtons::classifyDiscordButton(entry.value()) != entry.key(); });
    if (const std::optional<bool> muted = discordToggleState(m_discordButtonCache.value(Control::mic), false))
        setMicMuted(muted);
    if (const std::optional<bool> deaf = discordToggleState(m_discordButtonCache.value(Control::deafen), false))
        setDeafened(deaf);
    if (const AXElement camera = m_discordButtonCache.value(Control::camera); !camera.isNull()) {
        if (const std::optional<bool> off = parseToggleLabel(axLabel(camera)))
            setCameraOn(!*off);
        else if (const std::optional<double> value = axNumber(camera, QStringLiteral("AXValue")))
            setCameraOn(*value != 0);
    }
    if (m_discordButtonCache.contains(Control::share)) {
        const std::optional<bool> running =
            DiscordButtons::discordShareState(m_discordButtonCache.value(Control::share));
        if (running == true) {
            setSharing(true);
        } else if (running == false && m_sharing == true) {
            // The control may read "share" again before the share really stopped; look afresh,
            // but not while a follow-up is watching it and not more than every few seconds.
            if (m_discordShareFollowUntil < uptime() && uptime() - m_discordShareScannedAt > discordShareRescanInterval)
                rescanDiscordShare(pid);
        } else if (running == false) {
            setSharing(false);
        }
    }
    if (m_deafened == true)
        setMicMuted(true);
    if (m_discordButtonCache.isEmpty())
        readStates();
}

// Not while another scan runs: a full one brings the share control too. While the microphone is
// quiet it looks for the hang-up button as well, so frequent share rescans can't keep the
// quiet-grace check waiting for a scan of its own.
Task MeetingAppMonitor::rescanDiscordShare(qint32 pid, bool keepInCache)
{
    if (discordScanUnderway())
        co_return;
    if (keepInCache)
        m_discordShareScannedAt = uptime();
    const std::optional<DiscordButtonMap> found = co_await DiscordScanAwaiter(*this, pid, shareLookUp());
    if (!found)
        co_return;
    const AXElement share = found->value(Control::share);
    if (keepInCache) {
        if (m_discordButtonCachePID != pid) {
            m_discordButtonCache.clear();
            m_discordButtonCachePID = pid;
        }
        if (share.isNull())
            m_discordButtonCache.remove(Control::share);
        else
            m_discordButtonCache.insert(Control::share, share);
    }
    if (const std::optional<bool> shared = DiscordButtons::discordShareState(share))
        setSharing(shared);
}

QSet<MeetingAppMonitor::Control> MeetingAppMonitor::shareLookUp() const
{
    if (m_quietSince)
        return {Control::share, Control::hangup};
    return {Control::share};
}

void MeetingAppMonitor::updateTeamsSharing()
{
    if (!m_meeting || m_meeting->service != Service::teams)
        return;
    const qint32 pid = m_meeting->pid;
    if (m_detection.teamsShareOverlayVisible(pid)) {
        setSharing(true);
        return;
    }
    // While a share read is underway its result will answer; the poll reads again after it.
    if ((m_windowHidden || m_sharing == true) && !m_shareReadUnderway
        && now().secondsSince(m_sharingPolledAt) >= teamsSharePollInterval) {
        m_sharingPolledAt = now();
        readSharingInBackground();
    }
}

void MeetingAppMonitor::refreshSharing()
{
    if (!m_meeting)
        return;
    m_sharingCheckedAt = now();
    const qint32 pid = m_meeting->pid;
    // Answered from the known state; the read's result, when it comes, updates it.
    switch (m_meeting->service) {
    case Service::teams:
        // Teams' border settles it at once, whatever its controls say.
        if (m_detection.teamsShareOverlayVisible(pid)) {
            setSharing(true);
            return;
        }
        readSharingInBackground();
        return;
    case Service::zoom:
    case Service::meet:
        readSharingInBackground();
        return;
    case Service::discord:
        rescanDiscordShare(pid, false);
        return;
    }
}

// A Teams or browser tree can hold tens of thousands of elements: the share controls are looked
// for where the tree can keep the walk off the main thread, one read at a time. Its result is
// dropped when the meeting changed meanwhile (another application or process, or none).
void MeetingAppMonitor::readSharingInBackground()
{
    if (!m_meeting || m_meeting->service == Service::discord || m_shareReadUnderway)
        return;
    const Service service = m_meeting->service;
    const qint32 pid = m_meeting->pid;
    const quint64 meeting = m_meetingSerial;
    m_shareReadUnderway = true;
    m_platform.accessibility.readInBackground(
        [service, pid, budget = zoomMenuBudget](AccessibilityTree &reader) {
            return findShareControls(reader, service, pid, budget);
        },
        [self = QPointer<MeetingAppMonitor>(this), service, pid, meeting](const QList<AXElement> &found) {
            if (!self)
                return;
            self->m_shareReadUnderway = false;
            if (self->m_meetingSerial != meeting || !self->m_meeting)
                return;
            if (const std::optional<bool> shared = self->sharingFrom(service, pid, found))
                self->setSharing(shared);
        });
}

// For Teams, in order: the share button's label says a share runs; a control that stops a share
// exists; Teams' sharing border is up; else whatever the label says.
std::optional<bool> MeetingAppMonitor::sharingFrom(Service service, qint32 pid, const QList<AXElement> &found) const
{
    const std::optional<bool> label = parseShareLabel(axLabel(found.value(0)));
    if (service != Service::teams || label == true)
        return label;
    if (!found.value(1).isNull() || m_detection.teamsShareOverlayVisible(pid))
        return true;
    return label;
}

QString MeetingAppMonitor::describeReadSource(const AXElement &element) const
{
    if (element.isNull())
        return QStringLiteral("non trovato");
    const bool checkbox = axText(element, QStringLiteral("AXRole")) == QLatin1String("AXCheckBox");
    std::optional<QString> text = axText(element, QStringLiteral("AXTitle"));
    if (!text)
        text = axText(element, QStringLiteral("AXDescription"));
    QString line = (checkbox ? QStringLiteral("interruttore") : QStringLiteral("pulsante")) + QStringLiteral(" \"")
        + text.value_or(QString()) + QLatin1Char('"');
    if (const std::optional<double> value = axNumber(element, QStringLiteral("AXValue")))
        line += QLatin1Char('=') + QString::number(qint64(*value));
    return line;
}
