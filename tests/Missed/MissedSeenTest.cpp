/*
 * Checks the seen-message store behind rememberSeen and how toggleExpanded fills an unfolded row.
 * Messages are keyed by lower-cased bundle and title, kept newest first, capped at 20 per chat,
 * and folded together when the same text returns within 9 s. Chats 48 hours old are pruned at each
 * insertion, and the store is saved once, 2 s after the last insertion. Expanding merges the
 * entry's stored messages, the loadEarlier hook and the seen store, shows at most 8, and marks an
 * entry as searched when nothing turns up.
 */
#include "MissedTestSupport.h"

namespace {

using MissedSeenTest = MissedListTest;

const QString sms = QStringLiteral("com.apple.MobileSMS");

TEST_F(MissedSeenTest, FiveInsertionsASecondApartAreWrittenOnceTwoSecondsAfterTheLast)
{
    MissedNotifications &missed = makeList();
    // The first insertion is at 0 s and the fifth at 4 s. Each one pushes the save back, so it
    // falls due at 6 s, one second after the loop ends at 5 s.
    for (int i = 0; i < 5; ++i) {
        missed.rememberSeen(sms, QStringLiteral("Anna"), QStringLiteral("messaggio %1").arg(i), now());
        scheduler->advance(1);
    }
    // The last insertion was 1 s ago.
    EXPECT_EQ(seenWrites, 0);
    scheduler->advance(0.999);
    EXPECT_EQ(seenWrites, 0);
    scheduler->advance(0.001);
    EXPECT_EQ(seenWrites, 1);
    scheduler->advance(10);
    EXPECT_EQ(seenWrites, 1);

    // A fresh list over the same defaults reads back what was saved; the stored key holds the
    // bundle in lower case with the title as given.
    MissedNotifications reread(defaults.get(), scheduler.get());
    const QList<StackMessage> messages = reread.seen().value(*MissedNotifications::seenKey(sms, QStringLiteral("Anna")));
    ASSERT_EQ(messages.size(), 5);
    EXPECT_EQ(messages.first().body, "messaggio 4") << "newest first";
    EXPECT_TRUE(defaults->value(MissedStore::seenKey).toString().contains(QStringLiteral("com.apple.mobilesms\\u0001Anna")));
}

TEST_F(MissedSeenTest, AChatFortyEightHoursOldGoesAtTheNextInsertion)
{
    MissedNotifications &missed = makeList();
    // 172800 s is 48 hours: the first chat sits exactly at the cut-off, the second one second
    // inside it.
    missed.rememberSeen(sms, QStringLiteral("Vecchia"), QStringLiteral("ciao"), now().addingSeconds(-172800));
    missed.rememberSeen(sms, QStringLiteral("Recente"), QStringLiteral("ciao"), now().addingSeconds(-172799));
    // The first insertion already cut its own chat: its newest message is not later than the cut-off.
    EXPECT_FALSE(missed.seen().contains(*MissedNotifications::seenKey(sms, QStringLiteral("Vecchia"))));
    EXPECT_TRUE(missed.seen().contains(*MissedNotifications::seenKey(sms, QStringLiteral("Recente"))));
    // After 2 s the save has happened and Recente is now past 48 hours, yet loading keeps it.
    scheduler->advance(2);
    MissedNotifications reread(defaults.get(), scheduler.get());
    EXPECT_TRUE(reread.seen().contains(*MissedNotifications::seenKey(sms, QStringLiteral("Recente"))))
        << "nothing expires at start-up";
    reread.rememberSeen(QStringLiteral("org.telegram.desktop"), QStringLiteral("Altro"), QStringLiteral("x"), now());
    EXPECT_FALSE(reread.seen().contains(*MissedNotifications::seenKey(sms, QStringLiteral("Recente"))))
        << "the next insertion into any chat drops it";
}

TEST_F(MissedSeenTest, TheStoreKeepsOneCopyTwentyMessagesAndRefusesWhatHasNoKey)
{
    MissedNotifications &missed = makeList();
    const QString key = *MissedNotifications::seenKey(sms, QStringLiteral("Anna"));
    missed.rememberSeen(sms, QStringLiteral("Anna"), QStringLiteral("ok"), now());
    // The same text 9 s later folds into the one copy; at 10 s it counts as a new message.
    missed.rememberSeen(sms, QStringLiteral("Anna"), QStringLiteral("ok"), now().addingSeconds(9));
    EXPECT_EQ(missed.seen().value(key).size(), 1);
    missed.rememberSeen(sms, QStringLiteral("Anna"), QStringLiteral("ok"), now().addingSeconds(10));
    EXPECT_EQ(missed.seen().value(key).size(), 2);
    // Twenty-five more distinct messages leave only the newest 20, with m24 first.
    for (int i = 0; i < 25; ++i)
        missed.rememberSeen(sms, QStringLiteral("Anna"), QStringLiteral("m%1").arg(i), now().addingSeconds(100 + i));
    EXPECT_EQ(missed.seen().value(key).size(), 20);
    EXPECT_EQ(missed.seen().value(key).first().body, "m24");

    scheduler->advance(5);
    const int writes = seenWrites;
    // An empty title, no bundle identifier and an empty body are each refused.
    missed.rememberSeen(sms, QString(), QStringLiteral("x"), now());
    missed.rememberSeen(std::nullopt, QStringLiteral("Anna"), QStringLiteral("x"), now());
    missed.rememberSeen(sms, QStringLiteral("Anna"), QString(), now());
    scheduler->advance(5);
    EXPECT_EQ(seenWrites, writes) << "nothing stored, no save scheduled";
}

TEST_F(MissedSeenTest, ExpandingWithNothingFoundMarksTheEntryAndLogsTheCounts)
{
    // Count 3 but no stored, loaded or seen messages: expanding fails, sets searchedEmpty, saves
    // it and logs one line with the gathered and found counts.
    store({entry(QStringLiteral("Anna"), QStringLiteral("net.whatsapp.WhatsApp"), 3), entry(QStringLiteral("Uno"))});
    MissedNotifications &missed = makeList();
    QStringList log;
    missed.onExpandLog = [&log](const QString &line) { log.append(line); };
    const QUuid id = missed.items().first().id;
    EXPECT_FALSE(missed.toggleExpanded(id));
    EXPECT_EQ(missed.items().first().searchedEmpty, true);
    EXPECT_EQ(storedArray().first().toObject().value(QStringLiteral("searchedEmpty")), QJsonValue(true));
    EXPECT_EQ(log, QStringList{QStringLiteral(
                       "perse: anteprime di Example · 0 raccolte, 0 trovate (registro + Centro Notifiche)")});
    EXPECT_FALSE(missed.expandedID());
    EXPECT_FALSE(missed.toggleExpanded(id));
    EXPECT_EQ(log.size(), 1) << "the second attempt gathers nothing";

    const int before = changes;
    EXPECT_FALSE(missed.toggleExpanded(missed.items()[1].id)) << "count 1, nothing stored";
    EXPECT_EQ(changes, before);
}

TEST_F(MissedSeenTest, CountTwentyWithFifteenFoundShowsEight)
{
    MissedEntry chat = entry(QStringLiteral("Anna"), QStringLiteral("net.whatsapp.WhatsApp"), 20);
    chat.date = now();
    store({chat});
    MissedNotifications &missed = makeList();
    // The loader returns 15 older messages, one dated 31 s after the entry and one at the entry's
    // own date. The last two are left out, and of the rest only the newest 8 are shown, though
    // count − 1 would be 19.
    missed.loadEarlier = [this](const MissedEntry &) {
        QList<StackMessage> found;
        for (int i = 0; i < 15; ++i)
            found.append({QStringLiteral("Anna"), QStringLiteral("m%1").arg(i), now().addingSeconds(-100 * (i + 1))});
        found.append({QStringLiteral("Anna"), QStringLiteral("tardi"), now().addingSeconds(31)});
        found.append({QStringLiteral("Anna"), QStringLiteral("testo"), now()}); // the missed message itself
        return found;
    };
    EXPECT_TRUE(missed.toggleExpanded(chat.id));
    EXPECT_EQ(missed.expandedID(), chat.id);
    const QList<StackMessage> shown = missed.items().first().earlierMessages();
    ASSERT_EQ(shown.size(), 8);
    EXPECT_EQ(shown.first().body, "m0");
    EXPECT_EQ(shown.last().body, "m7");
    EXPECT_EQ(storedArray().first().toObject().value(QStringLiteral("earlier")).toArray().size(), 8);
    // Eight sub-rows at 36 each plus 10 gives 298.
    EXPECT_DOUBLE_EQ(missed.expandedExtraHeight(), 8 * 36 + 10);
    EXPECT_TRUE(missed.toggleExpanded(chat.id)) << "the expanded row collapses";
    EXPECT_FALSE(missed.expandedID());
}

TEST_F(MissedSeenTest, StoredMessagesAreKeptAboveTheCountAndMergedWithTheSeenStore)
{
    MissedEntry chat = entry(QStringLiteral("Anna"), QStringLiteral("net.whatsapp.WhatsApp"), 2);
    chat.date = now();
    chat.earlier = QList<StackMessage>{{QStringLiteral("Anna"), QStringLiteral("s1"), now().addingSeconds(-50)},
                                       {QStringLiteral("Anna"), QStringLiteral("s2"), now().addingSeconds(-60)},
                                       {QStringLiteral("Anna"), QStringLiteral("s3"), now().addingSeconds(-70)}};
    MissedEntry other = entry(QStringLiteral("Bea"), QStringLiteral("net.whatsapp.WhatsApp"), 2);
    store({chat, other});
    MissedNotifications &missed = makeList();
    // The seen message nuovo is newer than every stored one and goes first. The seen s1 at −47 s
    // lies within 8 s of the stored s1 at −50 s and merges with it, so s3 falls off the
    // three-message limit.
    missed.rememberSeen(QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("Anna"), QStringLiteral("nuovo"),
                        now().addingSeconds(-10));
    missed.rememberSeen(QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("Anna"), QStringLiteral("s1"),
                        now().addingSeconds(-47));
    EXPECT_TRUE(missed.toggleExpanded(chat.id));
    const QList<StackMessage> shown = missed.items().first().earlierMessages();
    ASSERT_EQ(shown.size(), 3) << "the larger of 3 stored and count − 1";
    EXPECT_EQ(shown[0].body, "nuovo");
    EXPECT_EQ(shown[1].body, "s1") << "the seen copy within 8 s of a stored one is the same message";
    EXPECT_EQ(shown[2].body, "s2");

    // Bea's loader returns one very old message; expanding her row still succeeds and takes over
    // the expansion.
    missed.loadEarlier = [this](const MissedEntry &) {
        return QList<StackMessage>{{QStringLiteral("Bea"), QStringLiteral("b1"), now().addingSeconds(-800000000)}};
    };
    EXPECT_TRUE(missed.toggleExpanded(other.id));
    EXPECT_EQ(missed.expandedID(), other.id) << "expanding another row collapses the first";
}

} // namespace
