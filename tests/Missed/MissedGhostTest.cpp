/*
 * Checks the ghost rows that the missed list leaves behind when an entry goes. The removed row
 * stays among the display rows, anchored under the row above it. A spring drives its progress from
 * 1 down to 0, and the scheduler drops the ghost 0.05 s after the spring's settle time. The tests
 * also cover ghosts anchored under other ghosts, ghosts with no row above them, removals by app
 * and unknown ids, plus the icons and the rebuilt card used to reopen an entry.
 */
#include "MissedTestSupport.h"

namespace {

using MissedGhostTest = MissedListTest;

// Flattens display rows to their titles and appends "~" to any row whose progress is below 1, so a
// ghost that is still collapsing reads as "Anna~" in the expected lists.
QStringList rowTitles(const QList<MissedNotifications::DisplayRow> &rows)
{
    QStringList titles;
    for (const auto &row : rows)
        titles.append(row.item.title + (row.progress < 1 ? QStringLiteral("~") : QString()));
    return titles;
}

TEST_F(MissedGhostTest, RemovingTheExpandedEntryLeavesAGhostWithItsExtraHeight)
{
    // Count 4 with three stored earlier messages, so unfolding shows three sub-rows: 3 × 36 + 10 =
    // 118 of extra height.
    MissedEntry chat = entry(QStringLiteral("Anna"), QStringLiteral("net.whatsapp.WhatsApp"), 4);
    chat.earlier = QList<StackMessage>{{QStringLiteral("Anna"), QStringLiteral("1"), Date(1)},
                                       {QStringLiteral("Anna"), QStringLiteral("2"), Date(2)},
                                       {QStringLiteral("Anna"), QStringLiteral("3"), Date(3)}};
    store({entry(QStringLiteral("Sopra")), chat, entry(QStringLiteral("Sotto"))});
    MissedNotifications &missed = makeList();
    ASSERT_TRUE(missed.toggleExpanded(chat.id));
    EXPECT_DOUBLE_EQ(missed.expandedExtraHeight(), 118);
    // Captured before the removal, to show that removing a row leaves the layout revision alone
    // and adds exactly one list write.
    const int revision = missed.layoutRevision();
    const int writes = listWrites;

    const double t0 = now().seconds();
    missed.remove(chat.id);
    ASSERT_EQ(missed.ghosts().size(), 1);
    const MissedNotifications::Ghost &ghost = missed.ghosts().first();
    EXPECT_DOUBLE_EQ(ghost.extra, 118);
    // The anchor is the live row above the removed one, here Sopra.
    EXPECT_EQ(ghost.anchor, missed.items().first().id);
    EXPECT_FALSE(missed.expandedID());
    EXPECT_DOUBLE_EQ(missed.expandedExtraHeight(), 0);
    EXPECT_EQ(missed.layoutRevision(), revision);
    EXPECT_EQ(listWrites, writes + 1);
    EXPECT_EQ(storedArray().size(), 2);

    // The settle time is fixed at the removal, about 0.52 s later. At 0.107 s the progress is
    // already near half, so most of the collapse happens early.
    EXPECT_NEAR(ghost.spring.settleTime - t0, 0.5245, 0.00005);
    EXPECT_EQ(rowTitles(missed.displayRows(t0 + 0.2)), (QStringList{"Sopra", "Anna~", "Sotto"}));
    const auto half = missed.displayRows(t0 + 0.107);
    EXPECT_NEAR(half[1].progress, 0.5, 0.01);
    EXPECT_EQ(missed.displayRows(ghost.spring.settleTime)[1].progress, 0.0) << "exactly 0 at the settle time";

    const double settle = ghost.spring.settleTime;
    // Just under 0.05 s past the settle time the ghost is still kept; the next 0.0002 s crosses
    // that mark and it goes.
    scheduler->advance(settle - t0 + 0.0499);
    EXPECT_EQ(missed.ghosts().size(), 1);
    scheduler->advance(0.0002);
    EXPECT_TRUE(missed.ghosts().isEmpty()) << "gone 0.05 s after the settle time";
    EXPECT_EQ(rowTitles(missed.displayRows(now().seconds())), (QStringList{"Sopra", "Sotto"}));
}

TEST_F(MissedGhostTest, AGhostAnchoredUnderAnotherKeepsItsPlace)
{
    store({entry(QStringLiteral("A")), entry(QStringLiteral("B")), entry(QStringLiteral("C")),
           entry(QStringLiteral("D"))});
    MissedNotifications &missed = makeList();
    const QUuid b = missed.items()[1].id;
    const QUuid c = missed.items()[2].id;
    // The second removal comes 0.1 s later, while B's ghost is still collapsing, so C's ghost
    // anchors under it. Dropping B's ghost hands C's ghost B's own anchor, A.
    missed.remove(b);
    scheduler->advance(0.1);
    missed.remove(c);
    EXPECT_EQ(missed.ghosts()[1].anchor, b) << "anchored under the first ghost";
    const double t = now().seconds() + 0.01;
    EXPECT_EQ(rowTitles(missed.displayRows(t)), (QStringList{"A", "B~", "C~", "D"}));
    missed.dropGhost(b);
    EXPECT_EQ(missed.ghosts().first().anchor, missed.items().first().id) << "it takes the first one's anchor";
    EXPECT_EQ(rowTitles(missed.displayRows(t)), (QStringList{"A", "C~", "D"}));
}

TEST_F(MissedGhostTest, GhostsWithoutAPlaceGoToTheTop)
{
    store({entry(QStringLiteral("A")), entry(QStringLiteral("B")), entry(QStringLiteral("C"))});
    MissedNotifications &missed = makeList();
    const QUuid a = missed.items()[0].id;
    missed.remove(a);
    EXPECT_FALSE(missed.ghosts().first().anchor) << "the first row collapses at the top";
    missed.remove(missed.items()[1].id); // C, under B
    missed.removeApp(QStringLiteral("com.example.app")); // B goes without a ghost
    // C's ghost lost the row it sat under when B left without a ghost, and the expected order puts
    // it above A's ghost at the top.
    EXPECT_EQ(rowTitles(missed.displayRows(now().seconds() + 0.1)), (QStringList{"C~", "A~"}));
    missed.remove(QUuid::createUuid());
    EXPECT_EQ(missed.ghosts().size(), 2) << "an unknown id changes nothing";
}

TEST_F(MissedGhostTest, IconsAndTheReopeningCard)
{
    MissedEntry update = entry(QStringLiteral("Aggiornamento"));
    update.url = MissedEntry::updateCardURL();
    // Count 5, a chat key, a join link and a saved invite. The rebuilt card keeps the count, the
    // link as a Zoom join and the invite, but not the chat key.
    MissedEntry unknown = entry(QStringLiteral("X"), QStringLiteral("com.nowhere.app"), 5);
    unknown.chatKey = QStringLiteral("wt:whatsapp:x");
    unknown.joinURL = QUrl(QStringLiteral("https://zoom.us/j/123456789"));
    unknown.invite = MissedEntry::SavedInvite{QStringLiteral("Sprint"), Date(5), true};
    // Count 0 still rebuilds as a card with a stack count of 1.
    MissedEntry single = entry(QStringLiteral("Y"), std::nullopt, 0);
    store({update, unknown, single});
    MissedNotifications &missed = makeList();
    // The update-card URL picks its own symbol; an app with no known icon gets the white bell.
    EXPECT_EQ(missed.icon(update).asSymbol()->name, "arrow.down.circle.fill");
    EXPECT_EQ(missed.icon(unknown).asSymbol()->name, "bell.fill");
    EXPECT_EQ(missed.icon(unknown).asSymbol()->tint, QColor(Qt::white));

    const NotchNotification card = missed.notification(unknown);
    EXPECT_EQ(card.stackCount, 5);
    EXPECT_FALSE(card.chatKey);
    EXPECT_EQ(card.kind, NotchNotification::Kind::standard);
    ASSERT_TRUE(card.join);
    EXPECT_EQ(card.join->service, MeetingJoin::Service::zoom);
    ASSERT_TRUE(card.invite);
    EXPECT_EQ(card.invite->title, "Sprint");
    EXPECT_EQ(missed.notification(single).stackCount, 1);
    EXPECT_EQ(missed.reopenItem(unknown.id)->id, unknown.id);
}

} // namespace
