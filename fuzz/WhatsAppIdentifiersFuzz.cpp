// WhatsApp's ids, numbers, chat names and message texts as its stores hold them: the identifier
// rules on any text, and the mention replacement against a small message store and address book.
#include "Notifications/AppMessageReader.h"
#include "Notifications/WhatsAppIdentifiers.h"
#include "Platform/HomePaths.h"
#include "Support/VirtualScheduler.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <sqlite3.h>

namespace {

// Traps on a broken promise, which libFuzzer counts as a crash; this target builds its own home
// rather than using the shared fuzz environment, so it does not use FUZZ_CHECK.
void check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

// Runs a whole semicolon-separated script in one sqlite3_exec call and traps if any statement
// fails, because every later check assumes this fixture exists as written.
void execute(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK);
    sqlite3_close(db);
}

// A home with a message store (one group, three members, a profile push name) and an address
// book (two contacts), made once per process.
struct Environment
{
    // The temporary home; because the environment is a function-local static, it stays for the
    // whole process.
    QTemporaryDir folder;
    // Declared before the reader, so it is destroyed after the reader that was given its address.
    VirtualScheduler clock;
    std::unique_ptr<AppMessageReader> reader;
    // The opened message store, passed to every resolveMentions call; it is opened once, in the
    // constructor.
    SqliteReader store;

    // The home is pointed at the temporary folder first; every path below is asked for only after
    // that.
    Environment()
    {
        HomePaths::shared().setHome(folder.path());
        QDir().mkpath(AppMessageReader::whatsAppContainerPath());
        // One group session with three members, one one-to-one session, one message from the
        // second member and one profile push name; the first member has a contact name, the second
        // none, and the third holds a blob instead of text.
        execute(AppMessageReader::whatsAppStorePath(),
                "CREATE TABLE ZWACHATSESSION (Z_PK INTEGER PRIMARY KEY, ZCONTACTJID VARCHAR, ZPARTNERNAME VARCHAR,"
                " ZSESSIONTYPE INTEGER, ZUNREADCOUNT INTEGER);"
                "CREATE TABLE ZWAGROUPMEMBER (Z_PK INTEGER PRIMARY KEY, ZCHATSESSION INTEGER, ZCONTACTNAME VARCHAR,"
                " ZFIRSTNAME VARCHAR, ZMEMBERJID VARCHAR);"
                "CREATE TABLE ZWAMESSAGE (Z_PK INTEGER PRIMARY KEY, ZCHATSESSION INTEGER, ZGROUPMEMBER INTEGER,"
                " ZPUSHNAME VARCHAR, ZTEXT VARCHAR, ZFROMJID VARCHAR);"
                "CREATE TABLE ZWAPROFILEPUSHNAME (Z_PK INTEGER PRIMARY KEY, ZJID VARCHAR, ZPUSHNAME VARCHAR);"
                "INSERT INTO ZWACHATSESSION VALUES (1, '393330000000-1600000000@g.us', 'Calcetto', 1, 0);"
                "INSERT INTO ZWACHATSESSION VALUES (2, '393335556666@s.whatsapp.net', 'Sara', 0, 0);"
                "INSERT INTO ZWAGROUPMEMBER VALUES (1, 1, 'Bruno', NULL, '11112222@lid');"
                "INSERT INTO ZWAGROUPMEMBER VALUES (2, 1, NULL, NULL, '33334444@lid');"
                "INSERT INTO ZWAGROUPMEMBER VALUES (3, 1, X'0a0347696f', NULL, '55556666@lid');"
                "INSERT INTO ZWAMESSAGE VALUES (1, 1, 2, 'Cate', 'ciao', NULL);"
                "INSERT INTO ZWAPROFILEPUSHNAME VALUES (1, '77778888@lid', 'Dario');");
        // Two contacts: one has a LID, an id and a phone number; the other has a bare digit string
        // in its LID column and no id or phone.
        execute(AppMessageReader::whatsAppContactsPath(),
                "CREATE TABLE ZWAADDRESSBOOKCONTACT (Z_PK INTEGER PRIMARY KEY, ZFULLNAME VARCHAR, ZLID VARCHAR,"
                " ZWHATSAPPID VARCHAR, ZPHONENUMBER VARCHAR);"
                "INSERT INTO ZWAADDRESSBOOKCONTACT VALUES (1, 'Anna', '123456789012345@lid',"
                " '393331112222@s.whatsapp.net', '+39 333 111 2222');"
                "INSERT INTO ZWAADDRESSBOOKCONTACT VALUES (2, 'Lara', '12331112222', NULL, NULL);");
        reader = std::make_unique<AppMessageReader>(&clock);
        // The store is moved out of the optional that openDatabase returns and kept for every
        // input.
        store = std::move(*reader->openDatabase(AppMessageReader::whatsAppStorePath(), QStringLiteral("WhatsApp")));
    }
};

// Built on the first input only; each later input reuses the same files, reader and store.
Environment &environment()
{
    static Environment shared;
    return shared;
}

// Only ASCII 0 to 9 count, so other Unicode digits fail; empty text passes, because all_of over an
// empty range is true.
bool onlyDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Checks rules that must hold for any text; the last two calls only need to return without
// crashing.
void checkIdentifierRules(const QString &text)
{
    for (const QString &key : jidKeys(text) + phoneKeys(text) + lidKeys(text)) {
        check(key.startsWith(QLatin1String("j:")) || key.startsWith(QLatin1String("p:")));
        // A phone key is "p:" plus 8 or 9 digits, so "p:12345678" (10 characters) is the shortest
        // and 11 characters is the longest.
        if (key.startsWith(QLatin1String("p:")))
            check(key.size() >= 2 + 8 && key.size() <= 2 + 9 && onlyDigits(key.mid(2)));
        else
            check(key.size() >= 2 + 5);
    }
    if (const std::optional<QString> phone = phoneFromJID(text))
        check(phone->size() >= 8 && phone->size() <= 15 && onlyDigits(*phone));
    // A LID's label never pretends to be a telephone number.
    if (text.endsWith(QLatin1String("@lid")))
        check(!jidSenderLabel(text).startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('+')));
    // Applying chatNameKey to its own result must give the same key, and that key has no
    // surrounding white space.
    const QString key = chatNameKey(text);
    check(chatNameKey(key) == key);
    check(key == key.trimmed());
    (void)looksLikePhoneNumber(text);
    (void)jidKind(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Invalid UTF-8 becomes replacement characters, so any bytes give some text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkIdentifierRules(text);

    Environment &env = environment();
    const QString resolved = env.reader->resolveMentions(text, env.store);
    // A mention is "@" followed by at least eight digits; text without one must come back
    // unchanged.
    static const QRegularExpression mention(QStringLiteral("@[0-9]{8,}"));
    if (!mention.match(text).hasMatch()) {
        check(resolved == text);
        return 0;
    }
    // Every replacement is "@" + a name of the store or the address book.
    const QString status = env.reader->status().value(QStringLiteral("WhatsApp · tag"));
    static const QRegularExpression counts(QStringLiteral("^(\\d+) di (\\d+) tag con il nome$"));
    const QRegularExpressionMatch match = counts.match(status);
    // The status must read as "N di M tag con il nome" with N no greater than M; when N is 0 no
    // mention got a name, so the text must be unchanged.
    check(match.hasMatch() && match.captured(1).toInt() <= match.captured(2).toInt());
    if (match.captured(1).toInt() == 0)
        check(resolved == text);
    return 0;
}
