#include "AI/Ask/AIAskActions.h"
#include "AI/Ask/AIAskPending.h"
#include "AI/Usage/AIUsageCardFactory.h"
#include "Notch/Core/NotchNotification.h"
#include "sim/Scenario.h"
#include "sim/ScenarioAICard.h"

#include <QHash>
#include <memory>

namespace {
// The scenario's held asks, answered to the ask views in place of an ask centre.
struct ScenarioHeldAsks
{
    std::vector<std::unique_ptr<AIAskPending>> asks;
    QHash<QUuid, QStringList> picks;
    int queued = 0;

    static ScenarioHeldAsks &shared()
    {
        static ScenarioHeldAsks *held = [] {
            auto *made = new ScenarioHeldAsks;
            AIAskActions::Elsewhere elsewhere;
            elsewhere.pending = [made](const QUuid &id) -> AIAskPending * {
                for (const auto &ask : made->asks) {
                    if (ask->id() == id)
                        return ask.get();
                }
                return nullptr;
            };
            elsewhere.queued = [made] { return made->queued; };
            elsewhere.picked = [made](const QUuid &id) { return made->picks.value(id); };
            AIAskActions::shared().setElsewhere(elsewhere);
            return made;
        }();
        return *held;
    }
};

AIAskInfo::Kind scenarioAskKind(const QString &name)
{
    if (name == QLatin1String("question"))
        return AIAskInfo::Kind::question;
    if (name == QLatin1String("info"))
        return AIAskInfo::Kind::info;
    return AIAskInfo::Kind::permission;
}

std::optional<AIUsageLimit::Kind> scenarioResetKind(const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    if (*name == QLatin1String("weekly"))
        return AIUsageLimit::Kind::weekly;
    if (*name == QLatin1String("model"))
        return AIUsageLimit::Kind::model;
    return AIUsageLimit::Kind::session;
}
} // namespace

void applyAICard(const ScenarioCard &wanted, NotchNotification &card, Date now)
{
    if (wanted.aiUsage) {
        const ScenarioAIUsage &usage = *wanted.aiUsage;
        AIUsageCardInfo info;
        info.tool = usage.tool == QLatin1String("codex") ? AITool::codex : AITool::claude;
        info.snapshot = AIUsageCards::demoSnapshot(
            info.tool, {usage.percents.value(0), usage.percents.value(1), usage.percents.value(2)},
            usage.sessionResetMinutes, now);
        info.resetKind = scenarioResetKind(usage.resetKind);
        if (info.resetKind)
            info.event = AIUsageAlert::Event::reset;
        card.aiUsage = info;
        card.kind = NotchNotification::Kind::aiUsage;
    }
    if (wanted.ask) {
        const ScenarioAsk &scenario = *wanted.ask;
        AIAskInfo info;
        info.kind = scenarioAskKind(scenario.kind);
        info.project = scenario.project;
        info.headline = scenario.headline;
        info.detail = card.body;
        for (const ScenarioAsk::Question &q : scenario.questions) {
            AIQuestion question;
            question.question = q.question;
            question.header = q.header;
            question.multiSelect = q.multiSelect;
            for (const QString &label : q.options)
                question.options.append({label, QString()});
            info.questions.append(question);
        }
        ScenarioHeldAsks &held = ScenarioHeldAsks::shared();
        auto pending = std::make_unique<AIAskPending>(info, nullptr, now, 0);
        pending->setStep(scenario.step);
        pending->setExpanded(scenario.expanded);
        pending->setTyping(scenario.typing);
        pending->setOtherText(scenario.otherText);
        held.picks.insert(pending->id(), scenario.picked);
        held.queued = scenario.queued;
        IncomingCall call = card.call.value_or(IncomingCall{});
        call.id = pending->id();
        call.caller = card.title;
        call.detail = card.body;
        call.ask = info;
        card.call = call;
        card.kind = NotchNotification::Kind::call;
        held.asks.push_back(std::move(pending));
    }
}
