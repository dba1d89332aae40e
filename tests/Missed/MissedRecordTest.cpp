/*
 * Checks how MissedNotifications::record turns notch cards into missed entries. A card matching an
 * entry's app, title and body within 59 s is a repeat and is dropped; from 60 s on it merges, and
 * a later card of the same chat folds into its entry and moves it to the top. Some kinds of card
 * are refused, nothing is recorded while paused, and bundle case matters for repeats but not for
 * merging. The list holds 50 entries and evicts the oldest together with its cached icon, while
 * changes and listWrites show when a change was signalled and saved.
 */
#include "MissedTestSupport.h"

namespace {

using MissedRecordTest = MissedListTest;

const QString wa = QStringLiteral("net.whatsapp.WhatsApp");

TEST_F(MissedRecordTest, ARepeatWithinAMinuteIsDroppedAtAMinuteMerged)
{
    MissedNotifications &missed = makeList();
    const Date t0 = now();
    missed.record(card(wa, QStringLiteral("Anna"), QStringLiteral("ciao"), t0));
    ASSERT_EQ(missed.itemCount(), 1);
    const QUuid id = missed.items().first().id;
    // Captured so the repeats below can be shown to signal no change and leave the layout
    // untouched.
    const int revision = missed.layoutRevision();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(storedArray().size(), 1);

    missed.record(card(wa, QStringLiteral("Anna"), QStringLiteral("ciao"), t0.addingSeconds(59)));
    missed.record(card(wa, QStringLiteral("Anna"), QStringLiteral("ciao"), t0.addingSeconds(-59)));
    EXPECT_EQ(missed.items().first().count, 1) << "59 s either way is a repeat";
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(missed.layoutRevision(), revision);

    // At exactly 60 s the card merges into the same entry and signals a second change.
    missed.record(card(wa, QStringLiteral("Anna"), QStringLiteral("ciao"), t0.addingSeconds(60)));
    ASSERT_EQ(missed.itemCount(), 1);
    EXPECT_EQ(missed.items().first().count, 2);
    EXPECT_EQ(missed.items().first().id, id);
    EXPECT_FALSE(missed.items().first().earlier) << "the same text adds no earlier message";
    EXPECT_EQ(changes, 2);
}

TEST_F(MissedRecordTest, ASecondMessageOfAChatFoldsIntoItsEntry)
{
    MissedNotifications &missed = makeList();
    missed.record(card(QStringLiteral("com.example.mail"), QStringLiteral("Posta"), QStringLiteral("x"), now()));
    NotchNotification first = card(wa, QStringLiteral("Anna"), QStringLiteral("ciao"), now());
    first.chatKey = QStringLiteral("wt:whatsapp:anna");
    first.reply = ReplyTarget{ReplyTarget::WhatsApp{QStringLiteral("39333")}, QStringLiteral("Anna"), false};
    missed.record(first);
    missed.record(card(QStringLiteral("com.example.mail"), QStringLiteral("Altro"), QStringLiteral("y"), now()));
    // Entries are newest first, so Anna's sits between the two mail entries here.
    const QUuid id = missed.items()[1].id;

    // The bundle differs only in case and the card stacks 3 messages. It merges into Anna's entry
    // (1 + 3 = 4), moves it to the top, takes the new body, and lists its stack history before the
    // old body as earlier messages.
    NotchNotification second = card(QStringLiteral("NET.whatsapp.whatsapp"), QStringLiteral("Anna"),
                                    QStringLiteral("ci sei?"), now().addingSeconds(5));
    second.stackCount = 3;
    second.stackHistory = {{QStringLiteral("Anna"), QStringLiteral("pronto"), now()}};
    missed.record(second);
    ASSERT_EQ(missed.itemCount(), 3);
    const MissedEntry &top = missed.items().first();
    EXPECT_EQ(top.id, id);
    EXPECT_EQ(top.count, 4);
    EXPECT_EQ(top.body, "ci sei?");
    EXPECT_EQ(top.chatKey, QStringLiteral("wt:whatsapp:anna")) << "taken from the absorbed entry";
    EXPECT_TRUE(top.reply);
    EXPECT_EQ(top.earlierMessages(),
              (QList<StackMessage>{{QStringLiteral("Anna"), QStringLiteral("pronto"), now()},
                                   {QStringLiteral("Anna"), QStringLiteral("ciao"), now()}}));
    EXPECT_EQ(missed.items()[1].title, "Altro");
    EXPECT_EQ(missed.items()[2].title, "Posta");
}

TEST_F(MissedRecordTest, CardsThatAreNeverRecorded)
{
    struct Case
    {
        const char *name;
        std::function<void(NotchNotification &)> change;
    };
    // Each case changes one field of an otherwise recordable card; none may add an entry, signal a
    // change or write the list.
    const QList<Case> cases{
        {"media card", [](NotchNotification &c) { c.kind = NotchNotification::Kind::media; }},
        {"call card", [](NotchNotification &c) { c.kind = NotchNotification::Kind::call; }},
        {"missed pill", [](NotchNotification &c) { c.kind = NotchNotification::Kind::missedPill; }},
        {"placeholder", [](NotchNotification &c) { c.pendingKey = QStringLiteral("net.whatsapp.whatsapp"); }},
        {"the program's own card", [](NotchNotification &c) { c.appName = QStringLiteral("Quillanthor"); }},
    };
    MissedNotifications &missed = makeList();
    for (const Case &c : cases) {
        NotchNotification refused = card(wa, QStringLiteral("Anna"), QStringLiteral("ciao"), now());
        c.change(refused);
        missed.record(refused);
        EXPECT_EQ(missed.itemCount(), 0) << c.name;
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(listWrites, 0);
}

TEST_F(MissedRecordTest, NothingIsRecordedWhileOffOrPaused)
{
    MissedEntry oldUpdate = entry(QStringLiteral("Aggiornamento"));
    oldUpdate.url = MissedEntry::updateCardURL();
    store({oldUpdate});
    MissedNotifications &missed = makeList();
    // Though it carries the program's own app name, a card with the update URL is recorded once
    // unpaused, replacing the older update notice with a new entry.
    NotchNotification update = card(QString(), QStringLiteral("Aggiornamento"), QStringLiteral("nuovo"), now());
    update.bundleIdentifier.reset();
    update.appName = QStringLiteral("Quillanthor");
    update.url = MissedEntry::updateCardURL();
    missed.setPaused(true);
    missed.record(update);
    EXPECT_EQ(missed.itemCount(), 1) << "not even the update notices are cleaned";
    missed.setPaused(false);
    missed.record(update);
    ASSERT_EQ(missed.itemCount(), 1);
    EXPECT_EQ(missed.items().first().body, "nuovo") << "a new update notice replaces the older ones";
    EXPECT_NE(missed.items().first().id, oldUpdate.id);
}

TEST_F(MissedRecordTest, LetterCaseSeparatesRepeatsButNotMerges)
{
    MissedNotifications &missed = makeList();
    missed.record(card(QStringLiteral("com.apple.MobileSMS"), QStringLiteral("Bea"), QStringLiteral("ok"), now()));
    missed.record(card(QStringLiteral("com.apple.mobilesms"), QStringLiteral("Bea"), QStringLiteral("ok"), now()));
    ASSERT_EQ(missed.itemCount(), 1);
    EXPECT_EQ(missed.items().first().count, 2) << "not a repeat (exact case), but merged (lower case)";

    // Two identical cards with no bundle identifier, then one 120 s later, outside the repeat
    // window.
    NotchNotification noBundle = card(QString(), QStringLiteral("Bea"), QStringLiteral("ok"), now());
    noBundle.bundleIdentifier.reset();
    missed.record(noBundle);
    missed.record(noBundle);
    EXPECT_EQ(missed.itemCount(), 2) << "the second is a repeat of the first";
    NotchNotification later = noBundle;
    later.date = now().addingSeconds(120);
    missed.record(later);
    EXPECT_EQ(missed.itemCount(), 3) << "without a bundle identifier it never merges";
}

TEST_F(MissedRecordTest, TheFiftyFirstEntryEvictsTheOldestWithItsIcon)
{
    MissedNotifications &missed = makeList();
    // Fifty cards fill the list, each caching the yellow star icon; T0 ends last as the oldest.
    for (int i = 0; i < 50; ++i) {
        NotchNotification c = card(QStringLiteral("com.example.app"), QStringLiteral("T%1").arg(i), QString(), now());
        c.icon = NotchNotification::Icon::symbol(QStringLiteral("star.fill"), QColor(Qt::yellow));
        missed.record(c);
    }
    const MissedEntry oldest = missed.items().last();
    ASSERT_EQ(oldest.title, "T0");
    EXPECT_EQ(*missed.icon(oldest).asSymbol(), (NotchNotification::Icon::Symbol{QStringLiteral("star.fill"), Qt::yellow}));
    // The 51st card evicts T0, leaving exactly 50 entries both in memory and in the store.
    missed.record(card(QStringLiteral("com.example.app"), QStringLiteral("T50"), QString(), now()));
    ASSERT_EQ(missed.itemCount(), 50);
    EXPECT_EQ(missed.items().last().title, "T1");
    EXPECT_EQ(storedArray().size(), 50);
    // Its cached icon went with it: asked again, the entry gets the fallback bell.
    EXPECT_EQ(missed.icon(oldest).asSymbol()->name, "bell.fill");
}

TEST_F(MissedRecordTest, DifferentChatKeysMakeTwoEntriesAndEmptyTitlesNeverAbsorb)
{
    MissedNotifications &missed = makeList();
    // Same app and title but different chat keys stay apart, and the two untitled cards never
    // absorb each other, so four entries result.
    NotchNotification a = card(wa, QStringLiteral("Gruppo"), QStringLiteral("1"), now());
    a.chatKey = QStringLiteral("wt:whatsapp:gruppo a");
    NotchNotification b = card(wa, QStringLiteral("Gruppo"), QStringLiteral("2"), now());
    b.chatKey = QStringLiteral("wt:whatsapp:gruppo b");
    missed.record(a);
    missed.record(b);
    missed.record(card(wa, QString(), QStringLiteral("3"), now()));
    missed.record(card(wa, QString(), QStringLiteral("4"), now()));
    EXPECT_EQ(missed.itemCount(), 4);
}

} // namespace
