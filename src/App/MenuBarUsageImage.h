#pragma once

#include "Records/AITool.h"
#include "Settings/MenuBarUsage.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

// The menu-bar item's image with the AI usage gauge: the drop symbol in a 51.5 × 26 pt capsule
// and, right of it, a 22 pt gauge of twelve ticks or a ring with the percentage in its middle.
//
// A "template" image (the translucent capsule below 90 %) is drawn in black and recoloured for
// the tray as the desktop's menu-bar icons are: white on a dark appearance, black on a light
// one. At 90 % or more the gauge is red; the dark capsule always draws in the tool's colours.
//
// Contract: main thread. Images are cached by percentage, alert, tool, background, style and
// appearance; the cache holds at most 200 images and is emptied whole before the 201st.
namespace MenuBarUsageImage {

inline constexpr double imageWidth = 51.5;
inline constexpr double imageHeight = 26;
inline constexpr int cacheLimit = 200;

// How the gauge is coloured: all black (template), or in a tool's colours, red when in alert.
struct GaugeMode
{
    bool isTemplate = true;
    AITool tool = AITool::claude;
    bool alert = false;
};

struct Image
{
    QImage image;
    bool isTemplate = false;
    QString accessibilityText; // "Quillanthor 42%"
};

// The whole percent shown: 0 for p ≤ 0, else p capped at 100 and rounded half away from zero.
int wholePercent(double percent);
// Lit ticks for a whole percent: round(n × 12 / 100), at most 11 below 100, at least 1 from 1.
int litTicks(int percent);
// The fraction of the circle the ring's arc covers (at least 4 % for any non-zero usage).
double ringFraction(int percent);
bool isAlert(double percent);
bool appearanceIsDark();

// Absent `percent`: no image (the item shows its bare symbol). `dark` stands for the appearance
// (none: the application's).
std::optional<Image> menuBarUsageImage(std::optional<double> percent, AITool tool, MenuBarUsageBackground background,
                                       MenuBarUsageStyle style, double scale = 2,
                                       std::optional<bool> dark = std::nullopt);
// Cache size, and emptying it (tests).
int cachedImages();
void clearCache();

// Draws into `painter` in top-left gauge coordinates.
void drawUsageGauge(QPainter &painter, int percent, MenuBarUsageStyle style, const GaugeMode &mode,
                    const QRectF &rect);
void drawUsageRing(QPainter &painter, int percent, const GaugeMode &mode, const QPointF &centre, double radius);

// The tool's colour, and the brighter colour of its last lit tick.
QColor toolColor(AITool tool);
QColor toolLeadingColor(AITool tool);

} // namespace MenuBarUsageImage
