#pragma once

class QPainter;

// The update-installed card's scene on its 140 × 54 pt canvas: a beetle walks in, a swatter
// strikes it at 1.05 s (the scene shakes and throws out eight spokes), its splat fades, and a
// green check badge takes its place; complete at 3.35 s. A pure function of the scene time `e`
// (seconds since the card came on screen); `finalTime` is the picture reduced motion shows.
namespace UpdateScene {

inline constexpr double canvasWidth = 140;
inline constexpr double canvasHeight = 54;
inline constexpr double strikeTime = 1.05;
inline constexpr double finalTime = 10;

// The vertical shake of the strike at `t` seconds after it: zero outside 0 < t < 0.22.
double shakeOffset(double t);
// The badge's appearance (0 → 1) and how much of its check mark is drawn (0 → 1) at `t`.
double badgeAppearance(double t);
double checkProgress(double t);

void drawUpdateScene(QPainter &painter, double width, double height, double e);

} // namespace UpdateScene
