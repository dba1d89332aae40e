#pragma once

#include "AI/Usage/AIUsageBackend.h"
#include "AI/Usage/AIUsageStatus.h"
#include "AI/Usage/AIWebSession.h"
#include "Records/AIUsageAlert.h"
#include "Records/AIUsageCardInfo.h"
#include "Support/Diary.h"
#include "Support/Scheduler.h"
#include "Support/Task.h"

#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// Keeps one AI tool's usage up to date: while started it reads every five minutes, through the
// vendor web session when the user is signed in there, else with the tool's own sign-in on this
// computer; it keeps the latest snapshot, a status, a 12-line diary and whether each way of reading
// is available, raises near (90 %), full (100 %) and reset alerts, and reads once more shortly
// after a window resets.
//
// For the notch controller:
// - Use the two process-wide monitors, `AIUsageMonitor::claude()` and `AIUsageMonitor::codex()`
//   (or `forTool`); each is made on first use and lives as long as the process.
// - Set `onAlert` once, then call `start()` for each connected tool; `stop()` when the user
//   disconnects a tool, then `signOutWeb()`. `refreshIfStale(60)` before showing a usage card;
//   `refresh()` for the settings' refresh button.
// - Read `snapshot()`, `status()`, `cliFound()`, `webLoggedIn()` and the texts; the matching
//   signals say when they change. `web()` opens the sign-in window (`showLogin()`).
// - `onAlert` gets at most one alert per read; the monitor always reports, the owner decides
//   whether a card follows (connection and per-tool mute).
//
// Rules:
// - One read at a time: a read asked for while one runs is dropped, not queued.
// - `stop()` ends polling, clears the snapshot and sets the status off; a read still under way is
//   dropped when it ends and a scheduled after-reset read is cancelled, so nothing comes back
//   after a disconnect.
// - Which alerts were raised is remembered per window in the defaults
//   ("aiUsageAnnounced." + tool), so a restart does not repeat them.
// - Everything runs on the main thread; waits go through the Scheduler.
class AIUsageMonitor : public QObject
{
    Q_OBJECT
    // The tool's own sign-in exists on this computer.
    Q_PROPERTY(bool cliFound READ cliFound NOTIFY cliFoundChanged)
    // The vendor web session counts as signed in.
    Q_PROPERTY(bool webLoggedIn READ webLoggedIn NOTIFY webLoggedInChanged)
    // The settings' sentence for the tool ("Tramite Claude Code.").
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY statusLineChanged)
public:
    using Status = AIUsageStatus;

    static constexpr double pollInterval = 300;
    static constexpr double resetReadDelay = 20;    // after the reset, so the vendor has started the new window
    static constexpr double resetReadHorizon = 360; // later resets are seen by the regular poll
    static constexpr int diaryCap = 12;
    static inline const QString alertRecordPrefix = QStringLiteral("aiUsageAnnounced.");

    // A stopped monitor of `tool`; it owns the backend and the web session.
    AIUsageMonitor(AITool tool, std::unique_ptr<AIUsageBackend> backend, std::unique_ptr<AIWebSession> web,
                   Scheduler &scheduler = Scheduler::shared(), QObject *parent = nullptr);
    ~AIUsageMonitor() override;

    static AIUsageMonitor &claude();
    static AIUsageMonitor &codex();
    static AIUsageMonitor &forTool(AITool tool);
    // How the process's monitors get their web session (a build with a web engine installs one
    // at start-up); without it the session is the unavailable one.
    using WebSessionMaker = std::function<std::unique_ptr<AIWebSession>(AITool)>;
    static void setWebSessionMaker(WebSessionMaker maker);
    // Tests install their own monitor for a tool; nullptr restores the process's.
    static void setShared(AITool tool, AIUsageMonitor *monitor);

    void start();
    void stop();
    // One read; `done` runs when it has ended (at once when another read is running).
    void refresh(std::function<void()> done = {});
    // Reads when started and the snapshot is missing or at least `maxAge` seconds old.
    void refreshIfStale(double maxAge);
    // Signs the web session out and forgets a snapshot that came from the web.
    void signOutWeb(std::function<void()> done = {});

    AITool tool() const { return m_tool; }
    AIWebSession &web() const { return *m_web; }
    bool isStarted() const { return m_timer != 0; }
    const std::optional<AIUsageSnapshot> &snapshot() const { return m_snapshot; }
    const Status &status() const { return m_status; }
    bool cliFound() const { return m_cliFound; }
    bool webLoggedIn() const { return m_webLoggedIn; }
    const QStringList &log() const { return m_diary.lines(); }

    QString statusLine() const;
    QString statusText() const;
    QString diagnosticsText() const;

    std::function<void(const AIUsageAlert &)> onAlert;

Q_SIGNALS:
    void snapshotChanged();
    void statusChanged();
    void cliFoundChanged();
    void webLoggedInChanged();
    void statusLineChanged();

private:
    struct Read;

    bool isCurrent(quint64 read) const { return m_refreshing && read == m_readGeneration; }
    void readWeb(const std::shared_ptr<Read> &read);
    void readCLI(const std::shared_ptr<Read> &read);
    void giveUp(const std::shared_ptr<Read> &read);
    void endRead(const std::shared_ptr<Read> &read);
    void apply(const AIUsageSnapshot &snapshot);
    void raiseAlerts(const AIUsageSnapshot &current, const std::optional<AIUsageSnapshot> &previous);
    void scheduleResetRead(const AIUsageSnapshot &snapshot);
    Task readAfterReset(double delay);

    void setSnapshot(std::optional<AIUsageSnapshot> snapshot);
    void setStatus(Status status);
    void setCliFound(bool found);
    void setWebLoggedIn(bool loggedIn);

    AITool m_tool;
    AIUsageBackend *m_backend;
    AIWebSession *m_web;
    Scheduler &m_scheduler;
    std::optional<AIUsageSnapshot> m_snapshot;
    Status m_status;
    bool m_cliFound = false;
    bool m_webLoggedIn = false;
    TimerId m_timer = 0;
    bool m_refreshing = false;
    quint64 m_readGeneration = 0; // moves on with every read and every stop
    Diary m_diary;
    Task m_resetRead;
};

// The snapshot a usage card shows: its own when that is a demonstration, else the live snapshot of
// its tool's monitor, else its own (possibly none).
std::optional<AIUsageSnapshot> aiUsageCurrentSnapshot(const AIUsageCardInfo &info);
// The status of the tool's monitor; off when none was made yet (asking does not make one).
AIUsageStatus aiUsageCurrentStatus(AITool tool);
// The usage card's size: 380 wide; 84 high without a snapshot to show, 144 with up to two
// windows, 188 with three.
QSizeF aiUsageCardSize(const AIUsageCardInfo &info);
