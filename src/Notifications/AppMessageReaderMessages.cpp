// The Messages store reader of AppMessageReader: "chat.db", its messages, chats and attachments.
#include "Notifications/AppMessageReader.h"

#include "Notifications/MessagesStoreFormat.h"
#include "Notifications/StoreReading.h"
#include "Support/UnicodeText.h"

#include <QFileInfo>

// One result row of messagesQuery. A message joined to several chats yields one such row per chat.
struct AppMessageReader::MessagesRow
{
    qint64 id = 0;
    QString text;
    std::optional<QString> handle;
    std::optional<QString> chatName;
    bool isGroup = false;
    // -1 when the message has no chat join row, as the query's IFNULL gives. All such messages
    // share this value when grouped by chat.
    qint64 chat = -1;
    std::optional<QString> guid;
};

struct AppMessageReader::MessagesAttachment
{
    qint64 messageId = 0;
    qint64 attachmentId = 0;
    // Empty when attachmentKind finds no kind for the attachment. messagesMedia skips such entries
    // when choosing the media kind.
    std::optional<MessageMediaKind> kind;
};

namespace {

// Messages' chat style of a group; a message without a chat reads as 45 (one-to-one).
constexpr int groupChatStyle = 43;
constexpr QChar objectReplacement(0xFFFC);

// ?1 is the baseline row id and ?2 the oldest accepted date in seconds since 2001. As a worked
// case, a date of 700000000000000000 is above the threshold and becomes 700000000 seconds, while
// 700000000 is used as it is. The column order is the one readMessagesRow reads by index.
const QString messagesQuery =
    QStringLiteral("SELECT m.ROWID, m.text, m.attributedBody, h.id, c.display_name, IFNULL(c.style, 45),\n"
                   "       IFNULL(j.chat_id, -1), c.guid\n"
                   "FROM message m\n"
                   "LEFT JOIN handle h ON h.ROWID = m.handle_id\n"
                   "LEFT JOIN chat_message_join j ON j.message_id = m.ROWID\n"
                   "LEFT JOIN chat c ON c.ROWID = j.chat_id\n"
                   "WHERE m.ROWID > ?1 AND m.is_from_me = 0 AND m.item_type = 0\n"
                   // Newer stores date their messages in nanoseconds since 2001, older ones in seconds.
                   "  AND (CASE WHEN m.date > 100000000000 THEN m.date / 1000000000.0 ELSE m.date END) >= ?2\n"
                   "ORDER BY m.ROWID DESC LIMIT 20");

// Messages puts U+FFFC where an attachment sits in the text.
QString visibleText(const QString &text)
{
    // Every U+FFFC is removed before trimming, so a text made only of attachment markers ends up
    // empty. readMessages then shows an attachment placeholder instead.
    QString cleaned = text;
    cleaned.remove(objectReplacement);
    return trimmedText(cleaned);
}

QString columnOr(const QSet<QString> &columns, const QString &column, const QString &fallback)
{
    // A present column is prefixed with "a." for the attachment table alias. A missing one is
    // replaced by the fallback expression.
    return columns.contains(column) ? QStringLiteral("a.") + column : fallback;
}

bool isPictureOrFilm(std::optional<MessageMediaKind> kind)
{
    // An empty optional compares unequal to every kind, so an attachment without a kind is never a
    // picture or film.
    return kind == MessageMediaKind::photo || kind == MessageMediaKind::video || kind == MessageMediaKind::gif;
}

} // namespace

// The plain text column wins. When it is NULL, the text is decoded from attributedBody, and it
// stays empty when neither gives one. A chat style other than 43 marks the row as not a group.
void AppMessageReader::readMessagesRow(const SqliteStatement &statement, QList<MessagesRow> &rows) const
{
    MessagesRow row;
    row.id = statement.int64(0);
    if (const std::optional<QString> text = columnText(statement, 1)) {
        row.text = *text;
    } else if (const std::optional<QByteArray> body = statement.blob(2)) {
        row.text = typedstreamText(*body).value_or(QString());
    }
    row.handle = columnText(statement, 3);
    row.chatName = columnText(statement, 4);
    row.isGroup = statement.int64(5) == groupChatStyle;
    row.chat = statement.int64(6);
    row.guid = columnText(statement, 7);
    rows.append(row);
}

