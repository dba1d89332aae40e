#include "Notifications/AppleScriptRun.h"

#include "Platform/AppleScriptTool.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QStringDecoder>
#include <memory>

Q_LOGGING_CATEGORY(lcAppleScript, "quillanthor.notifications.applescript", QtWarningMsg)

namespace {

struct ScriptRun
{
    QByteArray errorBytes;
    bool truncated = false;
    bool answered = false;
    TimerId timeout = 0;
};

// Bytes cut at the limit may end inside a character: the cut one is dropped, not the whole text.
QByteArray withoutPartialCharacter(const QByteArray &bytes)
{
    qsizetype end = bytes.size();
    qsizetype back = 0;
    while (end > 0 && back < 4 && (quint8(bytes[end - 1]) & 0xC0) == 0x80) {
        --end;
        ++back;
    }
    if (end > 0 && quint8(bytes[end - 1]) >= 0xC0)
        --end;
    else if (back > 0)
        end += back; // continuation bytes without a lead byte: left for the decoder to refuse
    return bytes.left(end);
}

QString utf8OrEmpty(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

void keepErrorOutput(QProcess *process, ScriptRun &run)
{
    const QByteArray chunk = process->readAllStandardError();
    const qsizetype room = osaErrorLimit - run.errorBytes.size();
    if (chunk.size() > room) {
        run.errorBytes.append(chunk.left(std::max<qsizetype>(room, 0)));
        run.truncated = true;
    } else {
        run.errorBytes.append(chunk);
    }
}

} // namespace

void runOSA(const QString &script, const QStringList &arguments, QObject *context,
            std::function<void(const OSAResult &)> done, Scheduler &scheduler)
{
    auto run = std::make_shared<ScriptRun>();
    const QPointer<QObject> owner(context);
    const bool hasOwner = context != nullptr;
    // The application owns the run until its end frees it: a runner still ending when the
    // application quits (one just killed, say) is ended and freed with it, not left behind.
    auto *process = new QProcess(QCoreApplication::instance());

    auto answer = [run, owner, hasOwner, done = std::move(done), &scheduler](const OSAResult &result) {
        if (run->answered)
            return;
        run->answered = true;
        scheduler.cancel(run->timeout);
        // A launch can fail inside start(): the answer always comes from the event loop.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [owner, hasOwner, done, result] {
                if (!hasOwner || owner)
                    done(result);
            },
            Qt::QueuedConnection);
    };

    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::readyReadStandardError, process,
                     [process, run] { keepErrorOutput(process, *run); });
    QObject::connect(process, &QProcess::finished, process, [process, run, answer](int exitCode, QProcess::ExitStatus) {
        keepErrorOutput(process, *run);
        const QByteArray bytes = run->truncated ? withoutPartialCharacter(run->errorBytes) : run->errorBytes;
        answer({exitCode, utf8OrEmpty(bytes)});
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        answer({-1, process->errorString()});
        process->deleteLater();
    });
    run->timeout = scheduler.after(osaTimeoutSeconds, process, [process, answer] {
        qCWarning(lcAppleScript) << "script runner still busy after" << osaTimeoutSeconds << "s: ended";
        answer({-1, QCoreApplication::translate("AppleScriptRun", "nessuna risposta dopo 10 s")});
        process->kill(); // its end still arrives and frees it
    });
    process->start(AppleScriptTool::path(), QStringList{QStringLiteral("-e"), script} + arguments);
}
