#pragma once

#include <QImage>
#include <QRectF>
#include <array>
#include <optional>

class QPainter;
class ShapeBatch;

// The feedback-sent card's scene on its 220 × 72 pt canvas: a dark disc with a white envelope
// rises, then turns green as a check mark draws itself. A bug report first plays a swarm: eight
// beetles leap out of the disc, land and run off to both sides, three of them swatted. A pure
// function of the scene time `e` (seconds since the card came on screen); 10 is the final
// picture that reduced motion shows from the first frame.
namespace FeedbackScene {

inline constexpr double canvasWidth = 220;
inline constexpr double canvasHeight = 72;
inline constexpr int beetleCount = 8;
// The scene time reduced motion draws: everything has settled.
inline constexpr double finalTime = 10;

// Where beetle `index` stands at `e` on a canvas centred at `cx`, and what draws it; none before
// its leap or once faded past the edge.
struct Beetle
{
    double x = 0, y = 0, angle = 0, scale = 0;
    double opacity = 0; // the edge fade
    bool landed = false;
    bool swatted = false;
    bool legsMoving = false;
    // A swatted beetle: seconds since its strike (negative before it).
    double sinceStrike = 0;
    // What is drawn: the running beetle, its splat, and its swatter at that local time.
    bool drawsBeetle = false;
    bool drawsSplat = false;
    double splatOpacity = 0;
    std::optional<double> swatterTime;
};
std::optional<Beetle> beetle(int index, double cx, double e);
bool isSwatted(int index);

// The disc's values at `e`: appearance (0 → 1), the swell of a bug report, the green morph, the
// envelope's opacity and how much of the check mark is drawn.
struct Disc
{
    double appear = 0, pulse = 0, morph = 0, envelope = 0, check = 0;
};
Disc disc(bool isBug, double e);

void drawFeedbackScene(QPainter &painter, bool isBug, double width, double e);

// The still parts of the scene painted once into one image for the scene graph: the running
// beetle's shell, the splat's body, the swatter, the disc's white and green faces and the
// envelope. Each sits in its cell, given in its own frame (points) and in texture coordinates.
struct SpriteSheet
{
    enum Sprite { beetle, splat, swatter, whiteFace, greenFace, envelope, count };
    QImage image;
    std::array<QRectF, count> frame;
    std::array<QRectF, count> texture;
    double scale = 0; // pixels per point
};
SpriteSheet spriteSheet(double scale);

// The scene at `e` as scene-graph shapes over a canvas `width` wide: the sprites from `sheet`,
// the legs, droplets, disc and check mark as shapes of their own, in the order they are painted.
void fillShapes(ShapeBatch &batch, const SpriteSheet &sheet, bool isBug, double width, double e);

} // namespace FeedbackScene
