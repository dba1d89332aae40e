/*
 * Tests ProcessTree's readers of the kernel's proc files: parseParent takes the parent pid from a
 * stat line, parseTcpSocketInode finds the socket inode of one loopback connection in a TCP table,
 * ancestry and parentOf walk stat files under a chosen folder, and tcpSocketOwner combines these
 * on the real proc tree to name the process holding one end of a live connection. The parsers are
 * fed rows built here in the kernel's column layout, including cut and malformed ones that must
 * give no result.
 */
#include "Platform/ProcessTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The header line a TCP table begins with, which the parser has to skip.
const QByteArray tcpHeader =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";

// One row: slot, local and remote address:port in hex, state, queues, timers, retransmits, uid,
// timeout, then the inode as the tenth column and the trailing fields.
QByteArray tcpRow(const char *local, const char *remote, const char *inode)
{
    return QByteArray("   7: ") + local + ' ' + remote + " 01 00000000:00000000 00:00000000 00000000  1000        0 "
        + inode + " 1 0000000000000000 20 4 30 10 -1\n";
}

void writeFile(const QString &path, const QByteArray &content)
{
    // Parent folders are made first, so a path like 40/stat is written in one call.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(ProcessTree, ReadsTheParentAfterTheProcessName)
{
    struct Case
    {
        const char *name;
        QByteArray stat;
        std::optional<qint64> parent;
    };
    // The name runs from the first "(" to the last ")", so spaces, colons and nested parentheses
    // don't shift fields; the parent is the second field after it and must be a non-negative
    // number within process-id range, after a one-letter state.
    const QList<Case> cases = {
        {"a shell", "4242 (bash) S 4200 4242 4242 34817 4290 4194304 2201", 4200},
        {"a name with a space and a colon", "977 (tmux: server) S 1 977 977 0 -1", 1},
        {"a name with parentheses", "5150 (we (x) y) R 5149 5150 4242", 5149},
        {"init's parent", "1 (systemd) S 0 1 1 0 -1", 0},
        {"cut before the parent", "77 (cut) S", std::nullopt},
        {"cut in the name", "77 (cut", std::nullopt},
        {"a parent that is not a number", "88 (x) S notanumber 1", std::nullopt},
        {"a negative parent", "88 (x) S -4 1", std::nullopt},
        {"a parent past any process number", "88 (x) S 99999999999 1", std::nullopt},
        {"no process number before the name", "(x) S 4 1", std::nullopt},
        {"a state of two letters", "88 (x) SS 4 1", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProcessTree::parseParent(c.stat), c.parent) << c.name;
}

TEST(ProcessTree, FindsTheSocketOfOneLoopbackConnectionInEitherTable)
{
    // The agent's end is port 0xB1C2 (45506), the hook server's 0xBA25 (47653).
    struct Case
    {
        const char *name;
        QByteArray table;
        std::optional<quint64> inode;
    };
    // Each case seeks local port 0xB1C2 connected to remote 0xBA25: both addresses must be
    // loopback in IPv4, IPv4-mapped or IPv6 form, the ports must come in that order and the inode
    // must be non-zero. A malformed row is skipped, so a later good row still counts.
    const QList<Case> cases = {
        {"the agent's end among the server's own",
         tcpHeader + tcpRow("0100007F:BA25", "00000000:0000", "88211") + tcpRow("0100007F:BA25", "0100007F:B1C2", "88316")
             + tcpRow("0100007F:B1C2", "0100007F:BA25", "88315"),
         88315},
        {"IPv4 mapped into IPv6",
         tcpHeader + tcpRow("0000000000000000FFFF00000100007F:B1C2", "0000000000000000FFFF00000100007F:BA25", "90001"),
         90001},
        {"IPv6 loopback",
         tcpHeader + tcpRow("00000000000000000000000001000000:B1C2", "00000000000000000000000001000000:BA25", "90002"),
         90002},
        {"another address of the 127 network", tcpHeader + tcpRow("0200007F:B1C2", "0100007F:BA25", "90003"), 90003},
        {"not on the loopback interface", tcpHeader + tcpRow("0A00000A:B1C2", "5DB8D822:BA25", "77001"), std::nullopt},
        {"an IPv6 address elsewhere",
         tcpHeader + tcpRow("20010DB8000000000000000001000000:B1C2", "00000000000000000000000001000000:BA25", "7"),
         std::nullopt},
        {"a closed socket no process holds", tcpHeader + tcpRow("0100007F:B1C2", "0100007F:BA25", "0"), std::nullopt},
        {"ports the other way round", tcpHeader + tcpRow("0100007F:BA25", "0100007F:B1C2", "88316"), std::nullopt},
        {"a cut row, then the right one",
         tcpHeader + "   1: 0100007F:B1C2 0100007F\n" + tcpRow("0100007F:B1C2", "0100007F:BA25", "12"), 12},
        {"letters in the address", tcpHeader + tcpRow("zz00007F:B1C2", "0100007F:BA25", "13"), std::nullopt},
        {"a port of five digits", tcpHeader + tcpRow("0100007F:0B1C2", "0100007F:BA25", "14"), std::nullopt},
        {"an inode that is not a number", tcpHeader + tcpRow("0100007F:B1C2", "0100007F:BA25", "1x"), std::nullopt},
        {"a row without its slot number", tcpHeader + QByteArray("x 0100007F:B1C2 0100007F:BA25 01 a b c d e 15\n"),
         std::nullopt},
        {"only the header", tcpHeader, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProcessTree::parseTcpSocketInode(c.table, 0xB1C2, 0xBA25), c.inode) << c.name;
}

TEST(ProcessTree, WalksUpToInitAndStopsAtLoopsAndGaps)
{
    QTemporaryDir proc;
    writeFile(proc.filePath(QStringLiteral("40/stat")), "40 (agent) S 30 40");
    writeFile(proc.filePath(QStringLiteral("30/stat")), "30 (sh) S 20 30");
    writeFile(proc.filePath(QStringLiteral("20/stat")), "20 (terminal) S 1 20");
    writeFile(proc.filePath(QStringLiteral("1/stat")), "1 (init) S 0 1");
    // A loop (which the kernel never shows, but a folder of files may) and a parent that is gone.
    writeFile(proc.filePath(QStringLiteral("60/stat")), "60 (a) S 61 60");
    writeFile(proc.filePath(QStringLiteral("61/stat")), "61 (b) S 60 61");
    writeFile(proc.filePath(QStringLiteral("70/stat")), "70 (orphan) S 71 70");
    // The temporary folder serves as the proc root.
    const ProcessTree tree(proc.path());

    // The list starts with the pid itself and ends before init, whose parent is 0.
    EXPECT_EQ(tree.ancestry(40), (QList<qint64>{40, 30, 20}));
    // 60 and 61 name each other as parent; the walk stops at the first repeat.
    EXPECT_EQ(tree.ancestry(60), (QList<qint64>{60, 61}));
    // 71 has no stat file, so it is listed as 70's parent but ends the walk there.
    EXPECT_EQ(tree.ancestry(70), (QList<qint64>{70, 71}));
    // The second argument caps the list's length.
    EXPECT_EQ(tree.ancestry(40, 2), (QList<qint64>{40, 30}));
    EXPECT_EQ(tree.parentOf(71), std::nullopt);
}

// A real connection: a child process connects to a server of the test, as the agent connects to
// the hook server; the proc tables name the child as the holder of the other end.
TEST(ProcessTree, NamesTheProcessAtTheOtherEndOfALoopbackConnection)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QProcess agent;
    // The child prints once connected, then blocks reading stdin, which keeps its socket open
    // until closeWriteChannel below.
    agent.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import socket, sys\n"
                                "s = socket.create_connection(('127.0.0.1', %1))\n"
                                "print('connected', flush=True)\n"
                                "sys.stdin.read()\n")
                     .arg(server.serverPort())});
    ASSERT_TRUE(server.waitForNewConnection(20000)) << "the child did not connect";
    QTcpSocket *accepted = server.nextPendingConnection();
    ASSERT_NE(accepted, nullptr);

    const ProcessTree tree;
    const qint64 self = QCoreApplication::applicationPid();
    // The peer port is the child's local port, so passing (peer, local) asks who holds the child's
    // end, with this process left out.
    EXPECT_EQ(tree.tcpSocketOwner(accepted->peerPort(), accepted->localPort(), self), agent.processId());
    // Entry 1 is the child's parent, this test process that started it.
    EXPECT_EQ(tree.ancestry(agent.processId()).value(1), self);
    // Our own end is ours; with ourselves left out, nobody else holds it.
    EXPECT_EQ(tree.tcpSocketOwner(accepted->localPort(), accepted->peerPort()), self);
    EXPECT_EQ(tree.tcpSocketOwner(accepted->localPort(), accepted->peerPort(), self), std::nullopt);

    // Closing stdin ends sys.stdin.read(), so the child can exit.
    agent.closeWriteChannel();
    EXPECT_TRUE(agent.waitForFinished(20000));
}
