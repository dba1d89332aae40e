// The media lookups of AppMessageReader: the file behind a Messages attachment or a WhatsApp
// media item, answered from the store and the disk as they are at the moment of the call.
#include "Notifications/AppMessageReader.h"

#include "Notifications/StoreReading.h"
#include "Platform/HomePaths.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// Status labels for the two media lookups, kept apart from the store labels used when opening the
// databases.
const QString messagesMediaLabel = QStringLiteral("Messaggi · allegati");
const QString whatsAppMediaLabel = QStringLiteral("WhatsApp · allegati");
const QString mediaTable = QStringLiteral("ZWAMEDIAITEM");
// Marks the only path column whose file counts as the final media. Every other path column is
// treated as a thumbnail.
const QString fullSizeColumn = QStringLiteral("ZMEDIALOCALPATH");
// The full-size file first, then the two thumbnails.
const QStringList pathColumnOrder{fullSizeColumn, QStringLiteral("ZXMPPTHUMBPATH"),
                                  QStringLiteral("ZTHUMBNAILLOCALPATH")};

// A leading "~" becomes the home directory. "~/Pictures/a.jpg" becomes home + "/Pictures/a.jpg",
// and "~" alone becomes home. A path like "~other/x" is returned unchanged.
QString expandedHome(const QString &path)
{
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return HomePaths::shared().home() + path.mid(1);
    return path;
}

} // namespace

// The callable holds the reader through a QPointer. A media object that outlives the reader then
// gets nullopt instead of calling into a destroyed object.
MessageMedia::Resolve AppMessageReader::resolver()
{
    return [reader = QPointer<AppMessageReader>(this)](const MessageMediaRef &ref) -> std::optional<MessageMediaFile> {
        if (!reader)
            return std::nullopt;
        return reader->resolveMedia(ref);
    };
}

// startMediaLoading is an optional hook. When it is unset, the media is returned without loading
// being started.
std::shared_ptr<MessageMedia> AppMessageReader::newMedia(MessageMediaKind kind, const QList<MessageMediaRef> &refs)
{
    std::shared_ptr<MessageMedia> media = MessageMedia::create(kind, refs, resolver());
    if (startMediaLoading)
        startMediaLoading(media);
    return media;
}

// Any source other than messages is looked up in the WhatsApp store.
std::optional<MessageMediaFile> AppMessageReader::resolveMedia(const MessageMediaRef &ref)
{
    if (ref.source == MessageMediaRef::Source::messages)
        return messagesMediaFile(ref.id);
    return whatsAppMediaFile(ref.id);
}

// Every call ends by writing a status line. The note describes the outcome for the row: not found,
// no file name, file not yet on disk, or found.
std::optional<MessageMediaFile> AppMessageReader::messagesMediaFile(qint64 attachmentRowId)
{
    std::optional<SqliteReader> database = openDatabase(messagesStorePath(), messagesLabel);
    if (!database)
        return std::nullopt;

    QString note = QStringLiteral("allegato non trovato");
    std::optional<MessageMediaFile> file;
    // ROWID is unique within the table, so the loop runs at most once.
    SqliteStatement statement =
        database->prepare(QStringLiteral("SELECT filename, IFNULL(total_bytes, 0) FROM attachment WHERE ROWID = ?1"));
    if (statement.isValid()) {
        statement.bind(1, attachmentRowId);
        while (statement.next()) {
            const std::optional<QString> name = columnText(statement, 0);
            if (!name) {
                note = QStringLiteral("allegato senza file (non ancora scaricato)");
                continue;
            }
            const QUrl url = QUrl::fromLocalFile(expandedHome(*name));
            const QString extension = QFileInfo(url.path()).suffix();
            // A size below one byte is treated as not yet downloaded. The note shows the
            // extension, and no file is returned.
            if (fileSize(url.toLocalFile()) < 1) {
                note = QStringLiteral("file non ancora sul disco (.%1)").arg(extension);
                continue;
            }
            // The Messages attachment is always marked final. Its size is total_bytes, with 0 when
            // that is NULL.
            file = MessageMediaFile{url, true, std::nullopt, statement.int64(1), std::nullopt};
            note = QStringLiteral("file trovato (.%1)").arg(extension);
        }
        if (!statement.finishedNormally())
            noteFailure(*database);
    } else {
        noteFailure(*database);
    }
    setStatus(messagesMediaLabel, note);
    return file;
}

// An absolute stored path is tried as is. A relative one is tried under the container's Message
// folder first, then under the container root. For example, "Media/a.jpg" is tried as container +
// "/Message/Media/a.jpg", then container + "/Media/a.jpg".
std::optional<QUrl> AppMessageReader::whatsAppMediaURL(const QString &stored)
{
    QStringList candidates;
    if (stored.startsWith(QLatin1Char('/'))) {
        candidates.append(stored);
    } else {
        const QString container = whatsAppContainerPath();
        candidates.append(container + QStringLiteral("/Message/") + stored);
        candidates.append(container + QLatin1Char('/') + stored);
    }
    for (const QString &candidate : std::as_const(candidates)) {
        // An empty file is one WhatsApp has not written yet.
        if (fileSize(candidate) > 0)
            return QUrl::fromLocalFile(candidate);
    }
    return std::nullopt;
}

