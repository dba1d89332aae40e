#pragma once

#include "Records/AIUsageError.h"
#include "Records/AIUsageSnapshot.h"

#include <QString>
#include <functional>
#include <optional>
#include <variant>

// A failed usage fetch: one of the usage errors, or a transport failure (no network, a time-out,
// a refused certificate) that keeps the platform's own description.
struct AIUsageFailure
{
    std::optional<AIUsageError> error;
    QString transportText; // set when `error` is none

    static AIUsageFailure of(AIUsageError error) { return {error, {}}; }
    static AIUsageFailure of(AIUsageError::Kind kind) { return {AIUsageError::of(kind), {}}; }
    static AIUsageFailure transport(QString text) { return {std::nullopt, std::move(text)}; }

    bool is(AIUsageError::Kind kind) const { return error && error->kind == kind; }
    // What the user reads: the error's Italian text, or the transport's description.
    QString text() const { return error ? error->message() : transportText; }

    bool operator==(const AIUsageFailure &) const = default;
};

// What a fetch hands back: a snapshot or why there is none.
using AIUsageFetchResult = std::variant<AIUsageSnapshot, AIUsageFailure>;
using AIUsageFetchDone = std::function<void(const AIUsageFetchResult &)>;
