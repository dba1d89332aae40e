#pragma once

#include "Records/AITool.h"

#include <QColor>
#include <QString>

// Colours and symbols the usage views share (sRGB).
namespace AIUsageLook {

inline QColor usageRed()
{
    return QColor::fromRgb(239, 91, 76);
}

inline QColor usageBlush()
{
    return QColor::fromRgb(255, 179, 168);
}

inline QColor usageTrack()
{
    return QColor::fromRgb(42, 42, 44);
}

// The symbol drawn where the tool's icon image is missing.
inline QString toolSymbol(AITool tool)
{
    return tool == AITool::claude ? QStringLiteral("sparkle")
                                  : QStringLiteral("chevron.left.forwardslash.chevron.right");
}

// Colours the fallback symbol and the lit ticks of a dial.
inline QColor toolTint(AITool tool)
{
    return tool == AITool::claude ? QColor::fromRgb(217, 119, 87) : QColor::fromRgb(16, 163, 127);
}

// Colours the leading tick of a dial that is still short of full.
inline QColor toolHighlight(AITool tool)
{
    return tool == AITool::claude ? QColor::fromRgb(242, 183, 158) : QColor::fromRgb(124, 221, 196);
}

} // namespace AIUsageLook