// An empty id list returns at once without querying. Each optional attachment column falls back to
// a literal, so the six result columns keep their positions. Ids 12 and 10 make the clause "IN
// (12,10)".
QList<AppMessageReader::MessagesAttachment> AppMessageReader::messagesAttachments(const SqliteReader &database,
                                                                                  const QList<qint64> &messageIds)
{
    QList<MessagesAttachment> entries;
    if (messageIds.isEmpty())
        return entries;
    const QSet<QString> cols = tableColumns(database, QStringLiteral("attachment"));
    QStringList ids;
    for (qint64 id : messageIds)
        ids.append(QString::number(id));
    // The ids are our own integers, so the IN list is built into the text.
    const QString sql = QStringLiteral("SELECT j.message_id, a.ROWID, IFNULL(")
        + columnOr(cols, QStringLiteral("mime_type"), QStringLiteral("NULL")) + QStringLiteral(", ''),\n       IFNULL(")
        + columnOr(cols, QStringLiteral("uti"), QStringLiteral("NULL")) + QStringLiteral(", ''), IFNULL(")
        + columnOr(cols, QStringLiteral("is_sticker"), QStringLiteral("0")) + QStringLiteral(", 0),\n       IFNULL(")
        + columnOr(cols, QStringLiteral("transfer_name"), QStringLiteral("NULL")) + QStringLiteral(", ''), IFNULL(")
        + columnOr(cols, QStringLiteral("filename"), QStringLiteral("NULL"))
        + QStringLiteral(", '')\nFROM message_attachment_join j JOIN attachment a ON a.ROWID = j.attachment_id\n"
                         "WHERE j.message_id IN (")
        + ids.join(QLatin1Char(',')) + QStringLiteral(")\nORDER BY j.message_id DESC, a.ROWID");

    SqliteStatement statement = database.prepare(sql);
    if (!statement.isValid()) {
        noteFailure(database);
        return entries;
    }
    while (statement.next()) {
        // The name comes from transfer_name, falling back to filename. The mime type, UTI and
        // extension are lowercased before attachmentKind classifies the attachment.
        const QString name = columnText(statement, 5).value_or(columnText(statement, 6).value_or(QString()));
        const QString extension = QFileInfo(name).suffix().toLower();
        const QString mimeType = columnText(statement, 2).value_or(QString()).toLower();
        const QString uti = columnText(statement, 3).value_or(QString()).toLower();
        const bool sticker = statement.int64(4) != 0;
        entries.append({statement.int64(0), statement.int64(1), attachmentKind(mimeType, uti, extension, sticker)});
    }
    if (!statement.finishedNormally())
        noteFailure(database);
    return entries;
}

// The kind is taken from the first attachment of the newest message that has one; no kind means no
// media. For a sticker or voice message, only the newest message's attachments of that kind are
// included. Otherwise every photo, video and GIF of the listed messages is gathered, so a photo in
// the newest message plus a video in an older one give two refs of kind photo.
std::shared_ptr<MessageMedia> AppMessageReader::messagesMedia(const QList<MessagesAttachment> &attachments,
                                                              qint64 newestId)
{
    std::optional<MessageMediaKind> kind;
    for (const MessagesAttachment &entry : attachments) {
        if (entry.messageId == newestId && entry.kind) {
            kind = entry.kind;
            break;
        }
    }
    if (!kind)
        return nullptr;

    QList<MessageMediaRef> refs;
    const bool single = *kind == MessageMediaKind::sticker || *kind == MessageMediaKind::voice;
    for (const MessagesAttachment &entry : attachments) {
        const bool belongs = single ? (entry.messageId == newestId && entry.kind == kind) : isPictureOrFilm(entry.kind);
        if (belongs)
            refs.append({MessageMediaRef::Source::messages, entry.attachmentId});
    }
    return newMedia(*kind, refs);
}

