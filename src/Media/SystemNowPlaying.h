#pragma once

#include "Media/NowPlayingLine.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <optional>

#include "Support/Scheduler.h"

// Runs the now-playing adapter, a child process that streams what every player other than
// Spotify plays as one JSON object per line, and hands each report to the owner.
//
// Contract:
// - Main thread. The owner sets onUpdate, clears `stopped` and calls start() once; from then on
//   the adapter runs for the life of the object: an exit reports "nothing plays" and relaunches
//   3 s later; a fifth start attempt within 60 s is refused and retried after 300 s.
// - onUpdate(item, image) follows every data line that yields an item (also a repeated one),
//   onUpdate(nullopt, {}) every line that yields nothing usable and every exit, in the order the
//   lines came. Lines are read (and their covers decoded) on a worker, so an update comes a
//   moment after its line, never during it.
// - An adapter that writes nothing for `silenceLimit` seconds (a running one writes at least
//   every 10 s) is taken as stuck: it is killed, and its exit is handled as any other.
// - send(), raisePlayer() and seek() run one short adapter command and neither wait for it nor
//   report.
// - The adapter is the program and leading arguments of `Adapter`; "stream …", "send N [PLAYER]",
//   "raise [PLAYER]" or "seek PLAYER TRACK MICROS" follow.
class SystemNowPlaying : public QObject
{
    Q_OBJECT
public:
    enum class Command { play = 0, pause = 1, togglePlayPause = 2, nextTrack = 4, previousTrack = 5 };

    struct Adapter
    {
        QString program;       // empty: the adapter is not part of this build
        QStringList arguments; // before "stream …" or "send N"
    };

    // The MPRIS adapter this application ships (run by the system's python3).
    static Adapter mprisAdapter();

    static constexpr double silenceLimit = 35;

    SystemNowPlaying(Scheduler &scheduler, Adapter adapter, QObject *parent = nullptr);
    ~SystemNowPlaying() override;

    std::function<void(const std::optional<NowPlayingItem> &item, const QImage &image)> onUpdate;
    bool stopped = true;

    void start();
    // `player` is the bus name of the player whose track is on show; empty: the adapter's choice.
    void send(Command command, const QString &player = {}) const;
    // Brings the player's window forward ("raise"), without waiting; only for a player that said
    // it can.
    void raisePlayer(const QString &player = {}) const;
    // Moves `player` to `seconds` into its track `trackId` ("seek"), without waiting; the adapter
    // does nothing for a player that does not say it can seek.
    void seek(const QString &player, const QString &trackId, double seconds) const;
    // One-line state for the diagnostics report.
    QString status() const { return m_status; }
    bool isRunning() const { return m_process != nullptr; }

    // Cuts the stream into lines at 0x0A; an unterminated remainder past `limit` is dropped.
    static QList<QByteArray> takeLines(QByteArray &buffer, const QByteArray &chunk, qsizetype limit = 16'000'000);
    // The status text of an exit: code and the trimmed start of the error tail.
    static QString exitStatusText(int code, const QByteArray &errorTail);

private:
    void readOutput();
    void readErrors();
    void processEnded(int code);
    void apply(const NowPlayingLine &parsed);
    void watchSilence();
    // Runs `job` on the line worker, after every line before it.
    void queue(std::function<void()> job);

    Scheduler &m_scheduler;
    Adapter m_adapter;
    QString m_status = QStringLiteral("spento");
    QProcess *m_process = nullptr;
    QString m_lastKey;
    std::optional<qint64> m_lastArtworkID;
    QList<double> m_starts;
    QByteArray m_buffer;
    QByteArray m_errorTail;
    TimerId m_silence = 0;
    // One thread: lines are parsed in the order they came.
    QThreadPool m_lines;
};
