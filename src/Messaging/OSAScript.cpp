/*
 * Runs a script through the system's script tool as a child process and turns its end into one
 * answer of status and error text; the process object is deleted later, once answered.
 */
#include "Messaging/OSAScript.h"

#include "Platform/AppleScriptTool.h"

#include <QProcess>
#include <QStringDecoder>
#include <memory>

namespace {

QString osaScriptErrorText(const QByteArray &bytes)
{
    // Error output that is not valid UTF-8 becomes an empty text rather than a garbled one.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return decoder.hasError() ? QString() : text;
}

} // namespace

void runOSAScript(const QString &script, const QStringList &arguments, OSAScriptAnswer answer)
{
    auto *process = new QProcess;
    // The flag shared by both handlers makes any second end report do nothing, so the answer runs
    // at most once.
    auto answered = std::make_shared<bool>(false);
    auto finish = [process, answered, answer = std::move(answer)](int status, const QString &text) {
        if (*answered)
            return;
        *answered = true;
        process->deleteLater();
        if (answer)
            answer(status, text);
    };
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process, [process, finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(-1, process->errorString());
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, finish](int exitCode, QProcess::ExitStatus exitStatus) {
                         const QString text = osaScriptErrorText(process->readAllStandardError());
                         // A crash never reports success: status −1 with the tool's error text, or
                         // the process's own error description when that text is empty.
                         if (exitStatus == QProcess::CrashExit)
                             finish(-1, text.isEmpty() ? process->errorString() : text);
                         else
                             finish(exitCode, text);
                     });
    QStringList argv{QStringLiteral("-e"), script, QStringLiteral("--")};
    argv += arguments;
    process->start(AppleScriptTool::path(), argv);
}
