#pragma once

#include "Records/AITool.h"

#include <QHashFunctions>
#include <QString>
#include <optional>

// A live view a card can switch to: an AI tool's usage, the running meeting, the Pomodoro timer
// or the now-playing media. Its id is also the key of the stored live-tab order.
class LiveTab
{
public:
    enum class Case { ai, meeting, pomodoro, media };

    static LiveTab ai(AITool tool) { return LiveTab(Case::ai, tool); }
    static LiveTab meeting() { return LiveTab(Case::meeting); }
    static LiveTab pomodoro() { return LiveTab(Case::pomodoro); }
    static LiveTab media() { return LiveTab(Case::media); }

    Case which() const { return m_case; }
    // Meaningful only for `ai`.
    AITool tool() const { return m_tool; }

    // "ai.claude", "ai.codex", "meeting", "pomodoro" or "media".
    QString id() const;
    // The tab of such an id; none for any other text.
    static std::optional<LiveTab> fromID(const QString &id);

    // Same case and, for `ai`, the same tool.
    bool operator==(const LiveTab &other) const;

private:
    explicit LiveTab(Case which, AITool tool = AITool::claude) : m_case(which), m_tool(tool) {}

    Case m_case;
    AITool m_tool;
};

size_t qHash(const LiveTab &tab, size_t seed = 0);
