#include "Support/Date.h"

#include <cmath>

// Goes through milliseconds since the Unix epoch; toDateTime() rounds to the nearest millisecond.
Date Date::fromDateTime(const QDateTime &dateTime)
{
    return fromUnix(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(toUnix() * 1000.0)), Qt::UTC);
}

QDateTime Date::toLocalDateTime() const
{
    return toDateTime().toLocalTime();
}
