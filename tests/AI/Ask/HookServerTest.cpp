/*
 * Tests HookServer: a loopback HTTP listener that tries ports upwards from a base, passes each
 * complete request to onRequest together with its HookConnection, and replies when send is called
 * on that connection. The fixture records ready ports, give-ups, requests and connections, keeping
 * the connections as QPointer so a test can see one being deleted, and by default answers every
 * request at once with 200 and "{}". Deadlines run on the fixture's virtual scheduler, which tests
 * advance by hand, while socket traffic needs the real event loop, so tests wait with
 * QTest::qWaitFor. Raw and burst clients play partial, malformed, idle, silent and concurrent
 * peers.
 */
#include "AI/Ask/HookServer.h"
#include "AskTestSupport.h"
#include "BurstClient.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <chrono>
#include <thread>

namespace {

class HookServerTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // A base of zero means no usable port range was found, so the test stops here.
        base = freePortBase();
        ASSERT_NE(base, 0);
        // The server takes the virtual scheduler, so its read deadlines move only when a test
        // advances it.
        server = std::make_unique<HookServer>(*scheduler, base);
        server->onReady = [this](quint16 port) { readyPorts << port; };
        server->onGaveUp = [this] { ++gaveUp; };
        server->onRequest = [this](const AIAskRequest &request, HookConnection *connection) {
            requests << request;
            connections << connection;
            // With answerAtOnce false the connection stays held, so a test can reply later or
            // watch what happens when the peer hangs up.
            if (answerAtOnce)
                connection->send(200, QStringLiteral("{}"));
        };
    }

    void TearDown() override
    {
        // The server and its connections are destroyed before the base fixture tears down.
        server.reset();
        VirtualTimeTest::TearDown();
    }

    // Waits until the server side has read `bytes` bytes of its only reading connection.
    bool serverReceived(qint64 bytes)
    {
        // qWaitFor runs the event loop so the server can read; it succeeds only while exactly one
        // HookConnection is open and its byte count matches, and gives up after 5 s.
        return QTest::qWaitFor(
            [&] {
                const auto open = server->findChildren<HookConnection *>();
                return open.size() == 1 && open[0]->receivedBytes() == bytes;
            },
            5000);
    }

    quint16 base = 0;
    std::unique_ptr<HookServer> server;
    QList<quint16> readyPorts;
    int gaveUp = 0;
    bool answerAtOnce = true;
    QList<AIAskRequest> requests;
    // A QPointer turns null once its connection is deleted, which the hang-up test relies on.
    QList<QPointer<HookConnection>> connections;
};

TEST_F(HookServerTest, ListensOnTheBasePortOfLoopbackOnly)
{
    server->listen();
    ASSERT_EQ(readyPorts, QList<quint16>{base});
    RawClient client(base);
    client.write(httpPost("/claude/x", "{}"));
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(client.status(), 200);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, "/claude/x");
}

TEST_F(HookServerTest, TakenPortsAreSkipped)
{
    QTcpServer first, second;
    ASSERT_TRUE(first.listen(QHostAddress::LocalHost, base));
    ASSERT_TRUE(second.listen(QHostAddress::LocalHost, base + 1));
    server->listen();
    // The first two ports are taken by the QTcpServers above, so the server settles on base + 2,
    // index 2.
    EXPECT_EQ(readyPorts, QList<quint16>{quint16(base + 2)});
    EXPECT_EQ(server->portIndex(), 2);

    // The next start begins with the port that worked last.
    first.close();
    server->listen();
    EXPECT_EQ(readyPorts.last(), quint16(base + 2));
}

TEST_F(HookServerTest, AllPortsTakenGivesUpAndStartsOverAtZero)
{
    QList<std::shared_ptr<QTcpServer>> blockers;
    // Every one of the portCount ports from base upwards is held, so no attempt can succeed.
    for (int i = 0; i < HookServer::portCount; ++i) {
        blockers << std::make_shared<QTcpServer>();
        ASSERT_TRUE(blockers.last()->listen(QHostAddress::LocalHost, quint16(base + i)));
    }
    server->listen();
    EXPECT_TRUE(readyPorts.isEmpty());
    EXPECT_EQ(gaveUp, 1);
    EXPECT_EQ(server->portIndex(), 0);
    EXPECT_FALSE(server->isListening());
}

