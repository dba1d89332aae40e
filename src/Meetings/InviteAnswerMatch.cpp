/*
 * Decides whether a notification control's name, or one of its custom actions, answers an
 * invitation. It folds the name and compares it with a fixed word list for each response.
 */
#include "Meetings/InviteAnswerMatch.h"

#include "Meetings/MeetingJoinFinder.h"

#include <QRegularExpression>

namespace {

QString withoutFormatCharacters(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    // Drops every character in the Unicode format category, such as zero-width and direction
    // marks, which another application's text may carry.
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Format)
            clean.append(c);
    }
    return clean;
}

} // namespace

QString caseName(InviteResponse response)
{
    switch (response) {
    case InviteResponse::accept:
        return QStringLiteral("accept");
    case InviteResponse::maybe:
        return QStringLiteral("maybe");
    case InviteResponse::decline:
        return QStringLiteral("decline");
    }
    return {};
}

namespace InviteAnswerMatch {

const QStringList &words(InviteResponse response)
{
    static const QStringList accept = {QStringLiteral("accetta"), QStringLiteral("accept")};
    static const QStringList maybe = {QStringLiteral("forse"), QStringLiteral("maybe"), QStringLiteral("tentative")};
    static const QStringList decline = {QStringLiteral("rifiuta"), QStringLiteral("decline")};
    switch (response) {
    case InviteResponse::accept:
        return accept;
    case InviteResponse::maybe:
        return maybe;
    case InviteResponse::decline:
        return decline;
    }
    // Any value outside the enum falls back to the accept words.
    return accept;
}

QString foldedName(const QString &name)
{
    return foldTitle(withoutFormatCharacters(name));
}

bool isAnswerName(const QString &folded, InviteResponse response)
{
    // The whole folded name must equal a word. A longer phrase that only contains one does not
    // match.
    return !folded.isEmpty() && words(response).contains(folded);
}

std::optional<QString> answerAction(const QStringList &actionNames, InviteResponse response)
{
    static const QString prefix = QStringLiteral("Name:");
    for (const QString &action : actionNames) {
        if (!action.startsWith(prefix))
            continue;
        // Example: "Name:Accept\nmore" is read as "Accept". The returned value is still the full
        // action string, which is what gets performed.
        QString readable = action.mid(prefix.size());
        static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
        const qsizetype lineBreak = readable.indexOf(lineBreaks);
        if (lineBreak >= 0)
            readable.truncate(lineBreak);
        if (isAnswerName(foldedName(readable), response))
            return action;
    }
    return std::nullopt;
}

} // namespace InviteAnswerMatch
