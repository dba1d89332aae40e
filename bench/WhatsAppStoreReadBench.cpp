// One WhatsApp read (open, query, names, reply number, close) on a message store of 100,000
// messages and an address book of 5,000 contacts, built in the real schemas by
// tests/tools/message_store_sim.py.
//
// The newest 10 messages are new, in a one-to-one chat known only by its LID, so the reply
// number comes from the address book. Every iteration uses a new reader, which has no baseline:
// the query walks the store down to its oldest row, the worst case.
// "first_read": the address book is loaded inside the read. "names_cached": it was loaded before.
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
constexpr int contacts = 5000;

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

struct Home
{
    QTemporaryDir folder;
    bool ready = false;

    Home()
    {
        HomePaths::shared().setHome(folder.path());
        const double now = now2001();
        // The fixture tool's bulk contact 42 has this LID and the number 393470000042.
        const QJsonObject chat{{"pk", 1}, {"jid", "880000000000042@lid"}, {"name", "Contatto 42"}, {"type", 0}};
        // New messages are dated an hour ahead so that the 20 s window keeps them for the run.
        const QJsonObject bulk{
            {"count", storeSize}, {"recent", newRows}, {"date", now - 86400}, {"recent_date", now + 3600}, {"chat", 1}};
        ready = build({{"cmd", "whatsapp"},
                       {"path", AppMessageReader::whatsAppStorePath()},
                       {"chats", QJsonArray{chat}},
                       {"bulk", bulk}})
            && build({{"cmd", "contacts"},
                      {"path", AppMessageReader::whatsAppContactsPath()},
                      {"bulk", QJsonObject{{"count", contacts}}}});
    }
};

Home &home()
{
    static Home shared;
    return shared;
}

void readWhatsApp(benchmark::State &state, bool namesLoaded)
{
    if (!home().ready) {
        state.SkipWithError("the fixture stores could not be built");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto reader = std::make_unique<AppMessageReader>();
        if (namesLoaded)
            reader->loadSavedNames();
        state.ResumeTiming();
        const std::optional<AppMessageReader::Result> result =
            reader->readWhatsApp(QStringLiteral("net.whatsapp.WhatsApp"));
        // The fixture marks every seventh message as sent by the user: 8 of the 10 are new.
        if (!result || result->count != newRows - 2 || !result->notification.reply) {
            std::fprintf(stderr, "%s\n", qPrintable(reader->diagnosticsText()));
            state.SkipWithError("the read did not find the new messages and their reply number");
            break;
        }
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(readWhatsApp, first_read, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readWhatsApp, names_cached, true)->Unit(benchmark::kMillisecond);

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
