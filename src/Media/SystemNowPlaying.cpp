/*
 * Keeps one adapter process streaming now-playing reports and turns its output into onUpdate calls
 * on the main thread. start() launches it with a silence watch that each output chunk re-arms;
 * readOutput splits chunks with takeLines and parses each line on a one-thread pool, posting the
 * result back for apply. When the process finishes, processEnded queues a final empty update
 * behind pending lines and relaunches, while start() refuses bursts of launches. send(),
 * raisePlayer() and seek() launch separate detached runs.
 */
#include "Media/SystemNowPlaying.h"

#include "Media/MprisAdapterScript.h"
#include "Support/Scheduler.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcNowPlaying, "quillanthor.media.nowplaying", QtWarningMsg)

namespace {

// A launch that makes five within the last 60 s is refused, and the history is cleared for a retry
// 300 s later.
constexpr double kGuardWindow = 60.0;
constexpr int kMaxStartsInWindow = 5;
constexpr double kRefusedPause = 300.0;
constexpr double kRelaunchDelay = 3.0;
// Only the last 2048 bytes of standard error are kept; at most 160 characters of them reach the
// status text.
constexpr qsizetype kErrorTailBytes = 2048;
constexpr int kExitTextChars = 160;
const QStringList kStreamArguments{QStringLiteral("stream"), QStringLiteral("--no-diff"), QStringLiteral("--micros"),
                                   QStringLiteral("--debounce=150")};

} // namespace

// Empty when the interpreter is not executable there; start() then only sets a status and the
// command methods return at once.
SystemNowPlaying::Adapter SystemNowPlaying::mprisAdapter()
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable())
        return {};
    return {python, {QStringLiteral("-c"), QString::fromUtf8(MprisAdapterScript::source())}};
}

SystemNowPlaying::SystemNowPlaying(Scheduler &scheduler, Adapter adapter, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_adapter(std::move(adapter))
{
    m_lines.setMaxThreadCount(1);
}

SystemNowPlaying::~SystemNowPlaying()
{
    // Jobs not yet begun are dropped and the running one is awaited; callbacks already posted find
    // their QPointer null.
    m_lines.clear();
    m_lines.waitForDone();
    // The silence watch has this object as its context, so it dies with it; the scheduler may
    // already be gone here (tests tear it down first).
    if (m_process) {
        // Disconnected first so the kill cannot reach processEnded and schedule a relaunch for a
        // dying object.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

// Example: buffer "ab" plus chunk "c\n\nde" yields ["abc"], skips the empty line and keeps "de"
// for the next chunk; a remainder over `limit` is cleared so the buffer stays bounded.
QList<QByteArray> SystemNowPlaying::takeLines(QByteArray &buffer, const QByteArray &chunk, qsizetype limit)
{
    buffer.append(chunk);
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (qsizetype end = buffer.indexOf('\n'); end >= 0; end = buffer.indexOf('\n', from)) {
        if (end > from)
            lines << buffer.mid(from, end - from);
        from = end + 1;
    }
    buffer.remove(0, from);
    if (buffer.size() > limit)
        buffer.clear();
    return lines;
}

QString SystemNowPlaying::exitStatusText(int code, const QByteArray &errorTail)
{
    QString text = QStringLiteral("adattatore chiuso (codice %1)").arg(code);
    QString errors = QString::fromUtf8(errorTail);
    // Text that is not valid UTF-8 decodes with replacement characters and is dropped whole; code
    // 1 with tail "  boom\n" gives "adattatore chiuso (codice 1): boom".
    if (errors.contains(QChar::ReplacementCharacter))
        errors.clear();
    errors = errors.trimmed();
    if (!errors.isEmpty())
        text += QStringLiteral(": ") + errors.left(kExitTextChars);
    return text;
}

void SystemNowPlaying::start()
{
    // While a process lives, or once the owner sets `stopped`, the call does nothing, so a timer
    // firing late cannot start a second adapter.
    if (stopped || m_process)
        return;
    if (m_adapter.program.isEmpty()) {
        m_status = QStringLiteral("adattatore non incluso nell'app (fase di build MediaRemoteAdapter)");
        return;
    }
    const double now = m_scheduler.uptime();
    // This attempt counts before the check: starts at 0, 3, 6 and 9 s, then one at 12 s, make five
    // and it is refused; a start 60 s or older drops out.
    m_starts.removeIf([now](double t) { return now - t >= kGuardWindow; });
    m_starts << now;
    if (m_starts.size() >= kMaxStartsInWindow) {
        m_status = QStringLiteral("l'adattatore si chiude subito: riprovo tra 5 minuti");
        m_scheduler.after(kRefusedPause, this, [this] {
            m_starts.clear();
            start();
        });
        return;
    }

    auto *process = new QProcess(this);
    m_buffer.clear();
    m_errorTail.clear();
    connect(process, &QProcess::readyReadStandardOutput, this, &SystemNowPlaying::readOutput);
    connect(process, &QProcess::readyReadStandardError, this, &SystemNowPlaying::readErrors);
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus) {
        // A process no longer current is ignored; output and errors are drained first so its last
        // lines and error text count.
        if (process != m_process)
            return;
        readOutput();
        readErrors();
        processEnded(code);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || process != m_process)
            return;
        m_status = QStringLiteral("non avviato: ") + process->errorString();
        m_process = nullptr;
        process->deleteLater();
    });
    // Set before start() so signals from the launch pass the identity checks.
    m_process = process;
    m_status = QStringLiteral("in ascolto");
    QStringList arguments = m_adapter.arguments + kStreamArguments;
    // The adapter's own account of what it asks and hears, only where it is logged.
    if (lcNowPlaying().isDebugEnabled())
        arguments << QStringLiteral("--verbose");
    qCDebug(lcNowPlaying) << "adapter started";
    process->start(m_adapter.program, arguments);
    watchSilence();
}

