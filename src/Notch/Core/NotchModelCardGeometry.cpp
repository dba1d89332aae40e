/*
 * Works out each card's size, position, corner radius and the frames around it from the card's
 * kind and the model's state: lock layout, hover, reply, live swap, desk stack and tabs.
 * baseCardSize picks a size per kind. cardSize adds a reply bar. cardCenterY stacks the card below
 * the notch, and cardFrame adds hover growth and centres it in the panel. During a live swap,
 * displayedCardFrame and liveTabsPillState blend the source and target by liveSwapProgress.
 * retargetCardSprings feeds the size, radius and centre to the blob springs.
 */
#include "Notch/Core/CardMotion.h"
#include "Notch/Core/CardTraits.h"
#include "Notch/Core/DeviceCardTexts.h"
#include "Notch/Core/LockedTextHidden.h"
#include "Notch/Core/NotchModel.h"

#include "Notch/Core/TextMeasurer.h"
#include "Support/Defaults.h"

#include <algorithm>
#include <cmath>

using Kind = NotchNotification::Kind;

// Two switches: the first settles kinds whose size wins over a pending-key placeholder, and the
// second sizes everything else.
QSizeF NotchModel::baseCardSize(const NotchNotification &card) const
{
    switch (card.kind) {
    case Kind::message:
        if (card.feedbackSent)
            return {250, 150};
        if (card.updateCelebration)
            return {250, 133};
        if (card.wave)
            return {104, 104};
        // Title width at 13.5 pt semibold, rounded up, plus 52, with 200 as the floor. A title
        // measuring 180.3 gives 233; one measuring 100 gives 200.
        return {
            std::max(200.0, std::ceil(textMeasurer().textWidth(card.title, 13.5, TextMeasurer::Weight::Semibold)) + 52),
            46};
    case Kind::missedPill:
        return CardTraits::missedPillSize(m_missed->shownCount(), textMeasurer());
    case Kind::missed: {
        const int n = m_missed->itemCount();
        // 58 per item, with at least one row, plus the expanded extra, capped at 258.1, then plus
        // 70. Three items with no extra give 244; five give 290, capped to 258.1, so 328.1.
        const double rows = std::min(m_missed->expandedExtraHeight() + 58.0 * std::max(n, 1), 258.1);
        return {380, rows + 70};
    }
    case Kind::call:
        // An expanded question uses the size stored for its call id; otherwise the call falls
        // through to the second switch.
        if (m_askExpanded && card.call && m_askExpanded->id == card.call->id)
            return m_askExpanded->size;
        break;
    case Kind::pomodoro:
        return {380, 128};
    case Kind::pomodoroSetup:
        return {380, 232};
    case Kind::pomodoroCountdown:
        return {56, 56};
    case Kind::media:
        // Media shows the short 84 intro until m_mediaIntroDoneID matches this card.
        if (!card.mediaIntro || m_mediaIntroDoneID == card.id())
            return {380, 150};
        return {380, 84};
    default:
        break;
    }

    // Everything decided above comes before the placeholder, so a placeholder is a plain card.
    if (card.pendingKey)
        return {54, 54};

    switch (card.kind) {
    case Kind::device:
        if (card.device) {
            const double width =
                deviceCardWidth(*card.device, m_geometry.notchSize.width(), textMeasurer());
            // More than one battery makes the device card taller.
            return {width, card.device->batteries.size() > 1 ? 122.0 : 84.0};
        }
        return {380, 84};
    case Kind::meeting:
        if (card.bundleIdentifier && card.bundleIdentifier->toLower().startsWith(QLatin1String("com.hnc.discord")))
            return {380, 60};
        return {380, 84};
    case Kind::aiUsage:
        if (!card.aiUsage)
            return {380, 144};
        // An AI usage card with a reset title stays at the short intro size until its intro is
        // marked done.
        if (CardTraits::hasResetTitle(*card.aiUsage) && m_aiIntroDoneID != card.id())
            return {380, 84};
        return CardTraits::aiUsageCardSize(*card.aiUsage, CardTraits::liveUsageSnapshot(card.aiUsage->tool));
    case Kind::call:
        if (card.call && card.call->ask)
            return {380, 132};
        return {380, 84};
    case Kind::standard:
        if (!m_lockLayout && CardTraits::isJoinEvent(card))
            return {380, 128};
        if (!m_lockLayout && CardTraits::offersReply(card))
            return CardTraits::chatCardSize(card, textMeasurer());
        if (m_lockLayout && lockedTextHidden())
            return {380, 72};
        return {380, card.invite ? 132.0 : 84.0};
    case Kind::tray:
        return m_trayConfirming ? QSizeF(320, 84) : QSizeF(344, 216);
    default:
        return {380, 84};
    }
}

