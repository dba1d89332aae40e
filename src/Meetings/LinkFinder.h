#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Finds the links in a piece of text, as a person would see them: "https://…" and other
// "scheme://…" links, "www.…" and bare host names with a path ("zoom.us/j/123"), the latter two
// taken as "http://". Trailing punctuation that ends a sentence, and a closing bracket that
// opened before the link, stay out of it. Links come in order of appearance; a link longer than
// maxLinkLength characters is not a link.
//
// Runs in time linear in the text: the patterns give nothing back once they have matched.
class LinkFinder
{
public:
    static constexpr qsizetype maxLinkLength = 8192;

    struct Match
    {
        QUrl url;
        qsizetype start = 0;
        qsizetype length = 0;
    };

    static QList<Match> find(const QString &text);
};
