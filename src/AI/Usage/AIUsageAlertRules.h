#pragma once

#include "Records/AIUsageAlert.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <optional>

// When a read raises an alert, and the per-tool record (window key → "<reset tag>:<level>") that
// keeps each window's near and full alerts to once per window, across restarts.
namespace AIUsageAlertRules {

constexpr double nearPercent = 90;
constexpr double fullPercent = 100;

// Vendors that give a reset as "seconds from now" move it by a few seconds on every read;
// comparing to the minute keeps one window one window.
std::optional<Date> roundedToMinute(const std::optional<Date> &moment);
// Whole hours from 1970 to the rounded reset time, or "?" without one.
QString resetTag(const std::optional<Date> &resetsAt);
// 2 at 100 % or more, 1 at 90 % or more, else 0.
int targetLevel(double percent);
// A stored record; anything that is not a dictionary of strings is an empty record.
QJsonObject recordFrom(const QJsonValue &stored);

struct Outcome
{
    QList<AIUsageAlert> raised;         // in the order found (windows session, weekly, model)
    std::optional<AIUsageAlert> chosen; // the one to report: full, near, weekly or model reset, session reset
    QJsonObject record;                 // the record to store
};

Outcome evaluate(const AIUsageSnapshot &current, const std::optional<AIUsageSnapshot> &previous,
                 const QJsonObject &record, Date now);

} // namespace AIUsageAlertRules
