#include "Meetings/LinkFinder.h"

#include <QRegularExpression>

namespace {
// A run that may be a link: a scheme with "://", "www.", or a dotted host name, then everything
// up to white space, an invisible format character or a character that never belongs to a link
// written in text. Possessive
// quantifiers, so a failed candidate costs no backtracking.
const QRegularExpression &candidatePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?<![\\w@.+-])"
                       "(?:(?<scheme>[a-z][a-z0-9+.-]{0,31}+://)|(?<host>[a-z0-9-]++(?:\\.[a-z0-9-]++)++))"
                       "(?<rest>[^\\s<>\"\\x{00A0}\\x{2028}\\x{2029}\\p{Cf}]*+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isTopLevelDomain(QStringView label)
{
    if (label.size() < 2 || label.size() > 63)
        return false;
    for (QChar c : label) {
        if (!c.isLetter() || c.unicode() > 0x7F)
            return false;
    }
    return true;
}

// Drops what ends a sentence rather than the link, and closing brackets that have no opening
// one inside the link. Counts once, so a link ending in a long run of brackets stays linear.
qsizetype trimmedLength(QStringView link)
{
    static constexpr char16_t closers[] = {u')', u']', u'}'};
    static constexpr char16_t openers[] = {u'(', u'[', u'{'};
    qsizetype opened[3] = {0, 0, 0};
    qsizetype closed[3] = {0, 0, 0};
    for (QChar c : link) {
        for (int i = 0; i < 3; ++i) {
            opened[i] += c == openers[i];
            closed[i] += c == closers[i];
        }
    }
    qsizetype end = link.size();
    while (end > 0) {
        const QChar last = link.at(end - 1);
        if (QStringView(u".,;:!?'*_").contains(last)) {
            --end;
            continue;
        }
        int bracket = -1;
        for (int i = 0; i < 3; ++i) {
            if (last == closers[i])
                bracket = i;
        }
        if (bracket >= 0 && opened[bracket] < closed[bracket]) {
            --closed[bracket];
            --end;
            continue;
        }
        break;
    }
    return end;
}
} // namespace

QList<LinkFinder::Match> LinkFinder::find(const QString &text)
{
    QList<Match> found;
    QRegularExpressionMatchIterator it = candidatePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QStringView whole = match.capturedView();
        const qsizetype length = trimmedLength(whole);
        if (length == 0 || length > maxLinkLength)
            continue;
        const QString link = whole.first(length).toString();
        QString address;
        if (match.capturedLength(u"scheme") > 0) {
            if (length <= match.capturedLength(u"scheme"))
                continue;
            address = link;
        } else {
            const QStringView host = match.capturedView(u"host");
            const bool www = host.startsWith(u"www.", Qt::CaseInsensitive);
            // A bare name ("file.txt", "v1.2") is a link only with a real-looking domain, and then
            // only with a path, unless it starts with "www.".
            const QStringView topLevel = host.mid(host.lastIndexOf(u'.') + 1);
            const qsizetype hostEnd = std::min(qsizetype(host.size()), length);
            if (!isTopLevelDomain(topLevel) || hostEnd < host.size())
                continue;
            const QStringView after = QStringView(link).mid(hostEnd);
            if (!www && !after.startsWith(u'/'))
                continue;
            if (!after.isEmpty() && !after.startsWith(u'/') && !after.startsWith(u':') && !after.startsWith(u'?')
                && !after.startsWith(u'#'))
                continue;
            address = QStringLiteral("http://") + link;
        }
        const QUrl url(address, QUrl::TolerantMode);
        if (!url.isValid())
            continue;
        found.append(Match{url, match.capturedStart(), length});
    }
    return found;
}
