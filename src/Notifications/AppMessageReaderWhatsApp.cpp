// The WhatsApp store reader of AppMessageReader: "ChatStorage.sqlite", its messages, chats and
// group members, and the unread counters behind chats read elsewhere.
#include "Notifications/AppMessageReader.h"

#include "Notifications/StoreReading.h"
#include "Notifications/WhatsAppIdentifiers.h"
#include "Support/UnicodeText.h"

#include <algorithm>

// One result row of whatsAppQuery. The chat join can produce the same message twice.
struct AppMessageReader::WhatsAppRow
{
    qint64 pk = 0;
    std::optional<QString> text;
    int type = 0;
    // -1 when no chat session matched, from the query's IFNULL. member is -1 the same way when no
    // group member row matched.
    qint64 chat = -1;
    std::optional<QString> chatName;
    bool isGroup = false;
    std::optional<QString> sender;
    std::optional<QString> memberJID;
    qint64 member = -1;
    std::optional<QString> chatJID;
    std::optional<QString> fromJID;
};

namespace {

const QString rowsLabel = QStringLiteral("WhatsApp · righe lette");
const QString replyLabel = QStringLiteral("WhatsApp · risposta");
const QString readElsewhereLabel = QStringLiteral("WhatsApp · letta altrove");
// Caps how many rows rowSummary describes in a status line.
constexpr int summaryRows = 5;
constexpr int groupSessionType = 1;

// The chat is matched by session id, or, when the message has none, by the chat's contact id equal
// to the sender id. That second match is why a row can repeat. A NULL message date falls back to
// ?2 and so always passes the date test. Column indexes follow readWhatsAppRow.
const QString whatsAppQuery =
    QStringLiteral("SELECT m.Z_PK, m.ZTEXT, IFNULL(m.ZMESSAGETYPE, 0),\n"
                   "       IFNULL(c.Z_PK, -1), c.ZPARTNERNAME, IFNULL(c.ZSESSIONTYPE, 0),\n"
                   "       g.ZCONTACTNAME, g.ZFIRSTNAME, m.ZPUSHNAME, m.ZFROMJID, g.ZMEMBERJID,\n"
                   "       IFNULL(g.Z_PK, -1), c.ZCONTACTJID\n"
                   "FROM ZWAMESSAGE m\n"
                   "LEFT JOIN ZWACHATSESSION c\n"
                   "       ON c.Z_PK = m.ZCHATSESSION\n"
                   "       OR (m.ZCHATSESSION IS NULL AND c.ZCONTACTJID = m.ZFROMJID)\n"
                   "LEFT JOIN ZWAGROUPMEMBER g ON g.Z_PK = m.ZGROUPMEMBER\n"
                   "WHERE m.Z_PK > ?1 AND IFNULL(m.ZISFROMME, 0) = 0\n"
                   "  AND IFNULL(m.ZMESSAGETYPE, 0) != 6\n"
                   "  AND IFNULL(m.ZMESSAGEDATE, ?2) >= ?2\n"
                   "ORDER BY m.Z_PK DESC LIMIT 20");

// The two highest rows of the table, taken with no filters, for diagnostics. NULL fields read as
// -1 (or 0 for the date) so they show in the status.
const QString lastRowsQuery =
    QStringLiteral("SELECT Z_PK, IFNULL(ZISFROMME, -1), IFNULL(ZMESSAGETYPE, -1), IFNULL(ZGROUPEVENTTYPE, -1),\n"
                   "       IFNULL(ZMESSAGEDATE, 0), IFNULL(ZCHATSESSION, -1), IFNULL(length(ZTEXT), -1)\n"
                   "FROM ZWAMESSAGE ORDER BY Z_PK DESC LIMIT 2");

// Types that are a message even without text: text, photo, video, voice, contact, location,
// document, GIF, sticker.
bool isMessageType(int type)
{
    static const QList<int> types{0, 1, 2, 3, 4, 5, 8, 11, 15};
    return types.contains(type);
}

// Only types 1, 2, 3, 11 and 15 have a media kind. Contacts, locations, documents and text give
// none, so whatsAppMedia attaches nothing for them.
std::optional<MessageMediaKind> mediaKind(int type)
{
    switch (type) {
    case 1:
        return MessageMediaKind::photo;
    case 2:
        return MessageMediaKind::video;
    case 3:
        return MessageMediaKind::voice;
    case 11:
        return MessageMediaKind::gif;
    case 15:
        return MessageMediaKind::sticker;
    default:
        return std::nullopt;
    }
}

// Photos, videos and GIFs sent together show as one set.
bool isPictureOrFilm(int type)
{
    return type == 1 || type == 2 || type == 11;
}

// An unknown type gives an empty label, which whatsAppBodyText treats as plain text. The GIF label
// is the only one not translated.
QString typeLabel(int type)
{
    switch (type) {
    case 1:
        return AppMessageReader::tr("📷 Foto");
    case 2:
        return AppMessageReader::tr("🎥 Video");
    case 3:
        return AppMessageReader::tr("🎤 Messaggio vocale");
    case 4:
        return AppMessageReader::tr("👤 Contatto");
    case 5:
        return AppMessageReader::tr("📍 Posizione");
    case 8:
        return AppMessageReader::tr("📄 Documento");
    case 11:
        return QStringLiteral("GIF");
    case 15:
        return AppMessageReader::tr("Adesivo");
    default:
        return QString();
    }
}

QString trimmed(const std::optional<QString> &text)
{
    return text ? trimmedText(*text) : QString();
}

// Each of the first five rows becomes one entry, joined by " | ". Row 42 of type 1 with NULL text
// reads "#42 tipo 1, testo -1 car.".
template <typename Row> QString rowSummary(const QList<Row> &rows)
{
    QStringList parts;
    for (qsizetype i = 0; i < rows.size() && i < summaryRows; ++i) {
        const Row &row = rows[i];
        parts.append(QStringLiteral("#%1 tipo %2, testo %3 car.")
                         .arg(row.pk)
                         .arg(row.type)
                         .arg(row.text ? characterCount(*row.text) : -1));
    }
    return parts.join(QStringLiteral(" | "));
}

// Chat 17 gives "wa:17". readWhatsApp and whatsAppChatsReadElsewhere use this same key for
// m_unreadSeen and the notification's chatKey, so the two must agree.
QString chatKeyOf(qint64 chat)
{
    return QStringLiteral("wa:") + QString::number(chat);
}

} // namespace

