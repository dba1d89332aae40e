/*
 * Locates each application's SQLite store under the home paths, opens it read-only behind a probe
 * query, and runs single-value and column-list queries, recording a status text per label and the
 * last error. prepareBaselines calls takeBaseline for each store key still missing from
 * m_baseline; takeBaseline opens the store, runs baselineQuery and stores the highest row id.
 * bindBaseline later passes that id to the store readers' statements. canRead and read dispatch on
 * the lower-cased bundle identifier, markShown keeps per-store sets of row ids already turned into
 * cards, and diagnosticsText renders the status map.
 */
#include "Notifications/AppMessageReader.h"

#include "Messaging/MessageMediaLoading.h"
#include "Notifications/CaptureCard.h"
#include "Notifications/NotificationText.h"
#include "Platform/HomePaths.h"
#include "Support/Scheduler.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

// With QtWarningMsg as the default threshold, the qCDebug line in noteFailure prints only when
// logging rules enable this category.
Q_LOGGING_CATEGORY(lcMessageReader, "quillanthor.notifications.reader", QtWarningMsg)

const QString AppMessageReader::whatsAppKey = QStringLiteral("net.whatsapp.whatsapp");
const QString AppMessageReader::messagesKey = QStringLiteral("com.apple.mobilesms");
const QString AppMessageReader::mailKey = QStringLiteral("com.apple.mail");
const QString AppMessageReader::outlookKey = QStringLiteral("com.microsoft.outlook");
const QString AppMessageReader::whatsAppLabel = QStringLiteral("WhatsApp");
const QString AppMessageReader::messagesLabel = QStringLiteral("Messaggi");
const QString AppMessageReader::mailLabel = QStringLiteral("Mail");
const QString AppMessageReader::outlookLabel = QStringLiteral("Outlook");

namespace {

// Version folders are tried from the highest down, so the newest existing one wins: with both V10
// and V9 present, V10 is returned.
constexpr int newestMailVersion = 20;
constexpr int oldestMailVersion = 2;

// Expects an already lower-cased key and matches only the two chat store keys.
bool isChatStore(const QString &lowerCased)
{
    return lowerCased == AppMessageReader::whatsAppKey || lowerCased == AppMessageReader::messagesKey;
}

} // namespace

// Index 0 is skipped because texts run newest first and the newest is the card itself. For
// example, count 3 with texts [a, "", c] yields one entry, for c.
QList<StackMessage> AppMessageReader::Result::stackMessages(const QString &bundleIdentifier) const
{
    QList<StackMessage> stack;
    if (!isChatStore(bundleIdentifier.toLower()) || count < 2)
        return stack;
    // Empty texts are skipped without counting toward the limit, so up to maxStackMessages
    // non-empty entries are taken from further down the list.
    for (qsizetype i = 1; i < texts.size() && stack.size() < maxStackMessages; ++i) {
        if (!texts[i].isEmpty())
            stack.append(StackMessage{notification.title, texts[i], notification.date});
    }
    return stack;
}

AppMessageReader::AppMessageReader(Clock *clock, QObject *parent) : QObject(parent), m_clock(clock)
{
    // The loader is parented to the reader so it is deleted along with it. When start returns
    // null, nothing is kept.
    startMediaLoading = [this](const std::shared_ptr<MessageMedia> &media) {
        if (MessageMediaLoading *loop = MessageMediaLoading::start(media))
            loop->setParent(this);
    };
}

double AppMessageReader::now2001() const
{
    // An injected clock wins. Without one, the shared scheduler's clock is read on every call, so
    // the time is never cached.
    return (m_clock ? *m_clock : Scheduler::shared().clock()).now().seconds();
}

QString AppMessageReader::whatsAppContainerPath()
{
    return HomePaths::shared().groupContainers() + QStringLiteral("/group.net.whatsapp.WhatsApp.shared");
}

QString AppMessageReader::whatsAppStorePath()
{
    return whatsAppContainerPath() + QStringLiteral("/ChatStorage.sqlite");
}

QString AppMessageReader::messagesStorePath()
{
    return HomePaths::shared().library() + QStringLiteral("/Messages/chat.db");
}

