// Main-thread work of the meeting monitor: a scan of Discord's windows for its voice controls
// over a tree of 30000 elements (the scan's whole budget), and one poll of a Teams meeting
// (detection, window visibility and the reading of its controls).
#include "Meetings/DiscordButtons.h"
#include "Meetings/MeetingAppMonitor.h"
#include "Platform/FakeAccessibilityTree.h"
#include "Platform/FakeKeyPoster.h"
#include "Platform/FixtureAppCatalog.h"
#include "Platform/MicrophoneUsers.h"
#include "Platform/WindowList.h"
#include "Platform/Workspace.h"
#include "Support/Defaults.h"
#include "Support/VirtualScheduler.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QJsonObject node(const QString &role, const QString &title = {}, QJsonArray children = {})
{
    QJsonObject object{{QStringLiteral("AXRole"), role}};
    if (!title.isEmpty())
        object.insert(QStringLiteral("AXTitle"), title);
    if (!children.isEmpty())
        object.insert(QStringLiteral("AXChildren"), children);
    return object;
}

// `count` elements of web content in groups of ten, labelled like a chat's messages.
QJsonArray filler(int count)
{
    QJsonArray groups;
    for (int made = 0; made < count; made += 11) {
        QJsonArray items;
        for (int i = 0; i < 10; ++i)
            items.append(node(QStringLiteral("AXStaticText"), QStringLiteral("Messaggio %1").arg(made + i)));
        groups.append(node(QStringLiteral("AXGroup"), {}, items));
    }
    return groups;
}

QJsonObject application(const QJsonArray &content, const QJsonArray &controls)
{
    QJsonArray children = content;
    children.append(node(QStringLiteral("AXGroup"), {}, controls));
    return QJsonObject{{QStringLiteral("AXRole"), QStringLiteral("AXApplication")},
                       {QStringLiteral("AXWindows"),
                        QJsonArray{node(QStringLiteral("AXWindow"), QStringLiteral("Riunione"), children)}}};
}

void discordScan(benchmark::State &state)
{
    FakeAccessibilityTree tree;
    // The controls sit after the chat, so the scan spends its whole budget before it reaches them.
    tree.addApplication(6161,
                        application(filler(30000),
                                    QJsonArray{node(QStringLiteral("AXCheckBox"), QStringLiteral("Mute")),
                                               node(QStringLiteral("AXButton"), QStringLiteral("Disconnect"))}));
    const QSet<MeetingControl> wanted{MeetingControl::mic, MeetingControl::deafen, MeetingControl::camera,
                                      MeetingControl::share, MeetingControl::hangup};
    for (auto _ : state)
        benchmark::DoNotOptimize(DiscordButtons::scanDiscordButtons(tree, 6161, wanted));
}
BENCHMARK(discordScan)->Unit(benchmark::kMillisecond);

// A steady poll during a Teams meeting (state.range(0) == 0), or the first poll that finds the
// meeting and reads every control (1).
void teamsPoll(benchmark::State &state)
{
    const bool first = state.range(0) == 1;
    QTemporaryDir folder;
    VirtualScheduler scheduler;
    Defaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    FakeAccessibilityTree tree;
    tree.addApplication(4242,
                        application(filler(2000),
                                    QJsonArray{
                                        node(QStringLiteral("AXStaticText"), QStringLiteral("12:33")),
                                        node(QStringLiteral("AXButton"), QStringLiteral("Mute (Ctrl+Shift+M)")),
                                        node(QStringLiteral("AXButton"), QStringLiteral("Turn camera off")),
                                        node(QStringLiteral("AXButton"), QStringLiteral("Share")),
                                        node(QStringLiteral("AXButton"), QStringLiteral("Leave")),
                                    }));
    RecordingWorkspace workspace;
    workspace.addApplication(RunningApplication{4242, QStringLiteral("com.microsoft.teams2"),
                                                QStringLiteral("Microsoft Teams"), QString(), false});
    FakeKeyPoster keys(&scheduler);
    FakeWindowList windows;
    FakeMicrophoneUsers microphone;
    microphone.setUsers({{QStringLiteral("com.microsoft.teams2"), 4242}});
    FixtureAppCatalog catalog;
    const MeetingPlatform platform{tree, workspace, keys, windows, microphone, catalog, defaults, scheduler};
    auto monitor = std::make_unique<MeetingAppMonitor>(platform);
    monitor->poll();
    if (!monitor->inMeeting())
        state.SkipWithError("no Teams meeting was seen");
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            monitor = std::make_unique<MeetingAppMonitor>(platform);
            state.ResumeTiming();
        } else {
            scheduler.advance(1);
        }
        monitor->poll();
    }
}
BENCHMARK(teamsPoll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv); // the defaults store's write timer
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
