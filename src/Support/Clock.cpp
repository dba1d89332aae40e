/*
 * Real time: the UTC wall clock as a Date, and seconds since construction as uptime.
 */
#include "Support/Clock.h"

SystemClock::SystemClock()
{
    m_elapsed.start();
}

Date SystemClock::now() const
{
    return Date::fromDateTime(QDateTime::currentDateTimeUtc());
}

double SystemClock::uptime() const
{
    return double(m_elapsed.nsecsElapsed()) / 1e9;
}
