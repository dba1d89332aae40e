// A process's /proc/<pid>/stat line, read for each process from a coding agent up to its
// terminal window.
#include "FuzzSupport.h"
#include "Platform/ProcessTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<qint64> parent = ProcessTree::parseParent(text);
    if (parent) {
        FUZZ_CHECK(*parent >= 0 && *parent <= std::numeric_limits<qint32>::max());
        FUZZ_CHECK(text.contains(QByteArray::number(*parent)), QStringLiteral("a parent the line does not name"));
    }
    return 0;
}