TEST_F(HookServerTest, ListenerFailingAfterReadyMovesOn)
{
    server->listen();
    auto *listener = server->findChild<QTcpServer *>();
    ASSERT_NE(listener, nullptr);
    // Emitting acceptError by hand stands for the listener failing after it was ready; the server
    // moves on and reports base + 1.
    Q_EMIT listener->acceptError(QAbstractSocket::SocketResourceError);
    EXPECT_EQ(readyPorts, (QList<quint16>{base, quint16(base + 1)}));
}

TEST_F(HookServerTest, RequestInPiecesIsHandledOnceComplete)
{
    server->listen();
    RawClient client(base);
    ASSERT_TRUE(client.waitConnected());
    const QByteArray whole = httpPost("/claude/x", R"({"hook_event_name":"Stop"})");
    // The index of the blank line plus its 4 bytes is the offset of the first body byte.
    const qsizetype headEnd = whole.indexOf("\r\n\r\n") + 4;
    client.write(whole.left(10));
    ASSERT_TRUE(serverReceived(10));
    client.write(whole.mid(10, headEnd - 10));
    ASSERT_TRUE(serverReceived(headEnd));
    // The whole head is in but not the body that Content-Length announces, so no request has been
    // delivered yet.
    EXPECT_TRUE(requests.isEmpty());
    client.write(whole.mid(headEnd));
    ASSERT_TRUE(client.waitClosed());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].body, R"({"hook_event_name":"Stop"})");
}

struct DroppedCase
{
    const char *name;
    QByteArray bytes;
};

class DroppedRequests : public HookServerTest, public ::testing::WithParamInterface<DroppedCase>
{};

TEST_P(DroppedRequests, AreClosedWithoutAReply)
{
    server->listen();
    RawClient client(base);
    client.write(GetParam().bytes);
    ASSERT_TRUE(client.waitClosed());
    EXPECT_TRUE(client.received.isEmpty());
    EXPECT_TRUE(requests.isEmpty());
}

// Each case must be closed without any reply bytes: a negative length, a length too large for 64
// bits, a request line of one word, and a head of over a million bytes that never ends.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DroppedRequests,
    ::testing::Values(DroppedCase{"NegativeLength", "POST /claude/x HTTP/1.1\r\nContent-Length: -2\r\n\r\n{}"},
                      DroppedCase{"OverflowingLength",
                                  "POST /claude/x HTTP/1.1\r\nContent-Length: 184467440737095516160\r\n\r\n"},
                      DroppedCase{"OneWordRequestLine", "HELLO\r\n\r\n"},
                      DroppedCase{"OverAMillionBytesOfHead",
                                  QByteArray("POST /claude/x HTTP/1.1\r\nX: ") + QByteArray(1'000'001, 'a')}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HookServerTest, PeerEndingBeforeACompleteRequestGetsNothing)
{
    server->listen();
    RawClient client(base);
    ASSERT_TRUE(client.waitConnected());
    // The head announces 50 body bytes but only one follows, so the request can never complete.
    const QByteArray part = "POST /claude/x HTTP/1.1\r\nContent-Length: 50\r\n\r\n{";
    client.write(part);
    ASSERT_TRUE(serverReceived(part.size()));
    client.hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->readingConnections() == 0; }, 5000));
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(HookServerTest, IncompleteRequestTimesOut)
{
    // Without a read deadline a peer could keep a half-sent request open for ever.
    server->listen();
    RawClient client(base);
    ASSERT_TRUE(client.waitConnected());
    client.write("POST /claude/x HTTP/1.1\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->readingConnections() == 1; }, 5000));
    // Half a second short of idleTimeout the connection is still reading; one more second takes it
    // past the deadline.
    scheduler->advance(HookServer::idleTimeout - 0.5);
    EXPECT_EQ(server->readingConnections(), 1);
    scheduler->advance(1);
    EXPECT_EQ(server->readingConnections(), 0);
    ASSERT_TRUE(client.waitClosed());
    EXPECT_TRUE(client.received.isEmpty());
}

TEST_F(HookServerTest, TheTimeOutStartsAgainWithEveryByte)
{
    // What used to go wrong: the time-out ran from the connect, so a client sending its request
    // in pieces a second apart was cut off at 10 s without a reply.
    server->listen();
    RawClient client(base);
    ASSERT_TRUE(client.waitConnected());
    const QByteArray whole = httpPost("/claude/x", R"({"hook_event_name":"Stop"})");
    qsizetype sent = 0;
    // The request goes out in pieces of 10 bytes, with idleTimeout - 1 of virtual silence before
    // each piece after the first.
    while (sent < whole.size()) {
        if (sent > 0)
            scheduler->advance(HookServer::idleTimeout - 1); // silence before every piece
        const QByteArray piece = whole.mid(sent, 10);
        client.write(piece);
        sent += piece.size();
        // Waiting until the server has read each piece makes the next silence count from that
        // read, not from before it arrived.
        if (sent < whole.size())
            ASSERT_TRUE(serverReceived(sent));
    }
    // More than three idle timeouts of virtual time have passed in total, which only works if each
    // byte restarts the deadline.
    EXPECT_GT(scheduler->uptime(), HookServer::idleTimeout * 3);
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(client.status(), 200);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].body, R"({"hook_event_name":"Stop"})");
}

