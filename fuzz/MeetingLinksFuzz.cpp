// Text of a calendar event or a message: every link in it, and the first line taken as one URL.
// A meeting link found must be a valid URL of a known host, and an application link built from it
// must carry only the meeting's own host.
#include "Meetings/LinkFinder.h"
#include "Meetings/MeetingLinks.h"

#include <cstddef>
#include <cstdint>

namespace {
void check(const MeetingJoin &join)
{
    if (!join.url.isValid() || join.url.host().isEmpty())
        __builtin_trap();
    const std::optional<QUrl> app = MeetingLinks::appURL(join, [](const QString &) { return true; });
    if (app && app->scheme() == QLatin1String("zoommtg") && app->host() != join.url.host())
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const LinkFinder::Match &match : LinkFinder::find(text)) {
        if (match.start < 0 || match.length <= 0 || match.start + match.length > text.size())
            __builtin_trap();
    }
    for (const MeetingJoin &join : MeetingLinks::all(text))
        check(join);
    if (const std::optional<MeetingJoin> join = MeetingLinks::join(QUrl(text.section(QLatin1Char('\n'), 0, 0))))
        check(*join);
    return 0;
}
