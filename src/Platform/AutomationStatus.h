#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

class Defaults;

// Whether the user lets this program drive another application by script, as the settings'
// permission probes read it: "automationStatus." + the application's bundle identifier.
namespace AutomationStatus {

inline const QString keyPrefix = QStringLiteral("automationStatus.");
// The script error number of a refused automation.
constexpr int notAllowed = -1743;
inline const QString errorNumberKey = QStringLiteral("NSAppleScriptErrorNumber");

// The error information of a refused run.
inline QVariantMap refusedError()
{
    return {{errorNumberKey, notAllowed}};
}

} // namespace AutomationStatus

// Remembers the outcome of a script run that drove `bundleIdentifier`: no error stores true; an
// error whose "NSAppleScriptErrorNumber" is the integer −1743 (not allowed) stores false; any
// other error leaves the record as it was.
void recordAutomationStatus(Defaults &defaults, const QString &bundleIdentifier,
                            const std::optional<QVariantMap> &error);
