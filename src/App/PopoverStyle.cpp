#include "App/PopoverStyle.h"

namespace {
const QColor kPopoverRed = QColor::fromRgbF(1.0f, 0.23f, 0.19f);

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}
} // namespace

QColor PopoverStyle::primary(bool dark)
{
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

double PopoverStyle::tileWhiteOpacity(bool dark, bool hover)
{
    if (dark)
        return hover ? 0.16 : 0.07;
    return hover ? 0.45 : 0.12;
}

double PopoverStyle::tileWashOpacity(bool hover)
{
    return hover ? 0.1 : 0.0;
}

double PopoverStyle::tileStrokeOpacity(bool dark, bool hover)
{
    if (hover)
        return 0.28;
    return dark ? 0.16 : 0.1;
}

QColor PopoverStyle::rowFillColor(bool dark, bool destructive, bool hover)
{
    return destructive && hover ? kPopoverRed : primary(dark);
}

double PopoverStyle::rowFillOpacity(bool destructive, bool hover, bool enabled)
{
    if (!hover || !enabled)
        return 0;
    return destructive ? 0.2 : 0.13;
}

QColor PopoverStyle::rowInk(bool dark, bool destructive, bool hover)
{
    return destructive && hover ? kPopoverRed : primary(dark);
}

double PopoverStyle::rowOpacity(bool enabled)
{
    return enabled ? 1.0 : 0.4;
}

QColor PopoverStyle::separator(bool dark)
{
    return dark ? withAlpha(Qt::white, 0.16) : withAlpha(Qt::black, 0.1);
}

QColor PopoverStyle::cardBorder(bool dark)
{
    return dark ? withAlpha(Qt::white, 0.14) : withAlpha(Qt::black, 0.08);
}

QColor PopoverStyle::popoverBacking(bool dark)
{
    return dark ? QColor::fromRgbF(0.13f, 0.13f, 0.14f, 0.96f) : QColor::fromRgbF(0.95f, 0.95f, 0.96f, 0.96f);
}

QColor PopoverStyle::badgeText()
{
    return QColor::fromRgbF(0.36f, 0.10f, 0.45f);
}

QColor PopoverStyle::badgeFill()
{
    return QColor::fromRgbF(0.93f, 0.72f, 0.97f, 0.85f);
}

QColor PopoverStyle::badgeStroke()
{
    return QColor::fromRgbF(0.8f, 0.45f, 0.9f, 0.6f);
}
