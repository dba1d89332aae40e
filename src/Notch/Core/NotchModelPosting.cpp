/*
 * Decides where each incoming card goes and animates the swap when it replaces the shown one. post
 * adds the reply and priority details, then sends the card to the lock stack, folds it into a card
 * of the same application, queues it, or hands it to swapCard, depending on the phase and on what
 * is shown. enqueue keeps standard cards ordered by application rank, and startNext takes the
 * queue's head when idle. swapCard records the card it displaces and may push it onto the desk
 * stack and slide it behind with sendBehind. It then either grows the new card from a seed under
 * the notch or jolts it in place.
 */
#include "Notch/Core/AppPriority.h"
#include "Notch/Core/CardMotion.h"
#include "Notch/Core/NotchModel.h"

#include <QLoggingCategory>
#include <QScopeGuard>

Q_LOGGING_CATEGORY(lcCardFlow, "quillanthor.notch.cards", QtWarningMsg)

using Kind = NotchNotification::Kind;

namespace {

// The lock stack keeps at most 12 entries; postToLockStack sends older ones to the missed list.
constexpr qsizetype maxLockStack = 12;
// Only the three most recent cards sent behind stay on the desk stack.
constexpr qsizetype maxStackedOnDesk = 3;

// A card swapped in front of the old one grows out of the notch from a small seed, merged with
// the notch at first; swapped in place, it gets a jolt (kicks in points per second).
constexpr double seedWidthFactor = 0.45;
constexpr double seedHeightFactor = 0.4;
constexpr double seedCornerFactor = 0.2;
constexpr double seedContentScale = 0.88;
constexpr SpringMotion seedRelax{0.45, 1.0};
constexpr SpringMotion swapMerge{0.35, 1.0};
constexpr double joltStretch = 160;
constexpr double joltNarrow = -110;
constexpr double joltShrinkContent = -0.5;
// The old card slides behind: it moves, drops 22 pt and comes back up.
constexpr SpringMotion backMove{0.6, 0.86};
constexpr double backDropDepth = 22;
constexpr SpringMotion backDropDown{0.28, 1.0};
constexpr SpringMotion backDropReturn{0.5, 0.72};

// A card counts as a placeholder whenever it carries a pendingKey, whatever else it holds.
bool isPlaceholder(const NotchNotification &card)
{
    return card.pendingKey.has_value();
}

// Bundle identifiers are compared case-insensitively by lowering both sides. A card without one
// gives nullopt, which never equals a lowered identifier.
std::optional<QString> lowerBundle(const NotchNotification &card)
{
    if (!card.bundleIdentifier)
        return std::nullopt;
    return card.bundleIdentifier->toLower();
}

} // namespace

int NotchModel::cardRank(const NotchNotification &card) const
{
    // A placeholder has no bundle yet, so its pendingKey stands in when asking for the rank. A
    // smaller rank is more important, as post and enqueue compare it.
    return AppPriority::shared().rank(card.bundleIdentifier ? card.bundleIdentifier : card.pendingKey);
}

