/*
 * Unit tests for the notification card record. They cover its defaults and copy behaviour, the raw
 * kind values, the two icon variants, normalized source keys, the choice of live tab with
 * wrap-around stepping, how chat keys are derived, and how stacked history is folded. The helpers
 * card, chat, with and stacked build cards from one fixed base and change only the fields a case
 * needs. Most checks are tables whose case name goes into the failure message. Record tests run on
 * virtual time, so a card's creation date can be compared exactly with the scheduler's clock.
 */
#include "Notch/Core/NotchNotification.h"

#include "support/TestSupport.h"

#include <QSignalSpy>
#include <climits>
#include <gtest/gtest.h>

namespace {

using Kind = NotchNotification::Kind;
using SourceKey = NotchNotification::SourceKey;

// The base card for every helper below: fixed app, text and bell symbol, with only the kind
// varying.
NotchNotification card(Kind kind = Kind::standard)
{
    NotchNotification n(QStringLiteral("App"), QStringLiteral("Titolo"), QStringLiteral("Testo"),
                        NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
    n.kind = kind;
    return n;
}

// Keeps the bundle's mixed case as given, so each chat-key case also checks that the bundle is
// matched without regard to case.
NotchNotification chat(const char *bundle, const QString &title)
{
    NotchNotification n = card();
    n.bundleIdentifier = QString::fromLatin1(bundle);
    n.title = title;
    return n;
}

// ---- the record ---------------------------------------------------------------------------

class NotchNotificationRecord : public VirtualTimeTest
{};

TEST_F(NotchNotificationRecord, NewCardCarriesTheDefaults)
{
    const NotchNotification n(QStringLiteral("Spotify"), QStringLiteral("Brano"), QStringLiteral("Artista"),
                              NotchNotification::Icon::symbol(QStringLiteral("music.note"), Qt::green));
    EXPECT_FALSE(n.id().isNull());
    EXPECT_EQ(n.bundleIdentifier, std::nullopt);
    EXPECT_EQ(n.appName, "Spotify");
    EXPECT_EQ(n.title, "Brano");
    EXPECT_EQ(n.body, "Artista");
    // Exact equality holds because virtual time does not move between constructing the card and
    // reading the clock.
    EXPECT_EQ(n.date, scheduler->now());
    ASSERT_NE(n.icon.asSymbol(), nullptr);
    EXPECT_EQ(n.icon.asSymbol()->name, "music.note");
    EXPECT_EQ(n.url, std::nullopt);
    EXPECT_TRUE(n.subtitle.isEmpty());
    EXPECT_EQ(n.kind, Kind::standard);
    EXPECT_FALSE(n.mediaIntro);
    EXPECT_FALSE(n.pomodoroDone);
    EXPECT_FALSE(n.updateCelebration);
    EXPECT_EQ(n.feedbackSent, std::nullopt);
    EXPECT_FALSE(n.wave);
    EXPECT_EQ(n.holdSeconds, std::nullopt);
    EXPECT_TRUE(n.liveTabs.isEmpty());
    // Every optional payload starts empty, so a new card is none of the specialised kinds until a
    // field is set.
    EXPECT_FALSE(n.device || n.macBattery || n.connection || n.aiUsage || n.phone || n.call);
    EXPECT_EQ(n.pendingKey, std::nullopt);
    EXPECT_EQ(n.pendingCount, 0);
    EXPECT_EQ(n.chatKey, std::nullopt);
    EXPECT_FALSE(n.grewFromPending);
    EXPECT_EQ(n.stackCount, 1);
    EXPECT_TRUE(n.stackHistory.isEmpty());
    EXPECT_FALSE(n.reopened);
    EXPECT_EQ(n.media, nullptr);
    EXPECT_FALSE(n.reply || n.join || n.meetingStart || n.invite);
}

TEST_F(NotchNotificationRecord, EveryNewCardHasItsOwnIdAndTheTimeItWasMade)
{
    const NotchNotification first;
    // Moving the virtual clock 12.5 s between constructions makes the date gap exact, with no
    // tolerance for real elapsed time.
    scheduler->advance(12.5);
    const NotchNotification second;
    EXPECT_NE(first.id(), second.id());
    EXPECT_DOUBLE_EQ(second.date.secondsSince(first.date), 12.5);
}

TEST_F(NotchNotificationRecord, CopyKeepsIdAndValuesButSharesMedia)
{
    NotchNotification original = card();
    original.media = MessageMedia::create(MessageMedia::Kind::voice, {{MessageMediaRef::Source::whatsApp, 7}});
    original.stackHistory = {{QStringLiteral("a"), QStringLiteral("b"), Date(3)}};

    // Plain fields and the history list are copied by value, so changing the copy leaves the
    // original's title and single history entry intact.
    NotchNotification copy = original;
    copy.title = QStringLiteral("Altro");
    copy.stackHistory.clear();

    EXPECT_EQ(copy.id(), original.id());
    EXPECT_EQ(original.title, "Titolo");
    EXPECT_EQ(original.stackHistory.size(), 1);
    // ASSERT rather than EXPECT, because the lines below dereference media through both cards.
    ASSERT_EQ(copy.media, original.media);

    // The spy watches the original's media but the change goes through the copy. A count of 1
    // proves both cards point at one object and that repeating the value emits nothing.
    QSignalSpy changed(original.media.get(), &MessageMedia::durationChanged);
    copy.media->setDuration(4.5);
    EXPECT_EQ(original.media->duration(), 4.5);
    copy.media->setDuration(4.5); // an equal value is stored silently
    EXPECT_EQ(changed.count(), 1);
}

struct KindCase
{
    Kind kind;
    int raw;
};

TEST(NotchNotificationKind, RawValuesFollowDeclarationOrder)
{
    // Raw values are what kindFromRawValue reverses, so each entry checks both directions.
    const KindCase table[] = {
        {Kind::standard, 0}, {Kind::media, 1},     {Kind::tray, 2},           {Kind::device, 3},
        {Kind::call, 4},     {Kind::missed, 5},    {Kind::battery, 6},        {Kind::missedPill, 7},
        {Kind::phone, 8},    {Kind::meeting, 9},   {Kind::aiUsage, 10},       {Kind::connection, 11},
        {Kind::message, 12}, {Kind::pomodoro, 13}, {Kind::pomodoroSetup, 14}, {Kind::pomodoroCountdown, 15},
    };
    for (const KindCase &c : table) {
        EXPECT_EQ(int(c.kind), c.raw);
        EXPECT_EQ(NotchNotification::kindFromRawValue(c.raw), c.kind) << c.raw;
    }
    // -1 and 16 sit just outside the declared range 0–15 and must be rejected rather than mapped
    // to a kind.
    EXPECT_EQ(NotchNotification::kindFromRawValue(-1), std::nullopt);
    EXPECT_EQ(NotchNotification::kindFromRawValue(16), std::nullopt);
}

TEST(NotchNotificationIcon, HoldsEitherASymbolWithTintOrAnImage)
{
    const auto symbol = NotchNotification::Icon::symbol(QStringLiteral("tray.fill"), Qt::gray);
    ASSERT_NE(symbol.asSymbol(), nullptr);
    EXPECT_EQ(symbol.asImage(), nullptr);
    EXPECT_EQ(symbol.asSymbol()->tint, QColor(Qt::gray));

    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const auto image = NotchNotification::Icon::image(picture);
    ASSERT_NE(image.asImage(), nullptr);
    EXPECT_EQ(image.asSymbol(), nullptr);
    EXPECT_EQ(*image.asImage(), picture);
}

// ---- source keys --------------------------------------------------------------------------

struct SourceKeyCase
{
    const char *name;
    std::optional<QString> bundle;
    QString title;
    QString body;
    SourceKey expected;
};

// Makes gtest print a failing parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const SourceKeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class SourceKeyNormalized : public ::testing::TestWithParam<SourceKeyCase>
{};

TEST_P(SourceKeyNormalized, Builds)
{
    const SourceKeyCase &c = GetParam();
    EXPECT_EQ(SourceKey::normalized(c.bundle, c.title, c.body), c.expected);
}

// Only the bundle is lower-cased and a missing bundle becomes an empty string. Title and body lose
// leading and trailing spaces, tabs and line breaks, but keep their inner white space and letter
// case.
INSTANTIATE_TEST_SUITE_P(
    Table, SourceKeyNormalized,
    ::testing::Values(
        SourceKeyCase{"noBundleGivesEmpty", std::nullopt, "t", "b", {"", "t", "b"}},
        SourceKeyCase{
            "bundleLowerCased", QStringLiteral("Net.WhatsApp.WhatsApp"), "t", "b", {"net.whatsapp.whatsapp", "t", "b"}},
        SourceKeyCase{"blanksAndLineBreaksTrimmed",
                      QStringLiteral("a.b"),
                      " \n Anna\t",
                      "\r\nCiao!\n ",
                      {"a.b", "Anna", "Ciao!"}},
        SourceKeyCase{"innerWhiteSpaceKept",
                      QStringLiteral("a.b"),
                      "Anna  Bianchi",
                      "riga 1\nriga 2",
                      {"a.b", "Anna  Bianchi", "riga 1\nriga 2"}},
        SourceKeyCase{"textCaseKept", QStringLiteral("a.b"), "ANNA", "Ciao", {"a.b", "ANNA", "Ciao"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Set lookup needs hash and equality to agree, so a raw card whose fields normalize to the
// watcher's key must be found in the set.
TEST(SourceKey, CardKeyMatchesTheWatchersKeyInASet)
{
    NotchNotification n = card();
    n.bundleIdentifier = QStringLiteral("com.Apple.MobileSMS");
    n.title = QStringLiteral(" Anna\n");
    n.body = QStringLiteral("Ci vediamo\n");

    const QSet<SourceKey> removed{{"com.apple.mobilesms", "Anna", "Ci vediamo"}};
    EXPECT_TRUE(removed.contains(n.sourceKey()));

    // Without a bundle the key's bundle is empty, and it no longer matches an entry made for a
    // named app.
    n.bundleIdentifier.reset();
    EXPECT_EQ(n.sourceKey().bundle, QString());
    EXPECT_FALSE(removed.contains(n.sourceKey()));
}

// ---- live tabs ----------------------------------------------------------------------------

TEST(LiveTab, IdsEqualityAndHash)
{
    EXPECT_EQ(LiveTab::ai(AITool::claude).id(), "ai.claude");
    EXPECT_EQ(LiveTab::ai(AITool::codex).id(), "ai.codex");
    EXPECT_EQ(LiveTab::meeting().id(), "meeting");
    EXPECT_EQ(LiveTab::pomodoro().id(), "pomodoro");
    EXPECT_EQ(LiveTab::media().id(), "media");

    EXPECT_EQ(LiveTab::ai(AITool::codex), LiveTab::ai(AITool::codex));
    EXPECT_NE(LiveTab::ai(AITool::claude), LiveTab::ai(AITool::codex));
    EXPECT_NE(LiveTab::meeting(), LiveTab::media());

    // Four tabs are inserted but two are equal media tabs, so the set must hash them alike and
    // keep three.
    const QSet<LiveTab> tabs{LiveTab::ai(AITool::claude), LiveTab::ai(AITool::codex), LiveTab::media(),
                             LiveTab::media()};
    EXPECT_EQ(tabs.size(), 3);
    EXPECT_TRUE(tabs.contains(LiveTab::ai(AITool::codex)));
    EXPECT_FALSE(tabs.contains(LiveTab::meeting()));
}

NotchNotification usageCard(AITool tool)
{
    NotchNotification n = card(Kind::aiUsage);
    // The tool is the only filled field. That is enough for the card to own that tool's live tab.
    n.aiUsage = AIUsageCardInfo{tool, std::nullopt, std::nullopt, std::nullopt};
    return n;
}

NotchNotification pomodoroCard(bool done)
{
    NotchNotification n = card(Kind::pomodoro);
    n.pomodoroDone = done;
    return n;
}

struct OwnTabCase
{
    const char *name;
    NotchNotification card;
    std::optional<LiveTab> expected;
};

TEST(NotchNotificationLiveTab, OwnTabByKind)
{
    // An aiUsage card needs its payload to own a tab, and a pomodoro owns one only while not done.
    // The other kinds listed own none.
    const OwnTabCase table[] = {
        {"media", card(Kind::media), LiveTab::media()},
        {"meeting", card(Kind::meeting), LiveTab::meeting()},
        {"aiUsageCodex", usageCard(AITool::codex), LiveTab::ai(AITool::codex)},
        {"aiUsageWithoutPayload", card(Kind::aiUsage), std::nullopt},
        {"runningPomodoro", pomodoroCard(false), LiveTab::pomodoro()},
        {"finishedPomodoro", pomodoroCard(true), std::nullopt},
        {"standard", card(Kind::standard), std::nullopt},
        {"pomodoroCountdown", card(Kind::pomodoroCountdown), std::nullopt},
        {"tray", card(Kind::tray), std::nullopt},
    };
    for (const OwnTabCase &c : table)
        EXPECT_EQ(c.card.liveTab(), c.expected) << c.name;
}

struct OffsetCase
{
    const char *name;
    NotchNotification card;
    QList<LiveTab> tabs;
    int step;
    std::optional<LiveTab> expected;
};

TEST(NotchNotificationLiveTab, OffsetWrapsAtBothEnds)
{
    const QList<LiveTab> four{LiveTab::ai(AITool::claude), LiveTab::meeting(), LiveTab::pomodoro(), LiveTab::media()};
    const auto claude = usageCard(AITool::claude);
    const auto meeting = card(Kind::meeting);
    const auto media = card(Kind::media);

    // With tabs [claude, meeting, pomodoro, media], the result is the own tab's index plus the
    // step, wrapped modulo the count. Meeting (1) with -9 gives -8, which wraps to 0, claude. The
    // extreme steps check a true modulo with no overflow. A single tab yields nothing for any
    // step, including 0. A card whose tab is not in the list also yields nothing.
    const OffsetCase table[] = {
        {"nextFromMiddle", meeting, four, 1, LiveTab::pomodoro()},
        {"previousFromMiddle", meeting, four, -1, LiveTab::ai(AITool::claude)},
        {"zeroStepIsOwnTab", meeting, four, 0, LiveTab::meeting()},
        {"previousOfFirstIsLast", claude, four, -1, LiveTab::media()},
        {"nextOfLastIsFirst", media, four, 1, LiveTab::ai(AITool::claude)},
        {"fullTurnComesBack", meeting, four, 4, LiveTab::meeting()},
        {"manyTurnsBackwards", meeting, four, -9, LiveTab::ai(AITool::claude)},
        {"largestStep", claude, four, INT_MAX, LiveTab::media()},             // INT_MAX % 4 == 3
        {"smallestStep", claude, four, INT_MIN, LiveTab::ai(AITool::claude)}, // INT_MIN % 4 == 0
        {"twoTabsToggle", media, {LiveTab::media(), LiveTab::meeting()}, -1, LiveTab::meeting()},
        {"singleTab", media, {LiveTab::media()}, -1, std::nullopt},
        {"singleTabNoStep", media, {LiveTab::media()}, 0, std::nullopt},
        {"noTabs", media, {}, 1, std::nullopt},
        {"cardIsNoLiveTab", card(Kind::standard), four, 1, std::nullopt},
        {"finishedPomodoro", pomodoroCard(true), four, 1, std::nullopt},
        {"ownTabNotListed", usageCard(AITool::codex), four, 1, std::nullopt},
    };
    // Each case is taken by value because its card must get the case's tab list before liveTab is
    // called.
    for (OffsetCase c : table) {
        c.card.liveTabs = c.tabs;
        EXPECT_EQ(c.card.liveTab(c.step), c.expected) << c.name;
    }
}

// ---- chat keys ----------------------------------------------------------------------------

struct ChatKeysCase
{
    const char *name;
    NotchNotification card;
    QStringList expected;
};

// Applies the change to a copy, so a table entry can vary a shared base card in place.
NotchNotification with(NotchNotification n, const std::function<void(NotchNotification &)> &change)
{
    change(n);
    return n;
}

TEST(NotchNotificationChatKeys, StoredKeyThenDerivedKeyForStandardCardsOnly)
{
    const auto whatsApp = chat("net.whatsapp.WhatsApp", QStringLiteral("\u2068Anna  Bianchi\u2069"));
    const QString stored = QStringLiteral("wt:whatsapp:famiglia");

    // Stored keys come first, then one derived from the chat service and the title. The title
    // loses its bidi isolate marks, has its double space collapsed to one and is lower-cased, so
    // WhatsApp's title becomes "anna bianchi". SMS and mail bundles derive no key, and neither
    // does a title made only of direction marks and spaces. A placeholder (pendingKey set) or any
    // non-standard kind, message included, has no keys at all, not even the stored one.
    const ChatKeysCase table[] = {
        {"derivedFromServiceAndTitle", whatsApp, {"wt:whatsapp:anna bianchi"}},
        {"storedFirstThenDerived",
         with(whatsApp, [&](auto &n) { n.chatKey = stored; }),
         {stored, "wt:whatsapp:anna bianchi"}},
        {"storedOnlyForNonChatApp",
         with(chat("com.apple.MobileSMS", QStringLiteral("Anna")), [&](auto &n) { n.chatKey = stored; }),
         {stored}},
        {"nonChatAppWithoutStoredKey", chat("com.apple.mail", QStringLiteral("Anna")), {}},
        {"noBundle", with(card(), [](auto &n) { n.title = QStringLiteral("Anna"); }), {}},
        {"titleOnlyMarksGivesNoDerivedKey",
         with(chat("ru.keepcoder.Telegram", QStringLiteral("\u200E \u200F")), [&](auto &n) { n.chatKey = stored; }),
         {stored}},
        {"teams", chat("com.microsoft.teams2", QStringLiteral("Progetto X")), {"wt:teams:progetto x"}},
        {"placeholderHasNone",
         with(whatsApp,
              [&](auto &n) {
                  n.chatKey = stored;
                  n.pendingKey = QStringLiteral("net.whatsapp.whatsapp");
              }),
         {}},
        {"nonStandardHasNone",
         with(whatsApp,
              [&](auto &n) {
                  n.chatKey = stored;
                  n.kind = Kind::call;
              }),
         {}},
        {"messageCardHasNone", with(whatsApp, [](auto &n) { n.kind = Kind::message; }), {}},
    };
    for (const ChatKeysCase &c : table)
        EXPECT_EQ(c.card.chatKeys(), c.expected) << c.name;
}

TEST(NotchNotificationChatKeys, HasChatKeyInASet)
{
    NotchNotification n = chat("org.telegram.desktop", QStringLiteral("Calcetto"));
    n.chatKey = QStringLiteral("wt:telegram:vecchio nome");

    // A match on either the derived key or the stored key is enough. An empty set never matches.
    EXPECT_TRUE(n.hasChatKey({QStringLiteral("wt:telegram:calcetto")}));
    EXPECT_TRUE(n.hasChatKey({QStringLiteral("x"), QStringLiteral("wt:telegram:vecchio nome")}));
    EXPECT_FALSE(n.hasChatKey({QStringLiteral("wt:whatsapp:calcetto")}));
    EXPECT_FALSE(n.hasChatKey({}));

    n.kind = Kind::media;
    // Changing the kind removes all keys, so the same set no longer matches.
    EXPECT_FALSE(n.hasChatKey({QStringLiteral("wt:telegram:calcetto")}));
}

TEST(NotchNotificationChatKeys, NonTeamsChatKey)
{
    const struct
    {
        const char *name;
        NotchNotification card;
        bool expected;
    } table[] = {
        {"noKeys", chat("com.apple.mail", QStringLiteral("Anna")), false},
        {"teamsOnly", chat("com.microsoft.teams2", QStringLiteral("Progetto")), false},
        {"whatsApp", chat("net.whatsapp.WhatsApp", QStringLiteral("Anna")), true},
        {"teamsWithStoredWhatsAppKey",
         with(chat("com.microsoft.teams2", QStringLiteral("Progetto")),
              [](auto &n) { n.chatKey = QStringLiteral("wt:whatsapp:anna"); }),
         true},
        {"placeholderWithWhatsAppKey",
         with(chat("net.whatsapp.WhatsApp", QStringLiteral("Anna")),
              [](auto &n) { n.pendingKey = QStringLiteral("net.whatsapp.whatsapp"); }),
         false},
    };
    for (const auto &c : table)
        EXPECT_EQ(c.card.hasNonTeamsChatKey(), c.expected) << c.name;
}

// ---- folded history -----------------------------------------------------------------------

StackMessage msg(const char *title, const char *body, double date)
{
    return {QString::fromUtf8(title), QString::fromUtf8(body), Date(date)};
}

NotchNotification stacked(const char *title, const char *body, double date, QList<StackMessage> history = {})
{
    NotchNotification n = card();
    n.title = QString::fromUtf8(title);
    n.body = QString::fromUtf8(body);
    n.date = Date(date);
    n.stackHistory = std::move(history);
    return n;
}

struct FoldCase
{
    const char *name;
    NotchNotification receiver;
    NotchNotification older;
    QList<StackMessage> expected;
};

TEST(NotchNotificationFoldedHistory, Table)
{
    QList<StackMessage> ten;
    // Ten messages from one sender, dated 100 down to 91, newest first, for the cap cases.
    for (int i = 0; i < 10; ++i)
        ten.append({QStringLiteral("Anna"), QStringLiteral("messaggio %1").arg(i), Date(100 - i)});

    // The fold lists the receiver's history, then the older card's own message, then the older
    // card's history. Duplicates by title and body keep the first and so newer date. Messages with
    // neither title nor body, and any copy of the receiver's own text, are dropped. The list is
    // capped at eight. In the last case that gives three own entries, the older card, then four of
    // its seven, which makes eight. The "ab"/"c" case proves title and body are not simply joined
    // into one string for comparison.
    const FoldCase table[] = {
        {"ownHistoryThenOlderCardThenOlderHistory",
         stacked("Anna", "tre", 30, {msg("Anna", "due", 20)}),
         stacked("Anna", "uno", 10, {msg("Anna", "zero", 5)}),
         {msg("Anna", "due", 20), msg("Anna", "uno", 10), msg("Anna", "zero", 5)}},
        {"repeatedTextKeepsFirstDate",
         stacked("Anna", "tre", 30, {msg("Anna", "due", 20)}),
         stacked("Anna", "due", 25, {msg("Anna", "due", 18), msg("Anna", "uno", 10)}),
         {msg("Anna", "due", 20), msg("Anna", "uno", 10)}},
        {"sameBodyOtherTitleIsDistinct", stacked("Anna", "ok", 30), stacked("Luca", "ok", 20), {msg("Luca", "ok", 20)}},
        {"keySeparatesTitleFromBody", stacked("ab", "c", 30), stacked("a", "bc", 20), {msg("a", "bc", 20)}},
        {"receiversOwnTextNeverEntersHistory",
         stacked("Anna", "ciao", 30),
         stacked("Anna", "nuovo", 20, {msg("Anna", "ciao", 10)}),
         {msg("Anna", "nuovo", 20)}},
        {"emptyMessagesSkipped",
         stacked("Anna", "tre", 30, {msg("", "", 25)}),
         stacked("", "", 20, {msg("", "", 15), msg("Anna", "", 12), msg("", "solo testo", 11)}),
         {msg("Anna", "", 12), msg("", "solo testo", 11)}},
        {"foldingIntoItselfAddsOnlyOlderHistory",
         stacked("Anna", "ciao", 30, {msg("Anna", "prima", 20)}),
         stacked("Anna", "ciao", 29, {msg("Anna", "prima", 19), msg("Anna", "primissima", 10)}),
         {msg("Anna", "prima", 20), msg("Anna", "primissima", 10)}},
        {"cappedAtEightFromOwnHistory", stacked("Anna", "ultimo", 200, ten), stacked("Anna", "altro", 50),
         ten.mid(0, 8)},
        {"cappedAtEightAcrossBoth", stacked("Anna", "ultimo", 200, ten.mid(0, 3)),
         stacked("Anna", "altro", 150, ten.mid(3)),
         QList<StackMessage>{ten[0],
                             ten[1],
                             ten[2],
                             {QStringLiteral("Anna"), QStringLiteral("altro"), Date(150)},
                             ten[3],
                             ten[4],
                             ten[5],
                             ten[6]}},
    };
    for (const FoldCase &c : table)
        EXPECT_EQ(c.receiver.foldedHistory(c.older), c.expected) << c.name;
}

} // namespace
