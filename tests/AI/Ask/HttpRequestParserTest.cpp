/*
 * Checks HttpRequestParser against raw request bytes. A parameter table runs the static parse over
 * whole requests and compares the state and, when Complete, the method, path and body. Single
 * cases look at header names and values, repeated headers, byte-counted bodies and bad bytes in
 * the head. The incremental feed is driven byte by byte and across a split separator. A second
 * table pins the static contentLength reading of one value against a cap.
 */
#include "AI/Ask/HttpRequestParser.h"

#include <gtest/gtest.h>

namespace {

using State = HttpRequestParser::State;

// Adds the CRLF CRLF that ends the head, so the head given here must not end with its own CRLF. An
// empty head gives just the separator, which is how EmptyRequestLine is built.
QByteArray request(const QByteArray &head, const QByteArray &body = {})
{
    return head + "\r\n\r\n" + body;
}

// Holds one row of the parse table. Method, path and body are checked only for Complete rows, so
// NeedMore and Malformed rows leave them at their defaults.
struct ParseCase
{
    const char *name;
    QByteArray bytes;
    State expected;
    const char *method = "";
    const char *path = "";
    QByteArray body = {};
};

class ParseTable : public ::testing::TestWithParam<ParseCase>
{};

// The fields are compared only for a Complete result. For the other states the test makes no claim
// about what parse left in parsed.
TEST_P(ParseTable, ParsesAsExpected)
{
    const ParseCase &c = GetParam();
    AIAskRequest parsed;
    EXPECT_EQ(HttpRequestParser::parse(c.bytes, &parsed), c.expected);
    if (c.expected == State::Complete) {
        EXPECT_EQ(parsed.method, QString::fromUtf8(c.method));
        EXPECT_EQ(parsed.path, QString::fromUtf8(c.path));
        EXPECT_EQ(parsed.body, c.body);
    }
}

// The request line splits on runs of spaces and keeps the query in the path. Content-Length bounds
// the body: a short body waits, extra bytes are dropped, and a missing or non-numeric length reads
// as 0. For example, "ten" leaves the body empty although "{}" follows. A negative, overflowing or
// over-cap length is Malformed, yet "-0" reads as zero. With two lengths, neither is parsed. The
// lambda names each instance after its row, so names must be unique gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Requests, ParseTable,
    ::testing::Values(
        ParseCase{"NoSeparatorYet", "POST /claude/x HTTP/1.1\r\nHost: 127.0.0.1\r\n", State::NeedMore},
        ParseCase{"PlainPost", request("POST /claude/t HTTP/1.1\r\nContent-Length: 2", "{}"), State::Complete, "POST",
                  "/claude/t", "{}"},
        ParseCase{"QueryKeptInPath", request("POST /claude/t?x=1 HTTP/1.1"), State::Complete, "POST", "/claude/t?x=1"},
        ParseCase{"ExtraSpacesInRequestLine", request("GET    /a   HTTP/1.1"), State::Complete, "GET", "/a"},
        ParseCase{"RequestLineWithOnePiece", request("POST"), State::Malformed},
        ParseCase{"EmptyRequestLine", request(""), State::Malformed},
        ParseCase{"BodyNotAllThere", request("POST / HTTP/1.1\r\nContent-Length: 10", "{}"), State::NeedMore},
        ParseCase{"BytesBeyondBodyIgnored", request("POST / HTTP/1.1\r\nContent-Length: 2", "{}junk"), State::Complete,
                  "POST", "/", "{}"},
        ParseCase{"LengthNotANumberIsZero", request("POST / HTTP/1.1\r\nContent-Length: ten", "{}"), State::Complete,
                  "POST", "/", ""},
        ParseCase{"MissingLengthIsZero", request("POST / HTTP/1.1", "{}"), State::Complete, "POST", "/", ""},
        ParseCase{"UpperCaseHeaderName", request("POST / HTTP/1.1\r\nCONTENT-LENGTH: 2", "{}"), State::Complete, "POST",
                  "/", "{}"},
        // Used to read the body by the later of two lengths: which copy counts is ambiguous, so the
        // request ends with its head and the check refuses it.
        ParseCase{"RepeatedLengthLeavesTheBodyUnread",
                  request("POST / HTTP/1.1\r\nContent-Length: 1\r\ncontent-length: 2", "{}"), State::Complete, "POST",
                  "/", ""},
        ParseCase{"RepeatedLengthIsNotReadEvenWhenBroken",
                  request("POST / HTTP/1.1\r\nContent-Length: -1\r\nContent-Length: 99999999999999999999999"),
                  State::Complete, "POST", "/", ""},
        // Used to be read as a negative body length: now the connection is dropped.
        ParseCase{"NegativeLengthIsMalformed", request("POST / HTTP/1.1\r\nContent-Length: -5", "{}"),
                  State::Malformed},
        // Used to wrap around (or silently read as 0): now malformed.
        ParseCase{"OverflowingLengthIsMalformed",
                  request("POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999", "{}"), State::Malformed},
        ParseCase{"LengthBeyondCapIsMalformed", request("POST / HTTP/1.1\r\nContent-Length: 1000001"),
                  State::Malformed},
        ParseCase{"MinusZeroIsZero", request("POST / HTTP/1.1\r\nContent-Length: -0", "{}"), State::Complete, "POST",
                  "/", ""}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

// Names are lower-cased, and values lose spaces and tabs at both ends. Only the first colon
// splits, so "X-Odd:a:b" keeps "a:b". A line without a colon is dropped. That leaves three
// headers: host, x-odd and "origin ".
TEST(HttpRequestParser, HeadersAreLowerCasedAndTrimmed)
{
    AIAskRequest parsed;
    ASSERT_EQ(HttpRequestParser::parse(request("POST / HTTP/1.1\r\nHost: \t localhost:47653 \t\r\n"
                                               "X-Odd:a:b\r\nno colon here\r\nOrigin :x"),
                                       &parsed),
              State::Complete);
    EXPECT_EQ(parsed.header("host"), "localhost:47653");
    EXPECT_EQ(parsed.header("x-odd"), "a:b");
    // The name is not trimmed: "origin " is not "origin".
    EXPECT_TRUE(parsed.hasHeader("origin "));
    EXPECT_FALSE(parsed.hasHeader("origin"));
    EXPECT_EQ(parsed.headers.size(), 3);
}

// Host and HOST fall under one lower-cased name, which is recorded once in repeatedHeaders.
// header() returns the later value, so only isRepeated shows that two copies came.
TEST(HttpRequestParser, RepeatedHeadersAreNamedWhateverTheirCase)
{
    AIAskRequest parsed;
    ASSERT_EQ(HttpRequestParser::parse(request("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-One: a\r\n"
                                               "HOST: evil.example\r\nContent-Length: 0"),
                                       &parsed),
              State::Complete);
    EXPECT_EQ(parsed.repeatedHeaders, QSet<QString>{QStringLiteral("host")});
    EXPECT_TRUE(parsed.isRepeated("host"));
    EXPECT_FALSE(parsed.isRepeated("content-length"));
    EXPECT_EQ(parsed.header("host"), "evil.example");
}

// The accented letter and the check mark take more UTF-8 bytes than characters. The length comes
// from the encoded size, so a full body coming back shows that bytes are counted.
TEST(HttpRequestParser, ContentLengthCountsBytesNotCharacters)
{
    const QByteArray body = QStringLiteral("{\"m\":\"perché ✓\"}").toUtf8();
    AIAskRequest parsed;
    ASSERT_EQ(HttpRequestParser::parse(
                  request("POST / HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()), body), &parsed),
              State::Complete);
    EXPECT_EQ(parsed.body, body);
}

// The request still completes despite the bad bytes in the path. Only the path's first character
// is checked, because the text that replaces those bytes is not pinned.
TEST(HttpRequestParser, InvalidUtf8InHeadIsReplacedNotFatal)
{
    AIAskRequest parsed;
    ASSERT_EQ(HttpRequestParser::parse(request("POST /\xff\xfe HTTP/1.1"), &parsed), State::Complete);
    EXPECT_EQ(parsed.method, "POST");
    EXPECT_TRUE(parsed.path.startsWith('/'));
}

// Every prefix short of the last byte must give NeedMore, even the one just past the separator,
// because seven body bytes are still owed.
TEST(HttpRequestParser, RequestArrivingByteByByteCompletesOnLastBodyByte)
{
    const QByteArray whole = request("POST /claude/t HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 7", "{\"a\":1}");
    HttpRequestParser parser;
    for (qsizetype i = 0; i + 1 < whole.size(); ++i)
        ASSERT_EQ(parser.feed(whole.mid(i, 1)), State::NeedMore) << "at byte " << i;
    ASSERT_EQ(parser.feed(whole.right(1)), State::Complete);
    EXPECT_EQ(parser.request().body, "{\"a\":1}");
    EXPECT_EQ(parser.request().header("host"), "127.0.0.1");
}

// The separator arrives as "\r", "\n\r" and "\n" over three feeds. It can only be found in the
// bytes gathered so far, not in any one chunk.
TEST(HttpRequestParser, SeparatorSplitAcrossReads)
{
    HttpRequestParser parser;
    EXPECT_EQ(parser.feed("POST / HTTP/1.1\r\nContent-Length: 2\r"), State::NeedMore);
    EXPECT_EQ(parser.feed("\n\r"), State::NeedMore);
    EXPECT_EQ(parser.feed("\n{"), State::NeedMore);
    EXPECT_EQ(parser.feed("}"), State::Complete);
    EXPECT_EQ(parser.request().body, "{}");
}

// After Malformed, feed does not parse a later well-formed request.
TEST(HttpRequestParser, FinalStatesStick)
{
    HttpRequestParser parser;
    ASSERT_EQ(parser.feed(request("POST / HTTP/1.1\r\nContent-Length: -1")), State::Malformed);
    EXPECT_EQ(parser.feed(request("POST / HTTP/1.1")), State::Malformed);
}

// expected is nullopt where contentLength refuses the text, and the number where it accepts it.
struct LengthCase
{
    const char *name;
    const char *text;
    std::optional<qint64> expected;
};

class ContentLengthTable : public ::testing::TestWithParam<LengthCase>
{};

TEST_P(ContentLengthTable, Reads)
{
    // The cap is 1,000,000. Text that is not plain decimal digits (spaces, hex, letters, empty)
    // reads as 0, and a leading plus is accepted. A minus is refused, and so is any value above
    // the cap: AtCap passes and OverCap fails.
    EXPECT_EQ(HttpRequestParser::contentLength(QString::fromUtf8(GetParam().text), 1'000'000), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ContentLengthTable,
                         ::testing::Values(LengthCase{"Empty", "", 0}, LengthCase{"Plain", "42", 42},
                                           LengthCase{"Plus", "+7", 7}, LengthCase{"Spaces", "4 2", 0},
                                           LengthCase{"Hex", "0x10", 0}, LengthCase{"Letters", "abc", 0},
                                           LengthCase{"Negative", "-1", std::nullopt},
                                           LengthCase{"Int64Max", "9223372036854775807", std::nullopt},
                                           LengthCase{"BeyondInt64", "9223372036854775808", std::nullopt},
                                           LengthCase{"AtCap", "1000000", 1'000'000},
                                           LengthCase{"OverCap", "1000001", std::nullopt}),
                         [](const ::testing::TestParamInfo<LengthCase> &info) { return std::string(info.param.name); });

} // namespace
