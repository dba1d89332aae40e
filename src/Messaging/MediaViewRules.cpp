#include "Messaging/MediaViewRules.h"

#include "Messaging/VoiceDecoder.h"

#include <QCoreApplication>

namespace MediaViewRules {

ThumbPlacement thumbPlacement(int index)
{
    switch (index) {
    case 0:
        return {1.0, 0, 0};
    case 1:
        return {0.92, 8, 4};
    default:
        return {0.92, -8, -4};
    }
}

int thumbCount(const MessageMedia &media)
{
    return int(std::min<qsizetype>(media.images().size(), 3));
}

QString thumbBadge(MessageMedia::Kind kind, bool front, bool hasImage)
{
    if (!front || !hasImage)
        return {};
    if (kind == MessageMedia::Kind::video)
        return QStringLiteral("play");
    if (kind == MessageMedia::Kind::gif)
        return QStringLiteral("GIF");
    return {};
}

QString placeholderSymbol(MessageMedia::Kind kind)
{
    return kind == MessageMedia::Kind::video ? QStringLiteral("video.fill") : QStringLiteral("photo");
}

QString voiceTooltip(bool hasVoice, bool gaveUp, bool active)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("MediaViewRules", text); };
    if (!hasVoice)
        return gaveUp ? tr("Vocale non ancora scaricato: aprilo nell'app") : tr("Scaricamento del vocale…");
    return active ? tr("Pausa") : tr("Ascolta il vocale");
}

std::optional<QString> voiceTimeLabel(std::optional<double> duration, bool active, double elapsed)
{
    const double length = duration.value_or(0);
    if (!active && !(length > 0))
        return std::nullopt;
    if (length > 0)
        return voiceDurationText(active ? elapsed : length);
    return voiceDurationText(elapsed);
}

double voiceProgress(std::optional<double> duration, bool active, double elapsed)
{
    const double length = duration.value_or(0);
    if (!(length > 0))
        return 0;
    return std::min((active ? elapsed : 0) / length, 1.0);
}

} // namespace MediaViewRules
