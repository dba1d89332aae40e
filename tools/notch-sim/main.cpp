// notch-sim: runs a notch scenario on a virtual clock and prints what the notch model does,
// one JSON line per event. `notch-sim --help` documents the scenario format.
#include "sim/Scenario.h"
#include "sim/ScenarioRunner.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char *usage = "usage: notch-sim [--render SECONDS]... SCENARIO.json\n"
                    "       notch-sim --help\n";

} // namespace

int main(int argc, char *argv[])
{
    // The card sizes measure text, which needs a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QString path;
    std::vector<double> renderTimes;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out << usage << "\nRuns the scenario against the real notch model on a virtual clock and prints\n"
                << "one JSON line per event. --render adds a render-state line at that time.\n\n"
                << Scenario::formatHelp();
            return 0;
        }
        if (arg == QLatin1String("--render") && i + 1 < args.size()) {
            bool ok = false;
            const double t = args[++i].toDouble(&ok);
            // toDouble reads "nan" and "inf" too; a NaN would pass the range test and sort anywhere.
            if (!ok || !std::isfinite(t) || t < 0 || t > Scenario::maxDuration) {
                err << "notch-sim: --render takes seconds between 0 and " << Scenario::maxDuration << "\n";
                return 2;
            }
            renderTimes.push_back(t);
        } else if (!arg.startsWith(QLatin1Char('-')) && path.isEmpty()) {
            path = arg;
        } else {
            err << usage;
            return 2;
        }
    }
    if (path.isEmpty()) {
        err << usage;
        return 2;
    }

    QString error;
    std::optional<Scenario> scenario = Scenario::load(path, &error);
    if (!scenario) {
        err << "notch-sim: " << error << "\n";
        return 2;
    }
    scenario->renderTimes.insert(scenario->renderTimes.end(), renderTimes.begin(), renderTimes.end());
    std::sort(scenario->renderTimes.begin(), scenario->renderTimes.end());

    ScenarioRunner runner(std::move(*scenario));
    runner.onLine = [](const QByteArray &line) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fputc('\n', stdout);
    };
    runner.run();
    std::fflush(stdout);
    return 0;
}
