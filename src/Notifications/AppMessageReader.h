#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notch/Core/StackMessage.h"
#include "Notifications/MessageBaselines.h"
#include "Records/MessageMedia.h"
#include "Support/Clock.h"
#include "Support/SqliteReader.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Completes the notifications of Messages, WhatsApp, Mail and Outlook by reading the newest
// incoming rows straight from the application's own SQLite store, read-only, and hands back a
// ready card with the full text, the number of new messages, a reply target and the media.
//
// Contract:
// - Main thread only; nothing throws and nothing is retried inside: a failure ends a read with
//   no result and leaves a status text (see diagnosticsText()). The owner retries.
// - Every read opens its store read-only (busy time-out 150 ms), queries and closes it again
//   before returning; no connection outlives a call.
// - Only rows above a store's baseline are ever read. prepareBaselines() takes each missing one
//   once (the highest row id at that moment) and never moves it. A store without a baseline
//   reads from row 0, its time window and read flags alone deciding what is new; Outlook has no
//   time window, so a read of Outlook without a baseline takes it then and answers none.
// - Rows once turned into a card are never returned again (per store, for the reader's life).
// - Store paths come from `HomePaths`; Mail and Outlook are searched again on every use.
//
// The owner's calls: prepareBaselines() at start and whenever notifications connect again;
// canRead() and read() when an application presents a notification; the store readers directly
// from its retry task; openDatabase() for its own look-ups in the WhatsApp store;
// diagnosticsText() for the diagnostics report.
class AppMessageReader : public QObject, public MessageBaselines
{
    Q_OBJECT
public:
    // What a successful read yields.
    struct Result
    {
        NotchNotification notification;
        int count = 0;     // new messages folded into the card (Mail, Outlook: new mails)
        QStringList texts; // newest first: each new message's text (Mail, Outlook: each sender)

        // The earlier messages of a Messages or WhatsApp result, for the card's stack: the texts
        // after the newest, without empty ones, at most 8, titled and dated like the card.
        // Empty for other applications and for a single message.
        QList<StackMessage> stackMessages(const QString &bundleIdentifier) const;
    };

    static constexpr int busyTimeoutMilliseconds = 150;
    static constexpr double chatWindowSeconds = 20.0;  // Messages, WhatsApp
    static constexpr double mailWindowSeconds = 600.0; // Mail
    static constexpr int chatRowLimit = 20;
    static constexpr int mailRowLimit = 10;
    static constexpr qsizetype maxStackMessages = 8;

    // Store keys (lower-cased bundle identifiers) and the status labels they report under.
    static const QString whatsAppKey, messagesKey, mailKey, outlookKey;
    static const QString whatsAppLabel, messagesLabel, mailLabel, outlookLabel;

    // Reads the time of every read from `clock` (the shared scheduler's when none).
    explicit AppMessageReader(Clock *clock = nullptr, QObject *parent = nullptr);

    // The voice player's current note, shown in the diagnostics; set once by the owner.
    std::function<QString()> voiceNote;
    // Starts loading a new card media's pictures and voice note as soon as the media exists; set
    // by the owner (MessageMediaLoading::startFrom), empty leaves the media unloaded.
    std::function<void(const std::shared_ptr<MessageMedia> &)> startMediaLoading;

    // Takes the baseline of every store that has none yet and can be opened.
    void prepareBaselines() override;

    // Whether `bundleIdentifier` (any letter case) has a store reader: always for WhatsApp and
    // Messages, for Mail and Outlook only while their store file is found. Opens nothing.
    bool canRead(const QString &bundleIdentifier) const;
    // Reads the store of `bundleIdentifier` (any letter case; the card keeps it as given); none
    // for an unknown application or when nothing new is there.
    std::optional<Result> read(const QString &bundleIdentifier);

    // The store readers behind read().
    std::optional<Result> readMessages(const QString &bundleIdentifier);
    std::optional<Result> readMail(const QString &bundleIdentifier);
    std::optional<Result> readOutlook(const QString &bundleIdentifier);
    // WhatsApp: the newest new incoming messages of one chat ("wa:" + chat row id as chat key),
    // the group member's name, mentions resolved to names, a reply target (the number when one is
    // found, else the chat's name) and the photos, videos, GIFs, sticker or voice note.
    std::optional<Result> readWhatsApp(const QString &bundleIdentifier);