// The columns are the path columns in order, then duration at index n and size at n + 1, matching
// the SQL built in whatsAppMediaFile. With only ZMEDIALOCALPATH and ZTHUMBNAILLOCALPATH present, n
// is 2, so duration is column 2 and size is column 3.
void AppMessageReader::readMediaItemRow(const SqliteStatement &statement, const QStringList &pathColumns,
                                        std::optional<MessageMediaFile> &answer, QString &note) const
{
    QList<std::optional<QString>> paths;
    for (int column = 0; column < pathColumns.size(); ++column)
        paths.append(columnText(statement, column));
    const double duration = statement.real(int(pathColumns.size()));
    const qint64 size = statement.int64(int(pathColumns.size()) + 1);

    QList<std::optional<QUrl>> resolved;
    for (const std::optional<QString> &path : std::as_const(paths))
        resolved.append(path ? whatsAppMediaURL(*path) : std::nullopt);

    std::optional<QUrl> preview;
    // The preview is the first thumbnail path that resolves to a file. An unresolved thumbnail
    // leaves the loop running on to the next one.
    for (qsizetype i = 0; i < resolved.size() && !preview; ++i) {
        if (pathColumns[i] != fullSizeColumn)
            preview = resolved[i];
    }

    // The first resolving path in column order wins, so the full-size file beats the thumbnails. A
    // full-size answer carries the size and the preview. A thumbnail answer is non-final, has size
    // 0 and no preview. Duration is passed only when positive.
    for (qsizetype i = 0; i < resolved.size(); ++i) {
        if (!resolved[i])
            continue;
        const bool isFinal = pathColumns[i] == fullSizeColumn;
        answer = MessageMediaFile{*resolved[i], isFinal, duration > 0 ? std::optional<double>(duration) : std::nullopt,
                                  isFinal ? size : 0, isFinal ? preview : std::nullopt};
        note = QStringLiteral("file trovato (%1, .%2)")
                   .arg(isFinal ? QStringLiteral("originale") : QStringLiteral("miniatura"),
                        QFileInfo(resolved[i]->toLocalFile()).suffix());
        return;
    }

    // When nothing resolved, the note lists the shortened stored paths, or says there were none,
    // so the status shows what the row pointed at.
    QStringList present;
    for (const std::optional<QString> &path : std::as_const(paths)) {
        if (path)
            present.append(shortPath(*path));
    }
    note = QStringLiteral("riga trovata, file non ancora sul disco")
        + (present.isEmpty() ? QStringLiteral(" (nessun percorso)")
                             : QStringLiteral(" (") + present.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

// The media table's columns are cached after the first non-empty read. An empty result is not
// cached, so the next call asks the store again.
std::optional<MessageMediaFile> AppMessageReader::whatsAppMediaFile(qint64 messageRowId)
{
    std::optional<SqliteReader> database = openDatabase(whatsAppStorePath(), whatsAppLabel);
    if (!database)
        return std::nullopt;

    QSet<QString> columns;
    if (m_whatsAppMediaColumns) {
        columns = *m_whatsAppMediaColumns;
    } else {
        columns = tableColumns(*database, mediaTable);
        if (!columns.isEmpty())
            m_whatsAppMediaColumns = columns;
    }

    // pathColumns keeps pathColumnOrder's order, which readMediaItemRow relies on to prefer the
    // full-size file.
    QStringList pathColumns;
    for (const QString &column : pathColumnOrder) {
        if (columns.contains(column))
            pathColumns.append(column);
    }
    if (pathColumns.isEmpty()) {
        setStatus(whatsAppMediaLabel,
                  QStringLiteral("tabella ZWAMEDIAITEM senza percorsi (%1 colonne)").arg(columns.size()));
        return std::nullopt;
    }

    // Missing duration or size columns become a constant 0, so their result indexes never shift.
    // With all columns present this reads: SELECT the three paths, IFNULL(ZMOVIEDURATION, 0),
    // IFNULL(ZFILESIZE, 0) FROM ZWAMEDIAITEM WHERE ZMESSAGE = ?1 LIMIT 1. Without ZMESSAGE, the
    // item is found through the message's ZMEDIAITEM instead.
    const QString sql = QStringLiteral("SELECT ") + pathColumns.join(QStringLiteral(", ")) + QStringLiteral(", ")
        + (columns.contains(QStringLiteral("ZMOVIEDURATION")) ? QStringLiteral("IFNULL(ZMOVIEDURATION, 0)")
                                                              : QStringLiteral("0"))
        + QStringLiteral(", ")
        + (columns.contains(QStringLiteral("ZFILESIZE")) ? QStringLiteral("IFNULL(ZFILESIZE, 0)") : QStringLiteral("0"))
        + QStringLiteral(" FROM ZWAMEDIAITEM WHERE ")
        + (columns.contains(QStringLiteral("ZMESSAGE"))
               ? QStringLiteral("ZMESSAGE = ?1")
               : QStringLiteral("Z_PK = (SELECT ZMEDIAITEM FROM ZWAMESSAGE WHERE Z_PK = ?1)"))
        + QStringLiteral(" LIMIT 1");

    // Clearing the last error first means the error suffix below reflects only failures of this
    // lookup.
    m_lastError.reset();
    std::optional<MessageMediaFile> answer;
    QString note = QStringLiteral("nessuna riga in ZWAMEDIAITEM per il messaggio");
    SqliteStatement statement = database->prepare(sql);
    if (statement.isValid()) {
        statement.bind(1, messageRowId);
        while (statement.next())
            readMediaItemRow(statement, pathColumns, answer, note);
        if (!statement.finishedNormally())
            noteFailure(*database);
    } else {
        noteFailure(*database);
    }
    if (m_lastError)
        note += QStringLiteral(" · errore: ") + *m_lastError;
    setStatus(whatsAppMediaLabel, note);
    return answer;
}
