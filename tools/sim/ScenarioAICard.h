#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ScenarioReader;
struct NotchNotification;
class Date;

// A usage card of a scenario: the demo snapshot of a tool with the given shares.
//   "aiUsage": {"tool": "claude", "percents": [34, 58, 12], "sessionResetMinutes": 134,
//               "resetKind": "session" | "weekly" | "model"}
struct ScenarioAIUsage
{
    QString tool = QStringLiteral("claude");
    QList<std::optional<double>> percents = {34, 58, 12};
    double sessionResetMinutes = 134;
    std::optional<QString> resetKind;
};

// A held ask of the coding agent on a call card.
//   "ask": {"kind": "permission" | "question" | "info", "project": "app", "headline": "…",
//           "questions": [{"question": "…", "header": "…", "multiSelect": true,
//                          "options": ["A", "B"]}],
//           "expanded": true, "step": 1, "picked": ["B"], "typing": false, "otherText": "",
//           "queued": 2}
struct ScenarioAsk
{
    struct Question
    {
        QString question;
        QString header;
        bool multiSelect = false;
        QStringList options;
    };
    QString kind = QStringLiteral("permission");
    QString project;
    QString headline;
    QList<Question> questions;
    bool expanded = false;
    int step = 0;
    QStringList picked;
    bool typing = false;
    QString otherText;
    int queued = 0;
};

namespace ScenarioAICard {
void readAIUsage(ScenarioReader &card, std::optional<ScenarioAIUsage> &out);
void readAsk(ScenarioReader &card, std::optional<ScenarioAsk> &out);
} // namespace ScenarioAICard

struct ScenarioCard;

// Fills a card's usage info or held ask from the scenario; a held ask is kept (for the ask views)
// until the process ends or the next scenario replaces it.
void applyAICard(const ScenarioCard &wanted, NotchNotification &card, Date now);
