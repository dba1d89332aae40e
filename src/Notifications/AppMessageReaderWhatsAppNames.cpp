// The WhatsApp name lookups of AppMessageReader: the address book ("ContactsV2.sqlite") kept in
// memory, group members' names, the number behind a one-to-one chat and numeric mentions.
#include "Notifications/AppMessageReader.h"

#include "Notifications/NotificationText.h"
#include "Notifications/StoreReading.h"
#include "Notifications/WhatsAppIdentifiers.h"
#include "Support/UnicodeText.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Each label names the status line that setStatus fills for the address book, for member names and
// for mentions.
const QString addressBookLabel = QStringLiteral("WhatsApp · rubrica");
const QString namesLabel = QStringLiteral("WhatsApp · nomi");
const QString mentionsLabel = QStringLiteral("WhatsApp · tag");
const QString addressBookTable = QStringLiteral("ZWAADDRESSBOOKCONTACT");
const QString lidColumn = QStringLiteral("ZLID");
const QString phoneColumn = QStringLiteral("ZPHONENUMBER");
// The order of preference for a contact's name: addAddressBookRow takes the first of these
// columns, among those the table has, whose trimmed text is not empty.
const QStringList nameColumnOrder{QStringLiteral("ZFULLNAME"), QStringLiteral("ZGIVENNAME"),
                                  QStringLiteral("ZFIRSTNAME"), QStringLiteral("ZNAME")};
// A chat name that starts with '+' counts as a number only with 8 to 15 digits inclusive; for
// example "+39 333 1234567" has 12 digits and is taken.
constexpr qsizetype minChatNameDigits = 8;
constexpr qsizetype maxChatNameDigits = 15;

// An absent file gives no date, so a missing store or missing "-wal" file plays no part in the
// stamp.
std::optional<Date> modificationDate(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return Date::fromDateTime(info.lastModified());
}

