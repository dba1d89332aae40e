/*
 * Paints the tray's usage capsule. menuBarUsageImage fills the capsule and places the drop symbol
 * and a 22 pt gauge drawn by drawUsageGauge, which adds ticks or a ring (drawUsageRing) and the
 * percent as an outline path from digitsPath. Translucent non-alert images are recoloured whole as
 * templates, while translucent alert gauges are drawn black off-screen and then tinted red. Every
 * result goes into one process-wide hash keyed by all inputs, emptied whole when it reaches
 * cacheLimit.
 */
#include "App/MenuBarUsageImage.h"

#include "Platform/ColorSchemeSource.h"
#include "Platform/SymbolCatalog.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

const QColor kGaugeAlertRed(239, 91, 76);
const QColor kGaugeAlertPink(255, 179, 168);
const QColor kGaugeTrackWhite = QColor::fromRgbF(1, 1, 1, 0.32f);
const QColor kCapsuleDarkFill = QColor::fromRgbF(0.075f, 0.075f, 0.085f);
constexpr double kDropBox = 17;
constexpr double kGaugeSide = 22;
constexpr double kTickWidth = 2.2;
constexpr double kRingWidth = 2.8;
// Glyph outlines are taken at this pixel size and scaled down, so fractional sizes stay exact.
constexpr double kOutlineSize = 100;

QHash<QString, MenuBarUsageImage::Image> &usageImageCache()
{
    static QHash<QString, MenuBarUsageImage::Image> cache;
    return cache;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The digits as one outline path, at `size` points with `spacing` points between letters.
QPainterPath digitsPath(const QString &text, double size, double spacing)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(int(kOutlineSize));
    font.setBold(true);
    // Spacing is given in points at `size` and converted to the 100 px outline: -0.2 at size 9.2
    // becomes about -2.17 px, which returns to -0.2 after the scale below.
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing * kOutlineSize / size);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return QTransform::fromScale(size / kOutlineSize, size / kOutlineSize).map(path);
}

// The drop symbol of the item, `tint` over every drawn pixel (black without one).
QImage dropSymbol(const QColor &tint, double scale)
{
    // At scale 2 the symbol is ceil(17 × 2) = 34 px and, with the device pixel ratio, covers 17
    // points.
    const int side = int(std::ceil(kDropBox * scale));
    QImage symbol = SymbolCatalog::shared().image(QStringLiteral("drop.fill"), QSize(side, side),
                                                  tint.isValid() ? tint : QColor(Qt::black));
    if (!symbol.isNull())
        symbol.setDevicePixelRatio(scale);
    return symbol;
}

} // namespace

namespace MenuBarUsageImage {

int wholePercent(double percent)
{
    // Written as !(percent > 0) so that NaN also gives 0, like zero and negative usage.
    if (!(percent > 0))
        return 0;
    // 99.5 rounds to 100, 150 is capped to 100, and 0.4 rounds to 0.
    return int(std::round(std::min(percent, 100.0)));
}

int litTicks(int percent)
{
    // Examples: 50 gives 6. 99 gives round(11.88) = 12, lowered to 11 so only 100 lights all
    // twelve. 3 gives round(0.36) = 0, raised to 1. 0 gives 0 through the last line.
    int lit = int(std::round(percent * 12.0 / 100.0));
    if (percent <= 99 && lit >= 12)
        lit = 11;
    else if (percent >= 1 && lit <= 1)
        lit = 1;
    return percent < 1 ? 0 : lit;
}

double ringFraction(int percent)
{
    return std::max(percent, 4) / 100.0;
}

bool isAlert(double percent)
{
    // Takes the raw percent: 89.6 shows as 90 but is not an alert.
    return percent >= 90;
}

bool appearanceIsDark()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return ColorSchemeSource::shared().dark();
}

QColor toolColor(AITool tool)
{
    return tool == AITool::claude ? QColor(217, 119, 87) : QColor(16, 163, 127);
}

QColor toolLeadingColor(AITool tool)
{
    return tool == AITool::claude ? QColor(242, 183, 158) : QColor(124, 221, 196);
}

