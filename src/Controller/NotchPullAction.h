#pragma once

#include "Support/Defaults.h"

#include <QString>

// What pressing the notch and dragging it down opens.
enum class NotchPullAction { none, fileTray, aiUsage };

namespace NotchPull {

inline QString rawValue(NotchPullAction action)
{
    switch (action) {
    case NotchPullAction::none:
        return QStringLiteral("none");
    case NotchPullAction::fileTray:
        return QStringLiteral("fileTray");
    case NotchPullAction::aiUsage:
        return QStringLiteral("aiUsage");
    }
    return {};
}

// The action stored under "notchPullAction"; fileTray when it is missing or holds anything else.
inline NotchPullAction savedAction(const Defaults &defaults)
{
    const QString stored = defaults.string(QStringLiteral("notchPullAction")).value_or(QString());
    if (stored == QLatin1String("none"))
        return NotchPullAction::none;
    if (stored == QLatin1String("aiUsage"))
        return NotchPullAction::aiUsage;
    return NotchPullAction::fileTray;
}

} // namespace NotchPull
