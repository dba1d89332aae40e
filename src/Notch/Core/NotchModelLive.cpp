/*
 * Shows live cards and switches between live tabs. Every show method except showPomodoroCard first
 * offers its card to absorbIntoLiveTabs, with showMediaCard only when not requested and
 * showMeetingCard only from hover. That call adopts the new card's tab list into the shown card
 * and extends its hold instead of replacing it. Otherwise the method acts on the phase: when idle
 * it posts the card, when shown it swaps or extends, and while dropping or retracting the media
 * and meeting methods ignore it. switchLiveTab records a LiveSwap, runs it for swapDuration scaled
 * by cardPace, and finishLiveSwap then makes the target current and leaves the former card behind
 * it.
 */
#include "Notch/Core/CardFactories.h"
#include "Notch/Core/CardMotion.h"
#include "Notch/Core/NotchModel.h"

#include <QLoggingCategory>
#include <algorithm>

// Only warnings and above are logged by default.
Q_LOGGING_CATEGORY(lcLiveTabs, "quillanthor.notch.livetabs", QtWarningMsg)

// Live cards (media, the running meeting, the Pomodoro timer, AI usage) and the live-tab switch.

using Kind = NotchNotification::Kind;

namespace {

// These are the seconds of hold guaranteed after an absorb or refresh and after a switch, the
// least gap between switches, and the base swap length.
constexpr double liveKeep = 1.5;
constexpr double switchKeep = 4.0;
constexpr double switchSpacing = 0.35;
constexpr double swapDuration = 0.8;

bool liveIsKind(const std::optional<NotchNotification> &card, Kind kind)
{
    return card && card->kind == kind;
}

bool isPomodoroKind(Kind kind)
{
    return kind == Kind::pomodoro || kind == Kind::pomodoroSetup || kind == Kind::pomodoroCountdown;
}

} // namespace

bool NotchModel::absorbIntoLiveTabs(const NotchNotification &card)
{
    if (m_phase != Phase::shown || !m_current || card.liveTabs.isEmpty())
        return false;
    const std::optional<LiveTab> shownTab = m_current->liveTab();
    // The shown card's own tab must appear in the new card's list.
    if (!shownTab || !card.liveTabs.contains(*shownTab))
        return false;
    // A shown card with no tab list absorbs only a card whose own tab is the shown one.
    if (m_current->liveTabs.isEmpty() && card.liveTab() != shownTab)
        return false;
    // Only the tab list is adopted; the shown content stays, and an equal list skips setCurrent.
    if (m_current->liveTabs != card.liveTabs) {
        NotchNotification shown = *m_current;
        shown.liveTabs = card.liveTabs;
        setCurrent(std::move(shown));
    }
    // Using max means the hold is never shortened. Example: 0.4 s left becomes 1.5 s, while 3 s
    // left stays 3 s.
    remaining = std::max(remaining, liveKeep);
    return true;
}

void NotchModel::showMediaCard(NotchNotification card, bool requested)
{
    if (!requested && absorbIntoLiveTabs(card))
        return;
    switch (m_phase) {
    case Phase::idle: {
        const Kind kind = card.kind;
        // The card is dropped if one of the same kind is already queued.
        if (std::any_of(queue.cbegin(), queue.cend(), [kind](const NotchNotification &q) { return q.kind == kind; }))
            return;
        mediaByHover = !requested;
        // hoverAICardID is set only for an AI usage card raised by hover; countdownStep compares
        // it with the shown card.
        hoverAICardID = (!requested && kind == Kind::aiUsage) ? std::optional<QUuid>(card.id()) : std::nullopt;
        post(std::move(card));
        return;
    }
    case Phase::shown:
        // A missed pill gives way to the live card.
        if (liveIsKind(m_current, Kind::missedPill)) {
            mediaByHover = !requested;
            swapCard(std::move(card));
        } else if (liveIsKind(m_current, card.kind)) {
            // For a card of the same kind, a hover refresh only extends the hold, while a request
            // replaces the content and keeps the tab list. Shown cards of any other kind are left
            // alone.
            if (!requested) {
                remaining = std::max(remaining, liveKeep);
            } else {
                mediaByHover = false;
                card.liveTabs = m_current->liveTabs;
                swapCard(std::move(card));
            }
        }
        return;
    case Phase::dropping:
    case Phase::retracting:
        return;
    }
}

void NotchModel::showMeetingCard(NotchNotification card, bool fromHover)
{
    if (fromHover && absorbIntoLiveTabs(card))
        return;
    switch (m_phase) {
    case Phase::idle:
        if (std::any_of(queue.cbegin(), queue.cend(), [](const NotchNotification &q) { return q.kind == Kind::meeting; }))
            return;
        mediaByHover = fromHover;
        post(std::move(card));
        return;
    case Phase::shown:
        // A shown meeting is kept longer, and an explicit request clears the hover mark.
        if (liveIsKind(m_current, Kind::meeting)) {
            remaining = std::max(remaining, liveKeep);
            if (!fromHover)
                mediaByHover = false;
        } else if (liveIsKind(m_current, Kind::media) || liveIsKind(m_current, Kind::missedPill)) {
            mediaByHover = fromHover;
            swapCard(std::move(card));
        }
        return;
    case Phase::dropping:
    case Phase::retracting:
        return;
    }
}

