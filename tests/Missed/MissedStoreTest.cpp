/*
 * Tests how the stored missed list is loaded, folded, encoded and switched, on the MissedListTest
 * fixture. Each test writes JSON into the fixture's defaults through store or defaults->set. It
 * then builds a fresh MissedNotifications with makeList, so that list reads the JSON. Finally it
 * checks the items along with the fixture's counters of onChange calls and of list writes.
 * MissedStore::mergeStoredDuplicates is also called directly to check which pairs of stored
 * entries fold into one, and the last test checks that the demo list leaves the defaults as they
 * were.
 */
#include "MissedTestSupport.h"

namespace {

using MissedStoreTest = MissedListTest;

// Sixty stored entries, "Messaggio 0" to "Messaggio 59", load as the first fifty in stored order,
// 0 to 49, and loading fires no onChange.
TEST_F(MissedStoreTest, SixtyStoredEntriesLoadAsTheNewestFifty)
{
    QList<MissedEntry> stored;
    for (int i = 0; i < 60; ++i)
        stored.append(entry(QStringLiteral("Messaggio %1").arg(i)));
    store(stored);
    MissedNotifications &missed = makeList();
    ASSERT_EQ(missed.itemCount(), 50);
    EXPECT_EQ(missed.items().first().title, "Messaggio 0");
    EXPECT_EQ(missed.items().last().title, "Messaggio 49");
    EXPECT_EQ(changes, 0) << "loading saves nothing and tells nobody";
    // Storage still holds all sixty here. clearAll saves the in-memory list, which never held the
    // last ten, so the stored array ends empty rather than with ten left over.
    missed.clearAll();
    EXPECT_EQ(storedArray().size(), 0) << "the next save drops the other ten from storage";
}

// Two entries with the same title fold into one on load, even though their bundle identifiers
// differ in letter case. The first keeps its id and body, and the counts add: 2 + 3 = 5.
TEST_F(MissedStoreTest, EntriesOfOneApplicationAndTitleFoldOnLoad)
{
    MissedEntry first = entry(QStringLiteral("Anna"), QStringLiteral("com.apple.MobileSMS"), 2);
    first.body = QStringLiteral("ci sei?");
    MissedEntry second = entry(QStringLiteral("Anna"), QStringLiteral("com.apple.mobilesms"), 3);
    second.body = QStringLiteral("a che ora?");
    // The second entry carries a smaller date than the fixture's 799990000. Its earlier list ends
    // with a copy of the first entry's body, which the fold has to drop.
    second.date = Date(799980000);
    second.earlier = QList<StackMessage>{{QStringLiteral("Anna"), QStringLiteral("ciao"), Date(799970000)},
                                         {QStringLiteral("Anna"), QStringLiteral("ci sei?"), Date(799960000)}};
    store({first, second});
    MissedNotifications &missed = makeList();
    ASSERT_EQ(missed.itemCount(), 1);
    const MissedEntry &kept = missed.items().first();
    EXPECT_EQ(kept.id, first.id);
    EXPECT_EQ(kept.count, 5);
    EXPECT_EQ(kept.body, "ci sei?");
    // The second entry's own message, then its earlier ones, without a repeat of the kept text.
    EXPECT_EQ(kept.earlierMessages(),
              (QList<StackMessage>{{QStringLiteral("Anna"), QStringLiteral("a che ora?"), Date(799980000)},
                                   {QStringLiteral("Anna"), QStringLiteral("ciao"), Date(799970000)}}));
}

TEST_F(MissedStoreTest, WhatNeverFoldsOnLoad)
{
    // Each case holds two entries that agree in everything else; mergeStoredDuplicates must still
    // return two entries for each.
    struct Case
    {
        const char *name;
        MissedEntry a, b;
    };
    MissedEntry chatA = entry(QStringLiteral("Gruppo"));
    chatA.chatKey = QStringLiteral("wt:whatsapp:gruppo");
    MissedEntry chatB = entry(QStringLiteral("Gruppo"));
    chatB.chatKey = QStringLiteral("wt:whatsapp:altro");
    MissedEntry updateA = entry(QStringLiteral("Aggiornamento"));
    updateA.url = MissedEntry::updateCardURL();
    // updateB is updateA with only a new id, so the update-card URL alone keeps the two apart.
    MissedEntry updateB = updateA;
    updateB.id = QUuid::createUuid();
    const QList<Case> cases{
        {"different chat keys", chatA, chatB},
        {"update notices", updateA, updateB},
        {"empty titles", entry(QString()), entry(QString())},
        {"no bundle identifiers", entry(QStringLiteral("X"), std::nullopt), entry(QStringLiteral("X"), std::nullopt)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MissedStore::mergeStoredDuplicates({c.a, c.b}).size(), 2) << c.name;
    }
    // A chat key on only one of the two entries does not block the fold. The result carries the
    // first entry's fields, here no key at all.
    MissedEntry keyed = entry(QStringLiteral("Gruppo"));
    keyed.chatKey = QStringLiteral("wt:whatsapp:gruppo");
    const QList<MissedEntry> folded = MissedStore::mergeStoredDuplicates({entry(QStringLiteral("Gruppo")), keyed});
    ASSERT_EQ(folded.size(), 1) << "one chat key only folds";
    EXPECT_FALSE(folded.first().chatKey) << "the first entry's absence of a key stays";
}

// The kept entry already holds eight earlier messages. Folding a second entry of the same title
// leaves those eight as they were, while the counts still add: 1 + 1 = 2.
TEST_F(MissedStoreTest, FoldingStopsAtEightEarlierMessages)
{
    MissedEntry kept = entry(QStringLiteral("Anna"));
    QList<StackMessage> eight;
    for (int i = 0; i < 8; ++i)
        eight.append({QStringLiteral("Anna"), QStringLiteral("m%1").arg(i), Date(100 + i)});
    kept.earlier = eight;
    const QList<MissedEntry> folded = MissedStore::mergeStoredDuplicates({kept, entry(QStringLiteral("Anna"))});
    ASSERT_EQ(folded.size(), 1);
    EXPECT_EQ(folded.first().earlierMessages(), eight);
    EXPECT_EQ(folded.first().count, 2);
}

// Mended: one unreadable element used to make the whole stored array unreadable, so the list
// started empty and the next save overwrote every stored entry.
TEST_F(MissedStoreTest, AnUnreadableElementCostsOnlyItself)
{
    // Of the six array elements, noCount lacks its count and badUrl holds a URL with a space and a
    // bad percent escape. badService names an unknown reply service, and 42 is no object. Only
    // good and nulls survive, in stored order.
    const QJsonObject good = entry(QStringLiteral("Buono")).toJson();
    QJsonObject noCount = entry(QStringLiteral("Senza conteggio")).toJson();
    noCount.remove(QStringLiteral("count"));
    QJsonObject badUrl = entry(QStringLiteral("Link rotto")).toJson();
    badUrl.insert(QStringLiteral("url"), QStringLiteral("http://exa mple.com/%zz"));
    QJsonObject badService = entry(QStringLiteral("Servizio ignoto")).toJson();
    badService.insert(QStringLiteral("reply"),
                      QJsonObject{{QStringLiteral("service"), QJsonObject{{QStringLiteral("fax"), QJsonObject{}}}},
                                  {QStringLiteral("name"), QStringLiteral("x")},
                                  {QStringLiteral("isGroup"), false}});
    QJsonObject nulls = entry(QStringLiteral("Con null")).toJson();
    // A null subtitle reads as absent and the unknown futureKey is ignored, so this element still
    // loads.
    nulls.insert(QStringLiteral("subtitle"), QJsonValue::Null);
    nulls.insert(QStringLiteral("futureKey"), 7);
    const QJsonArray array{noCount, good, badUrl, badService, 42, nulls};
    defaults->set(MissedStore::listKey, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));

