#pragma once

#include "Records/AIUsageAlert.h"
#include "Records/AIUsageSnapshot.h"
#include "Records/AITool.h"

#include <optional>

// Payload of an AI usage card.
struct AIUsageCardInfo
{
    AITool tool = AITool::claude;
    std::optional<AIUsageSnapshot> snapshot;       // alert's or demo snapshot; none when built without one
    std::optional<AIUsageAlert::Event> event;      // none when the user opened the card
    std::optional<AIUsageLimit::Kind> resetKind;   // reset cards only: the window that started again

    bool operator==(const AIUsageCardInfo &) const = default;
};
