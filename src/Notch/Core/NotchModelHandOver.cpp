/*
 * Hands the shown card over to what comes next while the notch stays open. takeChainBatch takes
 * one queued card, or up to three when that card and the shown card are both plain standard cards
 * and reduced motion, the lock layout and a reply all allow it. chain shows the batch's last card
 * and pushes the earlier ones onto the desk stack. growInto respringes the blob to a card's size,
 * such as when a placeholder becomes its content. peekNextLiveTab slides the next live tab's card
 * in behind the shown one, and pendingBounce kicks a waiting placeholder.
 */
#include "Notch/Core/CardMotion.h"
#include "Notch/Core/NotchModel.h"
#include "Platform/MotionPreference.h"

using Kind = NotchNotification::Kind;

namespace {

// One hand-over takes at most this many queued cards, and the desk stack keeps at most this many
// entries.
constexpr qsizetype maxChainBatch = 3;
constexpr qsizetype maxDeskStack = 3;

// A placeholder growing into its card: the orbit stops, the blob grows with a small wobble while
// blob and notch stay merged for a moment.
constexpr SpringMotion growOrbitOut{0.35, 0.85};
constexpr SpringMotion growWidth{0.5, 0.72};
constexpr SpringMotion growHeight{0.46, 0.7};
constexpr SpringMotion growCorner{0.46, 0.9};
constexpr SpringMotion growMerge{0.2, 1.0};
// The next live tab's card sliding in behind the shown one.
constexpr SpringMotion backSlide{0.5, 0.8};
// The waiting bounce of a placeholder: kicks in points per second, y growing downwards.
constexpr double bounceDown = 110;
// Kicks add velocity, so a positive width kick and a negative height kick together squash the
// blob.
constexpr double bounceWiden = 70;
constexpr double bounceFlatten = -50;

bool isPlainStandard(const NotchNotification &card)
{
    // A placeholder has a pendingKey, so it never counts as plain and never joins a chain.
    return card.kind == Kind::standard && !card.pendingKey;
}

} // namespace

QList<NotchNotification> NotchModel::takeChainBatch()
{
    QList<NotchNotification> batch;
    if (queue.isEmpty())
        return batch;
    batch.append(queue.takeFirst());
    // If any condition fails, the batch stays at one card. Example: with a plain shown card and
    // five plain cards queued, three are taken and two stay queued.
    const bool mayGrow = isPlainStandard(batch.first()) && !MotionPreference::reduced() && !m_lockLayout
        && !isReplying() && m_current && isPlainStandard(*m_current);
    if (!mayGrow)
        return batch;
    // Taking stops at the first card that is not plain, so queue order is kept.
    while (batch.size() < maxChainBatch && !queue.isEmpty() && isPlainStandard(queue.first()))
        batch.append(queue.takeFirst());
    return batch;
}

void NotchModel::chain(const QList<NotchNotification> &batch)
{
    if (batch.isEmpty())
        return;
    // A single card is only swapped in, and the desk stack is left unchanged.
    if (batch.size() == 1) {
        swapCard(batch.first());
        return;
    }
    startDropChain(batch);
    swapCard(batch.last());
    QList<LockStackItem> desk = m_deskStack;
    // Every card but the last is recorded as missed unless already seen, then prepended. Example:
    // with batch A, B, C and desk [D], C is shown and the desk becomes [B, A, D].
    for (qsizetype i = 0; i + 1 < batch.size(); ++i) {
        recordIfUnseen(batch.at(i));
        LockStackItem item;
        item.notification = batch.at(i);
        desk.prepend(std::move(item));
    }
    // Trimming drops from the back, so the oldest entries go first.
    while (desk.size() > maxDeskStack)
        desk.removeLast();
    setDeskStack(std::move(desk));
}

void NotchModel::growInto(NotchNotification card)
{
    // This cancels a running hold wait so the hold loop looks at the new card.
    holdMayChange();
    card.grewFromPending = true;
    if (m_isOrbiting) {
        setIsOrbiting(false);
        setSpring(NotchSpring::orbit, 0, growOrbitOut);
        wake();
    }
    const double hold = holdTime(card);
    setCurrent(card);
    cardPace = 1.0;
    cardCalm = false;

    const QSizeF size = cardSize(card);
    // The content snaps down to 0.9 and springs back to 1, which makes it pop.
    springs[NotchSpring::contentScale].snap(0.9, now());
    setSpring(NotchSpring::contentScale, 1, SpringMotions::contentPop);
    setSpring(NotchSpring::blobWidth, size.width(), growWidth);
    setSpring(NotchSpring::blobHeight, size.height(), growHeight);
    setSpring(NotchSpring::blobRadius, cardCornerRadius(size.width(), size.height()), growCorner);
    setSpring(NotchSpring::blobCenterY, cardCenterY(card), SpringMotions::cardCentre);
    setSpring(NotchSpring::gooeyness, 16, growMerge);
    // The merge with the notch relaxes once the new card has settled in.
    m_scheduler.after(cardPace * 0.35, this, [this] {
        if (m_phase != Phase::shown)
            return;
        setSpring(NotchSpring::gooeyness, CardMotion::heldGooeyness(m_current), SpringMotions::holdGoo);
        wake();
    });
    // The countdown and content time restart from the grown card, so chaining measures how long
    // the content has shown from this moment.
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
    // The back card carries the same tab list as the shown card.
    back->liveTabs = m_current->liveTabs;

    // This cancels a pending clear of the behind card so it cannot remove the card set here.
    behindClearTask.cancel();
    const QRectF frame = cardFrame(*back);
    const double width = m_geometry.panelSize.width();
    // The behind card starts from a 380 by 84 strip centred on the panel, with its bottom on the
    // card frame's bottom. Example: a panel width of 800 puts it at x 210 to 590.
    behindFrom = QRectF(width / 2 - 190, frame.bottom() - 84, 380, 84);
    const QSizeF size = cardSize(*back);
    behindRadius = cardCornerRadius(size.width(), size.height());
    setBehind(std::move(back));

    const double t = now();
    springs[NotchSpring::backProgress].snap(0, t);
    springs[NotchSpring::backOpacity].snap(1, t);
    springs[NotchSpring::backDrop].snap(0, t);
    setSpring(NotchSpring::backProgress, 1, backSlide);
    wake();
}

void NotchModel::recordIfUnseen(const std::optional<NotchNotification> &card)
{
    if (!card)
        return;
    const QUuid id = card->id();
    // Only the last recorded id is kept, so a repeat is skipped only when it follows directly or
    // is the activated card.
    if ((activatedID && *activatedID == id) || (recordedID && *recordedID == id))
        return;
    recordedID = id;
    m_missed->record(*card);
}

void NotchModel::pendingBounce()
{
    const double t = now();
    // Stamping the time lets keepWaitingAnimation space the next bounce from this one.
    lastPendingBounce = t;
    springs[NotchSpring::blobCenterY].kick(bounceDown, t);
    springs[NotchSpring::blobWidth].kick(bounceWiden, t);
    springs[NotchSpring::blobHeight].kick(bounceFlatten, t);
    wake();
}
