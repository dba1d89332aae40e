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

std::optional<int> lowestLevel(const ConnectedDevice &device)
{
    std::optional<int> lowest;
    for (const ConnectedDevice::Battery &battery : device.batteries) {
        if (battery.label == QLatin1String("Custodia"))
            continue;
        lowest = lowest ? std::min(*lowest, battery.level) : battery.level;
    }
    return lowest;
}

struct StatusLine
{
    QString symbol;
    QString prefix; // empty when there is none
    QString text;
};

StatusLine statusLine(const ConnectedDevice &device)
{
    using Status = ConnectedDevice::Status;
    const QString brandPrefix = device.brand ? *device.brand + QStringLiteral(" ·") : QString();
    const auto tr = [](const char *text) { return QCoreApplication::translate("DeviceCard", text); };
    switch (device.status) {
    case Status::connected: {
        const std::optional<int> lowest = lowestLevel(device);
        if (lowest && *lowest <= 20)
            return {QStringLiteral("checkmark.circle.fill"), QString(), tr("Connesso · batteria bassa")};
        return {QStringLiteral("checkmark.circle.fill"), brandPrefix, tr("Connesso")};
    }
    case Status::lowBattery:
        return {QStringLiteral("battery.25percent"), QString(), tr("Batteria quasi scarica")};
    case Status::criticalBattery:
        return {QStringLiteral("battery.0percent"), QString(), tr("Batteria scarica, ricaricalo")};
    case Status::depleted:
        return {QStringLiteral("battery.0percent"), QString(), tr("Spento: batteria esaurita")};
    case Status::disconnected:
        return {QStringLiteral("xmark.circle.fill"), brandPrefix, tr("Disconnesso")};
    }
    return {};
}

QString eyebrowText(const ConnectedDevice &device)
{
    using Status = ConnectedDevice::Status;
    switch (device.status) {
    case Status::connected:
        return QCoreApplication::translate("DeviceCard", "Dispositivo collegato");
    case Status::disconnected:
        return QCoreApplication::translate("DeviceCard", "Dispositivo disconnesso");
    default:
        return QCoreApplication::translate("DeviceCard", "Batteria del dispositivo");
    }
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
    return QCoreApplication::translate("MissedPillView", "%1 notifiche perse").arg(count);
}

QSizeF missedPillSize(int count, const TextMeasurer &measurer)
{
    return {std::ceil(measurer.textWidth(missedPillLabel(count), 12.5, Weight::Semibold)) + 45, 32};
}

double deviceCardWidth(const ConnectedDevice &device, double minimumWidth, const TextMeasurer &measurer)
{
    if (device.batteries.size() >= 2)
        return 380;
    const StatusLine line = statusLine(device);
    const bool alert = device.status != ConnectedDevice::Status::connected;
    const Weight lineWeight = alert ? Weight::Medium : Weight::Regular;
    const double top =
        std::max(std::ceil(measurer.textWidth(device.name, 15, Weight::Semibold)),
                 std::ceil(measurer.textWidth(eyebrowText(device).toUpper(), 10, Weight::Semibold, 0.4)));
    // No symbol images here: a symbol counts as 1.4 times its point size, as an unknown one does.
    const double symbol = std::ceil(12 * 1.4);
    const double prefix =
        line.prefix.isEmpty() ? 0 : std::ceil(measurer.textWidth(line.prefix, 12, Weight::Regular)) + 4;
    const double status = prefix + symbol + 4 + std::ceil(measurer.textWidth(line.text, 12, lineWeight));
    const double rings = device.batteries.size() == 1 ? 30 : 0;
    const double width = std::ceil(rings + std::max(top, status) + 134 + 8);
    return std::min(380.0, std::max({250.0, minimumWidth + 50, width}));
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