void NotchModel::post(NotchNotification card)
{
    holdMayChange();
    // Said once the card is in place, on every road below.
    const auto arrived = qScopeGuard([this] { Q_EMIT cardsArrived(); });
    services.refreshSharing();
    card = services.withTelegramReply(std::move(card));
    if (card.kind == Kind::standard)
        AppPriority::shared().record(card.bundleIdentifier ? card.bundleIdentifier : card.pendingKey, card.appName);

    // On the lock layout, standard cards never enter the queue: real ones go to the lock stack,
    // and placeholders are dropped.
    if (card.kind == Kind::standard && m_lockLayout) {
        // The text of a placeholder would never arrive on the lock screen.
        if (!isPlaceholder(card))
            postToLockStack(std::move(card));
        return;
    }
    // Same-app merging comes before any phase check, so a new message can replace a shown or
    // dropping card of that app at once.
    if (mergeSameApp(card))
        return;

    // Outside the shown phase the card only waits, and an idle notch starts it straight away
    // through startNext.
    switch (m_phase) {
    case Phase::idle:
        enqueue(card);
        startNext();
        return;
    case Phase::dropping:
    case Phase::retracting:
        enqueue(card);
        return;
    case Phase::shown:
        break;
    }

    const std::optional<NotchNotification> &shown = m_current;
    const bool shownIsPlaceholder = shown && isPlaceholder(*shown);
    const bool bothPlaceholders = shownIsPlaceholder && isPlaceholder(card);
    const bool placeholderBehindReal =
        isPlaceholder(card) && shown && shown->kind == Kind::standard && !shownIsPlaceholder;
    // The shown card outranks the newcomer when its rank is lower, for example 2 against 5.
    // Placeholders and non-standard cards never count here.
    const bool shownOutranks = shown && card.kind == Kind::standard && shown->kind == Kind::standard
        && !shownIsPlaceholder && cardRank(*shown) < cardRank(card);

    // The branches are tried in order and the first match wins. Tray, call and missed cards are
    // never replaced here, whatever the newcomer's rank.
    if (shown && (shown->kind == Kind::tray || shown->kind == Kind::call || shown->kind == Kind::missed)) {
        qCDebug(lcCardFlow) << "queued behind a card that stays:" << card.appName;
        enqueue(card);
    } else if (!queue.isEmpty() || bothPlaceholders || placeholderBehindReal) {
        qCDebug(lcCardFlow) << "queued behind waiting cards or a placeholder:" << card.appName;
        enqueue(card);
        // This extends the shown card's hold, never shortens it: at least 6 s when it outranks the
        // newcomer, and at least 8 s when a placeholder waits behind it.
        if (shownOutranks)
            remaining = std::max(remaining, 6.0);
        if (placeholderBehindReal)
            remaining = std::max(remaining, 8.0);
    } else if (shownOutranks) {
        qCDebug(lcCardFlow) << "queued behind a card of a more important application:" << card.appName;
        enqueue(card);
        remaining = std::max(remaining, 6.0);
    } else if (isUninterruptible() || !HoldTime::contentHasShown(contentSince, now())) {
        qCDebug(lcCardFlow) << "queued until the shown card may give way:" << card.appName;
        enqueue(card);
    } else {
        qCDebug(lcCardFlow) << "replaces the shown card:" << card.appName;
        swapCard(std::move(card));
    }
}

void NotchModel::replaceAll(NotchNotification card)
{
    holdMayChange();
    // Everything waiting is dropped, so the new card alone takes over: it is swapped in when a
    // card is shown and queued for the next run otherwise.
    queue.clear();
    switch (m_phase) {
    case Phase::shown:
        swapCard(std::move(card));
        break;
    case Phase::idle:
        queue.append(std::move(card));
        startNext();
        break;
    case Phase::dropping:
    case Phase::retracting:
        queue.append(std::move(card));
        break;
    }
}

void NotchModel::enqueue(const NotchNotification &card)
{
    holdMayChange();
    // Non-standard cards skip ranking and go to the back.
    if (card.kind != Kind::standard) {
        queue.append(card);
        return;
    }
    // Unranked counts as the largest rank, so this covers queued cards without an application
    // or outside the priority list, and an unranked card never passes anyone.
    const int rank = cardRank(card);
    for (qsizetype i = 0; i < queue.size(); ++i) {
        const NotchNotification &queued = queue.at(i);
        if (queued.kind != Kind::standard)
            continue;
        // Only a strictly smaller rank passes, so equal ranks keep arrival order. A rank-3 card
        // goes behind queued rank-3 cards and ahead of the first rank-4 one.
        if (rank < cardRank(queued)) {
            queue.insert(i, card);
            return;
        }
    }
    queue.append(card);
}

bool NotchModel::mergeSameApp(NotchNotification card)
{
    if (card.kind != Kind::standard || isPlaceholder(card) || !card.bundleIdentifier)
        return false;
    const QString key = card.bundleIdentifier->toLower();
    const auto sameApp = [&key](const NotchNotification &other) {
        return other.kind == Kind::standard && !isPlaceholder(other) && lowerBundle(other) == key;
    };

    // The shown or dropping card absorbs the newcomer unless a reply is in progress or its voice
    // media is active. Counts add up, so a new count of 1 on a shown count of 2 gives 3.
    if (m_current && !isReplying() && sameApp(*m_current) && (m_phase == Phase::shown || m_phase == Phase::dropping)
        && !services.isVoiceActive(m_current->media)) {
        const NotchNotification &shown = *m_current;
        card.stackCount += shown.stackCount;
        card.stackHistory = card.foldedHistory(shown);
        // The replaced card's grown-from-placeholder flag carries over to the merged card.
        card.grewFromPending = shown.grewFromPending;
        if (m_phase == Phase::shown)
            swapCard(std::move(card));
        else
            setCurrent(std::move(card)); // the drop goes on with the new content
        return true;
    }

    // Only the first matching queued card is merged into, and the merged card takes over its queue
    // position.
    for (NotchNotification &queued : queue) {
        if (!sameApp(queued))
            continue;
        card.stackCount += queued.stackCount;
        card.stackHistory = card.foldedHistory(queued);
        queued = std::move(card);
        return true;
    }
    return false;
}