    // The file behind a media reference that a card of this reader carries, as the store and the
    // disk have it now; none while it is not there. The cards' media call it through a resolver
    // that answers none once the reader is gone.
    std::optional<MessageMediaFile> resolveMedia(const MessageMediaRef &ref);
    std::optional<MessageMediaFile> messagesMediaFile(qint64 attachmentRowId);
    std::optional<MessageMediaFile> whatsAppMediaFile(qint64 messageRowId);

    // Opens one store read-only and probes it; none (and a status text under `label`) when the
    // file is missing, can't be opened or can't be read.
    std::optional<SqliteReader> openDatabase(const QString &path, const QString &label);
    // Column 0 of the last row of `sql`; none when the query fails or gives no row.
    std::optional<qint64> scalar(const SqliteReader &database, const QString &sql);
    // The column names of `table` (a name of ours, never outside text).
    QSet<QString> tableColumns(const SqliteReader &database, const QString &table);
    // Binds ?1 to the store's baseline (0 when none) and ?2 to `since`.
    void bindBaseline(SqliteStatement &statement, const QString &storeKey, double since) const;

    // The reader's section of the diagnostics report: one line per status label, no texts.
    QString diagnosticsText() const;

    // WhatsApp chats whose unread count dropped to 0 since the last call (read on the telephone
    // or in WhatsApp), as chat keys "wa:" + chat row id. The first call only learns the counts;
    // a chat that got a card counts as unread until a call sees it at 0.
    QSet<QString> whatsAppChatsReadElsewhere();

    // Names and numbers behind WhatsApp's ids. `database` is the open message store (see
    // openDatabase with whatsAppStorePath() and whatsAppLabel); the address book beside it is
    // read through loadSavedNames(), at most every 300 s unless its files change.
    //
    // The name of a group member (`memberRow` is its ZWAGROUPMEMBER row id, -1 for none) or of a
    // JID: from the address book, else from the one-to-one chat's name; none when unknown.
    std::optional<QString> memberName(qint64 memberRow, const std::optional<QString> &jid,
                                      const SqliteReader &database);
    struct ChatPhone
    {
        std::optional<QString> phone;  // digits only
        std::optional<QString> source; // where it came from, for the status text
    };
    // The telephone number behind a one-to-one chat (`chatRow` -1 for none), tried from the
    // candidate JIDs, the chat's other id columns, the address book's LIDs, a chat name that is a
    // number, and the address book's name-to-number map (unused for names two contacts share).
    ChatPhone chatPhone(qint64 chatRow, const QList<std::optional<QString>> &candidates,
                        const std::optional<QString> &chatName, const SqliteReader &database);
    // The text with each "@" + eight or more digits that names a known person made "@" + name.
    // The owner also applies it to notification texts it takes from the notification system.
    QString resolveMentions(const QString &text, const SqliteReader &database);
    std::optional<QString> mentionName(const QString &digits, const SqliteReader &database);
    void loadSavedNames();
    static QString whatsAppContactsPath();

    static QString whatsAppContainerPath();
    static QString whatsAppStorePath();
    static QString messagesStorePath();
    // The newest Mail version folder (V20 … V2) holding "MailData/Envelope Index".
    static std::optional<QString> mailStorePath();
    // The first Outlook profile, by name, holding "Data/Outlook.sqlite".
    static std::optional<QString> outlookStorePath();

    std::optional<QString> lastError() const { return m_lastError; }
    // Latest status text per label ("Messaggi", "Mail", "Messaggi · allegati", …).
    const QMap<QString, QString> &status() const { return m_status; }
    std::optional<qint64> baseline(const QString &storeKey) const;
    QSet<qint64> shown(const QString &storeKey) const { return m_shown.value(storeKey); }
    // WhatsApp's address book as last loaded: lookup key → name, LID → number, name → number
    // (empty for a name that two contacts with different numbers share).
    const QHash<QString, QString> &savedNames() const { return m_savedNames; }
    const QHash<QString, QString> &lidPhones() const { return m_lidPhones; }
    const QHash<QString, QString> &namePhones() const { return m_namePhones; }
    // The unread count last seen per WhatsApp chat key.
    const QHash<QString, qint64> &unreadSeen() const { return m_unreadSeen; }

