#include "Notch/Core/CardTraits.h"

#include "Notch/Core/LockedTextHidden.h"
#include "Notch/Core/TextMeasurer.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace CardTraits {

namespace {

using Weight = TextMeasurer::Weight;

LiveUsageSnapshot &liveSource()
{
    static LiveUsageSnapshot source;
    return source;
}

// The body a chat card shows: the fixed hidden-text line while the locked screen hides text.
QString shownBody(const QString &body)
{
    if (lockedTextHidden() && !body.isEmpty())
        return QCoreApplication::translate("CardTextMasking", "Testo nascosto durante la condivisione");
    return body;
}

} // namespace

bool isJoinEvent(const NotchNotification &card)
{
    return card.kind == NotchNotification::Kind::standard && card.join.has_value() && !card.invite.has_value();
}

bool offersReply(const NotchNotification &card)
{
    return card.kind == NotchNotification::Kind::standard && card.reply.has_value() && !card.join.has_value()
        && !card.invite.has_value() && !card.meetingStart.has_value() && !card.pendingKey.has_value();
}

QSizeF chatCardSize(const NotchNotification &card, const TextMeasurer &measurer)
{
    // Beside media the text column is narrower, unless the text is hidden anyway.
    const double wrapWidth = card.media && !lockedTextHidden() ? 230 : 290;
    const double line = std::ceil(measurer.lineHeight(12, Weight::Regular));
    const double height = measurer.wrappedHeight(shownBody(card.body), 12, Weight::Regular, wrapWidth);
    return {380, height > 1.5 * line ? 144.0 : 128.0};
}

QString missedPillLabel(int count)
{
    if (count == 1)
        return QCoreApplication::translate("MissedPillView", "1 notifica persa");
    return QCoreApplication::translate("MissedPillView", "%n notifiche perse", nullptr, count);
}

QSizeF missedPillSize(int count, const TextMeasurer &measurer)
{
    // A pill with nothing to count (paused, or its last entry just gone) keeps the size of one.
    const QString label = missedPillLabel(std::max(count, 1));
    return {std::ceil(measurer.textWidth(label, 12.5, Weight::Semibold)) + 45, 32};
}

QSizeF aiUsageCardSize(const AIUsageCardInfo &info, const std::optional<AIUsageSnapshot> &liveSnapshot)
{
    // The card's own snapshot wins when it is a demonstration; otherwise the monitor's, if any.
    std::optional<AIUsageSnapshot> shown = info.snapshot;
    if (!(info.snapshot && info.snapshot->source == AIUsageSource::demo) && liveSnapshot)
        shown = liveSnapshot;
    if (!shown)
        return {380, 84};
    const int limits = int(shown->session.has_value()) + int(shown->weekly.has_value()) + int(shown->model.has_value());
    return {380, limits > 2 ? 188.0 : 144.0};
}

bool hasResetTitle(const AIUsageCardInfo &info)
{
    return info.resetKind.has_value();
}

void setLiveUsageSnapshotSource(LiveUsageSnapshot source)
{
    liveSource() = std::move(source);
}

std::optional<AIUsageSnapshot> liveUsageSnapshot(AITool tool)
{
    return liveSource() ? liveSource()(tool) : std::nullopt;
}

} // namespace CardTraits
