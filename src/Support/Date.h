/*
 * Holds a moment as one double counting seconds from the reference date. Arithmetic and ordering
 * work on that number directly, and the Unix and QDateTime conversions shift it by unixOffset.
 */
#pragma once

#include <QDateTime>
#include <compare>

// A moment as seconds since 1 January 2001 00:00:00 UTC, the reference date every stored time uses.
class Date
{
public:
    // The Unix time of the reference date: fromUnix(978307200.0) gives Date(0), and toUnix() adds
    // the offset back.
    static constexpr double unixOffset = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double secondsSinceReference) : m_seconds(secondsSinceReference) {}

    static Date fromUnix(double unixSeconds) { return Date(unixSeconds - unixOffset); }
    static Date fromDateTime(const QDateTime &dateTime);

    constexpr double seconds() const { return m_seconds; }
    double toUnix() const { return m_seconds + unixOffset; }
    QDateTime toDateTime() const; // UTC
    QDateTime toLocalDateTime() const;

    constexpr Date addingSeconds(double delta) const { return Date(m_seconds + delta); }
    constexpr double secondsSince(Date other) const { return m_seconds - other.m_seconds; }

    constexpr auto operator<=>(const Date &) const = default;

private:
    double m_seconds = 0;
};