QSizeF NotchModel::cardSize(const NotchNotification &card) const
{
    QSizeF size = baseCardSize(card);
    // A chat card outside the lock layout already holds its reply bar.
    const bool roomForReply = CardTraits::offersReply(card) && !m_lockLayout;
    // The card being replied to grows by 44 for the reply bar unless it already has room, so 84
    // becomes 128.
    if (m_replyingID && *m_replyingID == card.id() && !roomForReply)
        size.rheight() += 44;
    return size;
}

QSizeF NotchModel::cardHoverGrowth() const
{
    const bool missedOnShow = m_current && m_current->kind == Kind::missed;
    // Hover growth is skipped in the lock layout and while the missed list is shown.
    if (m_isHoveringCard && !m_lockLayout && !missedOnShow)
        return {6, 2};
    return {0, 0};
}

double NotchModel::cardGap(const NotchNotification *card) const
{
    if (card && card->kind == Kind::missedPill)
        return 6;
    return m_lockLayout ? 4 : 18;
}

double NotchModel::cardCenterY(const NotchNotification &card) const
{
    // The lock layout's stored centre wins for every kind except the missed pill.
    if (m_lockLayout && m_lockCardCenterY && card.kind != Kind::missedPill)
        return *m_lockCardCenterY;
    // With a notch 32 tall, an 84-tall card and gap 18, the centre sits at 18 + 32 + 42 = 92.
    return cardGap(&card) + m_geometry.notchSize.height() + cardSize(card).height() / 2;
}

QRectF NotchModel::cardFrame(const NotchNotification &card) const
{
    const QSizeF size = cardSize(card);
    QSizeF growth = cardHoverGrowth();
    const bool quietGrowth = CardTraits::isJoinEvent(card) || (CardTraits::offersReply(card) && !m_lockLayout);
    // Join and chat cards grow by only 3×1 instead of 6×2.
    if (quietGrowth && !growth.isNull())
        growth = QSizeF(3, 1);
    const double w = size.width() + growth.width();
    const double h = size.height() + growth.height();
    return {m_geometry.panelSize.width() / 2 - w / 2, cardCenterY(card) - h / 2, w, h};
}

double NotchModel::cardCornerRadius(double width, double height)
{
    // The round wave card.
    if (width == 104 && height == 104)
        return 52;
    // Half the shorter side, capped at 28: 56×56 gives 28, 380×46 gives 23.
    return std::min(std::min(width, height) / 2, 28.0);
}

double NotchModel::cardContentInset() const
{
    // Two or more live tabs outside the lock layout get the wider inset.
    return m_current && m_current->liveTabs.size() >= 2 && !m_lockLayout ? 10 : 8;
}

double NotchModel::liveSwapProgress(double time) const
{
    if (!m_liveSwap)
        return 0;
    // Time before the swap start counts as zero elapsed.
    const double e = std::max(time - m_liveSwap->start, 0.0);
    if (e >= 0.8)
        return 1;
    // Step response of a spring with response 0.55 s and damping 0.82, cut to 1 at 0.8 s.
    return 1
        - std::exp(-9.367658094340472 * e)
        * (std::cos(6.538665571947907 * e) + 1.4326559435199546 * std::sin(6.538665571947907 * e));
}

QRectF NotchModel::displayedCardFrame(double time) const
{
    // Without a swap the renderer's blob rectangle is used; with one, each edge is blended from
    // the source frame to the target frame by the spring progress.
    if (!m_liveSwap)
        return renderState(time).blobRect;
    const double p = liveSwapProgress(time);
    const QRectF a = cardFrame(m_liveSwap->from);
    const QRectF b = cardFrame(m_liveSwap->to);
    const auto mix = [p](double x, double y) { return x + p * (y - x); };
    return {mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()), mix(a.height(), b.height())};
}

