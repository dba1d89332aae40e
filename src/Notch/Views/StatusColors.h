#pragma once

#include <QColor>

// The three status colours of the device, battery and connection cards (the system's green,
// orange and red).
namespace StatusColors {

inline QColor green()
{
    return QColor::fromRgbF(0.20f, 0.78f, 0.35f);
}
inline QColor orange()
{
    return QColor::fromRgbF(1.0f, 0.58f, 0.0f);
}
inline QColor red()
{
    return QColor::fromRgbF(1.0f, 0.23f, 0.19f);
}

} // namespace StatusColors
