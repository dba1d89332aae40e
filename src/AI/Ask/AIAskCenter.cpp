/*
 * Takes the agent's hook requests from HookServer, checks them against the hook token, and keeps
 * each as an AIAskPending in m_asks. A permission or question keeps its connection open until it
 * is answered, abandoned, timed out or stopped; other events are answered at once. One ask is
 * shown at a time through onShow, held requests ahead of notices, and onEnd, onKeyboard and
 * onResize tell the notch what changed. Enabling saves the switch, watches terminal activations
 * and listens, and listenerReady then installs the hooks with the bound port. Disabling or
 * quitting answers each held ask with no decision, closes the server and removes the hooks.
 */
#include "AI/Ask/AIAskCenter.h"

#include "AI/Ask/AskEvents.h"
#include "AI/Ask/AskReplies.h"
#include "AI/Ask/AskRequestCheck.h"
#include "Platform/AppCatalog.h"
#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAsk, "quillanthor.ai.ask", QtWarningMsg)

namespace {

// The defaults key that keeps the switch across launches; it is read in the constructor and
// written only by setEnabled.
const QString enabledKey = QStringLiteral("aiAskEnabled");

} // namespace

const QString AIAskCenter::agentBundleIdentifier = QStringLiteral("com.anthropic.claudefordesktop");

// Only these bundle identifiers are remembered as the last terminal; activating any other app is
// ignored.
const QStringList AIAskCenter::knownTerminals = {
    QStringLiteral("com.mitchellh.ghostty"),          QStringLiteral("com.googlecode.iterm2"),
    QStringLiteral("dev.warp.Warp-Stable"),           QStringLiteral("com.apple.Terminal"),
    QStringLiteral("com.microsoft.VSCode"),           QStringLiteral("com.todesktop.230313mzl4w4u92"),
    QStringLiteral("com.anthropic.claudefordesktop"),
};

