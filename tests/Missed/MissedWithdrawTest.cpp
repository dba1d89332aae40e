/*
 * Tests the bulk removals of MissedNotifications (removeWithdrawn, withdrawChats, removeApp,
 * clearAll) and the queries hasNonTeamsChatKeys and teamsTitles, on the MissedListTest fixture.
 * Each test stores entries and loads them with makeList. It then checks which entries survive,
 * along with the onChange, list-write and layout-revision counters.
 */
#include "MissedTestSupport.h"

namespace {

using MissedWithdrawTest = MissedListTest;

// Each withdrawn key is a bundle, title and body. Bundles match ignoring case and titles match
// after trimming, but title case counts, so "anna" removes nothing and nothing is written, changed
// or relaid.
TEST_F(MissedWithdrawTest, WithdrawnKeysMatchTrimmedTextsAndLowerCasedBundles)
{
    MissedEntry trailing = entry(QStringLiteral("Anna\n"), QStringLiteral("com.apple.MobileSMS"));
    MissedEntry kept = entry(QStringLiteral("Bea"));
    MissedEntry noBundle = entry(QStringLiteral("Senza"), std::nullopt);
    store({trailing, kept, noBundle});
    MissedNotifications &missed = makeList();
    const int revision = missed.layoutRevision();

    missed.removeWithdrawn({{QStringLiteral("com.apple.mobilesms"), QStringLiteral("anna"), QStringLiteral("testo")}});
    EXPECT_EQ(missed.itemCount(), 3) << "letter case of the title counts";
    EXPECT_EQ(listWrites, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(missed.layoutRevision(), revision);

    // An empty key list writes nothing.
    missed.removeWithdrawn({});
    EXPECT_EQ(listWrites, 0);

    // "Anna" matches the trimmed "Anna\n", and an empty bundle matches the entry without one. Both
    // go in one save, one onChange and one layout revision.
    missed.removeWithdrawn({{QStringLiteral("com.apple.mobilesms"), QStringLiteral("Anna"), QStringLiteral("testo")},
                            {QString(), QStringLiteral("Senza"), QStringLiteral("testo")}});
    ASSERT_EQ(missed.itemCount(), 1);
    EXPECT_EQ(missed.items().first().title, "Bea");
    EXPECT_EQ(missed.layoutRevision(), revision + 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(storedArray().size(), 1);
}

// withdrawChats removes an entry when any one of its match keys is given. The title's double space
// is folded, and a stored chatKey counts as a key.
TEST_F(MissedWithdrawTest, ChatsReadElsewhereGoByAnyMatchKey)
{
    MissedEntry teams = entry(QStringLiteral("Sprint  Team"), QStringLiteral("com.microsoft.teams2"));
    MissedEntry keyed = entry(QStringLiteral("Anna"), QStringLiteral("net.whatsapp.WhatsApp"));
    keyed.chatKey = QStringLiteral("wt:whatsapp:anna b");
    MissedEntry other = entry(QStringLiteral("Posta"));
    store({teams, keyed, other});
    MissedNotifications &missed = makeList();
    missed.setExpandedID(keyed.id);
    missed.withdrawChats({QStringLiteral("wt:teams:sprint team"), QStringLiteral("wt:whatsapp:anna b")});
    ASSERT_EQ(missed.itemCount(), 1);
    EXPECT_EQ(missed.items().first().title, "Posta");
    EXPECT_FALSE(missed.expandedID()) << "the expanded entry went";
    EXPECT_TRUE(missed.ghosts().isEmpty()) << "bulk removals leave no ghosts";
}

TEST_F(MissedWithdrawTest, RemoveAppAndTheQueries)
{
    MissedEntry upper = entry(QStringLiteral("A"), QStringLiteral("com.example.app"));
    MissedEntry none = entry(QStringLiteral("B"), std::nullopt);
    MissedEntry teams = entry(QStringLiteral("Canale "), QStringLiteral("com.microsoft.teams"));
    MissedEntry teams2 = entry(QStringLiteral("Canale "), QStringLiteral("com.microsoft.teams2"));
    store({upper, none, teams, teams2});
    MissedNotifications &missed = makeList();
    // With only the two teams bundles and non-chat entries stored, hasNonTeamsChatKeys is false,
    // and teamsTitles returns both titles untrimmed.
    EXPECT_FALSE(missed.hasNonTeamsChatKeys()) << "only Teams keys";
    EXPECT_EQ(missed.teamsTitles(), (QStringList{QStringLiteral("Canale "), QStringLiteral("Canale ")}));

    // removeApp compares bundles ignoring case; an empty identifier leaves the entry that has
    // none.
    missed.removeApp(QString());
    EXPECT_EQ(missed.itemCount(), 4) << "the empty identifier leaves entries without one";
    missed.removeApp(QStringLiteral("COM.EXAMPLE.APP"));
    EXPECT_EQ(missed.itemCount(), 3);

    MissedEntry chat = entry(QStringLiteral("Anna"), QStringLiteral("net.whatsapp.WhatsApp"));
    // Adding an entry with a chat bundle makes hasNonTeamsChatKeys true until clearAll empties the
    // list.
    missed.setItems(missed.items() + QList<MissedEntry>{chat});
    EXPECT_TRUE(missed.hasNonTeamsChatKeys());
    missed.clearAll();
    EXPECT_FALSE(missed.hasNonTeamsChatKeys());
    EXPECT_TRUE(missed.teamsTitles().isEmpty());
}

} // namespace
