#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of a developer tool we build (tools/<name>), as a reviewer would run it: a child
// process awaited on its exit.
struct ToolRun
{
    int exitCode = -1; // -1 when the tool is missing, crashed or did not finish in time
    QByteArray output;
    QByteArray errors;

    QString outputText() const { return QString::fromUtf8(output); }
    QString errorText() const { return QString::fromUtf8(errors); }
};

// The path of the built tool `name`.
QString builtToolPath(const QString &name);

// Runs the built tool `name` with `arguments` and waits at most `timeoutMs` for it to finish.
ToolRun runBuiltTool(const QString &name, const QStringList &arguments, int timeoutMs = 60000);
