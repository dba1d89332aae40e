/*
 * Monitors one tool's usage. start() sets a Scheduler timer that calls refresh() every
 * pollInterval. Each read re-checks the local credentials and the web sign-in, then fetches
 * through the web session when signed in and falls back to the local CLI fetch. It ends by
 * applying a snapshot (status ok, a diary line, alerts, maybe an after-reset read) or by giving up
 * with needsLogin or failed. A generation counter, moved on by every read and every stop, lets the
 * callbacks of an abandoned read end without touching any state. Process-wide monitors sit in two
 * slots per tool, test-installed ones before lazily made ones. The card helpers at the end read
 * these slots without ever creating a monitor.
 */
#include "AI/Usage/AIUsageMonitor.h"

#include "AI/Usage/AIUsageAlertRules.h"
#include "AI/Usage/AIUsageTexts.h"
#include "AI/Usage/ClaudeUsageBackend.h"
#include "AI/Usage/CodexUsageBackend.h"
#include "AI/Usage/UnavailableWebSession.h"
#include "Notch/Core/CardTraits.h"
#include "Support/Defaults.h"

#include <QLoggingCategory>
#include <QPointer>
#include <cmath>

Q_LOGGING_CATEGORY(lcUsageMonitor, "quillanthor.ai.usage.monitor", QtWarningMsg)

namespace {
// installed holds monitors set through setShared and made holds those forTool creates; index 0 is
// Claude and index 1 every other tool, as slot() maps them.
AIUsageMonitor *installed[2] = {nullptr, nullptr};
AIUsageMonitor *made[2] = {nullptr, nullptr};

// A function-local static, so the maker is constructed on first use whatever the order of static
// initialisation.
AIUsageMonitor::WebSessionMaker &webSessionMaker()
{
    static AIUsageMonitor::WebSessionMaker maker;
    return maker;
}

// Any tool other than Claude shares slot 1, which is why both arrays have exactly two entries.
int slot(AITool tool)
{
    return tool == AITool::claude ? 0 : 1;
}

// The monitor of a tool if there is one already; card sizing must not create monitors.
AIUsageMonitor *existing(AITool tool)
{
    return installed[slot(tool)] ? installed[slot(tool)] : made[slot(tool)];
}

void offerSnapshotsToCards()
{
    // The initialiser runs once per process, so the card source is registered on the first forTool
    // or setShared call only; the lambda looks the monitor up on every call, so later setShared
    // changes are still seen.
    static const bool offered = [] {
        CardTraits::setLiveUsageSnapshotSource([](AITool tool) -> std::optional<AIUsageSnapshot> {
            const AIUsageMonitor *monitor = existing(tool);
            return monitor ? monitor->snapshot() : std::nullopt;
        });
        return true;
    }();
    Q_UNUSED(offered);
}

QString percentText(double percent)
{
    // std::lround rounds halves away from zero: 41.5 gives "42%", 41.4 gives "41%".
    return QString::number(std::lround(percent)) + QLatin1Char('%');
}
} // namespace

// State shared by all callbacks of one read, held through shared_ptr so it outlives the monitor's
// call stack; generation is compared against m_readGeneration, failures collects one message per
// way that failed, and done is consumed by endRead.
struct AIUsageMonitor::Read
{
    quint64 generation = 0;
    QStringList failures;
    std::function<void()> done;
};

// Ownership moves from the unique_ptrs to Qt parenting below, so backend and session are deleted
// with the monitor; the credential and sign-in checks start at once so cliFound and webLoggedIn
// are known before start().
AIUsageMonitor::AIUsageMonitor(AITool tool, std::unique_ptr<AIUsageBackend> backend, std::unique_ptr<AIWebSession> web,
                               Scheduler &scheduler, QObject *parent)
    : QObject(parent),
      m_tool(tool),
      m_backend(backend.release()),
      m_web(web.release()),
      m_scheduler(scheduler),
      m_diary(diaryCap, QStringLiteral("HH:mm"), scheduler)
{
    m_backend->setParent(this);
    m_web->setParent(this);
    m_backend->hasCLICredentials([this](bool found) { setCliFound(found); });
    // The session may report a login after the monitor is destroyed; the QPointer makes that a
    // no-op. A reported login reads at once, whether or not the monitor is polling.
    QPointer<AIUsageMonitor> self(this);
    m_web->onLogin = [self] {
        if (!self)
            return;
        self->setWebLoggedIn(true);
        self->refresh();
    };
    m_web->isLoggedIn([this](bool loggedIn) { setWebLoggedIn(loggedIn); });
}

