#pragma once

#include "Records/MessageMedia.h"

#include <QPointF>
#include <QString>
#include <optional>

// The rules of a message's media views: the fanned thumbnails and the voice-note button.
namespace MediaViewRules {

constexpr double thumbSide = 50;
constexpr double thumbCorner = 9;
constexpr double voiceButtonSide = 42;

// Thumbnail i of the fanned stack (0 on top): scale, clockwise rotation in degrees, offset.
struct ThumbPlacement
{
    double scale = 1;
    double rotation = 0;
    double offsetX = 0;
};
ThumbPlacement thumbPlacement(int index);
// At most three thumbnails are drawn.
int thumbCount(const MessageMedia &media);
// The badge on the front thumbnail once its picture is loaded: "play" (video), "GIF", or none.
QString thumbBadge(MessageMedia::Kind kind, bool front, bool hasImage);
// The placeholder symbol of a tile without a picture.
QString placeholderSymbol(MessageMedia::Kind kind);

// The voice button's tooltip.
QString voiceTooltip(bool hasVoice, bool gaveUp, bool active);
// The time label beside the button, or none: the length while idle, the elapsed time while it plays.
std::optional<QString> voiceTimeLabel(std::optional<double> duration, bool active, double elapsed);
// How much of the ring is filled, 0 … 1.
double voiceProgress(std::optional<double> duration, bool active, double elapsed);

} // namespace MediaViewRules
