// From a change of the output volume on the sound server to the notch's HUD frame, on real time:
// a second client of a private PulseAudio server sets the default output's volume (as the
// desktop's volume keys or pactl do), the application's connection hears the server's change
// event, reads the output, and the change HUD asks the notch model for the volume HUD; the frame
// is the model's render state at that moment, which already places the HUD's drop. Each
// iteration's time is the latency from the moment the other client sent the change; the goal is
// well under 100 ms. "frame_us" is the render state's own cost at the request.
#include "BenchNotch.h"
#include "Controller/SystemChangeHud.h"
#include "Media/OutputVolume.h"
#include "Media/PulseAudio.h"
#include "Notch/Core/NotchHUD.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

double monotonicNow()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// tests/fixtures/pulseaudio/private-pulseaudio in a folder of its own.
class PrivatePulse
{
public:
    PrivatePulse()
    {
        const QString script =
            QStringLiteral(QUILL_SOURCE_DIR "/tests/fixtures/pulseaudio/private-pulseaudio");
        m_server.start(script, {m_dir.path()});
        QDeadlineTimer deadline(20000);
        QByteArray log;
        while (!log.contains("Daemon startup complete.") && m_server.state() != QProcess::NotRunning
               && !deadline.hasExpired()) {
            m_server.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
            log += m_server.readAllStandardError();
        }
        m_ready = log.contains("Daemon startup complete.");
    }
    ~PrivatePulse()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }
    bool ready() const { return m_ready; }
    QString address() const { return QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native")); }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    bool m_ready = false;
};

void changeToHudFrame(benchmark::State &state)
{
    PrivatePulse server;
    if (!server.ready()) {
        state.SkipWithError("the private PulseAudio server did not start");
        return;
    }
    qputenv("PULSE_SERVER", server.address().toUtf8());
    BenchNotch notch;
    PulseOutputVolume output;
    PulseAudio desktop; // the other program that changes the volume
    SystemChangeHud changes(*notch.model->hud(), notch.scheduler.clock(), [] { return true; });
    output.onReading = [&](const std::optional<OutputVolume::Reading> &reading, bool fresh) {
        changes.volumeRead(reading, fresh);
    };
    output.watch();

    int frames = 0;
    double framedAt = 0;
    double frameCost = 0;
    QObject::connect(notch.model->hud(), &NotchHUD::targetLevelChanged, [&] {
        const double start = monotonicNow();
        const NotchRenderState frame = notch.model->renderState(notch.now());
        framedAt = monotonicNow();
        frameCost += framedAt - start;
        benchmark::DoNotOptimize(frame.hudRect);
        ++frames;
    });
    // The first reading is only recorded.
    QElapsedTimer guard;
    guard.start();
    while (!output.settable() && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    double worst = 0;
    int step = 0;
    for (auto _ : state) {
        const int before = frames;
        const double sent = monotonicNow();
        desktop.setOutputVolume(++step % 2 ? 0.3 : 0.6);
        guard.restart();
        while (frames == before && guard.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (frames == before) {
            state.SkipWithError("no HUD within 5 s");
            break;
        }
        const double latency = framedAt - sent;
        worst = std::max(worst, latency);
        state.SetIterationTime(latency);
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["frame_us"] = frames ? frameCost / frames * 1e6 : 0;
    qunsetenv("PULSE_SERVER");
}

} // namespace

BENCHMARK(changeToHudFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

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
