#pragma once

#include "AI/Usage/AIUsageFailure.h"
#include "Records/AITool.h"

#include <QObject>
#include <functional>

class AIWebSession;

// How a usage monitor reads its tool's usage. Each tool has one backend; the monitor knows it
// only through these three requirements.
//
// Contract:
// - All three are called on the main thread by the monitor of the backend's tool, one call at a
//   time; `done` runs later on the main thread, once, and never after the backend is destroyed.
// - `hasCLICredentials` only looks for the tool's own sign-in on this computer (a keychain item
//   or a credentials file): it reads no token, contacts no server and never fails. It answers
//   asynchronously because the keychain is a service on the session bus.
// - `fetchCLI` reads with that sign-in; `fetchWeb` through the signed-in vendor web session and
//   fails with `needsLogin` when the session is not signed in. A snapshot has the backend's tool,
//   the source `cli` or `web`, and `fetchedAt` = when the answer was read; it may hold any
//   number of windows, none included.
// - Failures are AIUsageError values where a case fits; transport failures pass through.
class AIUsageBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual AITool tool() const = 0;
    virtual void hasCLICredentials(std::function<void(bool)> done) = 0;
    virtual void fetchCLI(AIUsageFetchDone done) = 0;
    virtual void fetchWeb(AIWebSession &session, AIUsageFetchDone done) = 0;
};
