// The log watcher's pairing, de-duplication and status rules, fed the tool's lines directly on
// virtual time.

#include "LogStreamLines.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Support/LineProcess.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <memory>

namespace {
// Every line fed below comes from this app unless another bundle ID is given.
const QString chat = QStringLiteral("com.example.chat");
// Fields written in the form the log shows them, giving the title "Marco" and a body.
const QString fields = QStringLiteral(R"(_title: Optional("Marco"), _subtitle: nil, _body: Optional("Ci sei?"))");
} // namespace

class LogRulesTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The watcher runs on the test's virtual scheduler, so scheduler->advance alone moves the
        // 20 s and 30 s windows.
        watcher = std::make_unique<NotificationLogWatcher>(*scheduler);
        // Each callback appends a tagged line to reports, so one list records both the order and
        // the kind of every report.
        watcher->onPresent = [this](const QString &app) { reports.append(QStringLiteral("present ") + app); };
        watcher->onContent = [this](const NotchNotification &card) {
            reports.append(QStringLiteral("content ") + card.title);
            cards.append(card);
        };
        watcher->onDatabaseSaved = [this] { reports.append(QStringLiteral("saved")); };
    }

    // Hands one raw line straight to the watcher, with no log process in between.
    void feed(const QByteArray &line) { watcher->handleLine(line); }

    std::unique_ptr<NotificationLogWatcher> watcher;
    QStringList reports;
    QList<NotchNotification> cards;
};

TEST_F(LogRulesTest, ARepeatedPresentationIsReportedOncePerThirtySeconds)
{
    feed(logline::presenting(chat, "R1", "I1", "U1"));
    // At 29.9 s the same presentation counts as a repeat; at exactly 30 s it is reported again.
    scheduler->advance(29.9);
    feed(logline::presenting(chat, "R1", "I1", "U1"));
    EXPECT_EQ(reports.size(), 1);
    scheduler->advance(0.1);
    feed(logline::presenting(chat, "R1", "I1", "U1"));
    EXPECT_EQ(reports.size(), 2);
}

// What used to go wrong: presentations without `ident` and `uuid` all shared the key "|", so a
// second, different notification within 30 s was dropped.
TEST_F(LogRulesTest, PresentationsWithoutIdentifiersAreNeverTakenForRepeats)
{
    // Both presentations have empty ident and uuid, and each must be reported.
    feed(logline::presenting(chat, QString(), QString(), QString()));
    feed(logline::presenting(QStringLiteral("com.example.mail"), QString(), QString(), QString()));
    EXPECT_EQ(reports, (QStringList{"present com.example.chat", "present com.example.mail"}));
}

TEST_F(LogRulesTest, PresentationsWithoutAnApplicationAreIgnoredEntirely)
{
    struct Case
    {
        const char *name;
        QString message;
    };
    // Each line names no usable app, so it must report nothing and take no de-duplication key.
    const std::vector<Case> cases = {
        {"no app attribute", R"(Presenting <NotificationRecord ident:"I9" uuid:"U9" req:"R9">)"},
        {"app value without its closing quote", R"(Presenting <NotificationRecord ident:"I9" uuid:"U9" app:"com.x)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        feed(logline::entry(c.message));
        EXPECT_TRUE(reports.isEmpty());
    }
    // Uses the same ident and uuid as the ignored lines; it must still be reported.
    feed(logline::presenting(chat, "R9", "I9", "U9")); // its key was not taken by the ignored lines
    EXPECT_EQ(reports, QStringList{"present com.example.chat"});
}

TEST_F(LogRulesTest, TextAndPresentationPairWithinTwentySeconds)
{
    // A text that arrives first is held by its request ID. A presentation with that ID within 20 s
    // turns into a content report instead of a presence report.
    feed(logline::associating(chat, "R1", fields));
    scheduler->advance(19.9);
    feed(logline::presenting(chat, "R1", "I1"));
    EXPECT_EQ(reports, QStringList{"content Marco"});

    feed(logline::associating(chat, "R2", fields));
    // After exactly 20 s the held text is dropped, so the presentation is reported as presence
    // only and no second card appears.
    scheduler->advance(20.0);
    feed(logline::presenting(chat, "R2", "I2"));
    EXPECT_EQ(reports.last(), QStringLiteral("present com.example.chat")); // the text was pruned
    EXPECT_EQ(cards.size(), 1);
}