void NotchModel::postToLockStack(NotchNotification card)
{
    // The method works on a copy and publishes it once through setLockStack.
    QList<LockStackItem> stack = m_lockStack;
    // The newest entry sits first, and a card of the same application folds into it instead of
    // adding a row.
    if (!stack.isEmpty() && card.bundleIdentifier && stack.first().notification.bundleIdentifier
        && lowerBundle(card) == lowerBundle(stack.first().notification)) {
        const NotchNotification &newest = stack.first().notification;
        card.stackCount += newest.stackCount;
        card.stackHistory = card.foldedHistory(newest);
        stack.first().notification = std::move(card);
    } else {
        LockStackItem item;
        item.notification = std::move(card);
        stack.prepend(std::move(item));
    }
    // The entry pushed off the end was never read: it goes to the missed list, not nowhere.
    QList<NotchNotification> displaced;
    // With 12 entries, a 13th pushes the last one out. Displaced cards are recorded as missed only
    // after the new stack is set.
    while (stack.size() > maxLockStack)
        displaced.append(stack.takeLast().notification);
    setLockStack(std::move(stack));
    for (const NotchNotification &oldest : displaced)
        m_missed->record(oldest);
    wake();
}

bool NotchModel::isUninterruptible() const
{
    // Only a finished pomodoro or a pomodoro countdown blocks replacement.
    return m_current
        && ((m_current->kind == Kind::pomodoro && m_current->pomodoroDone)
            || m_current->kind == Kind::pomodoroCountdown);
}

void NotchModel::startNext()
{
    // Nothing happens unless the notch is idle with something queued. The card leaves the queue
    // before runCard starts its drop.
    if (m_phase != Phase::idle || queue.isEmpty())
        return;
    NotchNotification card = queue.takeFirst();
    setPhase(Phase::dropping);
    runCard(std::move(card));
}

void NotchModel::applyPace(const NotchNotification &card)
{
    const CardMotion::Pace pace = CardMotion::pace(card);
    cardPace = pace.factor;
    cardCalm = pace.calm;
}

