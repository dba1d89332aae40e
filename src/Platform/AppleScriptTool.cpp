/*
 * Resolves the AppleScript runner's path: a process-wide setting first, then the environment
 * variable, then the built-in default, checked again on every call.
 */
#include "Platform/AppleScriptTool.h"

#include <QtGlobal>

namespace {
QString &configuredPath()
{
    static QString path;
    return path;
}
} // namespace

QString AppleScriptTool::path()
{
    if (!configuredPath().isEmpty())
        return configuredPath();
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QString::fromLatin1(defaultPath);
}

void AppleScriptTool::setPath(const QString &path)
{
    configuredPath() = path;
}
