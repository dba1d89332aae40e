// Labels and texts read from another application's user interface: a toggle's label, a share
// button's label, Meet's shortcut hints, a call clock, and an event title folded for matching.
#include "Meetings/LabelRules.h"
#include "Meetings/MeetingElementFinders.h"
#include "Meetings/MeetingJoinFinder.h"
#include "Support/UnicodeText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)parseToggleLabel(text);
    (void)parseShareLabel(text);
    const QString key = MeetingElementFinders::meetLabelKey(text);
    for (const QChar character : key)
        if (character.isSpace())
            __builtin_trap();
    (void)MeetingElementFinders::hasMeetShortcut(key, QLatin1Char('d'));
    (void)MeetingElementFinders::hasMeetShortcut(key, QLatin1Char('e'));
    // Over 40 characters as a person reads them (a character beyond U+FFFF is two code units).
    const std::optional<int> seconds = parseDuration(text);
    if (seconds && (*seconds < 0 || characterCount(text) > 40))
        __builtin_trap();
    const QString folded = foldTitle(text);
    if (folded.startsWith(QLatin1Char(' ')) || folded.endsWith(QLatin1Char(' ')))
        __builtin_trap();
    return 0;
}
