/*
 * Makes ask texts short enough for a card line: shortened collapses white space and cuts by
 * visible characters. projectName and lastPathComponents take pieces of paths, and askSummary
 * builds a permission line that also passes through shortened.
 */
#include "AI/Ask/AskFormatting.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace AskFormatting {

QString shortened(const QString &text, int limit)
{
    QString joined;
    joined.reserve(text.size());
    // A space is only written before a kept character, and only once something has been kept, so
    // leading and trailing white space vanish: "  a \n b " → "a b".
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            pendingSpace = !joined.isEmpty();
            continue;
        }
        if (pendingSpace)
            joined.append(u' ');
        pendingSpace = false;
        joined.append(c);
    }

    if (limit <= 0)
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, joined);
    int count = 0;
    qsizetype cut = -1; // end of the (limit − 1)th character
    // Each boundary ends one visible character. With limit 3 and "abcd", cut is set after "ab" and
    // the fourth boundary returns "ab…". A text of exactly limit characters comes back whole; with
    // limit 1 cut stays −1 and only "…" remains.
    while (graphemes.toNextBoundary() >= 0) {
        ++count;
        if (count == limit - 1)
            cut = graphemes.position();
        if (count > limit)
            return (cut < 0 ? QString() : joined.left(cut)) + QChar(0x2026);
    }
    return joined;
}

QString lastPathComponents(const QString &path)
{
    // Empty pieces are skipped, so "/a//b/" gives "a/b" and a single piece comes back alone.
    const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
    return pieces.mid(qMax<qsizetype>(0, pieces.size() - 2)).join(u'/');
}

QString projectName(const QString &cwd)
{
    if (cwd.isEmpty())
        return {};
    const QStringList pieces = cwd.split(u'/', Qt::SkipEmptyParts);
    // A cwd made only of slashes has no pieces and reads as "/".
    return pieces.isEmpty() ? QStringLiteral("/") : pieces.last();
}

QString askSummary(const QString &tool, const QJsonObject &input)
{
    QString argument;
    const QJsonValue command = input.value(QStringLiteral("command"));
    const QJsonValue filePath = input.value(QStringLiteral("file_path"));
    const QJsonValue url = input.value(QStringLiteral("url"));
    if (command.isString()) {
        argument = command.toString();
    } else if (filePath.isString()) {
        argument = lastPathComponents(filePath.toString());
    } else if (url.isString()) {
        argument = url.toString();
    } else {
        // QJsonObject iterates in sorted key order, so the fallback is the alphabetically first
        // string member.
        for (auto it = input.begin(); it != input.end(); ++it) {
            if (it.value().isString()) {
                argument = it.value().toString();
                break;
            }
        }
    }
    return shortened(argument.isEmpty() ? tool : tool + QStringLiteral(": ") + argument);
}

} // namespace AskFormatting
