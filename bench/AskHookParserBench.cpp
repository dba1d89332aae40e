#include "AI/Ask/AskRequestCheck.h"
#include "AI/Ask/HttpRequestParser.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray request(qsizetype bodySize)
{
    const QByteArray body = "{\"a\":\"" + QByteArray(qMax<qsizetype>(0, bodySize - 8), 'x') + "\"}";
    return "POST /claude/0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef HTTP/1.1\r\n"
           "Host: 127.0.0.1:47653\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

void parseInChunks(benchmark::State &state)
{
    const QByteArray whole = request(state.range(0));
    const qsizetype chunk = state.range(1);
    for (auto _ : state) {
        HttpRequestParser parser;
        for (qsizetype at = 0; at < whole.size(); at += chunk)
            parser.feed(whole.mid(at, chunk));
        benchmark::DoNotOptimize(parser.state());
    }
    state.SetBytesProcessed(state.iterations() * whole.size());
}
BENCHMARK(parseInChunks)->Args({600, 65536})->Args({4096, 1})->Args({999000, 65536})->Args({999000, 1024});

void checkRequest(benchmark::State &state)
{
    AIAskRequest parsed;
    HttpRequestParser::parse(request(600), &parsed);
    const QString token = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
    for (auto _ : state)
        benchmark::DoNotOptimize(AskRequestCheck::accept(parsed, token));
}
BENCHMARK(checkRequest);

} // namespace

BENCHMARK_MAIN();