QRectF NotchModel::liveSwapCardFrame(const NotchNotification &, const NotchNotification &to) const
{
    const QRectF f = cardFrame(to);
    const double width = 319.2;
    // Fixed width, height 10 more than the target but capped at 75.6, and bottom 10 below the
    // target's bottom. An 84-tall target gives 75.6.
    const double height = std::min(f.height() + 10, 75.6);
    return {f.center().x() - width / 2, f.bottom() + 10 - height, width, height};
}

double NotchModel::liveTabsPillState(double time) const
{
    if (m_liveSwap) {
        const std::optional<LiveTab> from = m_liveSwap->from.liveTab();
        const std::optional<LiveTab> to = m_liveSwap->to.liveTab();
        const QList<LiveTab> &tabs = m_liveSwap->to.liveTabs;
        const qsizetype i = from ? tabs.indexOf(*from) : -1;
        const qsizetype j = to ? tabs.indexOf(*to) : -1;
        // The pill position is a fractional tab index. Swapping from tab 0 to tab 2 at progress
        // 0.5 gives 1.0. If either tab is missing from the target's list, the current card's tab
        // index is used, or 0.
        if (i >= 0 && j >= 0)
            return double(i) + liveSwapProgress(time) * double(j - i);
    }
    if (!m_current)
        return 0;
    const std::optional<LiveTab> tab = m_current->liveTab();
    const qsizetype index = tab ? m_current->liveTabs.indexOf(*tab) : -1;
    return index >= 0 ? double(index) : 0;
}

std::optional<QRectF> NotchModel::liveTabsPillFrame(double time) const
{
    if (m_phase != Phase::shown || m_lockLayout || !m_current || m_current->liveTabs.size() < 2)
        return std::nullopt;
    const double n = double(m_current->liveTabs.size());
    const QRectF d = displayedCardFrame(time);
    // 38 per tab, 4 between tabs and 8 of padding: three tabs give 130 wide. The pill sits 10
    // below the displayed card.
    const double width = n * 38 + (n - 1) * 4 + 8;
    return QRectF(d.center().x() - width / 2, d.bottom() + 10, width, 46);
}

std::optional<QRectF> NotchModel::deskStackFrame(double time) const
{
    if (m_phase != Phase::shown || !m_deskExpanded || m_deskStack.isEmpty())
        return std::nullopt;
    const QRectF b = renderState(time).blobRect;
    // The stack hangs from the blob's bottom, 92 per entry plus 4.
    return QRectF(b.left(), b.bottom(), b.width(), double(m_deskStack.size()) * 92 + 4);
}

double NotchModel::lockCardTop() const
{
    // 42 above the lock centre, or above the notch height if none is stored. A non-standard card
    // on screen pushes it down to at least 10 below that card.
    double y = m_lockCardCenterY.value_or(m_geometry.notchSize.height()) - 42;
    if (m_phase != Phase::idle && m_current && m_current->kind != Kind::standard)
        y = std::max(y, cardCenterY(*m_current) + cardSize(*m_current).height() / 2 + 10);
    return y;
}

bool NotchModel::fakeNotchAtRest()
{
    return Defaults::shared().boolSwitch(QStringLiteral("fakeNotchAtRest"), true);
}

void NotchModel::retargetCardSprings()
{
    if (!m_current)
        return;
    const NotchNotification &card = *m_current;
    const QSizeF size = cardSize(card);
    const CardMotion::Follow follow = CardMotion::follow(card, m_lockLayout);
    // The growth swells the size only: the card keeps its centre and corner under the pointer.
    const bool grows = CardMotion::growsOnHover(card, m_isHoveringCard, m_lockLayout);
    const QSizeF growth = grows ? follow.hoverGrowth : QSizeF(0, 0);

    // Size and centre follow the card's motions. The radius comes from the size without hover
    // growth, so hovering never rounds the corners differently.
    setSpring(NotchSpring::blobWidth, size.width() + growth.width(), follow.size);
    setSpring(NotchSpring::blobHeight, size.height() + growth.height(), follow.size);
    setSpring(NotchSpring::blobRadius, cardCornerRadius(size.width(), size.height()), SpringMotions::cardCorner);
    setSpring(NotchSpring::blobCenterY, cardCenterY(card), follow.centre);
    wake();
}
