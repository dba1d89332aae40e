// One line of the now-playing adapter's stream, and the stream cut into lines.
#include "Media/NowPlayingLine.h"
#include "Media/SystemNowPlaying.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const NowPlayingLine parsed = NowPlayingLine::parse(bytes, 0, QString());
    if (parsed.kind == NowPlayingLine::Kind::item && parsed.item.title.isEmpty())
        __builtin_trap();
    // A cover is never kept larger than it is shown, whatever its header claims.
    if (parsed.image.width() > NowPlayingLine::artworkPixels || parsed.image.height() > NowPlayingLine::artworkPixels)
        __builtin_trap();
    // Only web addresses are ever fetched.
    const QUrl &cover = parsed.item.artworkUrl;
    if (!cover.isEmpty()
        && ((cover.scheme() != QLatin1String("http") && cover.scheme() != QLatin1String("https"))
            || cover.host().isEmpty()))
        __builtin_trap();
    QByteArray buffer;
    for (const QByteArray &line : SystemNowPlaying::takeLines(buffer, bytes, 4096)) {
        if (line.isEmpty() || line.contains('\n'))
            __builtin_trap();
    }
    return 0;
}
