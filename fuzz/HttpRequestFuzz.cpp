// The hook server's HTTP request parser, fed as a connection delivers bytes: in pieces whose
// size the first input byte chooses. Whatever the pieces, the outcome must be the one a single
// read of the whole buffer gives.
#include "AI/Ask/HookConnection.h"
#include "AI/Ask/HttpRequestParser.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0];
    const QByteArray bytes = Fuzz::bytes(data + 1, size - 1);
    // A small limit reaches the body-length checks with short inputs too.
    const qint64 maxBody = (data[0] & 1) ? 64 : HookConnection::maxRequestBytes;

    HttpRequestParser parser(maxBody);
    HttpRequestParser::State state = HttpRequestParser::State::NeedMore;
    for (qsizetype at = 0; at < bytes.size() && state == HttpRequestParser::State::NeedMore; at += piece)
        state = parser.feed(bytes.mid(at, piece));
    FUZZ_CHECK(parser.feed(QByteArrayLiteral("more")) == state || state == HttpRequestParser::State::NeedMore);

    AIAskRequest whole;
    const HttpRequestParser::State wholeState = HttpRequestParser::parse(bytes, &whole, maxBody);
    FUZZ_CHECK(state == wholeState);
    if (state != HttpRequestParser::State::Complete)
        return 0;

    const AIAskRequest &request = parser.request();
    FUZZ_CHECK(request.method == whole.method && request.path == whole.path);
    FUZZ_CHECK(request.headers == whole.headers && request.body == whole.body);
    FUZZ_CHECK(request.repeatedHeaders == whole.repeatedHeaders);
    FUZZ_CHECK(!request.method.isEmpty() && !request.path.isEmpty());
    FUZZ_CHECK(request.body.size() <= maxBody);
    // Two lengths are never read; one is read exactly.
    if (request.isRepeated(QStringLiteral("content-length"))) {
        FUZZ_CHECK(request.body.isEmpty());
        return 0;
    }
    const std::optional<qint64> length =
        HttpRequestParser::contentLength(request.header(QStringLiteral("content-length")), maxBody);
    FUZZ_CHECK(length && *length == request.body.size());
    return 0;
}
