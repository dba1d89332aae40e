#include "Support/UnicodeText.h"

#include <QTextBoundaryFinder>

QString stripFormatCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t scalar : text.toStdU32String()) {
        if (QChar::category(scalar) == QChar::Other_Format)
            continue;
        out.append(QString::fromUcs4(&scalar, 1));
    }
    return out;
}

int characterCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString trimmedText(const QString &text)
{
    // QString::trimmed covers the Unicode space separators and the line breaks (\n, \r, U+0085,
    // U+2028, U+2029) that the platforms' "white space and newlines" set holds.
    return text.trimmed();
}
