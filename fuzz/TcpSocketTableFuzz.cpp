// The kernel's /proc/net/tcp and tcp6 tables, read to find which process made a hook call on
// the loopback interface. The first four bytes choose the two ports looked for.
#include "FuzzSupport.h"
#include "Platform/ProcessTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const quint16 ownPort = quint16(data[0] << 8 | data[1]);
    const quint16 peerPort = quint16(data[2] << 8 | data[3]);
    const QByteArrayView table(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));
    const std::optional<quint64> inode = ProcessTree::parseTcpSocketInode(table, ownPort, peerPort);
    if (inode) {
        FUZZ_CHECK(*inode != 0, QStringLiteral("inode 0 is no process's socket"));
        FUZZ_CHECK(table.contains(QByteArray::number(*inode)), QStringLiteral("an inode the table does not name"));
    }
    return 0;
}
