#include "Notch/Core/NotchModel.h"
#include "Platform/MotionPreference.h"

using Kind = NotchNotification::Kind;

namespace {

constexpr qsizetype maxChainBatch = 3;
constexpr qsizetype maxDeskStack = 3;

bool isPlainStandard(const NotchNotification &card)
{
    return card.kind == Kind::standard && !card.pendingKey;
}

} // namespace

QList<NotchNotification> NotchModel::takeChainBatch()
{
    QList<NotchNotification> batch;
    if (queue.isEmpty())
        return batch;
    batch.append(queue.takeFirst());
    const bool mayGrow = isPlainStandard(batch.first()) && !MotionPreference::reduced() && !m_lockLayout && !isReplying()
                         && m_current && isPlainStandard(*m_current);
    if (!mayGrow)
        return batch;
    while (batch.size() < maxChainBatch && !queue.isEmpty() && isPlainStandard(queue.first()))
        batch.append(queue.takeFirst());
    return batch;
}

void NotchModel::chain(const QList<NotchNotification> &batch)
{
    if (batch.isEmpty())
        return;
    if (batch.size() == 1) {
        swapCard(batch.first());
        return;
    }
    startDropChain(batch);
    swapCard(batch.last());
    QList<LockStackItem> desk = m_deskStack;
    for (qsizetype i = 0; i + 1 < batch.size(); ++i) {
        recordIfUnseen(batch.at(i));
        LockStackItem item;
        item.notification = batch.at(i);
        desk.prepend(std::move(item));
    }
    while (desk.size() > maxDeskStack)
        desk.removeLast();
    setDeskStack(std::move(desk));
}

void NotchModel::growInto(NotchNotification card)
{
    card.grewFromPending = true;
    if (m_isOrbiting) {
        setIsOrbiting(false);
        setSpring(23, 0, 0.35, 0.85);
        wake();
    }
    const double hold = holdTime(card);
    setCurrent(card);
    cardPace = 1.0;
    cardCalm = false;

    const QSizeF size = cardSize(card);
    springs[9].snap(0.9, now());
    setSpring(9, 1, 0.55, 0.8);
    setSpring(4, size.width(), 0.5, 0.72);
    setSpring(5, size.height(), 0.46, 0.7);
    setSpring(6, cardCornerRadius(size.width(), size.height()), 0.46, 0.9);
    setSpring(3, cardCenterY(card), 0.46, 0.74);
    setSpring(7, 16, 0.2, 1.0);
    // The merge with the notch relaxes once the new card has settled in.
    m_scheduler.after(cardPace * 0.35, this, [this] {
        if (m_phase != Phase::shown)
            return;
        setSpring(7, m_current && m_current->kind == Kind::missedPill ? 2.5 : 8, 0.5, 1.0);
        wake();
    });
    remaining = hold;
    contentSince = now();
    wake();
}

void NotchModel::peekNextLiveTab()
{
    if (m_phase != Phase::shown || m_lockLayout || m_behind || !m_current || !makeLiveCard)
        return;
    const std::optional<LiveTab> next = m_current->liveTab(1);
    if (!next)
        return;
    std::optional<NotchNotification> back = makeLiveCard(*next);
    if (!back)
        return;
    back->liveTabs = m_current->liveTabs;

    behindClearTask.cancel();
    const QRectF frame = cardFrame(*back);
    const double width = m_geometry.panelSize.width();
    behindFrom = QRectF(width / 2 - 190, frame.bottom() - 84, 380, 84);
    const QSizeF size = cardSize(*back);
    behindRadius = cardCornerRadius(size.width(), size.height());
    setBehind(std::move(back));

    const double t = now();
    springs[20].snap(0, t);
    springs[21].snap(1, t);
    springs[22].snap(0, t);
    setSpring(20, 1, 0.5, 0.8);
    wake();
}

void NotchModel::recordIfUnseen(const std::optional<NotchNotification> &card)
{
    if (!card)
        return;
    const QUuid id = card->id();
    if ((activatedID && *activatedID == id) || (recordedID && *recordedID == id))
        return;
    recordedID = id;
    m_missed->record(*card);
}

void NotchModel::pendingBounce()
{
    const double t = now();
    lastPendingBounce = t;
    springs[3].kick(110, t);
    springs[4].kick(70, t);
    springs[5].kick(-50, t);
    wake();
}