void SystemNowPlaying::watchSilence()
{
    // Cancelling first keeps one watch, so each output chunk moves the deadline 35 s on.
    m_scheduler.cancel(m_silence);
    m_silence = m_scheduler.after(silenceLimit, this, [this] {
        m_silence = 0;
        if (!m_process)
            return;
        // Blocked on something it reads, or on a peer: nothing else brings it back.
        qCWarning(lcNowPlaying) << "adapter silent for" << silenceLimit << "s: restarted";
        // Replaces the error tail so the exit status names the silence; the kill then ends in
        // finished and the usual relaunch.
        m_errorTail = QByteArrayLiteral("non risponde");
        m_process->kill();
    });
}

void SystemNowPlaying::queue(std::function<void()> job)
{
    // With one thread, jobs run one after another in queue order; processEnded relies on that.
    m_lines.start(std::move(job));
}

void SystemNowPlaying::send(Command command, const QString &player) const
{
    if (m_adapter.program.isEmpty())
        return;
    // For example nextTrack to a player appends "send 4 PLAYER" to the adapter's arguments; an
    // empty player is left out.
    QStringList arguments = m_adapter.arguments + QStringList{QStringLiteral("send"), QString::number(int(command))};
    if (!player.isEmpty())
        arguments << player;
    if (!QProcess::startDetached(m_adapter.program, arguments))
        qCDebug(lcNowPlaying) << "adapter command not launched";
}

void SystemNowPlaying::raisePlayer(const QString &player) const
{
    if (m_adapter.program.isEmpty())
        return;
    QStringList arguments = m_adapter.arguments + QStringList{QStringLiteral("raise")};
    if (!player.isEmpty())
        arguments << player;
    if (!QProcess::startDetached(m_adapter.program, arguments))
        qCDebug(lcNowPlaying) << "adapter raise not launched";
}