std::optional<QString> AppMessageReader::mailStorePath()
{
    const QString mail = HomePaths::shared().library() + QStringLiteral("/Mail");
    for (int version = newestMailVersion; version >= oldestMailVersion; --version) {
        const QString path = mail + QStringLiteral("/V%1/MailData/Envelope Index").arg(version);
        if (QFileInfo::exists(path))
            return path;
    }
    return std::nullopt;
}

std::optional<QString> AppMessageReader::outlookStorePath()
{
    const QString profiles =
        HomePaths::shared().groupContainers() + QStringLiteral("/UBF8T346G9.Office/Outlook/Outlook 15 Profiles");
    // Hidden and system entries are listed too, and sorting makes the pick deterministic: the
    // first profile by name whose data file exists.
    QStringList names = QDir(profiles).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end());
    for (const QString &name : std::as_const(names)) {
        const QString path = profiles + QLatin1Char('/') + name + QStringLiteral("/Data/Outlook.sqlite");
        if (QFileInfo::exists(path))
            return path;
    }
    return std::nullopt;
}

// Any key other than the first three falls through to the last table's query, so callers pass only
// the four store keys. IFNULL turns an empty table into 0 rather than a NULL.
QString AppMessageReader::baselineQuery(const QString &storeKey)
{
    if (storeKey == whatsAppKey)
        return QStringLiteral("SELECT IFNULL(max(Z_PK), 0) FROM ZWAMESSAGE");
    if (storeKey == messagesKey)
        return QStringLiteral("SELECT IFNULL(max(ROWID), 0) FROM message");
    if (storeKey == mailKey)
        return QStringLiteral("SELECT IFNULL(max(ROWID), 0) FROM messages");
    return QStringLiteral("SELECT IFNULL(max(Record_RecordID), 0) FROM Mail");
}

std::optional<qint64> AppMessageReader::baseline(const QString &storeKey) const
{
    const auto found = m_baseline.constFind(storeKey);
    // Returning none keeps "never taken" distinct from a baseline of 0.
    return found == m_baseline.cend() ? std::nullopt : std::optional<qint64>(*found);
}

void AppMessageReader::noteFailure(const SqliteReader &database)
{
    m_lastError = database.errorMessage();
    qCDebug(lcMessageReader) << "query failed on" << QFileInfo(database.path()).fileName() << ":" << *m_lastError;
}

bool AppMessageReader::markShown(const QString &storeKey, qint64 id)
{
    // operator[] creates an empty set for a new store key. The result is true only the first time
    // an id is seen, so a duplicate is refused.
    QSet<qint64> &ids = m_shown[storeKey];
    if (ids.contains(id))
        return false;
    ids.insert(id);
    return true;
}

std::optional<SqliteReader> AppMessageReader::openDatabase(const QString &path, const QString &label)
{
    if (!QFileInfo::exists(path)) {
        setStatus(label, QStringLiteral("database non trovato"));
        return std::nullopt;
    }
    SqliteReader database;
    if (const std::optional<SqliteReader::OpenError> error = database.open(path, busyTimeoutMilliseconds)) {
        setStatus(label, QStringLiteral("database non apribile (codice %1)").arg(error->code));
        return std::nullopt;
    }
    // Cleared before the probe so the status text below carries only this probe's error, not one
    // left from an earlier call.
    m_lastError.reset();
    // The file opens lazily; the first read is where a missing permission shows.
    if (!scalar(database, QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        setStatus(label,
                  QStringLiteral("database non leggibile (Accesso completo al disco?) ")
                      + m_lastError.value_or(QString()));
        return std::nullopt;
    }
    return database;
}

std::optional<qint64> AppMessageReader::scalar(const SqliteReader &database, const QString &sql)
{
    SqliteStatement statement = database.prepare(sql);
    if (!statement.isValid()) {
        noteFailure(database);
        return std::nullopt;
    }
    std::optional<qint64> value;
    // Keeps column 0 of the last row. A query that finishes normally with no rows still gives
    // none, while count(*) always yields exactly one row.
    while (statement.next())
        value = statement.int64(0);
    if (!statement.finishedNormally()) {
        noteFailure(database);
        return std::nullopt;
    }
    return value;
}

QSet<QString> AppMessageReader::tableColumns(const SqliteReader &database, const QString &table)
{
    QSet<QString> columns;
    SqliteStatement statement = database.prepare(QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')'));
    if (!statement.isValid()) {
        noteFailure(database);
        return columns;
    }
    while (statement.next()) {
        // Column 1 of each table_info row is the column's name.
        if (const std::optional<QString> name = statement.text(1); name && !name->isEmpty())
            columns.insert(*name);
    }
    // A failure partway through keeps the names read so far and only records the error.
    if (!statement.finishedNormally())
        noteFailure(database);
    return columns;
}