TEST_F(HookServerTest, IdleConnectionsDoNotLockTheAgentOut)
{
    server->listen();
    std::vector<std::unique_ptr<RawClient>> idle;
    // Two hundred peers each send half a head and then nothing.
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<RawClient>(base));
        idle.back()->write("POST /claude/x HTTP/1.1\r\n"); // half a head, then nothing
    }
    // Young connections are never pushed out: they may be real calls whose bytes are on the way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->readingConnections() == 200; }, 10000));

    // Once the idle peers have been silent for evictableSilence, the server may push one out to
    // make room for a newcomer.
    scheduler->advance(HookServer::evictableSilence);
    RawClient real(base);
    real.write(httpPost("/claude/x", "{}"));
    ASSERT_TRUE(real.waitClosed());
    EXPECT_EQ(real.status(), 200);
    EXPECT_EQ(real.body(), "{}");
    EXPECT_LE(server->readingConnections(), HookServer::maxReadingConnections);
}

TEST_F(HookServerTest, ABurstOfCompleteCallsIsAnsweredInFull)
{
    // What used to go wrong: Qt accepts the whole queue before reading any of it, so the cap on
    // waiting connections reset real calls whose request was already there (40 calls: 8 resets).
    server->listen();
    const int count = 200;
    // Two hundred complete requests are sent from the client's own thread while this thread runs
    // the event loop in qWaitFor.
    BurstClient burst(base, QList<QByteArray>(count, httpPost("/claude/x", R"({"hook_event_name":"Stop"})")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return burst.finished(); }, 60000));
    EXPECT_EQ(requests.size(), count);
    int answered = 0;
    for (const QByteArray &reply : std::as_const(burst.replies))
        answered += reply.startsWith("HTTP/1.1 200 OK\r\n") && reply.endsWith("\r\n\r\n{}");
    EXPECT_EQ(answered, count);
}

