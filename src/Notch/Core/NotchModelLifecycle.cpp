#include "Notch/Core/CardFactories.h"
#include "Notch/Core/NotchModel.h"
#include "Platform/MotionPreference.h"

#include <algorithm>

using Kind = NotchNotification::Kind;

namespace {


bool isPlaceholder(const std::optional<NotchNotification> &card)
{
    return card && card->pendingKey.has_value();
}

bool isKind(const std::optional<NotchNotification> &card, Kind kind)
{
    return card && card->kind == kind;
}

} // namespace

Task NotchModel::runCard(NotchNotification card)
{
    // The run begins on a later turn of the main loop, like any task started from here, so a
    // card posted in the same turn still finds this one waiting rather than dropping.
    co_await sleepFor(0, this, m_scheduler);

    // Start and drop.
    const QSizeF rest = closedSize();
    setCurrent(card);
    setPhase(Phase::dropping);
    isPulling = false;
    applyPace(card);
    double t = now();
    resetDiscard(t);
    springs[2].snap(m_geometry.panelSize.width() / 2, t);
    springs[3].snap(std::max(0.0, rest.height() / 2), t);
    springs[4].snap(22, t);
    springs[5].snap(22, t);
    springs[6].snap(11, t);

    // Bulge: the notch swells while a drop is squeezed out of it.
    setSpring(7, 34, 0.25, 1.0);
    setSpring(0, rest.width() + 14, 0.34, 0.78);
    setSpring(1, rest.height() + 5, 0.34, 0.78);
    setSpring(3, rest.height() + 10, 0.32, 0.9);
    setSpring(4, 32, 0.32, 0.9);
    setSpring(5, 32, 0.32, 0.9);
    setSpring(6, 16, 0.32, 0.9);
    wake();
    co_await pacedSleep(0.12);

    // Fall: the drop leaves the notch for the card's place.
    setSpring(0, rest.width(), 0.5, 0.68);
    setSpring(1, rest.height(), 0.5, 0.68);
    setSpring(3, cardCenterY(m_current ? *m_current : card), 0.46, 0.74);
    setSpring(4, 42, 0.36, 0.8);
    setSpring(5, 42, 0.36, 0.8);
    setSpring(6, 21, 0.36, 0.8);
    wake();
    co_await pacedSleep(0.1);

    // Open to the card's size.
    const QSizeF dropSize = cardSize(m_current ? *m_current : card);
    setSpring(4, dropSize.width(), 0.52, 0.8);
    setSpring(5, dropSize.height(), 0.48, 0.78);
    setSpring(6, cardCornerRadius(dropSize.width(), dropSize.height()), 0.48, 0.9);
    wake();
    co_await pacedSleep(0.1);

    // Content.
    setSpring(8, 1, 0.4, 1.0);
    setSpring(9, 1, 0.5, 0.82);
    wake();
    setPhase(Phase::shown);
    contentSince = now();
    // The content may have changed during the drop (a fold, a fulfilled placeholder).
    if (m_current && cardSize(*m_current) != dropSize)
        growInto(*m_current);
    else
        retargetCardSprings();
    co_await pacedSleep(0.25);

    // Hold setup.
    setSpring(7, isKind(m_current, Kind::missedPill) ? 2.5 : 8, 0.5, 1.0);
    wake();
    remaining = isPlaceholder(m_current) ? HoldTime::placeholderHold : holdTime(card);
    if (m_current && withdrawnID && m_current->id() == *withdrawnID)
        remaining = 0;
    lastPendingBounce = now() - 0.65;
    bool voiceWasActive = false;

    for (;;) {
        while (remaining > 0) {
            if (holdPass(voiceWasActive) == HoldPass::end)
                break;
            co_await sleepFor(HoldTime::tick, this, m_scheduler); // the tick is not paced
            countdownStep();
        }

        // End of the hold.
        if (vanishRequested) {
            services.stopVoice(nullptr);
            vanish();
            co_return;
        }
        recordIfUnseen(m_current);
        if (!isKind(m_current, Kind::missedPill) && m_missed->shownCount() >= 1 && !trayRequested && !m_isLocked) {
            // The missed pill takes the card's place without closing the notch; its hold is
            // unbounded, so the loop goes on until one of its rules ends it.
            services.stopVoice(nullptr);
            swapCard(missedPillCard());
            continue;
        }
        services.stopVoice(nullptr);
        retract();
        co_return;
    }
}

NotchModel::HoldPass NotchModel::holdPass(bool &voiceWasActive)
{
    // A. A voice note that stopped leaves the card at least 2 s more.
    const bool active = m_current && services.isVoiceActive(m_current->media);
    if (voiceWasActive && !active)
        remaining = std::max(remaining, 2.0);
    voiceWasActive = active;

    // B. The first rule that applies decides.
    const bool hasQueue = !queue.isEmpty();
    if (isKind(m_current, Kind::call)) {
        const std::optional<QUuid> callID = m_current->call ? std::optional<QUuid>(m_current->call->id) : std::nullopt;
        if (callID != ringingCallID)
            return HoldPass::end;
    } else if (!isKind(m_current, Kind::tray) && hasQueue && queue.first().kind == Kind::call) {
        swapCard(queue.takeFirst());
    } else if (isKind(m_current, Kind::tray)) {
        if (!trayRequested)
            return HoldPass::end;
    } else if (trayRequested) {
        swapCard(CardFactories::tray());
    } else if (isKind(m_current, Kind::missed)) {
        if (m_missed->itemCount() == 0)
            return HoldPass::end;
    } else if (isKind(m_current, Kind::missedPill)) {
        if (m_missed->shownCount() == 0 || m_isLocked)
            return HoldPass::end;
        if (hasQueue && queue.first().kind != Kind::tray)
            swapCard(queue.takeFirst());
    } else if (hasQueue && !holdPaused() && !isUninterruptible()) {
        const NotchNotification &next = queue.first();
        const bool nextIsPlaceholder = next.pendingKey.has_value();
        const bool bothPlaceholders = nextIsPlaceholder && isPlaceholder(m_current);
        const bool placeholderBehindReal = nextIsPlaceholder && isKind(m_current, Kind::standard) && !isPlaceholder(m_current);
        if (next.kind != Kind::tray && !bothPlaceholders && !placeholderBehindReal
            && HoldTime::contentHasShown(contentSince, now()))
            chain(takeChainBatch());
    }

    // C. Keep.
    keepWaitingAnimation();
    if (!m_behind && !m_lockLayout && m_current && m_current->liveTabs.size() >= 2 && now() - contentSince > 0.35)
        peekNextLiveTab();
    return HoldPass::keep;
}

void NotchModel::keepWaitingAnimation()
{
    const double t = now();
    if (isPlaceholder(m_current)) {
        if (MotionPreference::reduced()) {
            // Slack for model times whose doubles resolve only 1e-7 s (see contentHasShown).
            if (t - lastPendingBounce >= 1.3 - 1e-4)
                pendingBounce();
        } else if (!m_isOrbiting) {
            orbitStart = t;
            setIsOrbiting(true);
            setSpring(23, 1.0, 0.7, 1.0);
            wake();
        }
    } else if (m_isOrbiting) {
        setIsOrbiting(false);
        setSpring(23, 0, 0.4, 0.85);
        wake();
    }
}