// Column names come from the other application's file: quoted, so that a name is only a name.
QString quotedColumns(const QStringList &columns)
{
    QStringList quoted;
    // The column is taken by value, so replace works on a copy; an embedded quote is doubled, so
    // a"b becomes "a""b".
    for (QString column : columns)
        quoted.append(QLatin1Char('"') + column.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
    return quoted.join(QStringLiteral(", "));
}

// QSet has no fixed iteration order; sorting makes the SELECT list, and with it which column wins
// a first-match, the same on every run.
QStringList sortedColumns(const QSet<QString> &columns, const std::function<bool(const QString &)> &wanted)
{
    QStringList chosen;
    for (const QString &column : columns) {
        if (wanted(column))
            chosen.append(column);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// "123@lid" counts as a LID in any column, and a bare "123" only in ZLID; a value in ZLID with
// some other '@' suffix does not count.
bool isLID(const QString &column, const QString &text)
{
    return text.endsWith(QStringLiteral("@lid")) || (column == lidColumn && !text.contains(QLatin1Char('@')));
}

// Keeps ASCII digits only, so "+39 (333) 12" gives "3933312".
QString digitsOf(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

const QRegularExpression &mentionPattern()
{
    // Compiled once, on first use. It needs at least eight digits after '@', so "@1234567" is left
    // as it is, and group 1 holds the digits alone.
    static const QRegularExpression pattern(QStringLiteral("@([0-9]{8,})"));
    return pattern;
}

} // namespace

QString AppMessageReader::whatsAppContactsPath()
{
    return whatsAppContainerPath() + QStringLiteral("/ContactsV2.sqlite");
}

void AppMessageReader::loadSavedNames()
{
    const QString path = whatsAppContactsPath();
    const std::optional<Date> store = modificationDate(path);
    const std::optional<Date> wal = modificationDate(path + QStringLiteral("-wal"));
    // The later of the two dates when both files exist, otherwise whichever exists; with neither
    // it is empty, and two empty stamps compare equal.
    const std::optional<Date> stamp = store && wal ? std::max(*store, *wal) : (store ? store : wal);
    const Date now(now2001());
    // The cached maps are kept while the stamp is unchanged and fewer than savedNamesReloadSeconds
    // have passed since the last load.
    if (m_savedNamesLoadedAt && stamp == m_savedNamesStamp
        && now.secondsSince(*m_savedNamesLoadedAt) < savedNamesReloadSeconds)
        return;
    // Set first: a failed load is tried again only when a file changes or the time is up.
    m_savedNamesLoadedAt = now;
    m_savedNamesStamp = stamp;

    // If the store cannot be opened, the old maps are kept; only the stamp and time have moved on.
    std::optional<SqliteReader> database = openDatabase(path, addressBookLabel);
    if (!database)
        return;
    const QSet<QString> columns = tableColumns(*database, addressBookTable);
    QStringList chosen;
    // Name columns keep the nameColumnOrder preference, not an alphabetical order.
    for (const QString &column : nameColumnOrder) {
        if (columns.contains(column))
            chosen.append(column);
    }
    // nameCount is where the name columns end in `chosen`; addAddressBookRow reads the first
    // nameCount columns as names and the rest as identifiers.
    const int nameCount = int(chosen.size());
    chosen += sortedColumns(columns, [](const QString &column) {
        return column == QLatin1String("ZWHATSAPPID") || column == lidColumn || column.endsWith(QLatin1String("JID"));
    });
    const bool hasPhone = columns.contains(phoneColumn);
    // Rows could not be keyed without a name column, or with names but no identifier or phone
    // column, so such a table is refused.
    if (nameCount == 0 || (chosen.size() == nameCount && !hasPhone)) {
        setStatus(addressBookLabel,
                  QStringLiteral("tabella ZWAADDRESSBOOKCONTACT non riconosciuta (%1 colonne)").arg(columns.size()));
        return;
    }
    // ZPHONENUMBER goes last, so a JID column that yields a phone takes precedence over it.
    if (hasPhone)
        chosen.append(phoneColumn);

    QHash<QString, QString> names, lids, namePhones;
    SqliteStatement statement = database->prepare(QStringLiteral("SELECT ") + quotedColumns(chosen)
                                                  + QStringLiteral(" FROM ZWAADDRESSBOOKCONTACT"));
    if (statement.isValid()) {
        while (statement.next())
            addAddressBookRow(statement, chosen, nameCount, names, lids, namePhones);
        if (!statement.finishedNormally())
            noteFailure(*database);
    } else {
        noteFailure(*database);
    }
    // The maps are replaced even when the statement was invalid or stopped early, possibly by
    // empty or partial ones.
    m_lidPhones = lids;
    m_namePhones = namePhones;
    m_savedNames = names;
    // The count is of keys, not contacts, since one contact can give several keys.
    setStatus(addressBookLabel,
              QStringLiteral("%1 chiavi (colonne: ").arg(m_savedNames.size()) + chosen.join(QStringLiteral(", "))
                  + QLatin1Char(')'));
}

void AppMessageReader::addAddressBookRow(const SqliteStatement &statement, const QStringList &columns, int nameColumns,
                                         QHash<QString, QString> &names, QHash<QString, QString> &lids,
                                         QHash<QString, QString> &namePhones) const
{
    QString name;
    // Stops at the first name column whose trimmed text is not empty; a row with no name adds
    // nothing at all.
    for (int column = 0; column < nameColumns && name.isEmpty(); ++column)
        name = trimmedText(columnText(statement, column).value_or(QString()));
    if (name.isEmpty())
        return;

    std::optional<QString> lid;
    std::optional<QString> phone;
    QList<std::pair<QString, QString>> ids; // column, text
    for (int column = nameColumns; column < columns.size(); ++column) {
        const std::optional<QString> text = columnText(statement, column);
        if (!text)
            continue;
        ids.append({columns[column], *text});
        // The last LID value in the row wins; the phone comes from the first non-LID value that
        // phoneFromJID turns into a number.
        if (isLID(columns[column], *text))
            lid = jidUserPart(*text);
        else if (!phone)
            phone = phoneFromJID(*text);
    }

    // The LID-to-phone map is filled only when a row has both.
    if (lid && phone)
        lids.insert(*lid, *phone);
    // The first phone seen for a name is kept. A different phone for the same name blanks the
    // entry, and it stays blank for later rows too, because "" differs from any phone; chatPhone
    // then ignores it.
    if (phone) {
        const auto known = namePhones.constFind(name);
        if (known == namePhones.cend())
            namePhones.insert(name, *phone);
        else if (*known != *phone)
            namePhones.insert(name, QString()); // two people of that name: the name tells no number
    }
    for (const auto &[column, text] : std::as_const(ids)) {
        // A bare LID is no telephone number: keyed by its digits it would lend this name to
        // whoever's number ends in the same nine digits.
        const QStringList keys =
            column == lidColumn && !text.contains(QLatin1Char('@')) ? lidKeys(text) : jidKeys(text);
        for (const QString &key : keys) {
            // The first row that claims a key keeps it, so for a key shared by two contacts, table
            // order decides.
            if (!names.contains(key))
                names.insert(key, name);
        }
    }
}

QStringList AppMessageReader::groupMemberIDs(qint64 memberRow, const SqliteReader &database)
{
    // The column list is cached on first use and reused on later calls, whichever database they
    // pass.
    if (!m_memberIDColumns) {
        m_memberIDColumns =
            sortedColumns(tableColumns(database, QStringLiteral("ZWAGROUPMEMBER")), [](const QString &c) {
                return c.endsWith(QLatin1String("JID")) || c.endsWith(QLatin1String("LID"));
            });
    }
    QStringList ids;
    if (m_memberIDColumns->isEmpty())
        return ids;
    SqliteStatement statement = database.prepare(QStringLiteral("SELECT ") + quotedColumns(*m_memberIDColumns)
                                                 + QStringLiteral(" FROM ZWAGROUPMEMBER WHERE Z_PK = ?1"));
    if (!statement.isValid()) {
        noteFailure(database);
        return ids;
    }
    statement.bind(1, memberRow);
    // Every non-null identifier value of the row with that Z_PK, in sorted column order; the list
    // is empty when there are no such columns, no such row or the query fails.
    while (statement.next()) {
        for (int column = 0; column < m_memberIDColumns->size(); ++column) {
            if (const std::optional<QString> text = columnText(statement, column))
                ids.append(*text);
        }
    }
    if (!statement.finishedNormally())
        noteFailure(database);
    return ids;
}

std::optional<QString> AppMessageReader::oneToOneChatName(const QString &jid, const SqliteReader &database)
{
    // A null ZSESSIONTYPE counts as 0; with LIMIT 1, the loop runs at most once.
    SqliteStatement statement = database.prepare(QStringLiteral(
        "SELECT ZPARTNERNAME FROM ZWACHATSESSION\nWHERE ZCONTACTJID = ?1 AND IFNULL(ZSESSIONTYPE, 0) = 0 LIMIT 1"));
    if (!statement.isValid()) {
        noteFailure(database);
        return std::nullopt;
    }
    statement.bind(1, jid);
    std::optional<QString> name;
    while (statement.next()) {
        const std::optional<QString> text = columnText(statement, 0);
        // A null partner name gives no name.
        name = text ? readableText(*text) : std::nullopt;
    }
    if (!statement.finishedNormally())
        noteFailure(database);
    return name;
}

std::optional<QString> AppMessageReader::memberName(qint64 memberRow, const std::optional<QString> &jid,
                                                    const SqliteReader &database)
{
    loadSavedNames();
    QStringList ids;
    // The given JID comes first, then the member row's identifiers with duplicates dropped; a
    // memberRow below zero skips the row lookup, as mentionName does.
    if (jid && !jid->isEmpty())
        ids.append(*jid);
    if (memberRow >= 0) {
        for (const QString &id : groupMemberIDs(memberRow, database)) {
            if (!ids.contains(id))
                ids.append(id);
        }
    }

    // Every identifier is tried against the address book before any chat is queried, so a saved
    // name beats a chat's partner name.
    for (const QString &id : std::as_const(ids)) {
        for (const QString &key : jidKeys(id)) {
            if (const auto found = m_savedNames.constFind(key); found != m_savedNames.cend()) {
                setStatus(namesLabel, QStringLiteral("nome dalla rubrica (%1 chiavi)").arg(m_savedNames.size()));
                return *found;
            }
        }
    }
    for (const QString &id : std::as_const(ids)) {
        const std::optional<QString> name = oneToOneChatName(id, database);
        // A partner name that looks like a phone number is skipped, so a bare number never counts
        // as a name.
        if (name && !looksLikePhoneNumber(*name)) {
            setStatus(namesLabel, QStringLiteral("nome dalla chat singola"));
            return name;
        }
    }

    // No name found: the status lists the jidKind of each identifier that was tried.
    QStringList kinds;
    for (const QString &id : std::as_const(ids))
        kinds.append(jidKind(id));
    setStatus(namesLabel,
              QStringLiteral("non in rubrica: nickname (") + kinds.join(QStringLiteral(", "))
                  + QStringLiteral(", %1 chiavi in rubrica)").arg(m_savedNames.size()));
    return std::nullopt;
}

AppMessageReader::ChatPhone AppMessageReader::chatPhone(qint64 chatRow, const QList<std::optional<QString>> &candidates,
                                                        const std::optional<QString> &chatName,
                                                        const SqliteReader &database)
{
    // Sources are tried from the cheapest up: the candidates' own JIDs, the chat row's JID-like
    // columns, the LID map, a '+' chat name, then the name map; with none, an empty ChatPhone
    // comes back.
    for (const std::optional<QString> &candidate : candidates) {
        if (const std::optional<QString> phone = candidate ? phoneFromJID(*candidate) : std::nullopt)
            return {phone, QStringLiteral("id della chat")};
    }

    if (chatRow >= 0) {
        if (!m_chatSessionColumns) {
            m_chatSessionColumns =
                sortedColumns(tableColumns(database, QStringLiteral("ZWACHATSESSION")),
                              [](const QString &c) { return c.toUpper().contains(QLatin1String("JID")); });
        }
        if (!m_chatSessionColumns->isEmpty()) {
            SqliteStatement statement =
                database.prepare(QStringLiteral("SELECT ") + quotedColumns(*m_chatSessionColumns)
                                 + QStringLiteral(" FROM ZWACHATSESSION WHERE Z_PK = ?1"));
            std::optional<QString> phone;
            if (statement.isValid()) {
                statement.bind(1, chatRow);
                // The loop stops at the first column that gives a phone.
                while (!phone && statement.next()) {
                    for (int column = 0; column < m_chatSessionColumns->size() && !phone; ++column) {
                        if (const std::optional<QString> text = columnText(statement, column))
                            phone = phoneFromJID(*text);
                    }
                }
                // Stopping early leaves the statement unfinished, so a failure is noted only when
                // no phone was found.
                if (!phone && !statement.finishedNormally())
                    noteFailure(database);
            } else {
                noteFailure(database);
            }
            if (phone)
                return {phone, QStringLiteral("altra colonna della chat")};
        }
    }

    // Only the steps below read the address-book maps, so they are loaded only when the chat
    // itself gave no number.
    loadSavedNames();
    for (const std::optional<QString> &candidate : candidates) {
        if (!candidate || !candidate->endsWith(QStringLiteral("@lid")))
            continue;
        if (const auto found = m_lidPhones.constFind(jidUserPart(*candidate)); found != m_lidPhones.cend())
            return {*found, QStringLiteral("rubrica (LID)")};
    }

    const QString key = chatName ? chatNameKey(*chatName) : QString();
    // For example "+39 333 1234567" gives "393331234567"; a name with more digits than allowed
    // falls through to the name lookup.
    if (key.startsWith(QLatin1Char('+')) && looksLikePhoneNumber(key)) {
        const QString digits = digitsOf(key);
        if (digits.size() >= minChatNameDigits && digits.size() <= maxChatNameDigits)
            return {digits, QStringLiteral("nome della chat (numero non in rubrica)")};
    }
    if (!key.isEmpty()) {
        // A blank entry marks a name shared by two numbers and gives nothing.
        if (const QString phone = m_namePhones.value(key); !phone.isEmpty())
            return {phone, QStringLiteral("rubrica (nome)")};
    }
    return {};
}

QString AppMessageReader::resolveMentions(const QString &text, const SqliteReader &database)
{
    // Text without '@' skips the regular expression altogether.
    if (!text.contains(QLatin1Char('@')) || !mentionPattern().isValid())
        return text;
    QList<QRegularExpressionMatch> matches;
    for (auto it = mentionPattern().globalMatch(text); it.hasNext();)
        matches.append(it.next());
    if (matches.isEmpty())
        return text;

    // A text can carry hundreds of mentions: each distinct one is looked up once, and only the
    // first few go to the store's slower lookups.
    QHash<QString, std::optional<QString>> answered;
    int storeLookups = 0;
    QString resolved = text;
    int replaced = 0;
    // Matches are replaced from last to first, so a name of another length never moves the offsets
    // of matches not yet replaced.
    for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
        const QString digits = match->captured(1);
        // `answered` also keeps misses, but only for this call; m_mentionNames keeps only names
        // that were found.
        auto known = answered.constFind(digits);
        if (known == answered.cend()) {
            std::optional<QString> name;
            if (m_mentionNames.contains(digits)) {
                name = m_mentionNames.value(digits);
            } else if (storeLookups < mentionStoreLookups) {
                ++storeLookups;
                name = mentionName(digits, database);
            } else {
                name = addressBookMentionName(digits);
            }
            known = answered.insert(digits, name);
        }
        if (*known) {
            resolved.replace(match->capturedStart(0), match->capturedLength(0), QLatin1Char('@') + **known);
            ++replaced;
        }
    }
    // Counts replaced occurrences against all matches, repeated ones included.
    setStatus(mentionsLabel, QStringLiteral("%1 di %2 tag con il nome").arg(replaced).arg(matches.size()));
    return resolved;
}

std::optional<QString> AppMessageReader::mentionName(const QString &digits, const SqliteReader &database)
{
    // Only names are cached, so digits with no name are searched again on every call.
    if (const auto cached = m_mentionNames.constFind(digits); cached != m_mentionNames.cend())
        return *cached;

    // The digits are tried first as a LID, then as a phone JID; memberName also reloads the
    // address book, so m_lidPhones is current at the next step.
    std::optional<QString> name = memberName(-1, digits + QStringLiteral("@lid"), database);
    if (!name)
        name = memberName(-1, digits + QLatin1Char('@') + whatsAppPhoneServer, database);
    if (!name) {
        // A LID with a known phone falls back to a saved name under that phone's keys.
        if (const auto phone = m_lidPhones.constFind(digits); phone != m_lidPhones.cend()) {
            for (const QString &key : phoneKeys(*phone)) {
                if (const auto found = m_savedNames.constFind(key); found != m_savedNames.cend()) {
                    name = *found;
                    break;
                }
            }
        }
    }
    if (!name)
        name = storedMentionName(digits, database);

    // A name that is empty after trimming counts as none and is not cached.
    const QString trimmed = trimmedText(name.value_or(QString()));
    if (trimmed.isEmpty())
        return std::nullopt;
    m_mentionNames.insert(digits, trimmed);
    return trimmed;
}

std::optional<QString> AppMessageReader::addressBookMentionName(const QString &digits) const
{
    // The same keys mentionName reaches through memberName and the LID map, without store queries
    // or chat names, and without reloading the address book.
    QStringList keys =
        jidKeys(digits + QStringLiteral("@lid")) + jidKeys(digits + QLatin1Char('@') + whatsAppPhoneServer);
    if (const auto phone = m_lidPhones.constFind(digits); phone != m_lidPhones.cend())
        keys += phoneKeys(*phone);
    for (const QString &key : std::as_const(keys)) {
        if (const auto found = m_savedNames.constFind(key); found != m_savedNames.cend())
            return trimmedText(*found);
    }
    return std::nullopt;
}

std::optional<QString> AppMessageReader::storedMentionName(const QString &digits, const SqliteReader &database)
{
    // The digits are ASCII digits from the mention pattern, so LIKE sees no wildcard but the
    // trailing "%", which matches any server part.
    const QString pattern = digits + QStringLiteral("@%");
    // ZCONTACTNAME is tried before ZFIRSTNAME on each row, across up to five member rows.
    std::optional<QString> name = firstText(
        database,
        QStringLiteral("SELECT ZCONTACTNAME, ZFIRSTNAME FROM ZWAGROUPMEMBER WHERE ZMEMBERJID LIKE ?1 LIMIT 5"), pattern,
        2);
    if (!name) {
        // The newest message with a push name wins, since rows come by Z_PK descending.
        name = firstText(database,
                         QStringLiteral("SELECT m.ZPUSHNAME FROM ZWAMESSAGE m\n"
                                        "JOIN ZWAGROUPMEMBER g ON g.Z_PK = m.ZGROUPMEMBER\n"
                                        "WHERE g.ZMEMBERJID LIKE ?1 AND m.ZPUSHNAME IS NOT NULL\n"
                                        "ORDER BY m.Z_PK DESC LIMIT 1"),
                         pattern, 1);
    }
    if (!name) {
        const QSet<QString> columns = tableColumns(database, QStringLiteral("ZWAPROFILEPUSHNAME"));
        // The query runs only when both columns are listed, so a store without them does not note
        // a failure.
        if (columns.contains(QStringLiteral("ZJID")) && columns.contains(QStringLiteral("ZPUSHNAME"))) {
            name = firstText(database,
                             QStringLiteral("SELECT ZPUSHNAME FROM ZWAPROFILEPUSHNAME WHERE ZJID LIKE ?1 LIMIT 1"),
                             pattern, 1);
        }
    }
    return name;
}

// `columns` is how many leading result columns are read. Rows are scanned in order and columns
// left to right, and the first readable text wins.
std::optional<QString> AppMessageReader::firstText(const SqliteReader &database, const QString &sql,
                                                   const QString &pattern, int columns)
{
    SqliteStatement statement = database.prepare(sql);
    if (!statement.isValid()) {
        noteFailure(database);
        return std::nullopt;
    }
    statement.bind(1, pattern);
    while (statement.next()) {
        for (int column = 0; column < columns; ++column) {
            if (std::optional<QString> text = columnReadableText(statement, column))
                return text;
        }
    }
    // An early return leaves the statement unfinished, so only a loop that ran to its end is
    // checked for failure.
    if (!statement.finishedNormally())
        noteFailure(database);
    return std::nullopt;
}