void SystemNowPlaying::seek(const QString &player, const QString &trackId, double seconds) const
{
    if (m_adapter.program.isEmpty() || player.isEmpty() || trackId.isEmpty())
        return;
    // Negative seconds become 0; 12.3456789 s rounds to 12345679 microseconds.
    const qint64 micros = std::llround(std::max(seconds, 0.0) * 1e6);
    const QStringList arguments =
        m_adapter.arguments + QStringList{QStringLiteral("seek"), player, trackId, QString::number(micros)};
    if (!QProcess::startDetached(m_adapter.program, arguments))
        qCDebug(lcNowPlaying) << "adapter seek not launched";
}

void SystemNowPlaying::readOutput()
{
    if (!m_process)
        return;
    const QByteArray chunk = m_process->readAllStandardOutput();
    if (chunk.isEmpty())
        return;
    watchSilence();
    // Taken once on the main thread, so every line of a chunk is parsed with the same time.
    const double now = m_scheduler.now().seconds();
    QPointer<SystemNowPlaying> self(this);
    for (const QByteArray &line : takeLines(m_buffer, chunk)) {
        // A line may carry a cover of megabytes: read and decoded away from the main thread.
        queue([self, line, now] {
            const QString own; // our own media is "app.quillanthor"
            NowPlayingLine parsed = NowPlayingLine::parse(line, now, own);
            if (parsed.kind == NowPlayingLine::Kind::ignored) {
                qCDebug(lcNowPlaying).noquote() << "adapter:" << QString::fromUtf8(line.left(400));
                return;
            }
            // Posted to the application object so apply runs on the main thread, only if this
            // object still exists.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, parsed = std::move(parsed)] {
                    if (self)
                        self->apply(parsed);
                },
                Qt::QueuedConnection);
        });
    }
}

void SystemNowPlaying::readErrors()
{
    if (!m_process)
        return;
    m_errorTail.append(m_process->readAllStandardError());
    if (m_errorTail.size() > kErrorTailBytes)
        m_errorTail = m_errorTail.right(kErrorTailBytes);
}

void SystemNowPlaying::apply(const NowPlayingLine &parsed)
{
    switch (parsed.kind) {
    case NowPlayingLine::Kind::ignored:
        return;
    case NowPlayingLine::Kind::nothing:
        qCDebug(lcNowPlaying) << "nothing plays";
        if (onUpdate)
            onUpdate(std::nullopt, {});
        return;
    case NowPlayingLine::Kind::item:
        qCDebug(lcNowPlaying) << "plays" << parsed.item.title << "from" << parsed.item.player
                              << (parsed.item.playing ? "playing" : "not playing");
        // Every item, repeats included, updates the status and reaches onUpdate.
        m_status = QStringLiteral("in ascolto · ultima app: ") + parsed.item.bundleID;
        if (parsed.item.key() != m_lastKey || parsed.item.artworkID != m_lastArtworkID) {
            m_lastKey = parsed.item.key();
            m_lastArtworkID = parsed.item.artworkID;
        }
        if (onUpdate)
            onUpdate(parsed.item, parsed.image);
        return;
    }
}

void SystemNowPlaying::processEnded(int code)
{
    // deleteLater, since this runs inside the process's own finished signal.
    m_process->deleteLater();
    m_process = nullptr;
    m_scheduler.cancel(m_silence);
    m_silence = 0;
    m_status = exitStatusText(code, m_errorTail);
    qCDebug(lcNowPlaying) << m_status;
    // After the lines still being read, so the exit is the last word.
    QPointer<SystemNowPlaying> self(this);
    // Queued behind the pending line jobs, so the empty update follows every report of the ended
    // process.
    queue([self] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self && self->onUpdate)
                    self->onUpdate(std::nullopt, {});
            },
            Qt::QueuedConnection);
    });
    // Goes through start(), so `stopped` and the launch guard still apply.
    m_scheduler.after(kRelaunchDelay, this, [this] { start(); });
}