// Type 1 with text "nice" gives the photo label, " · " and "nice". Type 1 without text gives just
// the label. Type 0 without text gives the translated "new message" text.
QString AppMessageReader::whatsAppBodyText(const std::optional<QString> &text, int type)
{
    const QString body = trimmed(text);
    const QString label = typeLabel(type);
    if (label.isEmpty())
        return body.isEmpty() ? tr("Nuovo messaggio") : body;
    return body.isEmpty() ? label : label + QStringLiteral(" · ") + body;
}

// The sender is the first readable value of contact name, first name and push name (columns 6, 7,
// 8). Failing all three, a label is derived from the member id, or from the sender id when there
// is no member.
void AppMessageReader::readWhatsAppRow(const SqliteStatement &statement, QList<WhatsAppRow> &rows) const
{
    WhatsAppRow row;
    row.pk = statement.int64(0);
    row.text = columnText(statement, 1);
    row.type = int(statement.int64(2));
    row.chat = statement.int64(3);
    row.chatName = columnText(statement, 4);
    row.isGroup = statement.int64(5) == groupSessionType;
    row.fromJID = columnText(statement, 9);
    row.memberJID = columnText(statement, 10);
    row.member = statement.int64(11);
    row.chatJID = columnText(statement, 12);
    for (int column : {6, 7, 8}) {
        if ((row.sender = columnReadableText(statement, column)))
            break;
    }
    if (!row.sender) {
        if (const std::optional<QString> jid = row.memberJID ? row.memberJID : row.fromJID)
            row.sender = jidSenderLabel(*jid);
    }
    rows.append(row);
}

// Builds a diagnostic string: the baseline, or "nessuna" when none, then each of the two newest
// rows with its age as now minus its date in seconds. A NULL date reads as 0 and so shows a very
// large age.
QString AppMessageReader::whatsAppLastRowsText(const SqliteReader &database)
{
    const std::optional<qint64> base = baseline(whatsAppKey);
    QString text = QStringLiteral("base ") + (base ? QString::number(*base) : QStringLiteral("nessuna"));
    const double now = now2001();
    SqliteStatement statement = database.prepare(lastRowsQuery);
    if (statement.isValid()) {
        while (statement.next()) {
            text += QStringLiteral(" · riga %1: mio %2, tipo %3, evento %4, chat %5, testo %6 car., data %7 s fa")
                        .arg(statement.int64(0))
                        .arg(statement.int64(1))
                        .arg(statement.int64(2))
                        .arg(statement.int64(3))
                        .arg(statement.int64(5))
                        .arg(statement.int64(6))
                        .arg(QString::asprintf("%.1f", now - statement.real(4)));
        }
        if (!statement.finishedNormally())
            noteFailure(database);
    } else {
        noteFailure(database);
    }
    if (m_lastError)
        text += QStringLiteral(" · errore: ") + *m_lastError;
    return text;
}

