#include "Messaging/ReplyProbe.h"

#include "Support/UnicodeText.h"

#include <QTextBoundaryFinder>

QString replyProbe(const QString &text)
{
    constexpr int probeLength = 16;
    const QString trimmed = trimmedText(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    int characters = 0;
    qsizetype end = 0;
    while (characters < probeLength) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
        ++characters;
    }
    return trimmed.left(end);
}
