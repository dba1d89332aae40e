#pragma once

#include "Support/Task.h"

#include <QObject>
#include <memory>
#include <optional>

// One answer from a web session's page, awaited by a task. A page that never answers must not
// stop the task: after `webAnswerLimit` seconds its answer counts as none.
template <typename Value> struct WebSessionAnswer
{
    bool answered = false;
    std::optional<Value> value;
};

inline constexpr double webAnswerStep = 0.05;
inline constexpr double webAnswerLimit = 10.0;

// Asks a session and waits for its one answer; a late answer lands in a slot nobody reads.
template <typename Value, typename Ask>
Task awaitWebSessionAnswer(Ask ask, std::shared_ptr<WebSessionAnswer<Value>> slot, QObject *owner,
                           Scheduler &scheduler)
{
    ask([slot](const std::optional<Value> &value) {
        if (slot->answered)
            return;
        slot->answered = true;
        slot->value = value;
    });
    for (double waited = 0; !slot->answered && waited < webAnswerLimit; waited += webAnswerStep) {
        const bool slept = co_await sleepFor(webAnswerStep, owner, scheduler);
        if (!slept)
            break;
    }
}