TEST_F(HookServerTest, ASilentConnectionWhoseRequestWaitsUnreadIsAnsweredNotPushedOut)
{
    // Forty connections fall silent for a while; their requests then arrive while the server is
    // busy elsewhere, and a newcomer finds the cap full. What the kernel holds is read before any
    // connection is pushed out, so all of them are answered.
    server->listen();
    const int count = 40;
    // With holdRequests set, all forty connect first and stay silent until release.
    BurstClient burst(base, QList<QByteArray>(count, httpPost("/claude/x", R"({"hook_event_name":"Stop"})")), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->readingConnections() == count; }, 30000));
    // All forty have now been silent long enough to be pushed out.
    scheduler->advance(HookServer::evictableSilence);

    burst.release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Yielding without running the event loop leaves the released requests unread in the kernel
    // until the newcomer arrives.
    while (burst.sent() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield(); // the event loop must not read them first
    ASSERT_EQ(burst.sent(), count);

    RawClient newcomer(base);
    newcomer.write(httpPost("/claude/x", "{}"));
    ASSERT_TRUE(newcomer.waitClosed());
    EXPECT_EQ(newcomer.status(), 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return burst.finished(); }, 60000));
    int answered = 0;
    for (const QByteArray &reply : std::as_const(burst.replies))
        answered += reply.startsWith("HTTP/1.1 200 OK\r\n");
    EXPECT_EQ(answered, count);
}

TEST_F(HookServerTest, FiveHundredHeldPermissionRequestsAreAllAnswered)
{
    answerAtOnce = false;
    server->listen();
    const int count = 500;
    QList<QByteArray> calls;
    for (int i = 0; i < count; ++i)
        calls << httpPost("/claude/x", R"({"hook_event_name":"PermissionRequest","n":)" + QByteArray::number(i) + "}");
    BurstClient burst(base, calls);
    // All 500 requests must have been delivered and held, with no connection still reading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return connections.size() == count; }, 60000)) << connections.size();
    EXPECT_EQ(server->readingConnections(), 0);
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(connections[i]);
        const int n = QJsonDocument::fromJson(requests[i].body).object().value("n").toInt();
        // Each reply echoes the "n" from its own request's body; replies[i] belongs to the i-th
        // request sent, so a reply reaching the wrong connection fails the check below.
        connections[i]->send(200, QStringLiteral("{\"n\":%1}").arg(n));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return burst.finished(); }, 60000));
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(burst.replies[i].endsWith("{\"n\":" + QByteArray::number(i) + "}"))
            << i << burst.replies[i].constData();
}

TEST_F(HookServerTest, HeldConnectionReportsAHangUp)
{
    answerAtOnce = false;
    server->listen();
    QList<HookConnection *> abandoned;
    RawClient client(base);
    client.write(httpPost("/claude/x", "{}"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connections.size() == 1; }, 5000));
    connections[0]->onAbandoned = [&](HookConnection *connection) { abandoned << connection; };
    // Three idle timeouts go by without closing the held connection, since held connections have
    // no read deadline.
    scheduler->advance(HookServer::idleTimeout * 3);
    EXPECT_FALSE(connections[0].isNull()) << "a held connection has no read deadline";
    client.hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return abandoned.size() == 1; }, 5000));
    // After the hang-up onAbandoned fires once and the connection is then deleted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return connections[0].isNull(); }, 5000));
}

TEST_F(HookServerTest, ClosingTheListenerKeepsHeldConnections)
{
    answerAtOnce = false;
    server->listen();
    RawClient client(base);
    client.write(httpPost("/claude/x", "{}"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connections.size() == 1; }, 5000));
    // Closing the listener stops new connections but leaves the held one able to reply.
    server->close();
    connections[0]->send(200, QStringLiteral("{\"late\":true}"));
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(client.body(), "{\"late\":true}");
}

TEST(HookConnection, ReplyHeadCountsBytes)
{
    // Any status other than 200 gets the reason "Error"; each reply is a complete response that
    // asks the client to close the connection.
    EXPECT_EQ(
        HookConnection::replyBytes(404, QStringLiteral("{}")),
        "HTTP/1.1 404 Error\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
    // The body {"a":"è"} is 9 characters but 10 bytes in UTF-8, because è takes two bytes, so
    // Content-Length counts bytes rather than characters.
    const QByteArray reply = HookConnection::replyBytes(200, QStringLiteral("{\"a\":\"è\"}"));
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(reply.contains("Content-Length: 10\r\n"));
}

} // namespace
