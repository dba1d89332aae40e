#pragma once

#include "Records/AIWebSessionSite.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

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

// Every tool, in the order they are listed everywhere.
inline QList<AITool> aiToolAllCases()
{
    return {AITool::claude, AITool::codex};
}

// Exact, case-sensitive match of the raw value; anything else is none.
inline std::optional<AITool> aiToolFromRawValue(const QString &raw)
{
    for (AITool tool : aiToolAllCases()) {
        if (aiToolRawValue(tool) == raw)
            return tool;
    }
    return std::nullopt;
}

// Name on cards and in diagnostics.
inline QString aiToolDisplayName(AITool tool)
{
    return tool == AITool::claude ? QStringLiteral("Claude") : QStringLiteral("ChatGPT");
}

// The tool's own sign-in on this computer.
inline QString aiToolLocalToolName(AITool tool)
{
    return tool == AITool::claude ? QStringLiteral("Claude Code") : QStringLiteral("Codex");
}

// The vendor web site the tool's web session signs in to.
inline const AIWebSessionSite &aiToolSite(AITool tool)
{
    return tool == AITool::claude ? AIWebSessionSite::claude() : AIWebSessionSite::codex();
}

// Name of the vendor web site: Claude's is its host name.
inline QString aiToolWebName(AITool tool)
{
    return tool == AITool::claude ? AIWebSessionSite::claude().domain : QStringLiteral("ChatGPT");
}

// Subtitle of the tool's row in the settings (localised).
inline QString aiToolSettingsSubtitle(AITool tool)
{
    return tool == AITool::claude ? QCoreApplication::translate("AITool", "Limiti, avvisi e notifiche.")
                                  : QCoreApplication::translate("AITool", "Limiti di Codex, avvisi e notifiche.");
}

// The vendor's usage page, opened from a usage card.
inline QUrl aiToolUsagePageURL(AITool tool)
{
    return tool == AITool::claude ? AIWebSessionSite::claude().page(QStringLiteral("/settings/usage"))
                                  : AIWebSessionSite::codex().page(QStringLiteral("/codex/settings/usage"));
}

// Desktop applications whose icon may stand for the tool, in order of preference.
inline QStringList aiToolDesktopBundleIDs(AITool tool)
{
    if (tool == AITool::claude)
        return {QStringLiteral("com.anthropic.claudefordesktop")};
    return {QStringLiteral("com.openai.codex"), QStringLiteral("com.openai.chat")};
}

// Base names of the user's own icon files for the tool, in order of preference.
inline QStringList aiToolIconBaseNames(AITool tool)
{
    if (tool == AITool::claude)
        return {QStringLiteral("Claude"), QStringLiteral("claude")};
    return {QStringLiteral("ChatGPT"), QStringLiteral("codex")};
}
