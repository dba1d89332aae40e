// From a notification row's commit to the reader's callback, on real time: the simulator (a
// separate process, as the notification daemon is) commits one row to a Notification Center
// database in WAL mode, and the reader, with its file events and its 1 s poll running on Qt
// timers, hands the card over. Each iteration's time is that latency, measured against the
// commit time the simulator reports; the target is well under the 1 s poll.
//
// "file_events" watches the files as the application does; "poll_only" shows the same road with
// the file events dropped, where only the 1 s timer finds the row.
#include "Notifications/NotificationWatcher.h"
#include "Platform/HomePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

double unixNow()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

QString simulatorPath()
{
    return QStringLiteral(QUILL_SOURCE_DIR "/tests/tools/notification_db_sim.py");
}

// The simulator in serve mode: one JSON command per line, one JSON answer per line.
class Simulator
{
public:
    explicit Simulator(const QString &database)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"), {simulatorPath(), database, QStringLiteral("--serve")});
        m_process.waitForStarted();
    }
    ~Simulator()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(5000);
    }
    QJsonObject run(const QJsonObject &command)
    {
        m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }

private:
    QProcess m_process;
};

void commitToCallback(benchmark::State &state)
{
    const bool fileEvents = state.range(0) != 0;
    QTemporaryDir home;
    HomePaths::shared().setHome(home.path());
    const QString database = home.path() + QStringLiteral("/Library/Group Containers/group.com.apple.usernoted/db2/db");
    QDir().mkpath(QFileInfo(database).path());

    Simulator simulator(database);
    simulator.run({{"cmd", "create"}});
    simulator.run({{"cmd", "insert"}, {"app", "com.example.chat"}, {"title", "prima"}, {"body", "riga"}});

    NotificationWatcher watcher;
    int delivered = 0;
    double deliveredAt = 0;
    watcher.onNotification = [&](const NotchNotification &) {
        ++delivered;
        deliveredAt = unixNow();
    };
    watcher.setWantsRunning(true);
    watcher.start();
    if (!fileEvents) {
        // The file watchers are children of the reader; dropping them leaves only the timer.
        for (QObject *child : watcher.children())
            delete child;
    }
    if (!watcher.isRunning()) {
        state.SkipWithError("the reader did not open the database");
        return;
    }

    int row = 0;
    double worst = 0;
    for (auto _ : state) {
        const int before = delivered;
        const QJsonObject answer = simulator.run({{"cmd", "insert"},
                                                  {"app", "com.example.chat"},
                                                  {"title", QStringLiteral("Messaggio %1").arg(++row)},
                                                  {"body", "testo"}});
        const double committed = answer.value(QStringLiteral("commit")).toDouble();
        QElapsedTimer guard;
        guard.start();
        while (delivered == before && guard.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (delivered == before) {
            state.SkipWithError("no callback within 5 s");
            break;
        }
        const double latency = deliveredAt - committed;
        worst = std::max(worst, latency);
        state.SetIterationTime(latency);
    }
    state.counters["worst_ms"] = worst * 1000;
    watcher.stop();
    HomePaths::shared().reset();
}

} // namespace

BENCHMARK(commitToCallback)
    ->Arg(1)
    ->Name("commitToCallback/file_events")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(commitToCallback)
    ->Arg(0)
    ->Name("commitToCallback/poll_only")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
