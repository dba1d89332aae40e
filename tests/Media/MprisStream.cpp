/*
 * Runs the adapter's "stream" verb on a private bus, keeps only its first line that contains
 * "type", then kills the process. When asked, it also returns what the process wrote to stderr.
 */
#include "MprisStream.h"

#include "Media/SystemNowPlaying.h"
#include "PrivateBus.h"

#include <QProcess>
#include <QStringList>

QString firstMprisStreamLine(const PrivateBus &bus, QString *errors)
{
    const SystemNowPlaying::Adapter adapter = SystemNowPlaying::mprisAdapter();
    QProcess stream;
    stream.setProcessEnvironment(bus.environment());
    stream.start(adapter.program, adapter.arguments + QStringList{"stream", "--no-diff", "--micros", "--debounce=150"});
    const QString line = waitForLine(stream, QStringLiteral("\"type\""));
    stream.kill();
    stream.waitForFinished();
    // Stderr is read only after the process has ended, so it holds everything the adapter wrote.
    if (errors)
        *errors = QString::fromUtf8(stream.readAllStandardError());
    return line;
}
