#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// Processes as the proc file system shows them: a process's parent, its line of ancestors, and the
// process that holds one end of a TCP connection on the loopback interface.
//
// Contract: answers at once from /proc (no caching), from any thread. A process that ended, one
// whose files this user may not read, or text that isn't in the kernel's format gives no answer.
class ProcessTree
{
public:
    // `procRoot`: where the proc file system is (tests point it at a folder of their own).
    explicit ProcessTree(QString procRoot = QStringLiteral("/proc"));

    std::optional<qint64> parentOf(qint64 pid) const;
    // `pid`, its parent, that one's parent… up to (not including) process 1, at most `limit`
    // processes; stops early at a process that can't be read or at a loop.
    QList<qint64> ancestry(qint64 pid, int limit = 64) const;

    // The process holding the loopback TCP socket whose own port is `ownPort` and whose peer's
    // port is `peerPort` (IPv4 or IPv6 table), leaving out `skipPid`; the first found when the
    // socket is shared. None when no such socket is listed or no readable process holds it.
    std::optional<qint64> tcpSocketOwner(quint16 ownPort, quint16 peerPort, qint64 skipPid = 0) const;

    // The parent process number from the text of /proc/<pid>/stat ("pid (name) state ppid …"; the
    // name may hold spaces and parentheses). None when the text isn't such a line.
    static std::optional<qint64> parseParent(QByteArrayView stat);
    // The socket inode of the row of a /proc/net/tcp or /proc/net/tcp6 table whose local end is
    // port `ownPort` and remote end port `peerPort`, both on a loopback address. Rows that aren't
    // in the kernel's format are skipped; inode 0 (a socket no process holds) is never answered.
    static std::optional<quint64> parseTcpSocketInode(QByteArrayView table, quint16 ownPort, quint16 peerPort);

private:
    std::optional<qint64> socketHolder(quint64 inode, qint64 skipPid) const;

    QString m_procRoot;
};
