#pragma once

#include <QCoreApplication>
#include <QString>

// Display names of the windows every vendor has.
inline QString usageSessionWindowName()
{
    return QCoreApplication::translate("AIUsageLimit", "Corrente");
}

inline QString usageWeeklyWindowName()
{
    return QCoreApplication::translate("AIUsageLimit", "Settimanale");
}
