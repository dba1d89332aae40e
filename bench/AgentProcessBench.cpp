// What finding the agent behind a hook call costs on the main thread: the proc tables' read and
// the walk over every process's open files, on this machine's real /proc.
#include "Platform/ProcessTree.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <benchmark/benchmark.h>

namespace {

void findSocketOwner(benchmark::State &state)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    client.waitForConnected(5000);
    server.waitForNewConnection(5000);
    const ProcessTree tree;
    // The test holds both ends: the owner is found only when the walk reaches this process, so
    // leaving it out measures a walk over every process that finds nothing.
    const qint64 skip = state.range(0) ? QCoreApplication::applicationPid() : 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.tcpSocketOwner(client.localPort(), client.peerPort(), skip));
}
BENCHMARK(findSocketOwner)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void parentLine(benchmark::State &state)
{
    const ProcessTree tree;
    const qint64 self = QCoreApplication::applicationPid();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.ancestry(self));
}
BENCHMARK(parentLine)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
