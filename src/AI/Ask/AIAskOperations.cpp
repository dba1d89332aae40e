// The user's operations on held asks and the card actions of the notch views.
#include "AI/Ask/AIAskCenter.h"

#include "AI/Ask/AskReplies.h"
#include "Support/Defaults.h"

// Searches the held asks linearly. Null comes back once an ask has been removed, which is what
// turns every operation below into a no-op for a stale id.
AIAskPending *AIAskCenter::pending(const QUuid &id) const
{
    for (AIAskPending *ask : m_asks) {
        if (ask->id() == id)
            return ask;
    }
    return nullptr;
}

// Stores the trimmed text under the current question's text, then either advances or finishes.
// With three questions, steps 0 and 1 advance (1 + 1 < 3), and step 2 sends the whole set because
// 3 < 3 is false.
void AIAskCenter::answer(const QUuid &id, const QString &text)
{
    AIAskPending *ask = pending(id);
    if (!ask)
        return;
    const AIQuestion *question = ask->currentQuestion();
    if (!question)
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;

    ask->answers().insert(question->question, trimmed);
    setTyping(id, false);
    ask->setOtherText(QString());

    if (ask->step() + 1 < ask->info().questions.size()) {
        ask->setStep(ask->step() + 1);
        measure(ask);
        return;
    }

    // If the request carried no questionsJSON, or AskReplies::answers yields nothing, the agent
    // gets the no-decision reply instead. Either way the ask is removed.
    const std::optional<QString> reply =
        ask->info().questionsJSON ? AskReplies::answers(*ask->info().questionsJSON, ask->answers()) : std::nullopt;
    if (reply) {
        if (m_defaults.boolSwitch(QStringLiteral("hapticFeedback"), true) && performHaptic)
            performHaptic();
        ask->reply(*reply);
    } else {
        ask->reply(AskReplies::noDecision());
    }
    remove(ask);
}

void AIAskCenter::setExpanded(const QUuid &id, bool open)
{
    AIAskPending *ask = pending(id);
    // Only question asks open a panel. An unchanged state returns early, so repeated clicks do not
    // restart the time-out.
    if (!ask || ask->info().kind != AIAskInfo::Kind::question || ask->isExpanded() == open)
        return;
    if (!open)
        setTyping(id, false);
    ask->setExpanded(open);
    if (open) {
        // The time-out counts from arrival, not from opening: an ask that arrived 100 s ago gets
        // 293 − 100 = 193 s more.
        startTimeout(ask, expandedTimeout - (m_scheduler.uptime() - ask->arrivedUptime()));
        measure(ask);
        return;
    }
    // Closing forgets the measured size, so the next open reports its size again even if it is
    // unchanged. The owner is told the panel has no size.
    ask->setLastSize(std::nullopt);
    if (onResize)
        onResize(id, std::nullopt);
}

void AIAskCenter::setTyping(const QUuid &id, bool typing)
{
    AIAskPending *ask = pending(id);
    if (!ask || ask->isTyping() == typing)
        return;
    ask->setTyping(typing);
    if (onKeyboard)
        onKeyboard(typing, true);
    measure(ask);
}

void AIAskCenter::endTyping()
{
    // Iterates over a copy so the loop is unaffected if a callback changes m_asks.
    const QList<AIAskPending *> asks = m_asks;
    for (AIAskPending *ask : asks) {
        if (!ask->isTyping())
            continue;
        ask->setTyping(false);
        if (onKeyboard)
            onKeyboard(false, true);
        measure(ask);
    }
}

// Reports a size only for an open panel, and only when it differs from the last one reported, so
// onResize sees each change once.
void AIAskCenter::measure(AIAskPending *ask)
{
    if (!ask || !ask->isExpanded() || !panelSize)
        return;
    const QSizeF size = panelSize(*ask);
    if (ask->lastSize() == size)
        return;
    ask->setLastSize(size);
    if (onResize)
        onResize(ask->id(), size);
}

void AIAskCenter::leaveToTerminal(const QUuid &id)
{
    AIAskPending *ask = pending(id);
    if (!ask)
        return;
    if (ask->isTyping()) {
        // The terminal comes forward next; handing the keyboard back first would fight it.
        ask->setTyping(false);
        if (onKeyboard)
            onKeyboard(false, false);
    }
    // The agent process is read before the ask is answered and removed.
    const std::optional<qint64> agent = agentOf(id);
    ask->reply(AskReplies::noDecision());
    remove(ask);
    bringTerminalForward(agent);
}

void AIAskCenter::focusAgentTerminal(const QUuid &id)
{
    bringTerminalForward(agentOf(id));
}

std::optional<qint64> AIAskCenter::agentOf(const QUuid &id) const
{
    const auto found = m_agentProcesses.constFind(id);
    return found == m_agentProcesses.cend() ? std::nullopt : std::optional<qint64>(*found);
}

// Tries the terminal running the given agent first. With no pid, or when that attempt fails, it
// falls back to focusTerminal().
void AIAskCenter::bringTerminalForward(std::optional<qint64> agentPid)
{
    if (agentPid && m_workspace->bringAgentTerminalForward(*agentPid))
        return;
    focusTerminal();
}

// Prefers the terminal used last, then knownTerminals in order, and brings forward the first one
// that is running. If none is running, nothing happens.
void AIAskCenter::focusTerminal()
{
    const QStringList running = m_workspace->runningBundleIdentifiers();
    QStringList candidates;
    if (m_lastTerminalBundle)
        candidates << *m_lastTerminalBundle;
    candidates << knownTerminals;
    for (const QString &candidate : std::as_const(candidates)) {
        if (running.contains(candidate)) {
            m_workspace->bringForward(candidate);
            return;
        }
    }
}

// Shared body of allow, deny and dismiss; a stale id does nothing.
void AIAskCenter::replyAndRemove(const QUuid &id, const QString &body)
{
    AIAskPending *ask = pending(id);
    if (!ask)
        return;
    ask->reply(body);
    remove(ask);
}

void AIAskCenter::allow(const QUuid &id)
{
    replyAndRemove(id, AskReplies::allow());
}

void AIAskCenter::deny(const QUuid &id)
{
    replyAndRemove(id, AskReplies::deny());
}

void AIAskCenter::dismiss(const QUuid &id)
{
    replyAndRemove(id, AskReplies::noDecision());
}

// Counts the asks waiting behind the shown card: three held gives 2, and none gives 0 rather than
// −1.
int AIAskCenter::queued() const
{
    return std::max<int>(0, int(m_asks.size()) - 1);
}

// A click dismisses a notice, opens a question's panel, or brings a permission request's terminal
// forward without answering it.
void AIAskCenter::activate(const QUuid &id)
{
    AIAskPending *ask = pending(id);
    if (!ask)
        return;
    switch (ask->info().kind) {
    case AIAskInfo::Kind::info:
        dismiss(id);
        break;
    case AIAskInfo::Kind::question:
        setExpanded(id, true);
        break;
    case AIAskInfo::Kind::permission:
        focusAgentTerminal(id);
        break;
    }
}
