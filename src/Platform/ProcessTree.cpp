/*
 * Answers questions about processes by reading proc files under a root that can be set.
 * parseParent turns a stat line into the parent's number, which parentOf and ancestry follow
 * upward. tcpSocketOwner finds a loopback TCP row's inode in net/tcp or net/tcp6, then
 * socketHolder scans each process's fd folder for a link to that socket. The parsers are static
 * and work on given bytes; nothing is kept between calls.
 */
#include "Platform/ProcessTree.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 initPid = 1;

std::optional<quint64> decimalValue(QByteArrayView text)
{
    // The largest 19-digit number is below 2^64, so the loop below cannot overflow and needs no
    // check.
    if (text.isEmpty() || text.size() > 19)
        return std::nullopt;
    quint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + quint64(c - '0');
    }
    return value;
}

std::optional<quint32> hexWord(QByteArrayView text)
{
    // Eight digits for an address word, four for a port.
    if (text.size() != 8 && text.size() != 4)
        return std::nullopt;
    quint32 value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | quint32(digit);
    }
    return value;
}

// One end of a connection as the table prints it: the address as 32-bit words in host order
// (one for IPv4, four for IPv6), a colon, the port in four hex digits. True with the port when
// the address is a loopback one (127/8, ::1, or 127/8 mapped into IPv6).
std::optional<quint16> loopbackPort(QByteArrayView end)
{
    const qsizetype colon = end.indexOf(':');
    // The colon follows one 8-digit word for IPv4 or four for IPv6; at any other position the text
    // is not a table end.
    if (colon != 8 && colon != 32)
        return std::nullopt;
    const std::optional<quint32> port = hexWord(end.sliced(colon + 1));
    // The port must be exactly 4 digits, since hexWord alone would also take 8.
    if (!port || end.size() - colon - 1 != 4)
        return std::nullopt;
    unsigned char bytes[16] = {};
    const int words = int(colon / 8);
    for (int i = 0; i < words; ++i) {
        const std::optional<quint32> word = hexWord(end.sliced(i * 8, 8));
        if (!word)
            return std::nullopt;
        // The kernel printed the address's bytes read as a host-order word: copying the word back
        // gives them in their network order.
        std::memcpy(bytes + i * 4, &*word, 4);
    }
    bool loopback = false;
    if (words == 1) {
        loopback = bytes[0] == 127;
    } else {
        // Bytes 0–9 zero followed by ff ff and 127 is ::ffff:127.x.y.z; bytes 0–14 zero with byte
        // 15 equal to 1 is ::1.
        const bool zeroPrefix = std::all_of(bytes, bytes + 10, [](unsigned char b) { return b == 0; });
        const bool v4Mapped = zeroPrefix && bytes[10] == 0xff && bytes[11] == 0xff && bytes[12] == 127;
        const bool ipv6Loopback = zeroPrefix && std::all_of(bytes + 10, bytes + 15, [](unsigned char b) { return b == 0; })
            && bytes[15] == 1;
        loopback = v4Mapped || ipv6Loopback;
    }
    return loopback ? std::optional<quint16>(quint16(*port)) : std::nullopt;
}

QList<QByteArrayView> fieldsOf(QByteArrayView line)
{
    QList<QByteArrayView> fields;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        // The end of the line counts as a separator, so the last field is closed too.
        const bool space = i == line.size() || line[i] == ' ' || line[i] == '\t';
        if (space && start >= 0) {
            fields << line.sliced(start, i - start);
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return fields;
}

} // namespace

ProcessTree::ProcessTree(QString procRoot) : m_procRoot(std::move(procRoot)) {}

