#pragma once

#include "AI/Usage/AIUsageStatus.h"
#include "Records/AIUsageSnapshot.h"

#include <QString>
#include <QStringList>
#include <optional>

// The texts built from usage records: clock times, the two countdown styles, the card's
// placeholder, a tool's status line in the settings and its diagnostics block. Durations count
// whole seconds from `now` to the target (fraction dropped, never below 0).
namespace AIUsageTexts {

// Whole seconds from `now` to `target`; 0 for a target in the past.
qint64 wholeSecondsUntil(Date target, Date now);

// "14:05" today, "domani 09:30" tomorrow, else the abbreviated weekday and the time; local time,
// weekday names in the application's language.
QString usageTimeText(Date moment, Date now);
// "02:03:04", or "1g 02:03:04" from a day on.
QString usageClockCountdown(Date target, Date now);
// "1g 1h", "3h 0m", "2m" (never less than "1m").
QString usageShortCountdown(Date target, Date now);
// What a usage card shows while it has no snapshot to show.
QString usagePlaceholder(const AIUsageStatus &status);

// What a monitor shows of itself; `snapshot` is its current one.
struct MonitorState
{
    AITool tool = AITool::claude;
    AIUsageStatus status;
    std::optional<AIUsageSnapshot> snapshot;
    bool cliFound = false;
    bool webLoggedIn = false;
    QStringList diary;
};

// The sentence under a connected tool's name in the settings (localised).
QString statusLine(const MonitorState &state);
// The status in the diagnostics report (not localised).
QString statusText(const MonitorState &state, Date now);
// The tool's block of the diagnostics report: status, sign-ins, then the diary.
QString diagnosticsText(const MonitorState &state, Date now);

} // namespace AIUsageTexts
