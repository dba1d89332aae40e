#include "Messaging/MediaViewStyle.h"

#include "Messaging/MediaViewRules.h"

namespace {

MessageMedia::Kind mediaViewStyleKind(int kind)
{
    return kind >= 0 && kind <= int(MessageMedia::Kind::voice) ? MessageMedia::Kind(kind) : MessageMedia::Kind::photo;
}

std::optional<double> mediaViewStyleLength(double duration)
{
    return duration > 0 ? std::optional<double>(duration) : std::nullopt;
}

} // namespace

double MediaViewStyle::thumbScale(int index)
{
    return MediaViewRules::thumbPlacement(index).scale;
}

double MediaViewStyle::thumbRotation(int index)
{
    return MediaViewRules::thumbPlacement(index).rotation;
}

double MediaViewStyle::thumbOffset(int index)
{
    return MediaViewRules::thumbPlacement(index).offsetX;
}

QString MediaViewStyle::thumbBadge(int kind, bool front, bool hasImage)
{
    return MediaViewRules::thumbBadge(mediaViewStyleKind(kind), front, hasImage);
}

QString MediaViewStyle::placeholderSymbol(int kind)
{
    return MediaViewRules::placeholderSymbol(mediaViewStyleKind(kind));
}

QString MediaViewStyle::voiceTooltip(bool hasVoice, bool gaveUp, bool active)
{
    return MediaViewRules::voiceTooltip(hasVoice, gaveUp, active);
}

QString MediaViewStyle::voiceTimeLabel(double duration, bool active, double elapsed)
{
    return MediaViewRules::voiceTimeLabel(mediaViewStyleLength(duration), active, elapsed).value_or(QString());
}

double MediaViewStyle::voiceProgress(double duration, bool active, double elapsed)
{
    return MediaViewRules::voiceProgress(mediaViewStyleLength(duration), active, elapsed);
}
