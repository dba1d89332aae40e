#pragma once

#include "Records/AITool.h"
#include "Support/Date.h"

#include <QString>
#include <optional>

// One usage window of a tool; identified by `key`.
struct AIUsageLimit
{
    enum class Kind { session, weekly, model };

    Kind kind = Kind::session;
    QString key;  // the vendor's window name ("five_hour", "seven_day", "seven_day_…")
    QString name; // display name set by the backend
    double percent = 0; // 0 to 100, always finite
    std::optional<Date> resetsAt;

    bool operator==(const AIUsageLimit &) const = default;
};

// How a snapshot was obtained.
enum class AIUsageSource { cli, web, demo };

// All usage windows of one tool at one moment.
struct AIUsageSnapshot
{
    AITool tool = AITool::claude;
    std::optional<AIUsageLimit> session;
    std::optional<AIUsageLimit> weekly;
    std::optional<AIUsageLimit> model;
    Date fetchedAt;
    AIUsageSource source = AIUsageSource::cli;
    std::optional<QString> plan; // "Max 20x", "Pro", when known

    bool operator==(const AIUsageSnapshot &) const = default;
};