void AppMessageReader::bindBaseline(SqliteStatement &statement, const QString &storeKey, double since) const
{
    // Without a baseline, ?1 becomes 0, so every row id qualifies and the time bound alone limits
    // the rows.
    statement.bind(1, baseline(storeKey).value_or(0));
    statement.bind(2, since);
}

void AppMessageReader::takeBaseline(const QString &storeKey, const QString &label, const QString &path)
{
    std::optional<SqliteReader> database = openDatabase(path, label);
    if (!database)
        return;
    // A failed or empty query still stores 0. Only an open failure leaves the key absent, so the
    // next prepareBaselines call tries that store again.
    const qint64 highest = scalar(*database, baselineQuery(storeKey)).value_or(0);
    m_baseline.insert(storeKey, highest);
    setStatus(label, QStringLiteral("pronto (ultima riga %1)").arg(highest));
}

void AppMessageReader::prepareBaselines()
{
    if (!m_baseline.contains(whatsAppKey))
        takeBaseline(whatsAppKey, whatsAppLabel, whatsAppStorePath());
    if (!m_baseline.contains(messagesKey))
        takeBaseline(messagesKey, messagesLabel, messagesStorePath());
    // The path search runs on every call. When no file is found, the store gets neither a status
    // nor a baseline.
    if (!m_baseline.contains(mailKey)) {
        if (const std::optional<QString> path = mailStorePath())
            takeBaseline(mailKey, mailLabel, *path);
    }
    if (!m_baseline.contains(outlookKey)) {
        if (const std::optional<QString> path = outlookStorePath())
            takeBaseline(outlookKey, outlookLabel, *path);
    }
}

// The card is dated with the current time from now2001, not with the row's own date.
NotchNotification AppMessageReader::readerCard(const QString &bundleIdentifier, const QString &title,
                                               const QString &body) const
{
    // No subtitle goes in: the readers' subtitles are never put in front of the body.
    return makeCaptureCard(bundleIdentifier, title, QString(), cleanSenderPrefix(body), Date(now2001()));
}

bool AppMessageReader::canRead(const QString &bundleIdentifier) const
{
    // The chat stores answer true without touching the disk, while the mail stores search for
    // their file on every call.
    const QString key = bundleIdentifier.toLower();
    if (key == whatsAppKey || key == messagesKey)
        return true;
    if (key == mailKey)
        return mailStorePath().has_value();
    if (key == outlookKey)
        return outlookStorePath().has_value();
    return false;
}

std::optional<AppMessageReader::Result> AppMessageReader::read(const QString &bundleIdentifier)
{
    // Only the dispatch uses the lower-cased key; the readers receive the identifier as given.
    const QString key = bundleIdentifier.toLower();
    if (key == whatsAppKey)
        return readWhatsApp(bundleIdentifier);
    if (key == messagesKey)
        return readMessages(bundleIdentifier);
    if (key == mailKey)
        return readMail(bundleIdentifier);
    if (key == outlookKey)
        return readOutlook(bundleIdentifier);
    return std::nullopt;
}

QString AppMessageReader::diagnosticsText() const
{
    // An empty map means no store has yet been opened or baselined.
    if (m_status.isEmpty())
        return QStringLiteral("  lettura diretta: nessuna notifica di WhatsApp o Messaggi vista");
    QStringList lines;
    // QMap iterates in key order, so the lines come sorted by label.
    for (auto it = m_status.cbegin(); it != m_status.cend(); ++it)
        lines.append(QStringLiteral("  ") + it.key() + QStringLiteral(": ") + it.value());
    // The voice player's own first note, until the owner connects the player.
    const QString voice = voiceNote ? voiceNote() : QStringLiteral("nessun vocale ascoltato");
    return lines.join(QLatin1Char('\n')) + QStringLiteral("\n  vocali: ") + voice;
}
