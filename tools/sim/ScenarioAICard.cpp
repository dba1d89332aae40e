#include "sim/ScenarioAICard.h"

#include "sim/ScenarioReader.h"

#include <QJsonArray>
#include <cmath>

namespace {
bool scenarioStrings(ScenarioReader &r, const QString &key, QStringList &out)
{
    const std::optional<QJsonValue> value = r.take(key);
    if (!value)
        return true;
    if (!value->isArray())
        return r.fail(QStringLiteral("\"%1\" must be a list of texts").arg(key));
    for (const QJsonValue &entry : value->toArray()) {
        if (!entry.isString())
            return r.fail(QStringLiteral("\"%1\" must be a list of texts").arg(key));
        out.append(entry.toString());
    }
    return true;
}
} // namespace

void ScenarioAICard::readAIUsage(ScenarioReader &card, std::optional<ScenarioAIUsage> &out)
{
    std::optional<ScenarioReader> nested = card.object(QStringLiteral("aiUsage"));
    if (!nested)
        return;
    ScenarioReader &r = *nested;
    ScenarioAIUsage usage;
    r.string(QStringLiteral("tool"), usage.tool);
    if (r.ok() && usage.tool != QLatin1String("claude") && usage.tool != QLatin1String("codex"))
        r.fail(QStringLiteral("\"tool\" must be \"claude\" or \"codex\""));
    if (const std::optional<QJsonValue> percents = r.take(QStringLiteral("percents"))) {
        const QJsonArray list = percents->toArray();
        if (!percents->isArray() || list.size() != 3)
            r.fail(QStringLiteral("\"percents\" must be a list of three numbers or nulls"));
        usage.percents.clear();
        for (const QJsonValue &entry : list) {
            if (entry.isNull())
                usage.percents.append(std::nullopt);
            else if (entry.isDouble() && std::isfinite(entry.toDouble()) && entry.toDouble() >= 0
                     && entry.toDouble() <= 1000)
                usage.percents.append(entry.toDouble());
            else
                r.fail(QStringLiteral("\"percents\" must hold numbers from 0 to 1000 or nulls"));
        }
    }
    r.number(QStringLiteral("sessionResetMinutes"), usage.sessionResetMinutes, 0, 60 * 24 * 31);
    r.optionalString(QStringLiteral("resetKind"), usage.resetKind);
    if (r.ok() && usage.resetKind
        && !QStringList{QStringLiteral("session"), QStringLiteral("weekly"), QStringLiteral("model")}.contains(
            *usage.resetKind))
        r.fail(QStringLiteral("\"resetKind\" must be session, weekly or model"));
    if (!card.finishNested(r))
        return;
    out = usage;
}

void ScenarioAICard::readAsk(ScenarioReader &card, std::optional<ScenarioAsk> &out)
{
    std::optional<ScenarioReader> nested = card.object(QStringLiteral("ask"));
    if (!nested)
        return;
    ScenarioReader &r = *nested;
    ScenarioAsk ask;
    r.string(QStringLiteral("kind"), ask.kind);
    if (r.ok()
        && !QStringList{QStringLiteral("permission"), QStringLiteral("question"), QStringLiteral("info")}.contains(
            ask.kind))
        r.fail(QStringLiteral("\"kind\" must be permission, question or info"));
    r.string(QStringLiteral("project"), ask.project);
    r.string(QStringLiteral("headline"), ask.headline);
    if (const std::optional<QJsonValue> questions = r.take(QStringLiteral("questions"))) {
        if (!questions->isArray())
            r.fail(QStringLiteral("\"questions\" must be a list of objects"));
        int index = 0;
        for (const QJsonValue &entry : questions->toArray()) {
            if (!r.ok())
                break;
            if (!entry.isObject()) {
                r.fail(QStringLiteral("\"questions\" must be a list of objects"));
                break;
            }
            ScenarioReader q(entry.toObject(), r.where() + QStringLiteral(".questions[%1]").arg(index++), nullptr);
            ScenarioAsk::Question question;
            q.string(QStringLiteral("question"), question.question);
            q.string(QStringLiteral("header"), question.header);
            q.boolean(QStringLiteral("multiSelect"), question.multiSelect);
            scenarioStrings(q, QStringLiteral("options"), question.options);
            if (!q.finish() || question.question.isEmpty()) {
                r.fail(QStringLiteral("each question needs a \"question\" and known keys only"));
                break;
            }
            ask.questions.append(question);
        }
    }
    r.boolean(QStringLiteral("expanded"), ask.expanded);
    r.integer(QStringLiteral("step"), ask.step, 0, 99);
    scenarioStrings(r, QStringLiteral("picked"), ask.picked);
    r.boolean(QStringLiteral("typing"), ask.typing);
    r.string(QStringLiteral("otherText"), ask.otherText);
    r.integer(QStringLiteral("queued"), ask.queued, 0, 99);
    if (!card.finishNested(r))
        return;
    out = ask;
}
