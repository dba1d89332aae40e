// The names of Notification Center's controls that answer a calendar invitation: a button's
// name and its "Name:" custom actions, read from another application. The first byte picks the
// answer; the rest is the action list, one name per 0x1F byte; the whole text is also tried as a
// button name.
#include "Meetings/InviteAnswerMatch.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const InviteResponse response = InviteResponse(data[0] % 3);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QStringList actions = text.split(QChar(0x1f));
    const std::optional<QString> action = InviteAnswerMatch::answerAction(actions, response);
    if (action && (!actions.contains(*action) || !action->startsWith(QLatin1String("Name:"))))
        __builtin_trap();
    const QString folded = InviteAnswerMatch::foldedName(text);
    if (InviteAnswerMatch::isAnswerName(folded, response) && !InviteAnswerMatch::words(response).contains(folded))
        __builtin_trap();
    // A name is an answer word for at most one answer.
    int answers = 0;
    for (const InviteResponse each : {InviteResponse::accept, InviteResponse::maybe, InviteResponse::decline})
        answers += InviteAnswerMatch::isAnswerName(folded, each) ? 1 : 0;
    if (answers > 1)
        __builtin_trap();
    return 0;
}