    MissedNotifications &missed = makeList();
    ASSERT_EQ(missed.itemCount(), 2);
    EXPECT_EQ(missed.items()[0].title, "Buono");
    EXPECT_EQ(missed.items()[1].title, "Con null");
    EXPECT_FALSE(missed.items()[1].subtitle) << "null reads as absent";
    // Loading never rewrites the stored text: it stays exactly as set, including the elements that
    // were skipped.
    EXPECT_EQ(defaults->value(MissedStore::listKey).toString(),
              QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)))
        << "what was stored stays until the next save";
}

// Text that fails to parse as JSON, for the list key and the seen key alike, gives an empty list
// and an empty seen set. The bad text stays stored.
TEST_F(MissedStoreTest, TextThatIsNoJsonReadsAsAnEmptyList)
{
    defaults->set(MissedStore::listKey, QStringLiteral("[{\"id\": "));
    defaults->set(MissedStore::seenKey, QStringLiteral("{nope"));
    MissedNotifications &missed = makeList();
    EXPECT_EQ(missed.itemCount(), 0);
    EXPECT_TRUE(missed.seen().isEmpty());
    EXPECT_EQ(defaults->value(MissedStore::listKey).toString(), "[{\"id\": ");
}

TEST_F(MissedStoreTest, AnEntryReadsBackAsWritten)
{
    // Every optional field is set, so the round trip through toJson and fromJson covers each of
    // them, including fractional dates such as 12.5 and 800001000.25.
    MissedEntry full = entry(QStringLiteral("Riunione"), QStringLiteral("com.microsoft.teams2"), 4);
    full.url = QUrl(QStringLiteral("https://example.com/a?b=c"));
    full.chatKey = QStringLiteral("wt:teams:riunione");
    full.reply = ReplyTarget{ReplyTarget::Messages{QStringLiteral("chat42"), QStringLiteral("+39 333")},
                             QStringLiteral("Anna"), true};
    full.subtitle = QStringLiteral("Canale");
    full.earlier = QList<StackMessage>{{QStringLiteral("Bea"), QStringLiteral("prima"), Date(12.5)}};
    full.joinURL = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/1"));
    full.invite = MissedEntry::SavedInvite{QStringLiteral("Sprint"), Date(800001000.25), true};
    full.searchedEmpty = false;
    const QJsonObject json = full.toJson();
    // The id is written as an upper-case UUID without braces.
    EXPECT_EQ(json.value(QStringLiteral("id")).toString(), full.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(MissedEntry::fromJson(json), full);
    EXPECT_FALSE(entry(QStringLiteral("x")).toJson().contains(QStringLiteral("subtitle")))
        << "absent optionals are left out";
}

// setEnabled(false) calls onChange twice, empties the list, saves an empty array and stores false
// under enabledKey. setEnabled(true) calls it once more and brings nothing back.
TEST_F(MissedStoreTest, SwitchingTheListOffEmptiesItAndTellsTwice)
{
    store({entry(QStringLiteral("A")), entry(QStringLiteral("B"))});
    MissedNotifications &missed = makeList();
    missed.setEnabled(false);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(missed.itemCount(), 0);
    EXPECT_EQ(storedArray().size(), 0);
    EXPECT_EQ(defaults->value(MissedStore::enabledKey), QJsonValue(false));
    missed.setEnabled(true);
    EXPECT_EQ(missed.itemCount(), 0) << "switching it on brings nothing back";
    EXPECT_EQ(changes, 3);
}

TEST_F(MissedStoreTest, SwitchesAndCounts)
{
    // An enabledKey value that is a string, not a bool, reads as enabled.
    defaults->set(MissedStore::enabledKey, QStringLiteral("no"));
    store({entry(QStringLiteral("A"))});
    MissedNotifications &missed = makeList();
    EXPECT_TRUE(missed.isEnabled()) << "a stored value that is no Bool reads as true";
    // Pausing hides the entries from shownCount while itemCount keeps them. It calls onChange once
    // and writes nothing.
    missed.setPaused(true);
    EXPECT_EQ(missed.shownCount(), 0);
    EXPECT_EQ(missed.itemCount(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(listWrites, 0) << "pausing saves nothing";
    missed.setPaused(true);
    EXPECT_EQ(changes, 1) << "an equal value tells nobody";
    changes = 0;
    // makeList replaces the list with one loaded afresh. Pausing saved nothing, so the stored
    // entry A is back, and clearAll removes it with one onChange; the second clearAll, on the now
    // empty list, calls none.
    makeList().clearAll();
    list->clearAll();
    EXPECT_EQ(changes, 1) << "clearing an empty list does nothing";
}

TEST_F(MissedStoreTest, EntryPredicates)
{
    // isChat holds for a messaging bundle identifier, or for an entry with no bundle but a reply
    // target, and fails with neither.
    MissedEntry sms = entry(QStringLiteral("Anna"), QStringLiteral("com.apple.MobileSMS"));
    EXPECT_TRUE(sms.isChat());
    MissedEntry replyOnly = entry(QStringLiteral("Anna"), std::nullopt);
    replyOnly.reply = ReplyTarget{ReplyTarget::Telegram{QStringLiteral("anna")}, QStringLiteral("Anna"), false};
    EXPECT_TRUE(replyOnly.isChat());
    EXPECT_FALSE(entry(QStringLiteral("Anna"), std::nullopt).isChat());
    // canExpand needs a count above one and searchedEmpty unset.
    EXPECT_TRUE(entry(QStringLiteral("x"), QStringLiteral("a"), 3).canExpand());
    MissedEntry searched = entry(QStringLiteral("x"), QStringLiteral("a"), 3);
    searched.searchedEmpty = true;
    EXPECT_FALSE(searched.canExpand());
    EXPECT_FALSE(entry(QStringLiteral("x")).canExpand());
    // matchKeys lower-cases the title and folds its double space into one, so "Riunione  Sprint"
    // gives "wt:teams:riunione sprint".
    MissedEntry teams = entry(QStringLiteral("Riunione  Sprint"), QStringLiteral("com.microsoft.teams2"));
    EXPECT_EQ(teams.matchKeys(), QStringList{QStringLiteral("wt:teams:riunione sprint")});
}

// The demo list holds three entries dated 120, 540 and 1500 seconds before the scheduler's now.
// Removing, clearing or switching it off leaves the stored list as it was and never writes
// enabledKey.
TEST_F(MissedStoreTest, TheDemonstrationNeverWrites)
{
    store({entry(QStringLiteral("Mia"))});
    const QJsonValue before = defaults->value(MissedStore::listKey);
    std::unique_ptr<MissedNotifications> demo = MissedNotifications::demo(defaults.get(), scheduler.get());
    ASSERT_EQ(demo->itemCount(), 3);
    EXPECT_EQ(now().secondsSince(demo->items()[0].date), 120);
    EXPECT_EQ(now().secondsSince(demo->items()[1].date), 540);
    EXPECT_EQ(now().secondsSince(demo->items()[2].date), 1500);
    demo->remove(demo->items()[0].id);
    demo->clearAll();
    demo->setEnabled(false);
    EXPECT_EQ(defaults->value(MissedStore::listKey), before);
    EXPECT_FALSE(defaults->contains(MissedStore::enabledKey));
}

} // namespace
