// The introspection document of the desktop's screen-cast streams folder, read from the session
// bus whenever a stream starts or a session ends.
#include "FuzzSupport.h"
#include "Platform/ScreenCastWatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QString document = QString::fromUtf8(Fuzz::bytes(data, size));
    const QStringList nodes = MutterScreenCastWatch::childNodes(document);
    FUZZ_CHECK(nodes.size() <= 4096);
    for (const QString &node : nodes)
        FUZZ_CHECK(!node.isEmpty());
    return 0;
}
