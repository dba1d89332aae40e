#pragma once

#include <QString>

// State of a usage monitor's last or running read.
struct AIUsageStatus
{
    enum class Kind {
        off,        // not started, or stopped
        loading,    // the first read runs and there is nothing to show yet
        ok,         // a snapshot was read
        needsLogin, // neither the tool's own sign-in nor a signed-in web session is available
        failed,     // every available way failed; `failure` lists why
    };

    Kind kind = Kind::off;
    QString failure; // `failed` only

    static AIUsageStatus of(Kind kind) { return {kind, {}}; }
    static AIUsageStatus failed(QString text) { return {Kind::failed, std::move(text)}; }

    bool operator==(const AIUsageStatus &) const = default;
};
