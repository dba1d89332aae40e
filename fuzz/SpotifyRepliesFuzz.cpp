// Spotify's script replies and the oEmbed answer of its web site.
#include "Media/SpotifyReplies.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

void checkUrl(const std::optional<QUrl> &url)
{
    if (url && url->scheme() != QLatin1String("http") && url->scheme() != QLatin1String("https"))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    if (const auto state = SpotifyReplies::fullState(text)) {
        if (!std::isfinite(state->duration) || !std::isfinite(state->position))
            __builtin_trap();
        checkUrl(state->artworkUrl);
    }
    if (const auto position = SpotifyReplies::position(text, QStringLiteral("spotify:track:a"));
        position && !std::isfinite(*position))
        __builtin_trap();
    checkUrl(SpotifyReplies::artworkAddress(text, QStringLiteral("spotify:track:a")));
    checkUrl(SpotifyReplies::oEmbedThumbnail(bytes));
    return 0;
}