    // Body text of a WhatsApp message of `type`: its trimmed text, or the type's label
    // ("📷 Foto", …) with " · " and the text, or "Nuovo messaggio".
    static QString whatsAppBodyText(const std::optional<QString> &text, int type);

    // The most distinct mentions of one text looked up in the message store; the rest are
    // answered from the address book and the names already found.
    static constexpr int mentionStoreLookups = 40;
    static constexpr double savedNamesReloadSeconds = 300.0;

private:
    struct WhatsAppRow;
    struct MessagesRow;
    struct MessagesAttachment;
    struct MailRow;

    MessageMedia::Resolve resolver();
    // A card's media with this reader's resolver, its loading started.
    std::shared_ptr<MessageMedia> newMedia(MessageMediaKind kind, const QList<MessageMediaRef> &refs);
    double now2001() const;
    void setStatus(const QString &label, const QString &text) { m_status.insert(label, text); }
    void noteFailure(const SqliteReader &database);
    bool markShown(const QString &storeKey, qint64 id);
    NotchNotification readerCard(const QString &bundleIdentifier, const QString &title, const QString &body) const;
    // The highest row id of the store's message table.
    static QString baselineQuery(const QString &storeKey);
    void takeBaseline(const QString &storeKey, const QString &label, const QString &path);

    void readMessagesRow(const SqliteStatement &statement, QList<MessagesRow> &rows) const;
    QList<MessagesAttachment> messagesAttachments(const SqliteReader &database, const QList<qint64> &messageIds);
    std::shared_ptr<MessageMedia> messagesMedia(const QList<MessagesAttachment> &attachments, qint64 newestId);
    void readMailRow(const SqliteStatement &statement, QList<MailRow> &rows) const;
    void readOutlookRow(const SqliteStatement &statement, QList<MailRow> &rows) const;
    std::optional<Result> readMailStore(const QString &bundleIdentifier, bool outlook);
    void readMediaItemRow(const SqliteStatement &statement, const QStringList &pathColumns,
                          std::optional<MessageMediaFile> &answer, QString &note) const;
    static std::optional<QUrl> whatsAppMediaURL(const QString &stored);

    void readWhatsAppRow(const SqliteStatement &statement, QList<WhatsAppRow> &rows) const;
    QString whatsAppLastRowsText(const SqliteReader &database);
    void setWhatsAppReply(Result &result, const WhatsAppRow &newest, const SqliteReader &database);
    std::shared_ptr<MessageMedia> whatsAppMedia(const QList<WhatsAppRow> &chatRows);
    void addAddressBookRow(const SqliteStatement &statement, const QStringList &columns, int nameColumns,
                           QHash<QString, QString> &names, QHash<QString, QString> &lids,
                           QHash<QString, QString> &namePhones) const;
    QStringList groupMemberIDs(qint64 memberRow, const SqliteReader &database);
    std::optional<QString> oneToOneChatName(const QString &jid, const SqliteReader &database);
    std::optional<QString> storedMentionName(const QString &digits, const SqliteReader &database);
    std::optional<QString> addressBookMentionName(const QString &digits) const;
    std::optional<QString> firstText(const SqliteReader &database, const QString &sql, const QString &pattern,
                                     int columns);

    Clock *m_clock;
    std::optional<QString> m_lastError;
    QHash<QString, QSet<qint64>> m_shown;
    QHash<QString, qint64> m_baseline;
    QMap<QString, QString> m_status;
    std::optional<QSet<QString>> m_whatsAppMediaColumns;
    QHash<QString, qint64> m_unreadSeen;
    std::optional<QStringList> m_chatSessionColumns;
    QHash<QString, QString> m_lidPhones;
    QHash<QString, QString> m_namePhones;
    QHash<QString, QString> m_savedNames;
    std::optional<Date> m_savedNamesStamp;
    std::optional<Date> m_savedNamesLoadedAt;
    QHash<QString, QString> m_mentionNames;
    std::optional<QStringList> m_memberIDColumns;
};