// Reads up to twenty incoming rows above the baseline and within the chat window. It keeps the new
// message rows and builds one card for the newest one's chat, with reply target, media and chat
// key, and notes the chat in m_unreadSeen.
std::optional<AppMessageReader::Result> AppMessageReader::readWhatsApp(const QString &bundleIdentifier)
{
    std::optional<SqliteReader> database = openDatabase(whatsAppStorePath(), whatsAppLabel);
    if (!database)
        return std::nullopt;

    QList<WhatsAppRow> rows;
    SqliteStatement statement = database->prepare(whatsAppQuery);
    if (statement.isValid()) {
        bindBaseline(statement, whatsAppKey, now2001() - chatWindowSeconds);
        while (statement.next())
            readWhatsAppRow(statement, rows);
        if (!statement.finishedNormally())
            noteFailure(*database);
    } else {
        noteFailure(*database);
    }
    statement.finalize();

    // The chat join can return a message twice (matched by session and by sender).
    QList<WhatsAppRow> kept;
    QSet<qint64> seen;
    const QSet<qint64> alreadyShown = m_shown.value(whatsAppKey);
    for (const WhatsAppRow &row : std::as_const(rows)) {
        // seen is filled even for rows that are not kept, so a repeated id is skipped whether or
        // not its first copy was kept.
        const bool fresh = !seen.contains(row.pk) && !alreadyShown.contains(row.pk);
        seen.insert(row.pk);
        // A row is kept when its type counts as a message, or when it has non-blank text whatever
        // its type.
        if (fresh && (isMessageType(row.type) || !trimmed(row.text).isEmpty()))
            kept.append(row);
    }

    // With nothing new, the status shows the rows that were read and the table's two newest rows,
    // to explain why nothing was kept.
    if (kept.isEmpty()) {
        setStatus(rowsLabel, rowSummary(rows));
        setStatus(whatsAppLabel,
                  QStringLiteral("nessun messaggio nuovo al suono · ") + whatsAppLastRowsText(*database));
        return std::nullopt;
    }

    const WhatsAppRow &newest = kept.first();
    QList<WhatsAppRow> chatRows;
    for (const WhatsAppRow &row : std::as_const(kept)) {
        // Only rows of the newest row's chat are grouped and marked shown. Rows without a chat
        // share -1 and are grouped together.
        if (row.chat == newest.chat) {
            chatRows.append(row);
            markShown(whatsAppKey, row.pk);
        }
    }

    const QString text = resolveMentions(whatsAppBodyText(newest.text, newest.type), *database);
    QString title;
    QString body = text;
    // The one-to-one title is the chat name, then the sender, then the store label. For a group,
    // the title is the chat name or the translated group text, and the body is prefixed by the
    // member name lookup, falling back to the row's sender. There is no prefix when both are
    // empty.
    if (!newest.isGroup) {
        title = newest.chatName.value_or(newest.sender.value_or(whatsAppLabel));
    } else {
        title = newest.chatName.value_or(tr("Gruppo"));
        std::optional<QString> sender = memberName(newest.member, newest.memberJID, *database);
        if (!sender)
            sender = newest.sender;
        if (sender)
            body = *sender + QStringLiteral(": ") + text;
    }

    setStatus(whatsAppLabel, QStringLiteral("testo letto al suono (%1 messaggi)").arg(chatRows.size()));
    if (newest.chat >= 0) {
        const QString key = chatKeyOf(newest.chat);
        // The chat's recorded unread count is raised to at least 1. An unseen key becomes 1, while
        // a stored 3 stays 3, so whatsAppChatsReadElsewhere can later see it drop to 0.
        m_unreadSeen.insert(key, std::max<qint64>(m_unreadSeen.value(key, 0), 1));
    }
    QString summary = rowSummary(rows);
    // The difference counts rows dropped as duplicates, as already shown, or as non-messages.
    if (kept.size() < rows.size())
        summary += QStringLiteral(" · scartate/già viste: %1").arg(rows.size() - kept.size());
    setStatus(rowsLabel, summary);

    Result result{readerCard(bundleIdentifier, title, body), int(chatRows.size()), {}};
    setWhatsAppReply(result, newest, *database);
    result.notification.media = whatsAppMedia(chatRows);
    if (newest.chat >= 0)
        result.notification.chatKey = chatKeyOf(newest.chat);
    for (const WhatsAppRow &row : std::as_const(chatRows))
        result.texts.append(trimmed(row.text));
    return result;
}

