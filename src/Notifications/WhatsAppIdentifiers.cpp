/*
 * Turns WhatsApp JIDs, phone numbers and chat names into display labels and matching keys. Keys
 * are tagged strings: "j:" plus a JID's user part, or "p:" plus the last nine digits of a number.
 * One contact written as a JID or as a formatted number can therefore meet on the same key. The
 * label and kind helpers serve display, and the normalizing helpers make chat names comparable.
 */
#include "Notifications/WhatsAppIdentifiers.h"

#include "Support/UnicodeText.h"

namespace {

constexpr qsizetype minPhoneDigits = 8;
constexpr qsizetype maxPhoneDigits = 15;
constexpr qsizetype phoneKeyDigits = 9;
constexpr qsizetype minUserPartLength = 5;
const QString lidServer = QStringLiteral("lid");
const QString lidSuffix = QStringLiteral("@lid");

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allAsciiDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), isAsciiDigit);
}

bool isVariationSelector(char32_t scalar)
{
    return scalar >= 0xFE00 && scalar <= 0xFE0F;
}

} // namespace

QString jidUserPart(const QString &jid)
{
    // Takes what comes before the first "@" and then before the first ":", so "4915:7@x" gives
    // "4915"; a text with neither character is returned whole.
    const QString user = jid.section(QLatin1Char('@'), 0, 0);
    return user.section(QLatin1Char(':'), 0, 0);
}

QString jidSenderLabel(const QString &jid)
{
    // Empty parts are skipped, so "@12345@lid" still yields "12345", and the lid check then keeps
    // it without a "+".
    const QStringList pieces = jid.split(QLatin1Char('@'), Qt::SkipEmptyParts);
    const QString first = pieces.isEmpty() ? jid : pieces.first();
    if (first.isEmpty() || !allAsciiDigits(first))
        return first;
    // A LID is an account number, not a telephone number: a "+" would show one that doesn't exist.
    // A text with a second "@" is no JID of one server; any "lid" among its parts keeps it bare.
    if (pieces.mid(1).contains(lidServer))
        return first;
    return QLatin1Char('+') + first;
}

std::optional<QString> phoneFromJID(const QString &jid)
{
    const qsizetype at = jid.indexOf(QLatin1Char('@'));
    // Rejects a missing "@", an "@" at the start and an "@" at the end; the server must then equal
    // whatsAppPhoneServer exactly.
    if (at <= 0 || at == jid.size() - 1)
        return std::nullopt;
    if (jid.mid(at + 1) != whatsAppPhoneServer)
        return std::nullopt;
    const QStringList pieces = jid.left(at).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    const QString &number = pieces.first();
    // A device suffix after ":" has already been dropped; only 8 to 15 ASCII digits pass.
    if (number.size() < minPhoneDigits || number.size() > maxPhoneDigits || !allAsciiDigits(number))
        return std::nullopt;
    return number;
}

QStringList phoneKeys(const QString &text)
{
    static const QString allowed = QStringLiteral(" +-()./");
    QString digits;
    // Spaces and "+-()./" are separators, and any other character means the text is no number. For
    // example "+49 (151) 2345-6789" gives the digits 4915123456789 and the key "p:123456789".
    for (QChar c : text) {
        if (isAsciiDigit(c))
            digits.append(c);
        else if (!allowed.contains(c))
            return {};
    }
    if (digits.size() < minPhoneDigits)
        return {};
    // Keeping only the last nine digits lets a number written with and without its country code
    // meet on one key.
    return {QStringLiteral("p:") + digits.right(phoneKeyDigits)};
}

QStringList jidKeys(const QString &text)
{
    const QString trimmed = trimmedText(text);
    if (!trimmed.contains(QLatin1Char('@')))
        return phoneKeys(trimmed);
    QStringList keys;
    const QString user = jidUserPart(trimmed);
    // A user part shorter than 5 characters gives no JID key.
    if (user.size() >= minUserPartLength)
        keys.append(QStringLiteral("j:") + user);
    // A LID's user part is an account number, so it gives no phone key; any other JID also tries
    // its user part as a phone number.
    if (trimmed.endsWith(lidSuffix))
        return keys;
    return keys + phoneKeys(user);
}

QStringList lidKeys(const QString &lid)
{
    const QString user = jidUserPart(trimmedText(lid));
    if (user.size() < minUserPartLength)
        return {};
    return {QStringLiteral("j:") + user};
}

QString jidKind(const QString &jid)
{
    const QStringList pieces = jid.split(QLatin1Char('@'));
    // Returns "@" and the part after the first "@"; a text without "@" is reported as a bare
    // number.
    return pieces.size() > 1 ? QLatin1Char('@') + pieces[1] : QStringLiteral("numero");
}

bool looksLikePhoneNumber(const QString &text)
{
    static const QString allowed = QStringLiteral(" +-()");
    if (text.isEmpty())
        return false;
    // Unlike phoneKeys(), this accepts no dots or slashes and does not count digits.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return isAsciiDigit(c) || allowed.contains(c); });
}

QString normalizedChatText(const QString &text)
{
    QString out = stripFormatCharacters(text);
    // Removing the variation selectors U+FE00 to U+FE0F makes a name with emoji presentation
    // selectors compare equal to the same name without them.
    out.removeIf([](QChar c) { return isVariationSelector(c.unicode()); });
    return out;
}

QString chatNameKey(const QString &name)
{
    // simplified() then trims the text and collapses inner runs of whitespace to single spaces.
    return normalizedChatText(name).simplified();
}