AIUsageMonitor::~AIUsageMonitor()
{
    // Cancels the after-reset task and the timer so neither calls into a destroyed monitor, and
    // clears any installed slot that still points here.
    m_resetRead.cancel();
    if (m_timer)
        m_scheduler.cancel(m_timer);
    for (AIUsageMonitor *&monitor : installed) {
        if (monitor == this)
            monitor = nullptr;
    }
}

AIUsageMonitor &AIUsageMonitor::forTool(AITool tool)
{
    // An installed monitor wins; otherwise one is made on first call, with the Claude backend for
    // Claude and the Codex backend for any other tool, and the maker's session unless there is no
    // maker or it returns null.
    offerSnapshotsToCards();
    if (AIUsageMonitor *monitor = installed[slot(tool)])
        return *monitor;
    AIUsageMonitor *&monitor = made[slot(tool)];
    if (!monitor) {
        std::unique_ptr<AIUsageBackend> backend;
        if (tool == AITool::claude)
            backend = std::make_unique<ClaudeUsageBackend>();
        else
            backend = std::make_unique<CodexUsageBackend>();
        std::unique_ptr<AIWebSession> web;
        if (webSessionMaker())
            web = webSessionMaker()(tool);
        if (!web)
            web = std::make_unique<UnavailableWebSession>(aiToolSite(tool));
        // Kept for the life of the process, like the application's other services.
        monitor = new AIUsageMonitor(tool, std::move(backend), std::move(web));
    }
    return *monitor;
}

AIUsageMonitor &AIUsageMonitor::claude()
{
    return forTool(AITool::claude);
}

AIUsageMonitor &AIUsageMonitor::codex()
{
    return forTool(AITool::codex);
}

void AIUsageMonitor::setWebSessionMaker(WebSessionMaker maker)
{
    webSessionMaker() = std::move(maker);
}

void AIUsageMonitor::setShared(AITool tool, AIUsageMonitor *monitor)
{
    installed[slot(tool)] = monitor;
    offerSnapshotsToCards();
}

void AIUsageMonitor::start()
{
    // A running timer means start() does nothing; otherwise credentials are checked again and the
    // first read happens now rather than after pollInterval (300 s).
    if (m_timer)
        return;
    m_backend->hasCLICredentials([this](bool found) { setCliFound(found); });
    m_timer = m_scheduler.every(pollInterval, this, [this] { refresh(); });
    refresh();
}

void AIUsageMonitor::stop()
{
    if (m_timer)
        m_scheduler.cancel(m_timer);
    // Zeroed even when no timer was set, so isStarted() reports false afterwards.
    m_timer = 0;
    // A read or an after-reset read still pending must not bring the snapshot back.
    m_resetRead.cancel();
    if (m_refreshing) {
        qCDebug(lcUsageMonitor) << aiToolRawValue(m_tool) << "stopped during a read; its result is dropped";
        m_refreshing = false;
    }
    // Moving the generation on makes isCurrent false for every callback of a read in flight, so
    // each of them only calls endRead.
    ++m_readGeneration;
    setStatus(Status::of(Status::Kind::off));
    setSnapshot(std::nullopt);
}

void AIUsageMonitor::refresh(std::function<void()> done)
{
    // One read at a time: a second request is not queued, and its done runs immediately.
    if (m_refreshing) {
        if (done)
            done();
        return;
    }
    m_refreshing = true;
    auto read = std::make_shared<Read>();
    read->generation = ++m_readGeneration;
    read->done = std::move(done);
    // Loading is shown only when there is nothing to show yet; with an older snapshot the previous
    // status stays.
    if (!m_snapshot)
        setStatus(Status::of(Status::Kind::loading));
    // Steps run in order: credentials check, then web sign-in check, then readWeb; each re-checks
    // the generation. Example: a read with generation 5 is pending and stop() moves the counter to
    // 6, so the callback sees 5 ≠ 6 and just ends the read.
    m_backend->hasCLICredentials([this, read](bool found) {
        if (!isCurrent(read->generation))
            return endRead(read);
        setCliFound(found);
        m_web->isLoggedIn([this, read](bool loggedIn) {
            if (!isCurrent(read->generation))
                return endRead(read);
            setWebLoggedIn(loggedIn);
            readWeb(read);
        });
    });
}

void AIUsageMonitor::refreshIfStale(double maxAge)
{
    // Stopped monitors never read. With maxAge 60, a snapshot fetched 45 s ago is kept; at 60 s or
    // older, or with no snapshot, a read starts.
    if (!m_timer)
        return;
    if (m_snapshot && m_scheduler.now().secondsSince(m_snapshot->fetchedAt) < maxAge)
        return;
    refresh();
}