// Reads up to twenty incoming messages above the baseline and within the chat window. It drops
// duplicates and ids already shown, then builds one card for the newest message's chat, with the
// chat's message count, texts, reply target and media.
std::optional<AppMessageReader::Result> AppMessageReader::readMessages(const QString &bundleIdentifier)
{
    std::optional<SqliteReader> database = openDatabase(messagesStorePath(), messagesLabel);
    if (!database)
        return std::nullopt;

    const double now = now2001();
    QList<MessagesRow> rows;
    SqliteStatement statement = database->prepare(messagesQuery);
    if (statement.isValid()) {
        // The date bound passed along is now minus chatWindowSeconds, in seconds since 2001 like
        // the query's converted dates.
        bindBaseline(statement, messagesKey, now - chatWindowSeconds);
        while (statement.next())
            readMessagesRow(statement, rows);
        if (!statement.finishedNormally())
            noteFailure(*database);
    } else {
        noteFailure(*database);
    }
    statement.finalize();

    // A message joined to several chats comes back once per chat: the first row stands.
    QList<MessagesRow> kept;
    QSet<qint64> seen;
    // Only the first row of each id is kept, and ids already recorded as shown for this store are
    // skipped entirely.
    const QSet<qint64> alreadyShown = m_shown.value(messagesKey);
    for (const MessagesRow &row : std::as_const(rows)) {
        if (seen.contains(row.id) || alreadyShown.contains(row.id))
            continue;
        seen.insert(row.id);
        kept.append(row);
    }

    if (kept.isEmpty()) {
        // The status reports the baseline (0 when none) and the highest row id from baselineQuery,
        // or -1 when that query yields no value, plus any recorded error.
        const qint64 highest = scalar(*database, baselineQuery(messagesKey)).value_or(-1);
        QString text = QStringLiteral("nessun messaggio nuovo al suono · base %1, ultima riga %2")
                           .arg(baseline(messagesKey).value_or(0))
                           .arg(highest);
        if (m_lastError)
            text += QStringLiteral(" · errore: ") + *m_lastError;
        setStatus(messagesLabel, text);
        return std::nullopt;
    }

    // Rows stay in descending ROWID order, so the first kept row is the newest message.
    const MessagesRow &newest = kept.first();
    QList<MessagesRow> chatRows;
    QList<qint64> chatIds;
    // Only rows of the newest message's chat are grouped and marked shown. Rows from other chats
    // are left unmarked here.
    for (const MessagesRow &row : std::as_const(kept)) {
        if (row.chat == newest.chat) {
            chatRows.append(row);
            chatIds.append(row.id);
            markShown(messagesKey, row.id);
        }
    }

    const QList<MessagesAttachment> attachments = messagesAttachments(*database, chatIds);
    QList<std::optional<MessageMediaKind>> newestKinds;
    for (const MessagesAttachment &entry : attachments) {
        if (entry.messageId == newest.id)
            newestKinds.append(entry.kind);
    }

    QString text = visibleText(newest.text);
    // An empty visible text is replaced by a placeholder built from the kinds of the newest
    // message's attachments.
    if (text.isEmpty())
        text = attachmentPlaceholder(newestKinds);
    const QString sender = newest.handle.value_or(messagesLabel);
    // A group with a name shows that name as title and "sender: text" as body. An unnamed group or
    // a one-to-one chat uses the sender, or the store label when the handle is NULL, as title.
    const bool namedGroup = newest.isGroup && newest.chatName;
    const QString title = namedGroup ? *newest.chatName : sender;
    const QString body = namedGroup ? sender + QStringLiteral(": ") + text : text;

    setStatus(
        messagesLabel,
        QStringLiteral("testo letto al suono (%1 messaggi, %2 allegati)").arg(chatRows.size()).arg(attachments.size()));

    Result result{readerCard(bundleIdentifier, title, body), int(chatRows.size()), {}};
    // No reply target is set without a chat guid. For a group, the handle is withheld so the reply
    // goes to the chat.
    if (newest.guid) {
        const std::optional<QString> handle = newest.isGroup ? std::nullopt : newest.handle;
        result.notification.reply = ReplyTarget{ReplyTarget::Messages{*newest.guid, handle}, title, false};
    }
    result.notification.media = messagesMedia(attachments, newest.id);
    // texts holds one visible text per message of the chat, newest first, matching the count given
    // to the Result.
    for (const MessagesRow &row : std::as_const(chatRows))
        result.texts.append(visibleText(row.text));
    return result;
}
