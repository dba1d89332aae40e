#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The system's script tool: runs `script` with `arguments` through the tool at
// AppleScriptTool::path() and answers (exit status, standard error as UTF-8) on the main thread,
// exactly once. The tool gets "-e", the script, "--", then the arguments, so an argument that
// starts with "-" stays an argument. Standard output is thrown away. A tool that cannot start
// answers status -1 with the reason; one that crashes answers -1 too, never a success.
using OSAScriptAnswer = std::function<void(int status, const QString &errorText)>;
void runOSAScript(const QString &script, const QStringList &arguments, OSAScriptAnswer answer);
