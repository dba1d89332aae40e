/*
 * Forwards the ask views' actions to the centre given by setCenter, turning each id's text into a
 * QUuid. Without a centre the actions do nothing, and queued, pending and initialPicks fall back
 * to the Elsewhere callbacks. asksChanged is relayed from the centre and is also emitted whenever
 * the centre or the fallback is replaced, so views read everything again.
 */
#include "AI/Ask/AIAskActions.h"

#include "AI/Ask/AIAskCenter.h"

#include <QQmlEngine>
#include <QUuid>

AIAskActions::AIAskActions(QObject *parent) : QObject(parent)
{
}

AIAskActions &AIAskActions::shared()
{
    // Made on first use and never deleted; create hands this same object to QML.
    static AIAskActions *actions = new AIAskActions;
    return *actions;
}

AIAskActions *AIAskActions::create(QQmlEngine *, QJSEngine *)
{
    // C++ ownership keeps the QML engine from deleting the shared object.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void AIAskActions::setCenter(AIAskCenter *center)
{
    // The old centre's relay is dropped first, so a replaced centre no longer reaches the views.
    disconnect(m_connection);
    m_center = center;
    if (center)
        m_connection = connect(center, &AIAskCenter::asksChanged, this, &AIAskActions::asksChanged);
    Q_EMIT asksChanged();
}

void AIAskActions::allow(const QString &id)
{
    // Text that is not a uuid becomes the null QUuid, which is then passed to the centre.
    if (m_center)
        m_center->allow(QUuid(id));
}

void AIAskActions::deny(const QString &id)
{
    if (m_center)
        m_center->deny(QUuid(id));
}

void AIAskActions::terminal(const QString &id)
{
    if (m_center)
        m_center->leaveToTerminal(QUuid(id));
}

void AIAskActions::dismiss(const QString &id)
{
    if (m_center)
        m_center->dismiss(QUuid(id));
}

int AIAskActions::queued() const
{
    if (m_center)
        return m_center->queued();
    // A set centre always wins; a fallback without this callback gives 0.
    return m_elsewhere.queued ? m_elsewhere.queued() : 0;
}

AIAskPending *AIAskActions::pending(const QString &id) const
{
    if (m_center)
        return m_center->pending(QUuid(id));
    return m_elsewhere.pending ? m_elsewhere.pending(QUuid(id)) : nullptr;
}

void AIAskActions::setElsewhere(Elsewhere elsewhere)
{
    m_elsewhere = std::move(elsewhere);
    Q_EMIT asksChanged();
}

QStringList AIAskActions::initialPicks(const QString &id) const
{
    // Initial picks come only from the fallback, so with a centre set this is always empty.
    return !m_center && m_elsewhere.picked ? m_elsewhere.picked(QUuid(id)) : QStringList();
}

void AIAskActions::expand(const QString &id, bool open)
{
    if (m_center)
        m_center->setExpanded(QUuid(id), open);
}

void AIAskActions::answer(const QString &id, const QString &text)
{
    if (m_center)
        m_center->answer(QUuid(id), text);
}

void AIAskActions::typing(const QString &id, bool on)
{
    if (m_center)
        m_center->setTyping(QUuid(id), on);
}
