/*
 * Turns the layout's front card into the ask card's properties. refresh recomputes every property
 * and emits changed once. It runs when the shared actions report that held asks changed, when the
 * layout's card changes, when a layout is set, and when the watched pending ask opens or closes
 * its panel or changes step.
 */
#include "AI/Ask/AIAskCardModel.h"

#include "AI/Ask/AIAskActions.h"
#include "AI/Ask/AIAskPending.h"

#include <QCoreApplication>
#include <QUuid>

AIAskCardModel::AIAskCardModel(QObject *parent) : QObject(parent)
{
    connect(&AIAskActions::shared(), &AIAskActions::asksChanged, this, &AIAskCardModel::refresh);
}

// Example: a permission with title "T" and 2 queued gives "T · Chiede il permesso · +2"; a
// question with 0 queued gives just its headline; no kind gives the title.
QString AIAskCardModel::eyebrowText(std::optional<AIAskInfo::Kind> kind, const QString &title,
                                    const QString &headline, int queued)
{
    QString text;
    if (kind == AIAskInfo::Kind::question) {
        text = headline;
    } else {
        text = title;
        if (kind == AIAskInfo::Kind::permission)
            text += QStringLiteral(" · ") + QCoreApplication::translate("AIAskCard", "Chiede il permesso");
    }
    if (queued >= 1)
        text += QStringLiteral(" · +") + QString::number(queued);
    return text;
}

void AIAskCardModel::setLayout(CardLayout *layout)
{
    if (layout == m_layout)
        return;
    if (m_layout)
        disconnect(m_layout, nullptr, this, nullptr);
    m_layout = layout;
    if (layout)
        connect(layout, &CardLayout::cardChanged, this, &AIAskCardModel::refresh);
    Q_EMIT layoutChanged();
    // Also runs for a null layout, leaving the kind as info and a fresh id.
    refresh();
}

void AIAskCardModel::watch(AIAskPending *pending)
{
    // At most one pending ask is connected at a time; the previous one is fully disconnected.
    if (pending == m_watched)
        return;
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = pending;
    if (pending) {
        connect(pending, &AIAskPending::isExpandedChanged, this, &AIAskCardModel::refresh);
        connect(pending, &AIAskPending::stepChanged, this, &AIAskCardModel::refresh);
    }
}

void AIAskCardModel::refresh()
{
    std::optional<AIAskInfo> ask;
    QString title, body;
    if (m_layout) {
        const NotchNotification &card = m_layout->card();
        title = card.title;
        body = card.body;
        if (card.call) {
            m_askId = card.call->id.toString(QUuid::WithoutBraces);
            ask = card.call->ask;
        }
    }
    // Only a card without a call reaches this point with an id to replace, so actions from such a
    // card name no held ask.
    if (m_askId.isEmpty() || !m_layout || !m_layout->card().call)
        m_askId = QUuid::createUuid().toString(QUuid::WithoutBraces); // matches no held ask
    m_kind = ask ? ask->kind : AIAskInfo::Kind::info;
    m_body = body;
    const AIAskActions &actions = AIAskActions::shared();
    // With no ask, the kind is passed as nullopt so the eyebrow falls back to the title.
    m_eyebrow = eyebrowText(ask ? std::optional(ask->kind) : std::nullopt, title, ask ? ask->headline : QString(),
                            actions.queued());
    AIAskPending *pending = actions.pending(m_askId);
    watch(pending);
    // The panel replaces the card only for a question whose pending ask is expanded; otherwise
    // this is null.
    m_expanded = (m_kind == AIAskInfo::Kind::question && pending && pending->isExpanded()) ? pending : nullptr;
    m_step = pending ? pending->step() : 0;
    Q_EMIT changed();
}
