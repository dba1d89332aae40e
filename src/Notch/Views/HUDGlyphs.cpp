/*
 * Maps each HUD kind and level to the name of the symbol it shows, measures the widths of the
 * speaker symbols once per point size, and builds the path of three stroked arcs. volumeWidths
 * keeps a process-wide memo keyed by point size. On a miss it bumps a counter and measures five
 * symbols through symbolWidth, which scales the point size by the catalogue icon's width-to-height
 * ratio. volumeWidthMeasurements reports that counter, so the memo's misses can be counted. The
 * memo and the counter are unlocked function-local statics.
 */
#include "Notch/Views/HUDGlyphs.h"

#include "Platform/SymbolCatalog.h"

#include <QIcon>

using HUDKind = NotchHUD::Kind;

namespace {

// Below this the volume counts as off and the speaker is slashed.
constexpr double glyphSilentLevel = 0.001;
// A size large enough that an icon's proportions come out unrounded enough.
constexpr int measureSide = 4096;

// Built on first use and never cleared; keys are exact doubles, so 17 and 17.0001 are measured
// separately.
QHash<double, HUDGlyphs::VolumeWidths> &widthMemo()
{
    static QHash<double, HUDGlyphs::VolumeWidths> memo;
    return memo;
}

// Counts only misses in volumeWidths and is never reset.
int &measurements()
{
    static int count = 0;
    return count;
}

// Asks the icon for its size within a 4096 square. For example, a fitted 3000 × 4096 at point size
// 17 gives 17 × 3000 / 4096 ≈ 12.45. A missing icon or an empty size gives a square, the point
// size itself.
double symbolWidth(const QString &name, double pointSize)
{
    const QIcon icon = SymbolCatalog::shared().icon(name);
    if (icon.isNull())
        return pointSize;
    const QSize fitted = icon.actualSize(QSize(measureSide, measureSide));
    if (fitted.isEmpty())
        return pointSize;
    return pointSize * double(fitted.width()) / double(fitted.height());
}

} // namespace

QString HUDGlyphs::symbolName(HUDKind kind, bool muted, double level)
{
    switch (kind) {
    case HUDKind::volume:
        // The negated comparison also sends NaN to the slashed speaker. Otherwise 0.2 picks
        // wave.1, 0.34 exactly picks wave.2, and 0.67 upward picks wave.3.
        if (muted || !(level >= glyphSilentLevel))
            return QStringLiteral("speaker.slash.fill");
        if (level < 0.34)
            return QStringLiteral("speaker.wave.1.fill");
        if (level < 0.67)
            return QStringLiteral("speaker.wave.2.fill");
        return QStringLiteral("speaker.wave.3.fill");
    case HUDKind::brightness:
        // 0.5 exactly already shows the large sun.
        return level < 0.5 ? QStringLiteral("sun.min.fill") : QStringLiteral("sun.max.fill");
    case HUDKind::unlock:
        return QStringLiteral("lock.open.fill");
    case HUDKind::externalBrightness:
        return QStringLiteral("display");
    case HUDKind::capsLock:
        // For caps lock the muted flag selects the outline symbol instead of the filled one.
        return muted ? QStringLiteral("capslock") : QStringLiteral("capslock.fill");
    case HUDKind::focus:
        return QStringLiteral("moon.fill");
    }
    // Reached only for a kind value outside the enumerators.
    return QStringLiteral("moon.fill");
}

HUDGlyphs::VolumeWidths HUDGlyphs::volumeWidths(double pointSize)
{
    QHash<double, VolumeWidths> &memo = widthMemo();
    const auto found = memo.constFind(pointSize);
    if (found != memo.constEnd())
        return *found;
    ++measurements();
    VolumeWidths widths;
    widths.body = symbolWidth(QStringLiteral("speaker.fill"), pointSize);
    widths.wave1 = symbolWidth(QStringLiteral("speaker.wave.1.fill"), pointSize);
    widths.wave2 = symbolWidth(QStringLiteral("speaker.wave.2.fill"), pointSize);
    widths.wave3 = symbolWidth(QStringLiteral("speaker.wave.3.fill"), pointSize);
    widths.slash = symbolWidth(QStringLiteral("speaker.slash.fill"), pointSize);
    memo.insert(pointSize, widths);
    return widths;
}

int HUDGlyphs::volumeWidthMeasurements()
{
    return measurements();
}

QPainterPath HUDGlyphs::spotifyWaves(const QRectF &rect)
{
    // Maps fractions of the rect to points; for rect (10, 20, 100, 50), (0.5, 0.26) gives (60,
    // 33).
    const auto at = [&rect](double fx, double fy) {
        return QPointF(rect.x() + fx * rect.width(), rect.y() + fy * rect.height());
    };
    struct Arc
    {
        double startX, startY, endX, endY, controlX, controlY;
    };
    // Each arc's control point sits above both ends, so it bows upwards, and the ends draw inward
    // row by row.
    static constexpr Arc arcs[] = {
        {0.21, 0.36, 0.79, 0.41, 0.5, 0.26},
        {0.26, 0.53, 0.74, 0.58, 0.5, 0.45},
        {0.31, 0.68, 0.69, 0.73, 0.5, 0.62},
    };
    QPainterPath path;
    for (const Arc &arc : arcs) {
        // moveTo opens a separate subpath per arc, so the three strokes are not joined.
        path.moveTo(at(arc.startX, arc.startY));
        path.quadTo(at(arc.controlX, arc.controlY), at(arc.endX, arc.endY));
    }
    return path;
}