void NotchModel::showPomodoroCard(NotchNotification card)
{
    holdMayChange();
    // Queued Pomodoro cards are dropped so only the newest one can show.
    queue.removeIf([](const NotchNotification &q) { return isPomodoroKind(q.kind); });
    if (m_phase == Phase::idle) {
        mediaByHover = false;
        post(std::move(card));
        return;
    }
    // A tray or call is never replaced. The hold is computed before the swap and assigned after
    // it, so it overrides whatever the swap set.
    if (m_phase == Phase::shown && !liveIsKind(m_current, Kind::tray) && !liveIsKind(m_current, Kind::call)) {
        mediaByHover = false;
        const double hold = holdTime(card);
        swapCard(std::move(card));
        remaining = hold;
        return;
    }
    // While dropping or retracting, or over a tray or call, the card waits at the end of the
    // queue.
    queue.append(std::move(card));
}

void NotchModel::dismissPomodoroCards()
{
    holdMayChange();
    queue.removeIf([](const NotchNotification &q) { return isPomodoroKind(q.kind); });
    // A zero hold ends a shown Pomodoro card on the hold loop's next pass.
    if (m_phase == Phase::shown && m_current && isPomodoroKind(m_current->kind))
        remaining = 0;
}

void NotchModel::showPomodoroCountdown()
{
    // The running card shows the countdown itself.
    if (m_phase == Phase::shown && liveIsKind(m_current, Kind::pomodoro) && !m_current->pomodoroDone)
        return;
    showPomodoroCard(CardFactories::pomodoroCountdown());
}

bool NotchModel::switchLiveTab(const QString &tabID)
{
    const std::optional<LiveTab> tab = LiveTab::fromID(tabID);
    if (!tab) {
        qCWarning(lcLiveTabs) << "switch to an unknown live tab refused:" << tabID;
        return false;
    }
    return switchLiveTab(*tab);
}

bool NotchModel::switchLiveTab(const LiveTab &tab)
{
    // A swap is refused while another is running, while dragging, in the lock layout, or when the
    // tab is not in the shown card's list.
    if (m_phase != Phase::shown || m_lockLayout || m_isDraggingCard || m_liveSwap || !m_current
        || !m_current->liveTabs.contains(tab))
        return false;
    if (m_current->liveTab() == tab)
        return false;
    const double t = now();
    // Because the test is <=, a switch at 10.3 or 10.35 after one at 10.0 is refused, and one at
    // 10.4 is allowed.
    if (t - lastLiveSwitch <= switchSpacing)
        return false;
    if (!makeLiveCard)
        return false;
    std::optional<NotchNotification> next = makeLiveCard(tab);
    if (!next)
        return false;
    // The switch time is stamped only once a card was actually built.
    lastLiveSwitch = t;
    next->liveTabs = m_current->liveTabs;
    playHaptic(HapticFeedback::Pattern::generic);
    LiveSwap swap;
    swap.from = *m_current;
    swap.to = std::move(*next);
    swap.start = t;
    setLiveSwap(swap);
    remaining = std::max(remaining, switchKeep);
    wake();
    runLiveSwap(std::move(swap));
    return true;
}

Task NotchModel::runLiveSwap(LiveSwap swap)
{
    co_await sleepFor(cardPace * swapDuration, this, m_scheduler);
    finishLiveSwap(swap);
}

void NotchModel::finishLiveSwap(const LiveSwap &swap)
{
    // The start time identifies the swap, so a run whose swap was replaced or cleared does
    // nothing.
    if (!m_liveSwap || m_liveSwap->start != swap.start)
        return;
    if (m_phase != Phase::shown) {
        setLiveSwap(std::nullopt);
        return;
    }
    const double t = now();
    setCurrent(swap.to);
    applyPace(swap.to);
    contentSince = t;

    const QRectF frame = cardFrame(swap.to);
    const QSizeF size = cardSize(swap.to);
    // The blob snaps to the new frame rather than springing to it.
    springs[NotchSpring::blobWidth].snap(frame.width(), t);
    springs[NotchSpring::blobHeight].snap(frame.height(), t);
    springs[NotchSpring::blobRadius].snap(cardCornerRadius(size.width(), size.height()), t);
    springs[NotchSpring::blobCenterY].snap(frame.center().y(), t);
    retargetCardSprings();

    // The former card becomes the behind card, fully slid in and opaque, on the same strip
    // geometry that peekNextLiveTab uses.
    behindClearTask.cancel();
    const QRectF former = cardFrame(swap.from);
    behindFrom = QRectF(m_geometry.panelSize.width() / 2 - 190, former.bottom() - 84, 380, 84);
    const QSizeF formerSize = cardSize(swap.from);
    behindRadius = cardCornerRadius(formerSize.width(), formerSize.height());
    setBehind(swap.from);
    springs[NotchSpring::backProgress].snap(1, t);
    springs[NotchSpring::backOpacity].snap(1, t);
    springs[NotchSpring::backDrop].snap(0, t);

    setLiveSwap(std::nullopt);
    wake();
}