void AIUsageMonitor::signOutWeb(std::function<void()> done)
{
    m_web->signOut([this, done = std::move(done)] {
        setWebLoggedIn(false);
        if (m_snapshot && m_snapshot->source == AIUsageSource::web)
            setSnapshot(std::nullopt);
        if (done)
            done();
    });
}

void AIUsageMonitor::readWeb(const std::shared_ptr<Read> &read)
{
    // The web session is tried first; without a web sign-in the read goes straight to the local
    // way.
    if (!m_webLoggedIn)
        return readCLI(read);
    m_backend->fetchWeb(*m_web, [this, read](const AIUsageFetchResult &result) {
        if (!isCurrent(read->generation))
            return endRead(read);
        if (const auto *snapshot = std::get_if<AIUsageSnapshot>(&result)) {
            apply(*snapshot);
            return endRead(read);
        }
        const AIUsageFailure &failure = std::get<AIUsageFailure>(result);
        if (failure.is(AIUsageError::Kind::needsLogin)) {
            // Else a sign-in vouched for by the probe would keep answering "signed in" for ever.
            m_web->forgetProbedLogin();
            setWebLoggedIn(false);
        }
        // The web failure is recorded under the web's name and the local way is still tried, so a
        // working local sign-in still yields a snapshot.
        read->failures.append(aiToolWebName(m_tool) + QStringLiteral(": ") + failure.text());
        readCLI(read);
    });
}

void AIUsageMonitor::readCLI(const std::shared_ptr<Read> &read)
{
    // No local sign-in: the read gives up with whatever web failure was collected.
    if (!m_cliFound)
        return giveUp(read);
    m_backend->fetchCLI([this, read](const AIUsageFetchResult &result) {
        if (!isCurrent(read->generation))
            return endRead(read);
        if (const auto *snapshot = std::get_if<AIUsageSnapshot>(&result)) {
            apply(*snapshot);
            return endRead(read);
        }
        read->failures.append(aiToolLocalToolName(m_tool) + QStringLiteral(": ")
                              + std::get<AIUsageFailure>(result).text());
        giveUp(read);
    });
}

void AIUsageMonitor::giveUp(const std::shared_ptr<Read> &read)
{
    // needsLogin when neither way is available now, which includes a web session just marked
    // signed-out by a needsLogin failure; otherwise failed with the messages joined by " · ", web
    // first, then local.
    if (!m_cliFound && !m_webLoggedIn) {
        setStatus(Status::of(Status::Kind::needsLogin));
        m_diary.add(QStringLiteral("nessun accesso"));
    } else {
        const QString failures = read->failures.join(QStringLiteral(" · "));
        setStatus(Status::failed(failures));
        m_diary.add(failures);
    }
    endRead(read);
}

void AIUsageMonitor::endRead(const std::shared_ptr<Read> &read)
{
    // Only the latest read clears m_refreshing, so a stale read ending late cannot unlock a newer
    // read; std::exchange makes done run at most once.
    if (read->generation == m_readGeneration)
        m_refreshing = false;
    if (auto done = std::exchange(read->done, nullptr))
        done();
}

void AIUsageMonitor::apply(const AIUsageSnapshot &snapshot)
{
    // The previous snapshot is captured before it is replaced because the alert rules compare the
    // two.
    const std::optional<AIUsageSnapshot> previous = m_snapshot;
    setSnapshot(snapshot);
    setStatus(Status::of(Status::Kind::ok));
    QStringList windows;
    for (const AIUsageLimit &limit : snapshot.limits())
        windows.append(limit.name + QLatin1Char(' ') + percentText(limit.percent));
    m_diary.add(snapshot.sourceLabel() + QStringLiteral(": ") + windows.join(QStringLiteral(", ")));
    raiseAlerts(snapshot, previous);
    scheduleResetRead(snapshot);
}

void AIUsageMonitor::raiseAlerts(const AIUsageSnapshot &current, const std::optional<AIUsageSnapshot> &previous)
{
    // The announced-alerts record for this tool is read from the defaults and written back after
    // every read, even when no alert is chosen, so the updated record survives restarts.
    Defaults &defaults = Defaults::shared();
    const QString key = alertRecordPrefix + aiToolRawValue(m_tool);
    const AIUsageAlertRules::Outcome outcome = AIUsageAlertRules::evaluate(
        current, previous, AIUsageAlertRules::recordFrom(defaults.value(key)), m_scheduler.now());
    defaults.set(key, outcome.record);
    if (!outcome.chosen)
        return;
    m_diary.add(QStringLiteral("avviso ") + aiUsageEventName(outcome.chosen->event) + QStringLiteral(" · ")
                + outcome.chosen->limit.name);
    if (onAlert)
        onAlert(*outcome.chosen);
}

