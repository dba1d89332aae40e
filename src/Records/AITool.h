#pragma once

#include <QString>

// The coding tools whose usage is shown. The raw value is the tool's part of every per-tool key
// (defaults keys, live-tab id "ai." + raw value, monitor identity).
enum class AITool { claude, codex };

inline QString aiToolRawValue(AITool tool)
{
    switch (tool) {
    case AITool::claude:
        return QStringLiteral("claude");
    case AITool::codex:
        return QStringLiteral("codex");
    }
    return {};
}
