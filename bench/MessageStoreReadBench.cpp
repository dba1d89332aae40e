// One direct read (open, query, close) of each store the message reader knows, on stores of
// 100,000 messages built in the real schemas by tests/tools/message_store_sim.py.
//
// "with_baseline": the baseline sits 10 rows below the top, as after a start that could read the
// store; the newest rows are new. "no_baseline": the store could not be read at start, so the
// query starts from row 0; for Messages this is the worst case, a walk over every row whose date
// is checked because fewer than 20 rows are recent. Rows once returned are marked shown, so
// later iterations find nothing new, but run the same open, query and close.
#include "Notifications/AppMessageReader.h"
#include "Platform/HomePaths.h"
#include "Support/Date.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int storeSize = 100000;
constexpr int newRows = 10;

double now2001()
{
    using namespace std::chrono;
    return Date::fromUnix(duration<double>(system_clock::now().time_since_epoch()).count()).seconds();
}

QString toolPath()
{
    return QStringLiteral(QUILL_SOURCE_DIR "/tests/tools/message_store_sim.py");
}

bool build(const QJsonObject &command)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral("/usr/bin/python3"),
               {toolPath(), QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact))});
    const bool finished = tool.waitForFinished(300000);
    if (!finished || tool.exitCode() != 0)
        std::fprintf(stderr, "fixture tool failed: %s\n", qPrintable(tool.errorString()));
    return finished && tool.exitCode() == 0;
}

QJsonObject bulk(int count, int recent, double date, double recentDate)
{
    return {{"count", count}, {"recent", recent}, {"date", date}, {"recent_date", recentDate}};
}

// A home with the three stores: 99,990 old rows, then (after the baselines) 10 new ones.
struct Home
{
    QTemporaryDir folder;
    std::unique_ptr<AppMessageReader> withBaseline;
    bool ready = false;

    Home()
    {
        HomePaths::shared().setHome(folder.path());
        const double now = now2001();
        const QString mail = folder.filePath(QStringLiteral("Library/Mail/V10/MailData/Envelope Index"));
        const QString outlook = folder.filePath(QStringLiteral(
            "Library/Group Containers/UBF8T346G9.Office/Outlook/Outlook 15 Profiles/Main Profile/Data/Outlook.sqlite"));
        const int old = storeSize - newRows;
        ready = build({{"cmd", "messages"},
                       {"path", AppMessageReader::messagesStorePath()},
                       {"bulk", bulk(old, 0, now - 86400, now)}})
            && build({{"cmd", "mail"}, {"path", mail}, {"bulk", bulk(old, 0, Date(now - 86400).toUnix(), 0)}})
            && build({{"cmd", "outlook"}, {"path", outlook}, {"bulk", bulk(old, 0, 0, 0)}});
        withBaseline = std::make_unique<AppMessageReader>();
        withBaseline->prepareBaselines();
        // New messages are dated an hour ahead so that the 20 s window keeps them for the whole
        // run; new mails are dated now, inside Mail's 10 minutes.
        ready = ready
            && build({{"cmd", "messages"},
                      {"path", AppMessageReader::messagesStorePath()},
                      {"append", true},
                      {"bulk", bulk(newRows, newRows, now, now + 3600)}})
            && build({{"cmd", "mail"},
                      {"path", mail},
                      {"append", true},
                      {"bulk", bulk(newRows, newRows, 0, Date(now).toUnix())}})
            && build({{"cmd", "outlook"}, {"path", outlook}, {"append", true}, {"bulk", bulk(newRows, newRows, 0, 0)}});
    }
};

Home &home()
{
    static Home shared;
    return shared;
}

using Read = std::optional<AppMessageReader::Result> (AppMessageReader::*)(const QString &);

void runReads(benchmark::State &state, Read read, const QString &bundleIdentifier, bool baseline)
{
    Home &h = home();
    if (!h.ready) {
        state.SkipWithError("the fixture stores could not be built");
        return;
    }
    AppMessageReader fresh;
    AppMessageReader &reader = baseline ? *h.withBaseline : fresh;
    for (auto _ : state)
        benchmark::DoNotOptimize((reader.*read)(bundleIdentifier));
}

void readMessages(benchmark::State &state, bool baseline)
{
    runReads(state, &AppMessageReader::readMessages, QStringLiteral("com.apple.MobileSMS"), baseline);
}

void readMail(benchmark::State &state, bool baseline)
{
    runReads(state, &AppMessageReader::readMail, QStringLiteral("com.apple.mail"), baseline);
}

void readOutlook(benchmark::State &state, bool baseline)
{
    runReads(state, &AppMessageReader::readOutlook, QStringLiteral("com.microsoft.Outlook"), baseline);
}

} // namespace

BENCHMARK_CAPTURE(readMessages, with_baseline, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readMessages, no_baseline, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readMail, with_baseline, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readMail, no_baseline, false)->Unit(benchmark::kMicrosecond);
// Outlook without a baseline only takes it: its reads always run with one.
BENCHMARK_CAPTURE(readOutlook, with_baseline, true)->Unit(benchmark::kMicrosecond);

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