TEST_F(LogRulesTest, AnUnprunedPresentationStillPairsWithALateText)
{
    // Presentation first, text 25 s later: the waiting presentation is not pruned, because pruning
    // happens only while a presentation is handled, so the late text still pairs.
    feed(logline::presenting(chat, "R1", "I1"));
    scheduler->advance(25.0); // pruning happens only while a presentation is handled
    feed(logline::associating(chat, "R1", fields));
    EXPECT_EQ(reports, (QStringList{"present com.example.chat", "content Marco"}));
}

TEST_F(LogRulesTest, AnEmptyRequestNeverWaitsForAText)
{
    // A presentation without a request ID is reported at once and not kept waiting, so a later
    // text with an empty request finds nothing to pair with.
    feed(logline::presenting(chat, QString(), "I1"));
    feed(logline::associating(chat, "", fields));
    EXPECT_EQ(reports, QStringList{"present com.example.chat"});
}

// What used to go wrong: a text without a request identifier was kept under the empty key, and
// the next presentation without a request identifier, from any application, took its text.
TEST_F(LogRulesTest, ATextWithoutARequestIdentifierPairsWithNothing)
{
    // The text is not stored under the empty key, so the bank's presentation stays presence only
    // and yields no card.
    feed(logline::associating(chat, "", fields));
    feed(logline::presenting(QStringLiteral("com.example.bank"), QString(), "I7", "U7"));
    EXPECT_EQ(reports, QStringList{"present com.example.bank"});
    EXPECT_TRUE(cards.isEmpty());
}

TEST_F(LogRulesTest, TextsDecideTheContentStatus)
{
    struct Case
    {
        const char *name;
        QString fields;
        QString status;
    };
    const QString seen = QStringLiteral("testo nel log: nessuna notifica vista");
    const QString hidden = QStringLiteral("testo nel log: nascosto (profilo non installato)");
    // The cases run in order on one watcher, so a case that "changes nothing" keeps the status the
    // previous case left. Any <private> in the subtitle or body sets hidden, and plain text sets
    // visible.
    const std::vector<Case> cases = {
        {"all three missing changes nothing", R"(_threadIdentifier2: nil)", seen},
        {"all three empty changes nothing", R"(_title: Optional(""), _subtitle: nil, _body: Optional(" "))", seen},
        {"a redacted body hides", R"(_title: Optional("Marco"), _body: Optional(<private>))", hidden},
        {"a visible text", R"(_title: Optional("Marco"), _body: Optional("ciao"))",
         QStringLiteral("testo nel log: visibile")},
        {"a redacted subtitle hides again", R"(_subtitle: <private>, _body: Optional("ciao"))", hidden},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        feed(logline::associating(chat, "R", c.fields));
        EXPECT_EQ(watcher->contentStatus(), c.status);
    }
    // Texts with no matching presentation set the status but report nothing.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(LogRulesTest, ATextWithOnlyASubtitleUsesItAsTitle)
{
    // The presentation comes first, so the text pairs at once and makes the card.
    feed(logline::presenting(chat, "R1", "I1"));
    feed(logline::associating(chat, "R1", R"(_title: nil, _subtitle: Optional("Gruppo"), _body: Optional("Domani"))"));
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0].title, QStringLiteral("Gruppo"));
    EXPECT_EQ(cards[0].subtitle, QStringLiteral("Gruppo"));
    EXPECT_EQ(cards[0].body, QStringLiteral("Domani"));
    // The app is not installed and is not a system sender, so the card falls back to the bundle ID
    // as its name and a bell symbol.
    EXPECT_EQ(cards[0].appName, chat); // not installed, no system sender
    ASSERT_TRUE(cards[0].icon.asSymbol());
    EXPECT_EQ(cards[0].icon.asSymbol()->name, QStringLiteral("bell.fill"));
}

