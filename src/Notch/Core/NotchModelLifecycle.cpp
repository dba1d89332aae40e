#include "Notch/Core/CardFactories.h"
#include "Notch/Core/CardMotion.h"
#include "Notch/Core/NotchModel.h"
#include "Platform/MotionPreference.h"

#include <algorithm>

using Kind = NotchNotification::Kind;

namespace {

// The drop's way out of the notch: the notch bulges while the drop is squeezed out, releases it,
// and the drop falls and opens to the card's size.
constexpr SpringMotion bulgeMerge{0.25, 1.0};
constexpr SpringMotion notchBulge{0.34, 0.78};
constexpr SpringMotion dropBulge{0.32, 0.9};
constexpr SpringMotion notchRelease{0.5, 0.68};
constexpr SpringMotion dropFall{0.36, 0.8};
constexpr SpringMotion openWidth{0.52, 0.8};
constexpr SpringMotion openHeight{0.48, 0.78};
constexpr SpringMotion contentFadeIn{0.4, 1.0};
constexpr SpringMotion contentGrow{0.5, 0.82};
// The placeholder's orbit sets in slowly and ends a little quicker.
constexpr SpringMotion orbitIn{0.7, 1.0};
constexpr SpringMotion waitingOrbitOut{0.4, 0.85};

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
    // A card closes the lock glyph; the glyph comes back once the notch is idle again.
    if (m_isLocked && m_hud->kind() == NotchHUD::Kind::unlock && m_hud->isUp())
        m_hud->close();
    setCurrent(card);
    setPhase(Phase::dropping);
    isPulling = false;
    applyPace(card);
    double t = now();
    resetDiscard(t);
    const double drop = SpringTargets::notchDrop;
    springs[NotchSpring::blobCenterX].snap(m_geometry.panelSize.width() / 2, t);
    springs[NotchSpring::blobCenterY].snap(std::max(0.0, rest.height() / 2), t);
    springs[NotchSpring::blobWidth].snap(drop, t);
    springs[NotchSpring::blobHeight].snap(drop, t);
    springs[NotchSpring::blobRadius].snap(drop / 2, t);

    // Bulge: the notch swells while a drop is squeezed out of it.
    setSpring(NotchSpring::gooeyness, SpringTargets::mergedGooeyness, bulgeMerge);
    setSpring(NotchSpring::notchWidth, rest.width() + 14, notchBulge);
    setSpring(NotchSpring::notchHeight, rest.height() + 5, notchBulge);
    setSpring(NotchSpring::blobCenterY, rest.height() + 10, dropBulge);
    setSpring(NotchSpring::blobWidth, 32, dropBulge);
    setSpring(NotchSpring::blobHeight, 32, dropBulge);
    setSpring(NotchSpring::blobRadius, 16, dropBulge);
    wake();
    co_await pacedSleep(0.12);

    // Fall: the drop leaves the notch for the card's place.
    setSpring(NotchSpring::notchWidth, rest.width(), notchRelease);
    setSpring(NotchSpring::notchHeight, rest.height(), notchRelease);
    setSpring(NotchSpring::blobCenterY, cardCenterY(m_current ? *m_current : card), SpringMotions::cardCentre);
    setSpring(NotchSpring::blobWidth, 42, dropFall);
    setSpring(NotchSpring::blobHeight, 42, dropFall);
    setSpring(NotchSpring::blobRadius, 21, dropFall);
    wake();
    co_await pacedSleep(0.1);

    // Open to the card's size.
    const QSizeF dropSize = cardSize(m_current ? *m_current : card);
    setSpring(NotchSpring::blobWidth, dropSize.width(), openWidth);
    setSpring(NotchSpring::blobHeight, dropSize.height(), openHeight);
    const double corner = cardCornerRadius(dropSize.width(), dropSize.height());
    setSpring(NotchSpring::blobRadius, corner, SpringMotions::cardCorner);
    wake();
    co_await pacedSleep(0.1);

    // Content.
    setSpring(NotchSpring::contentOpacity, 1, contentFadeIn);
    setSpring(NotchSpring::contentScale, 1, contentGrow);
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
    setSpring(NotchSpring::gooeyness, CardMotion::heldGooeyness(m_current), SpringMotions::holdGoo);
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
            if (holdIsStill())
                co_await holdUntilChange(); // no wake-ups while nothing can change
            else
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
        const bool placeholderBehindReal =
            nextIsPlaceholder && isKind(m_current, Kind::standard) && !isPlaceholder(m_current);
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
            setSpring(NotchSpring::orbit, 1.0, orbitIn);
            wake();
        }
    } else if (m_isOrbiting) {
        setIsOrbiting(false);
        setSpring(NotchSpring::orbit, 0, waitingOrbitOut);
        wake();
    }
}