std::optional<qint64> ProcessTree::parseParent(QByteArrayView stat)
{
    const qsizetype open = stat.indexOf('(');
    const qsizetype close = stat.lastIndexOf(')');
    // The text before '(' must be a decimal pid once trimmed; open at 0 means there is no pid at
    // all.
    if (open <= 0 || close < open || !decimalValue(stat.first(open).trimmed()))
        return std::nullopt;
    const QList<QByteArrayView> fields = fieldsOf(stat.sliced(close + 1).trimmed());
    // After the name, state is one character and the parent number follows it: "42 (sh) S 17 …"
    // gives 17.
    if (fields.size() < 2 || fields.at(0).size() != 1)
        return std::nullopt;
    const std::optional<quint64> parent = decimalValue(fields.at(1));
    if (!parent || *parent > quint64(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(*parent);
}

std::optional<quint64> ProcessTree::parseTcpSocketInode(QByteArrayView table, quint16 ownPort, quint16 peerPort)
{
    qsizetype start = 0;
    while (start < table.size()) {
        qsizetype end = table.indexOf('\n', start);
        if (end < 0)
            end = table.size();
        const QList<QByteArrayView> fields = fieldsOf(table.sliced(start, end - start));
        start = end + 1;
        // "sl: local remote st tx:rx tr:when retrnsmt uid timeout inode …"
        if (fields.size() < 10 || !fields.at(0).endsWith(':') || !decimalValue(fields.at(0).chopped(1)))
            continue;
        // An end that isn't loopback gives an empty optional, which never equals a port, so such
        // rows never match.
        if (loopbackPort(fields.at(1)) != ownPort || loopbackPort(fields.at(2)) != peerPort)
            continue;
        const std::optional<quint64> inode = decimalValue(fields.at(9));
        // A matching row with inode 0 is passed over, and later rows are still searched.
        if (inode && *inode != 0)
            return inode;
    }
    return std::nullopt;
}

std::optional<qint64> ProcessTree::parentOf(qint64 pid) const
{
    // A number of zero or below names no process folder.
    if (pid <= 0)
        return std::nullopt;
    QFile stat(QStringLiteral("%1/%2/stat").arg(m_procRoot).arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseParent(stat.read(4096));
}

QList<qint64> ProcessTree::ancestry(qint64 pid, int limit) const
{
    QList<qint64> line;
    QSet<qint64> seen;
    std::optional<qint64> current = pid;
    // Stops at 1 or below, at the limit, at a number already seen, or when a parent can't be read.
    // Example: 500, whose parent is 200, whose parent is 1, gives [500, 200].
    while (current && *current > initPid && line.size() < limit && !seen.contains(*current)) {
        line << *current;
        seen.insert(*current);
        current = parentOf(*current);
    }
    return line;
}

std::optional<qint64> ProcessTree::tcpSocketOwner(quint16 ownPort, quint16 peerPort, qint64 skipPid) const
{
    // The first table with a matching row decides: the holder of that inode, or none, is returned
    // and tcp6 is then not read.
    for (const char *table : {"/net/tcp", "/net/tcp6"}) {
        QFile file(m_procRoot + QLatin1String(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // /proc tables report no size: read until the end.
        if (const std::optional<quint64> inode = parseTcpSocketInode(file.readAll(), ownPort, peerPort))
            return socketHolder(*inode, skipPid);
    }
    return std::nullopt;
}

std::optional<qint64> ProcessTree::socketHolder(quint64 inode, qint64 skipPid) const
{
    const QByteArray wanted = "socket:[" + QByteArray::number(inode) + ']';
    const QByteArray root = QFile::encodeName(m_procRoot);
    DIR *processes = ::opendir(root.constData());
    if (!processes)
        return std::nullopt;
    std::optional<qint64> holder;
    while (!holder) {
        const dirent *entry = ::readdir(processes);
        if (!entry)
            break;
        const std::optional<quint64> pid = decimalValue(QByteArrayView(entry->d_name));
        // Only all-digit entries are processes. skipPid is passed over even when it holds the
        // socket.
        if (!pid || qint64(*pid) == skipPid)
            continue;
        const QByteArray fdPath = root + '/' + entry->d_name + "/fd";
        DIR *fds = ::opendir(fdPath.constData());
        if (!fds)
            continue;
        // The wanted link "socket:[N]" is at most 29 bytes, so 64 holds it. readlinkat writes no
        // closing zero, so the length is compared before the bytes.
        char target[64];
        while (const dirent *fd = ::readdir(fds)) {
            const ssize_t length = ::readlinkat(::dirfd(fds), fd->d_name, target, sizeof target);
            if (length == wanted.size() && std::memcmp(target, wanted.constData(), size_t(length)) == 0) {
                // The first process in directory order with such a link wins; setting holder also
                // ends the outer loop.
                holder = qint64(*pid);
                break;
            }
        }
        ::closedir(fds);
    }
    ::closedir(processes);
    return holder;
}