void drawUsageRing(QPainter &painter, int percent, const GaugeMode &mode, const QPointF &centre, double radius)
{
    const QColor track = mode.isTemplate ? withAlpha(Qt::black, 0.3) : kGaugeTrackWhite;
    const QColor arc = mode.isTemplate ? QColor(Qt::black) : mode.alert ? kGaugeAlertRed : toolColor(mode.tool);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(track, kRingWidth));
    painter.drawEllipse(centre, radius, radius);
    // 100 % or more redraws the whole circle in the arc colour; below 1 only the track shows.
    if (percent >= 100) {
        painter.setPen(QPen(arc, kRingWidth));
        painter.drawEllipse(centre, radius, radius);
    } else if (percent >= 1) {
        const double f = ringFraction(percent);
        // The arc is a polyline of about 72 segments per full turn: 50 % gives 36, and 4 % gives
        // max(2, 2) = 2. Angles start at -π/2, the top, and grow clockwise since y points down.
        const int segments = std::max(int(f * 72), 2);
        QPainterPath path;
        for (int i = 0; i <= segments; ++i) {
            const double angle = -M_PI / 2 + 2 * M_PI * f * i / segments;
            const QPointF point = centre + radius * QPointF(std::cos(angle), std::sin(angle));
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        painter.setPen(QPen(arc, kRingWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    painter.restore();
}

void drawUsageGauge(QPainter &painter, int percent, MenuBarUsageStyle style, const GaugeMode &mode,
                    const QRectF &rect)
{
    // With the 22 pt gauge, r0 is 11, ticks run from radius 7.5 to 10.5, and the ring sits at 11 -
    // 1.9 = 9.1.
    const double r0 = rect.width() / 2;
    const QPointF centre = rect.center();
    const int lit = litTicks(percent);
    // Only the ticks style fills a disc at 100 %; the ring style draws its full arc instead.
    const bool full = percent >= 100 && style == MenuBarUsageStyle::ticks;
    const QColor accent = mode.alert ? kGaugeAlertRed : toolColor(mode.tool);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (full) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(mode.isTemplate ? QColor(Qt::black) : accent);
        painter.drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (style == MenuBarUsageStyle::ring)
        drawUsageRing(painter, percent, mode, centre, r0 - 0.5 - 1.4);
    if (style == MenuBarUsageStyle::ticks && !full) {
        for (int i = 0; i < 12; ++i) {
            // Lit ticks fade in from 0.45 to 1.0 alpha: with 6 lit, tick 0 gets 0.45 and tick 5
            // gets 1.0. With a single lit tick it is fully opaque.
            const double a = lit < 2 ? 1.0 : double(i) / (lit - 1) * 0.55 + 0.45;
            QColor color;
            if (mode.isTemplate)
                color = withAlpha(Qt::black, i < lit ? a : 0.3);
            else if (i >= lit)
                color = kGaugeTrackWhite;
            else if (i == lit - 1)
                color = mode.alert ? kGaugeAlertPink : toolLeadingColor(mode.tool);
            else
                color = withAlpha(accent, a);
            const double theta = i / 12.0 * 2 * M_PI - M_PI / 2;
            const QPointF direction(std::cos(theta), std::sin(theta));
            painter.setPen(QPen(color, kTickWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(centre + (r0 - 3.5) * direction, centre + (r0 - 0.5) * direction);
        }
    }

    // Digit size is 9.2 on the full disc, 10.5 for one digit, 9.6 for two digits, and 8.4 for 100
    // on the ring.
    const double size = full ? 9.2 : percent < 10 ? 10.5 : percent < 100 ? 9.6 : 8.4;
    const QPainterPath digits = digitsPath(QString::number(percent), size, full ? -0.2 : 0);
    const QRectF ink = digits.boundingRect();
    if (!ink.isEmpty()) {
        const QColor text = mode.isTemplate ? QColor(Qt::black)
            : full                          ? QColor(Qt::white)
            : mode.alert                    ? kGaugeAlertRed
                                            : QColor(Qt::white);
        // The ink, not the typographic box, is centred on the gauge.
        painter.translate(centre - ink.center());
        // On a black template disc the digits are cut out instead of painted, so they stay
        // transparent through the later recolouring.
        if (mode.isTemplate && full)
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.setPen(Qt::NoPen);
        painter.setBrush(text);
        painter.drawPath(digits);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.restore();
}

std::optional<Image> menuBarUsageImage(std::optional<double> percent, AITool tool, MenuBarUsageBackground background,
                                       MenuBarUsageStyle style, double scale, std::optional<bool> darkAppearance)
{
    if (!percent)
        return std::nullopt;
    const int n = wholePercent(*percent);
    const bool alert = isAlert(*percent);
    const bool dark = darkAppearance.value_or(appearanceIsDark());
    // The key joins percent, alert, tool, background, style, a fixed false field, appearance and
    // scale with '-', so images at scale 2 and 3 are cached apart.
    const QString key = QStringList{QString::number(n), boolText(alert), aiToolRawValue(tool),
                                    MenuBarUsage::rawValue(background), MenuBarUsage::rawValue(style),
                                    boolText(false), boolText(dark), QString::number(scale)}
                            .join(QLatin1Char('-'));
    QHash<QString, Image> &cache = usageImageCache();
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;

    // At scale 2 the canvas is ceil(103) × 52 = 103 × 52 px; ceil keeps fractional scales from
    // cutting the edge.
    QImage image(int(std::ceil(imageWidth * scale)), int(std::ceil(imageHeight * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(0, 0, imageWidth, imageHeight).adjusted(0.5, 0.5, -0.5, -0.5), 12.5, 12.5);
    QColor tint;
    // The dark capsule tints the drop white. The translucent one tints it only in alert, white on
    // a dark appearance and black on a light one; otherwise the drop stays black for the template
    // fill below.
    if (background == MenuBarUsageBackground::dark) {
        painter.fillPath(capsule, kCapsuleDarkFill);
        painter.strokePath(capsule, QPen(withAlpha(Qt::white, 0.14), 0.8));
        tint = Qt::white;
    } else {
        painter.fillPath(capsule, withAlpha(Qt::black, 0.1));
        if (alert)
            tint = dark ? QColor(Qt::white) : QColor(Qt::black);
    }
    const QImage drop = dropSymbol(tint, scale);
    if (!drop.isNull())
        painter.drawImage(QPointF((24 - kDropBox) / 2 + 1, (imageHeight - kDropBox) / 2), drop);

    const QRectF gaugeRect(0, 0, kGaugeSide, kGaugeSide);
    // The gauge sits at (26, 2), leaving 2 pt above and below its 22 pt. Drawn straight in, it is
    // template black on the translucent capsule and in the tool's colours on the dark one.
    if (!alert || background == MenuBarUsageBackground::dark) {
        painter.save();
        painter.translate(26, 2);
        drawUsageGauge(painter, n, style,
                       {background == MenuBarUsageBackground::translucent, tool, alert}, gaugeRect);
        painter.restore();
    } else {
        // For a translucent capsule in alert, the gauge is drawn black off-screen. SourceAtop then
        // paints red only over its drawn pixels, keeping their alpha and any cut-out digits.
        QImage gauge(int(std::ceil(kGaugeSide * scale)), int(std::ceil(kGaugeSide * scale)),
                     QImage::Format_ARGB32_Premultiplied);
        gauge.fill(Qt::transparent);
        gauge.setDevicePixelRatio(scale);
        QPainter red(&gauge);
        drawUsageGauge(red, n, style, {true, tool, alert}, gaugeRect);
        red.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        red.fillRect(gaugeRect, kGaugeAlertRed);
        red.end();
        painter.drawImage(QPointF(26, 2), gauge);
    }
    // Only the translucent capsule below alert is a template. SourceIn then keeps each pixel's
    // alpha and replaces its colour, so the faint capsule fill, the drop and the gauge all take
    // one ink.
    const bool isTemplate = background == MenuBarUsageBackground::translucent && !alert;
    if (isTemplate) {
        // A template image takes the menu bar's ink, as the desktop's own icons do.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(0, 0, imageWidth, imageHeight), dark ? QColor(Qt::white) : QColor(Qt::black));
    }
    painter.end();

    // At 200 entries the whole cache is emptied before this insert, leaving it with one image.
    if (cache.size() >= cacheLimit)
        cache.clear();
    Image result{image, isTemplate, QStringLiteral("Quillanthor %1%").arg(n)};
    cache.insert(key, result);
    return result;
}

int cachedImages()
{
    return int(usageImageCache().size());
}

void clearCache()
{
    usageImageCache().clear();
}

} // namespace MenuBarUsageImage
