/*
 * Converts live tabs to and from their stored ids and gives them equality and hashing. fromID
 * reverses id, so a stored id comes back as an equal tab. The tool takes part in comparison and
 * hashing only for the ai case.
 */
#include "Notch/Core/LiveTab.h"

QString LiveTab::id() const
{
    switch (m_case) {
    case Case::ai:
        return QStringLiteral("ai.") + aiToolRawValue(m_tool);
    case Case::meeting:
        return QStringLiteral("meeting");
    case Case::pomodoro:
        return QStringLiteral("pomodoro");
    case Case::media:
        return QStringLiteral("media");
    }
    return {};
}

std::optional<LiveTab> LiveTab::fromID(const QString &id)
{
    if (id.startsWith(QLatin1String("ai."))) {
        // Everything after the three-character prefix must be a known tool raw value. An unknown
        // tool gives no tab rather than a fallback.
        const std::optional<AITool> tool = aiToolFromRawValue(id.mid(3));
        return tool ? std::optional<LiveTab>(ai(*tool)) : std::nullopt;
    }
    if (id == QLatin1String("meeting"))
        return meeting();
    if (id == QLatin1String("pomodoro"))
        return pomodoro();
    if (id == QLatin1String("media"))
        return media();
    return std::nullopt;
}

bool LiveTab::operator==(const LiveTab &other) const
{
    if (m_case != other.m_case)
        return false;
    // Tabs other than ai compare equal whatever tool they hold.
    return m_case != Case::ai || m_tool == other.m_tool;
}

size_t qHash(const LiveTab &tab, size_t seed)
{
    // The tool only counts for `ai`, so equal tabs always hash alike.
    if (tab.which() == LiveTab::Case::ai)
        return qHashMulti(seed, int(tab.which()), aiToolRawValue(tab.tool()));
    return qHashMulti(seed, int(tab.which()));
}
