/*
 * Turns what another application shows into states: a toggle label into on or off, a share label
 * into whether a share is running, and a trailing clock into seconds. The two label parsers first
 * normalise the label, then test word lists in a fixed order where the first hit decides.
 * parseDuration reads the text as given, with no lower-casing.
 */
#include "Meetings/LabelRules.h"

#include "Support/UnicodeText.h"

#include <QStringList>

namespace {
// QString::size counts UTF-16 units, which is never fewer than the characters, so a text within
// this size needs no character count.
constexpr qsizetype longestDurationText = 40;

QString normalized(const QString &label)
{
    return stripFormatCharacters(label).toLower();
}

bool labelContainsAny(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}
} // namespace

std::optional<bool> parseToggleLabel(const QString &label)
{
    const QString text = normalized(label);
    if (text.isEmpty())
        return std::nullopt;
    // UTF-8 words: some languages' labels carry accents ("désactiver").
    auto has = [&text](const char *word) { return text.contains(QString::fromUtf8(word)); };
    auto starts = [&text](const char *word) { return text.startsWith(QLatin1String(word)); };
    // Order matters: "disattiva" holds "attiva", "unmute" holds "mute", "désactiver" "activer",
    // "desactivar" "activar", "deaktivieren" "aktivieren". Meet's labels come in the browser's
    // language.
    if (has("disattiva") || has("turn off") || (has("mute ") && !has("unmute")) || starts("mute") || has("stop")
        || has("interrompi") || starts("deafen") || starts("silenzia") || has("désactiver") || has("desactivar")
        || has("deaktivieren"))
        return false;
    if (has("riattiva") || has("unmute") || has("turn on") || has("attiva") || has("start") || has("avvia")
        || has("undeafen") || has("activer") || has("activar") || has("aktivieren"))
        return true;
    return std::nullopt;
}

std::optional<bool> parseShareLabel(const QString &label)
{
    const QString text = normalized(label);
    if (text.isEmpty())
        return std::nullopt;
    // Stop words are tested first because they can sit beside a start word: "Stop presenting"
    // holds "present" but gives true.
    if (labelContainsAny(text, {"stop", "interrompi", "termina", "ferma", "smetti", "end share"}))
        return true;
    if (labelContainsAny(text, {"share", "condivid", "present", "avvia", "start"}))
        return false;
    return std::nullopt;
}

std::optional<int> parseDuration(const QString &text)
{
    // Counted in characters, as a person reads them; the cheap test first.
    if (text.size() > longestDurationText && characterCount(text) > longestDurationText)
        return std::nullopt;
    QString spaced = text;
    // A no-break space and a middle dot also separate words, so "Riunione·05:07" still ends in
    // "05:07".
    spaced.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x00B7), QLatin1Char(' '));
    const QStringList pieces = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    // Only the last word counts: "Riunione · 05:07" gives ["05","07"], that is 5·60+7 = 307.
    const QStringList parts = pieces.last().split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int seconds = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty() || part.size() > 2)
            return std::nullopt;
        int value = 0;
        for (QChar digit : part) {
            if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
                return std::nullopt;
            value = value * 10 + digit.unicode() - '0';
        }
        // The first field takes one or two digits with no upper limit; later fields need exactly
        // two digits below 60. "1:02:03" gives 1, then 62, then 3723, while "1:2" and "1:60" give
        // nothing.
        if (i > 0 && (part.size() != 2 || value >= 60))
            return std::nullopt;
        seconds = seconds * 60 + value;
    }
    return seconds;
}