AIAskCenter::AIAskCenter(Scheduler &scheduler, Defaults *defaults, quint16 basePort,
                         std::unique_ptr<TerminalWorkspace> workspace, QObject *parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_defaults(defaults ? *defaults : Defaults::shared()),
      m_installer(m_defaults),
      m_workspace(workspace ? std::move(workspace) : TerminalWorkspace::createDefault()),
      m_server(new HookServer(scheduler, basePort, this))
{
    // The constructor only reads the saved switch; nothing listens until restart runs.
    m_isEnabled = m_defaults.boolSwitch(enabledKey, false);
    // The server callbacks hold a weak pointer, so they do nothing after the centre is gone; a
    // request that arrives then has its connection cancelled, so it does not stay open.
    QPointer<AIAskCenter> self(this);
    m_server->onReady = [self](quint16 port) {
        if (self)
            self->listenerReady(port);
    };
    m_server->onGaveUp = [self] {
        if (self)
            self->setLastError(portText());
    };
    m_server->onRequest = [self](const AIAskRequest &request, HookConnection *connection) {
        if (self)
            self->handle(request, connection);
        else
            connection->cancel();
    };
    // While nothing listens, the agent would post prompts, tool input and the token to a port any
    // local program could take, and could take an "allow" from it.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &AIAskCenter::leaveForQuit);
}

AIAskCenter::~AIAskCenter()
{
    m_workspace->stopObserving();
}

QString AIAskCenter::portText()
{
    return tr("Non riesco ad aprire la porta locale per Claude Code.");
}

QList<QObject *> AIAskCenter::askObjects() const
{
    QList<QObject *> objects;
    for (AIAskPending *ask : m_asks)
        objects << ask;
    return objects;
}

// This setter and the next two emit only on a real change.
void AIAskCenter::setIsEnabled(bool enabled)
{
    if (enabled == m_isEnabled)
        return;
    m_isEnabled = enabled;
    Q_EMIT isEnabledChanged();
}

void AIAskCenter::setPort(std::optional<quint16> port)
{
    if (port == m_port)
        return;
    m_port = port;
    Q_EMIT portChanged();
}

void AIAskCenter::setLastError(std::optional<QString> error)
{
    if (error == m_lastError)
        return;
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

// Saves the switch and clears the old error before acting; when turning off, whatever removeHooks
// returns becomes the last error.
void AIAskCenter::setEnabled(bool on)
{
    if (on == m_isEnabled)
        return;
    setIsEnabled(on);
    m_defaults.set(enabledKey, on);
    setLastError(std::nullopt);
    if (on) {
        restart();
        return;
    }
    stop();
    setLastError(m_installer.removeHooks());
}

void AIAskCenter::restart()
{
    observeTerminals();
    m_server->listen();
}

void AIAskCenter::listenerReady(quint16 port)
{
    setPort(port);
    // Hooks are installed only once a port is bound, so they carry the real port; an install error
    // is kept as the last error while the server keeps listening.
    setLastError(m_installer.installHooks(port, m_installer.hookToken()));
    qCDebug(lcAsk) << "listening on port" << port << (m_lastError ? "without hooks" : "with the hooks installed");
}

void AIAskCenter::observeTerminals()
{
    // This guard lets restart run again without registering a second observer.
    if (m_workspace->isObserving())
        return;
    QPointer<AIAskCenter> self(this);
    m_workspace->observeActivations([self](const QString &bundleIdentifier) {
        if (self && knownTerminals.contains(bundleIdentifier))
            self->m_lastTerminalBundle = bundleIdentifier;
    });
}

void AIAskCenter::stop()
{
    // m_asks is emptied before any reply, so a remove triggered while replying finds no held ask
    // and returns early.
    const QList<AIAskPending *> asks = std::exchange(m_asks, {});
    for (AIAskPending *ask : asks) {
        // A keyboard taken for typing goes back before the card goes.
        if (ask->isTyping() && onKeyboard)
            onKeyboard(false, true);
        // Every held request is answered with no decision; the ask is deleted later rather than
        // now, while it may still be in use further up the call chain.
        ask->reply(AskReplies::noDecision());
        ask->deleteLater();
    }
    if (!asks.isEmpty())
        Q_EMIT asksChanged();
    // onEnd fires only if a card was shown, and the shown id is cleared in the same step.
    if (const std::optional<QUuid> shown = std::exchange(m_shownCallID, std::nullopt); shown && onEnd)
        onEnd(*shown);
    m_server->close();
    setPort(std::nullopt);
    m_workspace->stopObserving();
}

void AIAskCenter::leaveForQuit()
{
    if (!m_isEnabled)
        return;
    stop();
    const ClaudeSettingsRead read = m_installer.readClaudeSettings();
    // Hooks are removed at quit only if the settings can be read and still hold this program's
    // hooks; an error is only logged, since the program is quitting.
    if (!read.settings || !HookInstaller::holdsOwnHooks(*read.settings))
        return;
    if (const std::optional<QString> error = m_installer.removeHooks())
        qCWarning(lcAsk) << "the hooks stay in the agent's settings after quitting:" << *error;
}

void AIAskCenter::handle(const AIAskRequest &request, HookConnection *connection)
{
    const std::optional<QJsonObject> body = AskRequestCheck::accept(request, m_installer.hookToken());
    if (!body) {
        qCDebug(lcAsk) << "rejected a request that is not the agent's:" << request.method;
        // A request that fails the check gets a 404 with a no-decision body, and no card is made.
        connection->send(404, AskReplies::noDecision());
        return;
    }
    handleEvent(*body, connection);
}

void AIAskCenter::handleEvent(const QJsonObject &body, HookConnection *connection)
{
    const AskEvent event = AskEvents::read(body);
    const bool makesACard = event.kind != AskEvent::Kind::sessionActivity && event.kind != AskEvent::Kind::other;
    // Only session activity and other events make no card; events that would make one are answered
    // at once while canShow is false.
    if (makesACard && !canShow()) {
        connection->send(200, AskReplies::noDecision());
        return;
    }
    switch (event.kind) {
    case AskEvent::Kind::permission:
    case AskEvent::Kind::question:
        // Returns without sending, so the connection stays open until the user answers.
        watch(add(event.info, connection));
        return;
    case AskEvent::Kind::unreadableQuestion:
        // The card shows, but the agent gets its answer right away.
        add(event.info, nullptr);
        break;
    case AskEvent::Kind::notice:
        // A new notice replaces the earlier notices of its session.
        dismissInfo(event.sessionID);
        add(event.info, nullptr);
        break;
    case AskEvent::Kind::sessionActivity:
        dismissInfo(event.sessionID);
        break;
    case AskEvent::Kind::other:
        break;
    }
    connection->send(200, AskReplies::noDecision());
}

void AIAskCenter::watch(AIAskPending *ask)
{
    HookConnection *connection = ask->connection();
    // An ask without a connection has nothing to abandon, so it is not watched.
    if (!connection)
        return;
    qCDebug(lcAsk) << "holding the request until the user answers";
    QPointer<AIAskCenter> self(this);
    QPointer<AIAskPending> held(ask);
    connection->onAbandoned = [self, held](HookConnection *) {
        if (!self || !held)
            return;
        qCDebug(lcAsk) << "the agent gave up waiting; dropping its ask";
        // The connection is forgotten before the ask is removed.
        held->forgetConnection();
        self->remove(held);
    };
}

AIAskPending *AIAskCenter::add(const AIAskInfo &info, HookConnection *connection)
{
    auto *ask = new AIAskPending(info, connection, m_scheduler.now(), m_scheduler.uptime(), this);
    QPointer<AIAskCenter> self(this);
    QPointer<AIAskPending> weakAsk(ask);
    ask->onTextChange = [self, weakAsk] {
        if (self && weakAsk)
            self->measure(weakAsk);
    };
    // Notices get no timeout; they stay until their session dismisses them, they are removed, or
    // the centre stops.
    if (info.kind != AIAskInfo::Kind::info)
        startTimeout(ask, holdTimeout);
    m_asks.append(ask);
    Q_EMIT asksChanged();
    // If a held request is already shown, a new ask waits behind it.
    showNext();
    return ask;
}

// Example: with a notice A and then a permission B, B is shown; with notices A then C, A is shown.
AIAskPending *AIAskCenter::nextToShow() const
{
    // A held request goes before any notice: behind a notice it could time out unseen.
    for (AIAskPending *ask : m_asks) {
        if (ask->info().kind != AIAskInfo::Kind::info)
            return ask;
    }
    return m_asks.isEmpty() ? nullptr : m_asks.first();
}

void AIAskCenter::showNext()
{
    AIAskPending *next = nextToShow();
    // onShow fires only when the front ask changes, so no card is shown twice.
    if (!next || m_shownCallID == next->id())
        return;
    m_shownCallID = next->id();
    if (onShow)
        onShow(card(*next));
}

void AIAskCenter::remove(AIAskPending *ask)
{
    if (!ask || !m_asks.contains(ask))
        return;
    // Typing and the open panel are undone before the ask leaves, so the keyboard and the card
    // size are given back.
    ask->cancelTimeout();
    if (ask->isTyping()) {
        ask->setTyping(false);
        if (onKeyboard)
            onKeyboard(false, true);
    }
    if (ask->isExpanded()) {
        ask->setExpanded(false);
        if (onResize)
            onResize(ask->id(), std::nullopt);
    }
    m_asks.removeOne(ask);
    Q_EMIT asksChanged();
    if (m_shownCallID == ask->id()) {
        m_shownCallID.reset();
        // onEnd fires only when the shown ask leaves and nothing else is held; otherwise showNext
        // puts the next card in its place.
        if (m_asks.isEmpty() && onEnd)
            onEnd(ask->id());
    }
    ask->deleteLater();
    showNext();
}

void AIAskCenter::dismissInfo(const QString &sessionID)
{
    // Collected first, because remove changes m_asks.
    QList<AIAskPending *> notices;
    for (AIAskPending *ask : m_asks) {
        if (ask->info().kind == AIAskInfo::Kind::info && ask->info().sessionID == sessionID)
            notices << ask;
    }
    for (AIAskPending *ask : notices)
        remove(ask);
}

void AIAskCenter::startTimeout(AIAskPending *ask, double seconds)
{
    if (!ask)
        return;
    // Negative durations are clamped to 0.
    ask->setTimeout(runTimeout(ask, std::max(seconds, 0.0)));
}

Task AIAskCenter::runTimeout(QPointer<AIAskPending> ask, double seconds)
{
    // sleepFor is given the ask as its context; when the sleep does not complete, the coroutine
    // ends without replying.
    const bool slept = co_await sleepFor(seconds, ask.data(), m_scheduler);
    if (!slept)
        co_return;
    // Checked again, because the ask may have been answered or removed during the sleep.
    if (!ask || !m_asks.contains(ask.data()))
        co_return;
    qCDebug(lcAsk) << "no answer in time; leaving the decision to the agent";
    // Replies with no decision before removing, so the held request is closed.
    ask->reply(AskReplies::noDecision());
    remove(ask);
}

NotchNotification AIAskCenter::card(const AIAskPending &ask) const
{
    const AIAskInfo &info = ask.info();
    NotchNotification card;
    card.bundleIdentifier = agentBundleIdentifier;
    card.appName = QStringLiteral("Claude Code");
    // The agent's name, followed by " · " and the project when one is set.
    card.title = info.project.isEmpty() ? QStringLiteral("Claude Code")
                                        : QStringLiteral("Claude Code") + QStringLiteral(" \u00B7 ") + info.project;
    card.body = info.detail;
    const std::optional<InstalledApp> agent = AppCatalog::shared().application(agentBundleIdentifier);
    // Uses the installed agent's icon when it has one; otherwise a tinted symbol.
    card.icon = agent && !agent->icon.isNull()
        ? NotchNotification::Icon::image(agent->icon)
        : NotchNotification::Icon::symbol(QStringLiteral("sparkle"), QColor::fromRgbF(0.85f, 0.47f, 0.34f));
    card.kind = NotchNotification::Kind::call;
    card.call = IncomingCall{ask.id(), agentBundleIdentifier, info.headline, info.detail, false, info};
    card.stackCount = 1;
    return card;
}