void AIUsageMonitor::scheduleResetRead(const AIUsageSnapshot &snapshot)
{
    // Any earlier after-reset read is cancelled first; a new one is scheduled only while polling.
    m_resetRead.cancel();
    if (!m_timer)
        return;
    const Date now = m_scheduler.now();
    std::optional<Date> earliest;
    // Finds the earliest reset still in the future; past or missing reset times are ignored.
    for (const AIUsageLimit &limit : snapshot.limits()) {
        if (limit.resetsAt && *limit.resetsAt > now && (!earliest || *limit.resetsAt < *earliest))
            earliest = limit.resetsAt;
    }
    if (!earliest)
        return;
    // Example: a reset 100 s away gives a delay of 120 s, under the 360 s horizon, so it is
    // scheduled; one 400 s away gives 420 s and is left to the regular poll.
    const double delay = earliest->secondsSince(now) + resetReadDelay;
    if (!(delay < resetReadHorizon))
        return;
    m_resetRead = readAfterReset(delay);
}

Task AIUsageMonitor::readAfterReset(double delay)
{
    co_await sleepFor(delay, this, m_scheduler); // an interrupted wait is judged by the check below
    // Both stop() and a newer schedule cancel the task; the check after the wait ensures a
    // cancelled task never reads.
    const bool cancelled = co_await taskCancelled();
    if (cancelled)
        co_return;
    refresh();
}

QString AIUsageMonitor::statusLine() const
{
    // The diary is left empty here; only the diagnostics text shows it.
    return AIUsageTexts::statusLine({m_tool, m_status, m_snapshot, m_cliFound, m_webLoggedIn, {}});
}

QString AIUsageMonitor::statusText() const
{
    return AIUsageTexts::statusText({m_tool, m_status, m_snapshot, m_cliFound, m_webLoggedIn, {}}, m_scheduler.now());
}

QString AIUsageMonitor::diagnosticsText() const
{
    return AIUsageTexts::diagnosticsText({m_tool, m_status, m_snapshot, m_cliFound, m_webLoggedIn, m_diary.lines()},
                                         m_scheduler.now());
}

void AIUsageMonitor::setSnapshot(std::optional<AIUsageSnapshot> snapshot)
{
    // Each setter returns early when nothing changes and captures the status line first, so
    // statusLineChanged fires only when the composed sentence really differs.
    if (m_snapshot == snapshot)
        return;
    const QString line = statusLine();
    m_snapshot = std::move(snapshot);
    Q_EMIT snapshotChanged();
    if (statusLine() != line)
        Q_EMIT statusLineChanged();
}

void AIUsageMonitor::setStatus(Status status)
{
    if (m_status == status)
        return;
    const QString line = statusLine();
    m_status = std::move(status);
    Q_EMIT statusChanged();
    if (statusLine() != line)
        Q_EMIT statusLineChanged();
}

void AIUsageMonitor::setCliFound(bool found)
{
    if (m_cliFound == found)
        return;
    const QString line = statusLine();
    m_cliFound = found;
    Q_EMIT cliFoundChanged();
    if (statusLine() != line)
        Q_EMIT statusLineChanged();
}

void AIUsageMonitor::setWebLoggedIn(bool loggedIn)
{
    if (m_webLoggedIn == loggedIn)
        return;
    const QString line = statusLine();
    m_webLoggedIn = loggedIn;
    Q_EMIT webLoggedInChanged();
    if (statusLine() != line)
        Q_EMIT statusLineChanged();
}

// A monitor not made yet has no snapshot; asking about a card does not make one.
static std::optional<AIUsageSnapshot> liveSnapshot(AITool tool)
{
    const AIUsageMonitor *monitor = existing(tool);
    return monitor ? monitor->snapshot() : std::nullopt;
}

std::optional<AIUsageSnapshot> aiUsageCurrentSnapshot(const AIUsageCardInfo &info)
{
    // A demonstration snapshot always wins; otherwise the live snapshot of an existing monitor,
    // else the card's own.
    if (info.snapshot && info.snapshot->source == AIUsageSource::demo)
        return info.snapshot;
    if (std::optional<AIUsageSnapshot> live = liveSnapshot(info.tool))
        return live;
    return info.snapshot;
}

QSizeF aiUsageCardSize(const AIUsageCardInfo &info)
{
    // Sizing looks at the live snapshot only, never at the card's own one.
    return CardTraits::aiUsageCardSize(info, liveSnapshot(info.tool));
}

AIUsageStatus aiUsageCurrentStatus(AITool tool)
{
    const AIUsageMonitor *monitor = existing(tool);
    // No monitor made yet reads as off.
    return monitor ? monitor->status() : AIUsageStatus::of(AIUsageStatus::Kind::off);
}
