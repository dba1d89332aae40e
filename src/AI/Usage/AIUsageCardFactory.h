#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Records/AITool.h"
#include "Records/AIUsageCardInfo.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>
#include <optional>

// The AI usage card and the per-tool facts it needs.
namespace AIUsageCards {

// "Claude" or "ChatGPT".
QString displayName(AITool tool);
// The desktop applications whose icon may stand for the tool, in order.
QStringList desktopApplications(AITool tool);
// The first of the tool's desktop applications that is installed, or none.
std::optional<QString> installedAppBundleID(AITool tool);
// The symbol that stands for the tool where its icon is missing.
QString toolSymbol(AITool tool);
// The vendor's usage page of the tool.
QUrl usagePageURL(AITool tool);

// The onboarding's made-up usage: session, weekly and model shares (a Codex demo never has a model
// window), the session resetting in `sessionResetMinutes`, the others in 3 days 4 hours; plan
// "Max 5x" for Claude.
AIUsageSnapshot demoSnapshot(AITool tool, const std::array<std::optional<double>, 3> &percents,
                             double sessionResetMinutes, Date now);

// The usage card for `info`: kind aiUsage, titled "Consumi", named after the tool, with the
// installed application's icon or the tool's symbol in orange; `info` is kept unchanged.
NotchNotification card(const AIUsageCardInfo &info);

} // namespace AIUsageCards