TEST_F(LogRulesTest, MalformedLinesAreDroppedWithoutATrace)
{
    // Each line fails at a different stage: JSON parsing, the object shape, the eventMessage type,
    // or the parsing of the Associating text.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"not JSON", "log: filtering the log data using the predicate"},
        {"JSON array", "[1,2]"},
        {"empty object", "{}"},
        {"eventMessage not a string", R"({"eventMessage": 5})"},
        {"text without an entity", logline::entry("Associating AppEntity com.x:R: [Other()]")},
        {"text without ': ['",
         logline::entry("Associating AppEntity com.x UserNotificationEntity(_title: Optional(\"a\"))")},
        {"text head without a colon",
         logline::entry("Associating AppEntity comx: [UserNotificationEntity(_title: Optional(\"a\"))]")},
        {"some other message", logline::entry("Presenting something else")},
        {"invalid UTF-8 mentioning admin", QByteArray("\xff\xfe admin")},
    };
    for (const auto &[name, line] : cases) {
        SCOPED_TRACE(name);
        feed(line);
    }
    // Dropped lines leave no report, no diary entry and no status change.
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(watcher->statusText(), QStringLiteral("Log di sistema: spento"));
    EXPECT_TRUE(watcher->events().isEmpty());
}

TEST_F(LogRulesTest, TheDiaryKeepsThirtyLines)
{
    // Before any line, the diagnostics are the header, the status, the text status and the
    // "nothing seen" line, each on its own line.
    EXPECT_TRUE(watcher->diagnosticsText().endsWith(QStringLiteral("\n  nessuna notifica vista dal log")));
    EXPECT_EQ(watcher->diagnosticsText(),
              QStringLiteral("Segnale immediato (log di sistema)\n  Log di sistema: spento\n"
                             "  testo nel log: nessuna notifica vista\n  nessuna notifica vista dal log"));
    // Writes 31 lines; only the newest 30 are kept, so "riga 1" is dropped and "riga 2" comes
    // first.
    for (int i = 1; i <= 31; ++i)
        watcher->log(QStringLiteral("riga %1").arg(i));
    ASSERT_EQ(watcher->events().size(), 30);
    EXPECT_TRUE(watcher->events().first().endsWith(QStringLiteral(" riga 2")));
    EXPECT_TRUE(watcher->events().last().endsWith(QStringLiteral(" riga 31")));
    // Hours, minutes, seconds and tenths: "HH:mm:ss.t riga 31".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d riga 31$"))
                    .match(watcher->events().last())
                    .hasMatch());
}

TEST(LineSplitter, SplitsAtLineFeedsAndDropsRunawayLines)
{
    struct Case
    {
        const char *name;
        QList<QByteArray> reads;
        QList<QByteArray> lines;
        qsizetype pending;
    };
    // The splitter is built with a limit of 10 bytes. "ab" then "c\nd" yields "abc" and leaves "d"
    // (1 byte) pending. Twelve bytes with no line feed pass the limit and are thrown away, and the
    // next read starts a new line, so "y" and "z" come out whole.
    const std::vector<Case> cases = {
        {"several lines in one read", {"a\nb\nc\n"}, {"a", "b", "c"}, 0},
        {"a line split across reads", {"ab", "c\nd"}, {"abc"}, 1},
        {"empty lines are lines", {"\n\n"}, {"", ""}, 0},
        {"runaway partial line dropped", {QByteArray(12, 'x'), "y\nz\n"}, {"y", "z"}, 0},
        {"a long line with its line feed is kept", {QByteArray(8, 'x') + "\n"}, {QByteArray(8, 'x')}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LineSplitter splitter(10);
        QList<QByteArray> lines;
        for (const QByteArray &read : c.reads)
            splitter.feed(read, [&](const QByteArray &line) { lines.append(line); });
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(splitter.pendingBytes(), c.pending);
    }
}
