#pragma once

#include "Records/AITool.h"
#include "Support/Date.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <optional>

// One usage window of a tool; identified by `key`.
struct AIUsageLimit
{
    enum class Kind { session, weekly, model };

    Kind kind = Kind::session;
    QString key;        // the vendor's window name ("five_hour", "seven_day", "seven_day_…")
    QString name;       // display name set by the backend
    double percent = 0; // 0 to 100, always finite
    std::optional<Date> resetsAt;

    bool operator==(const AIUsageLimit &) const = default;
};

// How a snapshot was obtained.
enum class AIUsageSource { cli, web, demo };

inline QString aiUsageSourceRawValue(AIUsageSource source)
{
    switch (source) {
    case AIUsageSource::cli:
        return QStringLiteral("cli");
    case AIUsageSource::web:
        return QStringLiteral("web");
    case AIUsageSource::demo:
        return QStringLiteral("demo");
    }
    return {};
}

// Exact, case-sensitive match of the raw value; anything else is none.
inline std::optional<AIUsageSource> aiUsageSourceFromRawValue(const QString &raw)
{
    for (AIUsageSource source : {AIUsageSource::cli, AIUsageSource::web, AIUsageSource::demo}) {
        if (aiUsageSourceRawValue(source) == raw)
            return source;
    }
    return std::nullopt;
}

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

    // The windows present, always in the order session, weekly, model. Everything that walks the
    // windows of a snapshot uses this order.
    QList<AIUsageLimit> limits() const
    {
        QList<AIUsageLimit> present;
        for (const std::optional<AIUsageLimit> *limit : {&session, &weekly, &model}) {
            if (*limit)
                present.append(**limit);
        }
        return present;
    }

    // The most used window; the earlier one in `limits()` on a tie.
    std::optional<AIUsageLimit> highestLimit() const
    {
        std::optional<AIUsageLimit> highest;
        for (const AIUsageLimit &limit : limits()) {
            if (!highest || limit.percent > highest->percent)
                highest = limit;
        }
        return highest;
    }

    // Where the figures came from, as the user knows it.
    QString sourceLabel() const
    {
        switch (source) {
        case AIUsageSource::cli:
            return aiToolLocalToolName(tool);
        case AIUsageSource::web:
            return aiToolWebName(tool);
        case AIUsageSource::demo:
            return QCoreApplication::translate("AIUsageSnapshot", "Prova");
        }
        return {};
    }

    bool operator==(const AIUsageSnapshot &) const = default;
};