void NotchModel::swapCard(NotchNotification card)
{
    setLiveSwap(std::nullopt);
    if (m_replyingID && *m_replyingID != card.id())
        endReply(false);

    const std::optional<NotchNotification> previous = m_current;
    if (previous) {
        // A card that only grew by a fold is still on show; anything else leaves unseen.
        const bool grewByFold = previous->kind == Kind::standard && card.kind == Kind::standard
            && previous->bundleIdentifier && lowerBundle(*previous) == lowerBundle(card)
            && previous->stackCount < card.stackCount;
        if (!grewByFold)
            recordIfUnseen(previous);
    }
    services.stopVoice(card.media);
    // A discard or drag in progress is reset, so the new card starts from rest.
    if (discardArmedAt || vanishRequested || m_isDraggingCard) {
        setIsDraggingCard(false);
        resetDiscard(now());
    }

    const bool sizeChanged = !previous || cardSize(*previous) != cardSize(card);
    // A card slides behind only when a real standard card is replaced by another standard card
    // while shown and not replying. Every other swap happens in place.
    const bool goesBehind = m_phase == Phase::shown && !isReplying() && previous && previous->kind == Kind::standard
        && !isPlaceholder(*previous) && card.kind == Kind::standard;
    const double t = now();

    if (goesBehind) {
        const NotchRenderState frame = renderState(t);
        setDeskExpanded(false);
        QList<LockStackItem> desk = m_deskStack;
        LockStackItem item;
        item.notification = *previous;
        desk.prepend(std::move(item));
        while (desk.size() > maxStackedOnDesk)
            desk.removeLast();
        setDeskStack(std::move(desk));
        sendBehind(*previous, frame.blobRect, frame.blobRadius);
    } else if (card.kind != Kind::standard && card.liveTabs.size() < 2) {
        clearBehind(0.2);
    } else if (m_behind && CardMotion::isLiveCard(*m_behind) && card.liveTabs.size() < 2) {
        clearBehind(0.2);
    }

    // Values needed later are read here, before card is moved into setCurrent.
    const QUuid id = card.id();
    const bool reopened = card.reopened;
    const bool hasLiveTab = card.liveTab().has_value();
    const bool mediaToMedia = previous && previous->kind == Kind::media && card.kind == Kind::media;
    const QSizeF size = cardSize(card);
    const double hold = isPlaceholder(card) ? HoldTime::placeholderHold : holdTime(card);
    applyPace(card);
    setCurrent(std::move(card));

    if (goesBehind) {
        // The new card grows out of the notch in front of the old one.
        springs[NotchSpring::blobCenterY].snap(closedSize().height() + 4, t);
        springs[NotchSpring::blobWidth].snap(seedWidthFactor * size.width(), t);
        springs[NotchSpring::blobHeight].snap(seedHeightFactor * size.height(), t);
        springs[NotchSpring::blobRadius].snap(seedCornerFactor * size.height(), t);
        springs[NotchSpring::gooeyness].snap(SpringTargets::mergedGooeyness, t);
        springs[NotchSpring::contentOpacity].snap(0, t);
        springs[NotchSpring::contentScale].snap(seedContentScale, t);
        setSpring(NotchSpring::contentScale, 1.0, SpringMotions::contentPop);
        // Both scheduled steps first check that they still apply. Content fades in after 0.12 ×
        // pace only if the same card is current, and gooeyness relaxes after 0.3 s only while
        // still shown.
        m_scheduler.after(cardPace * 0.12, this, [this, id] {
            if (m_current && m_current->id() == id) {
                setSpring(NotchSpring::contentOpacity, 1.0, SpringMotions::quickSettle);
                wake();
            }
        });
        m_scheduler.after(0.3, this, [this] {
            if (m_phase == Phase::shown) {
                setSpring(NotchSpring::gooeyness, CardMotion::heldGooeyness(m_current), seedRelax);
                wake();
            }
        });
    } else {
        setSpring(NotchSpring::gooeyness, CardMotion::heldGooeyness(m_current), swapMerge);
        // Media replacing media, cards with a live tab and reopened cards get no jolt.
        if (!mediaToMedia && !hasLiveTab && !reopened) {
            springs[NotchSpring::blobHeight].kick(joltStretch, t);
            springs[NotchSpring::blobWidth].kick(joltNarrow, t);
            springs[NotchSpring::contentScale].kick(joltShrinkContent, t);
        }
    }

    // A new hold starts from now: placeholders get the placeholder hold, and other cards get their
    // own hold time.
    remaining = hold;
    contentSince = t;
    // Spring targets are recomputed only when the size differs or the seed has to grow.
    if (sizeChanged || goesBehind)
        retargetCardSprings();
    wake();
}

void NotchModel::sendBehind(const NotchNotification &card, const QRectF &frame, double radius)
{
    behindClearTask.cancel();
    behindFrom = frame;
    behindRadius = radius;
    setBehind(card);
    const double t = now();
    // The back card starts from the blob's last frame, moves to its place and drops 22 pt. After
    // 0.26 × pace it rises again, if it is still the card behind.
    springs[NotchSpring::backProgress].snap(0, t);
    springs[NotchSpring::backOpacity].snap(1, t);
    springs[NotchSpring::backDrop].snap(0, t);
    setSpring(NotchSpring::backProgress, 1.0, backMove);
    setSpring(NotchSpring::backDrop, backDropDepth, backDropDown);
    const QUuid id = card.id();
    m_scheduler.after(cardPace * 0.26, this, [this, id] {
        if (m_behind && m_behind->id() == id) {
            setSpring(NotchSpring::backDrop, 0, backDropReturn);
            wake();
        }
    });
}

SleepAwaiter NotchModel::pacedSleep(double seconds)
{
    // Each wait is scaled by the pace applyPace set for the current card, so a pace of 1.5 turns
    // 0.2 s into 0.3 s.
    return sleepFor(cardPace * seconds, this, m_scheduler);
}