// A group reply opens the chat by its name key, with that key as title and the flag true. An
// unnamed group gets no reply. A one-to-one chat replies by phone number when chatPhone finds one
// from the chat or sender id, otherwise by name key when there is one. The status explains the
// choice.
void AppMessageReader::setWhatsAppReply(Result &result, const WhatsAppRow &newest, const SqliteReader &database)
{
    const QString nameKey = newest.chatName ? chatNameKey(*newest.chatName) : QString();
    const QString &title = result.notification.title;
    if (newest.isGroup) {
        if (nameKey.isEmpty()) {
            setStatus(replyLabel, QStringLiteral("gruppo senza nome: non possibile"));
            return;
        }
        result.notification.reply = ReplyTarget{ReplyTarget::WhatsAppChat{nameKey}, nameKey, true};
        setStatus(replyLabel, QStringLiteral("gruppo: apre la chat per nome"));
        return;
    }

    const ChatPhone found = chatPhone(newest.chat, {newest.chatJID, newest.fromJID}, newest.chatName, database);
    if (found.phone) {
        result.notification.reply = ReplyTarget{ReplyTarget::WhatsApp{*found.phone}, title, false};
        setStatus(replyLabel, QStringLiteral("col numero (da ") + found.source.value_or(QString()) + QLatin1Char(')'));
        return;
    }
    if (!nameKey.isEmpty())
        result.notification.reply = ReplyTarget{ReplyTarget::WhatsAppChat{nameKey}, title, false};

    QStringList kinds;
    // Collects the kind of each id present, for the status line only.
    for (const std::optional<QString> &id : {newest.chatJID, newest.fromJID}) {
        if (id)
            kinds.append(jidKind(*id));
    }
    // A name key starting with '+' is reported as a name that is a number. Otherwise it is
    // reported as text, or as a chat without a name when the key is empty.
    const QString naming = nameKey.isEmpty()   ? QStringLiteral("chat senza nome")
        : nameKey.startsWith(QLatin1Char('+')) ? QStringLiteral("nome = numero")
                                               : QStringLiteral("nome = testo");
    setStatus(replyLabel,
              (nameKey.isEmpty() ? QStringLiteral("non possibile") : QStringLiteral("apre la chat per nome"))
                  + QStringLiteral(": numero non trovato (id ")
                  + (kinds.isEmpty() ? QStringLiteral("nessuno") : kinds.join(QStringLiteral(", ")))
                  + QStringLiteral(", ") + naming
                  + QStringLiteral(", %1 LID con numero in rubrica)").arg(m_lidPhones.size()));
}

// Expects a non-empty list whose first row is the newest; readWhatsApp always includes the newest
// row. For a photo, video or GIF, every such row in the chat is gathered into one set. Any other
// media kind uses the newest row alone.
std::shared_ptr<MessageMedia> AppMessageReader::whatsAppMedia(const QList<WhatsAppRow> &chatRows)
{
    const WhatsAppRow &newest = chatRows.first();
    const std::optional<MessageMediaKind> kind = mediaKind(newest.type);
    if (!kind)
        return nullptr;
    QList<MessageMediaRef> refs;
    if (isPictureOrFilm(newest.type)) {
        for (const WhatsAppRow &row : chatRows) {
            if (isPictureOrFilm(row.type))
                refs.append({MessageMediaRef::Source::whatsApp, row.pk});
        }
    } else {
        refs.append({MessageMediaRef::Source::whatsApp, newest.pk});
    }
    return newMedia(*kind, refs);
}

// A chat is reported when its recorded count was at least 1 and the store now shows 0. Every
// chat's current count is then recorded. For example, after readWhatsApp stores 1 for wa:5, a
// later count of 0 reports wa:5 once and stores 0, so it is not reported again until it rises.
QSet<QString> AppMessageReader::whatsAppChatsReadElsewhere()
{
    QSet<QString> answer;
    std::optional<SqliteReader> database = openDatabase(whatsAppStorePath(), whatsAppLabel);
    if (!database)
        return answer;

    QList<std::pair<QString, qint64>> counts;
    SqliteStatement statement =
        database->prepare(QStringLiteral("SELECT Z_PK, IFNULL(ZUNREADCOUNT, 0) FROM ZWACHATSESSION"));
    if (statement.isValid()) {
        while (statement.next())
            counts.append({chatKeyOf(statement.int64(0)), statement.int64(1)});
        if (!statement.finishedNormally())
            noteFailure(*database);
    } else {
        noteFailure(*database);
    }

    // When the query fails, counts stays empty, so nothing is reported and no recorded count
    // changes.
    for (const auto &[key, count] : std::as_const(counts)) {
        if (m_unreadSeen.value(key, 0) >= 1 && count == 0)
            answer.insert(key);
        m_unreadSeen.insert(key, count);
    }
    if (!answer.isEmpty()) {
        // Keys are sorted so the status lists chats in a stable order regardless of set iteration.
        QStringList keys(answer.cbegin(), answer.cend());
        std::sort(keys.begin(), keys.end());
        setStatus(readElsewhereLabel,
                  QStringLiteral("chat ") + keys.join(QStringLiteral(", ")) + QStringLiteral(" a zero non letti"));
    }
    return answer;
}
