/*
 * Checks AppPriority, which reads a stored list of notification applications from the defaults
 * store, ranks the busiest of them for cards, counts new cards and saves them back, and keeps a
 * user-ordered list of live tabs. Each test writes raw JSON under the defaults keys and then
 * builds a fresh instance with load(), so construction reads that JSON. Many tests call load() a
 * second time to see what the first instance saved. The icon test installs a shared app catalog
 * and a system-sender hook, and resets both when it ends.
 */
#include "Notch/Core/AppPriority.h"
#include "Platform/FixtureAppCatalog.h"
#include "Platform/SymbolCatalog.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

using Entry = AppPriority::Entry;

// Tests share the inherited defaults store, so each test writes the keys it needs before it calls
// load().
class AppPriorityTest : public VirtualTimeTest
{
protected:
    // Each call builds a new AppPriority over the same defaults, so it re-reads whatever is stored
    // at that moment.
    std::unique_ptr<AppPriority> load() { return std::make_unique<AppPriority>(defaults.get()); }

    // Writes the value unchecked, so tests can feed malformed shapes straight to the loader.
    void storeApps(const QJsonValue &value) { defaults->set(QStringLiteral("priorityNotificationApps"), value); }

    // Seven applications with the counts 9, 9, 7, 5, 5, 5, 1 in list order.
    std::unique_ptr<AppPriority> sevenApps()
    {
        QJsonArray rows;
        // Three entries tie at 5, so the top-five cut has to break a tie by list order.
        const int counts[] = {9, 9, 7, 5, 5, 5, 1};
        // Rows follow the stored shape [identifier, name, count as a decimal string], with
        // lower-case identifiers app.0 to app.6.
        for (int i = 0; i < 7; ++i)
            rows.append(QJsonArray{QStringLiteral("app.%1").arg(i), QStringLiteral("App %1").arg(i),
                                   QString::number(counts[i])});
        storeApps(rows);
        return load();
    }

    // Reduces entries to identifiers, so ordering checks compare plain string lists.
    static QStringList ids(const QList<Entry> &entries)
    {
        QStringList result;
        for (const Entry &entry : entries)
            result.append(entry.id);
        return result;
    }
};

// One stored row, whether loading keeps it, and the count it should get when kept.
struct StoredRowCase
{
    const char *name;
    QJsonArray row;
    bool kept;
    qint64 count;
};

TEST_F(AppPriorityTest, LoadsEachStoredRowByItsShape)
{
    // A count must be a whole base-10 number with an optional sign that fits in 64 bits. Blanks, a
    // decimal point, overflow, an empty count or no count all give 1, and the row is kept. A row
    // with fewer than two strings is dropped on its own.
    const StoredRowCase cases[] = {
        {"three strings", {"com.a", "A", "12"}, true, 12},
        {"plus sign", {"com.a", "A", "+7"}, true, 7},
        {"minus sign", {"com.a", "A", "-3"}, true, -3},
        {"two strings count as one", {"com.a", "A"}, true, 1},
        {"empty count", {"com.a", "A", ""}, true, 1},
        {"count not a number", {"com.a", "A", "lots"}, true, 1},
        {"count with blanks", {"com.a", "A", " 4"}, true, 1},
        {"count with a decimal point", {"com.a", "A", "4.0"}, true, 1},
        {"count beyond 64 bits", {"com.a", "A", "99999999999999999999"}, true, 1},
        {"one string is skipped", {"com.a"}, false, 0},
        {"empty row is skipped", {}, false, 0},
    };
    for (const StoredRowCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The single row goes inside an outer array, the list shape the loader expects.
        storeApps(QJsonArray{c.row});
        const auto priority = load();
        // For dropped rows only emptiness is checked; count is unused there.
        if (!c.kept) {
            EXPECT_TRUE(priority->notificationApps().isEmpty());
            continue;
        }
        ASSERT_EQ(priority->notificationApps().size(), 1);
        const Entry entry = priority->notificationApps().first();
        EXPECT_EQ(entry.id, "com.a");
        EXPECT_EQ(entry.name, "A");
        EXPECT_EQ(entry.count, c.count);
    }
}

TEST_F(AppPriorityTest, AMalformedStoredListEmptiesTheWholeList)
{
    // Unlike a short row, a non-string element or a top level that is not an array of string
    // arrays throws away every row, even a valid first row.
    const struct
    {
        const char *name;
        QJsonValue value;
    } cases[] = {
        {"a row holding a number", QJsonArray{QJsonArray{"com.a", "A", "1"}, QJsonArray{"com.b", 2}}},
        {"a row that is a string", QJsonArray{QJsonArray{"com.a", "A", "1"}, "com.b"}},
        {"not an array", QJsonValue(QStringLiteral("com.a"))},
        {"a dictionary", QJsonObject{{"com.a", "A"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storeApps(c.value);
        EXPECT_TRUE(load()->notificationApps().isEmpty());
    }
}

TEST_F(AppPriorityTest, KeepsStoredIdentifiersAndNamesAsTheyAre)
{
    // Loading keeps the stored case of identifiers, unlike record(). It keeps the order of the
    // surviving rows, gives a bad count the value 1 and drops the lone-string row.
    storeApps(QJsonArray{QJsonArray{"Com.Mixed.Case", "Mixed", "3"}, QJsonArray{"com.short", "Short"},
                         QJsonArray{"com.bad", "Bad", "x"}, QJsonArray{"lonely"}});
    const QList<Entry> apps = load()->notificationApps();
    ASSERT_EQ(apps.size(), 3);
    EXPECT_EQ(apps[0], (Entry{"Com.Mixed.Case", "Mixed", 3}));
    EXPECT_EQ(apps[1], (Entry{"com.short", "Short", 1}));
    EXPECT_EQ(apps[2], (Entry{"com.bad", "Bad", 1}));
}

TEST_F(AppPriorityTest, RanksTheFiveBusiestApplicationsInTheUsersOrder)
{
    // apps() takes the five highest counts and lists them in the stored order.
    const auto priority = sevenApps();
    // The sixth (count 5) loses the tie to the earlier entries with count 5.
    EXPECT_EQ(ids(priority->apps()), (QStringList{"app.0", "app.1", "app.2", "app.3", "app.4"}));
    EXPECT_EQ(priority->rank(QStringLiteral("app.0")), 0);
    // The lookup ignores case, so "APP.4" finds app.4.
    EXPECT_EQ(priority->rank(QStringLiteral("APP.4")), 4);
    EXPECT_EQ(priority->rank(QStringLiteral("app.5")), AppPriority::unranked);
    EXPECT_EQ(priority->rank(QStringLiteral("app.6")), AppPriority::unranked);
    // An absent identifier is never ranked.
    EXPECT_EQ(priority->rank(std::nullopt), AppPriority::unranked);
}

TEST_F(AppPriorityTest, MovingAnEntryChangesRanksButNotWhichFiveTakePart)
{
    const auto priority = sevenApps();
    // After the move the order is app.3, 0, 1, 2, 4, 5, 6. The counts still pick 9, 9, 7 and the
    // first two of the three 5s, now app.3 and app.4, so app.5 stays out and app.3 ranks first.
    priority->moveApps({3}, 0);
    EXPECT_EQ(ids(priority->notificationApps()).first(), "app.3");
    EXPECT_EQ(priority->rank(QStringLiteral("app.3")), 0);
    EXPECT_EQ(priority->rank(QStringLiteral("app.0")), 1);
    EXPECT_EQ(ids(priority->apps()), (QStringList{"app.3", "app.0", "app.1", "app.2", "app.4"}));
    // Saved in the new order.
    EXPECT_EQ(load()->notificationApps(), priority->notificationApps());
}

TEST_F(AppPriorityTest, AnExcludedApplicationIsNotRankedButKeepsItsEntry)
{
    // Set before sevenApps() loads, so the exclusion is in place at construction. It matches app.0
    // without regard to case.
    defaults->set(QStringLiteral("notificationExcludedApps"), QJsonArray{"APP.0"});
    const auto priority = sevenApps();
    EXPECT_EQ(priority->rank(QStringLiteral("app.0")), AppPriority::unranked);
    // With app.0 left out, app.5 moves up into the five.
    EXPECT_EQ(ids(priority->apps()), (QStringList{"app.1", "app.2", "app.3", "app.4", "app.5"}));
    EXPECT_EQ(priority->notificationApps().first(), (Entry{"app.0", "App 0", 9}));
}

TEST_F(AppPriorityTest, RecordsCardsPerLowerCasedIdentifier)
{
    // record() lower-cases the identifier, adds one to its count and saves. A null or empty
    // identifier is ignored, and a new identifier is appended at the end.
    const auto priority = load();
    priority->record(QStringLiteral("Net.WhatsApp.WhatsApp"), QStringLiteral("WhatsApp"));
    priority->record(QStringLiteral("net.whatsapp.whatsapp"), QString());
    priority->record(std::nullopt, QStringLiteral("Nobody"));
    priority->record(QString(), QStringLiteral("Nobody"));
    priority->record(QStringLiteral("Com.New.App"), QString());
    // This is the third card for the same lower-cased identifier, so the count reaches 3.
    priority->record(QStringLiteral("net.whatsapp.whatsapp"), QStringLiteral("WhatsApp Beta"));

    const QList<Entry> apps = priority->notificationApps();
    ASSERT_EQ(apps.size(), 2);
    // An empty name keeps the stored one; a later non-empty name replaces it.
    EXPECT_EQ(apps[0], (Entry{"net.whatsapp.whatsapp", "WhatsApp Beta", 3}));
    // A new entry without a name is named by the identifier as it was given.
    EXPECT_EQ(apps[1], (Entry{"com.new.app", "Com.New.App", 1}));

    // The save writes counts back as decimal strings, in the same row shape the loader reads.
    const QJsonArray stored = defaults->array(QStringLiteral("priorityNotificationApps")).value();
    EXPECT_EQ(stored,
              (QJsonArray{QJsonArray{"net.whatsapp.whatsapp", "WhatsApp Beta", "3"},
                          QJsonArray{"com.new.app", "Com.New.App", "1"}}));
}

TEST_F(AppPriorityTest, ACountAtItsLimitDoesNotWrapAround)
{
    // Used to overflow into a negative count (undefined behaviour) on the next card.
    storeApps(QJsonArray{QJsonArray{"com.a", "A", "9223372036854775807"}});
    const auto priority = load();
    priority->record(QStringLiteral("com.a"), QStringLiteral("A"));
    // One more card at the qint64 maximum leaves the count at the maximum.
    EXPECT_EQ(priority->notificationApps().first().count, std::numeric_limits<qint64>::max());
}

TEST_F(AppPriorityTest, ObserversHearOnlyRealChanges)
{
    const auto priority = sevenApps();
    QSignalSpy apps(priority.get(), &AppPriority::notificationAppsChanged);
    QSignalSpy live(priority.get(), &AppPriority::liveOrderChanged);
    // Setting a value equal to the current one must not emit anything.
    priority->setNotificationApps(priority->notificationApps());
    priority->setLiveOrder(priority->liveOrder());
    EXPECT_EQ(apps.count(), 0);
    EXPECT_EQ(live.count(), 0);
    // app.6 goes from 1 to 2 cards and tab 0 moves, so each signal fires once.
    priority->record(QStringLiteral("app.6"), QStringLiteral("App 6"));
    priority->moveLiveTabs({0}, 2);
    EXPECT_EQ(apps.count(), 1);
    EXPECT_EQ(live.count(), 1);
}

// A missing value, a non-array, or an array with any non-string gives the default order. Otherwise
// unknown ids are dropped, known ones keep their stored order, and any missing known ids follow in
// default order. So [media, ai.gemini, meeting] becomes media, meeting, pomodoro, ai.claude,
// ai.codex.
TEST_F(AppPriorityTest, RepairsTheStoredLiveTabOrder)
{
    const struct
    {
        const char *name;
        QJsonValue stored;
        QStringList expected;
    } cases[] = {
        {"missing", QJsonValue(), {"meeting", "pomodoro", "media", "ai.claude", "ai.codex"}},
        {"unknown ids dropped, new ones appended",
         QJsonArray{"media", "ai.gemini", "meeting"},
         {"media", "meeting", "pomodoro", "ai.claude", "ai.codex"}},
        {"complete",
         QJsonArray{"ai.codex", "media", "meeting", "ai.claude", "pomodoro"},
         {"ai.codex", "media", "meeting", "ai.claude", "pomodoro"}},
        {"not all strings", QJsonArray{"media", 3}, {"meeting", "pomodoro", "media", "ai.claude", "ai.codex"}},
        {"not an array",
         QJsonValue(QStringLiteral("media")),
         {"meeting", "pomodoro", "media", "ai.claude", "ai.codex"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored.isUndefined())
            defaults->remove(QStringLiteral("priorityLiveTabs"));
        else
            defaults->set(QStringLiteral("priorityLiveTabs"), c.stored);
        EXPECT_EQ(load()->liveOrder(), c.expected);
    }
    // The expected default order is the same list the invalid cases fall back to.
    EXPECT_EQ(AppPriority::defaultLiveOrder(), (QStringList{"meeting", "pomodoro", "media", "ai.claude", "ai.codex"}));
}

TEST_F(AppPriorityTest, OrdersLiveTabsByTheUsersOrder)
{
    const auto priority = load();
    // moveLiveTabs() saves at once, so the stored key shows the new order straight away.
    priority->moveLiveTabs({2}, 0); // media first
    EXPECT_EQ(defaults->array(QStringLiteral("priorityLiveTabs")).value(),
              QJsonArray::fromStringList({"media", "meeting", "pomodoro", "ai.claude", "ai.codex"}));
    EXPECT_EQ(priority->liveTabRank(LiveTab::media()), 0);
    EXPECT_EQ(priority->liveTabRank(LiveTab::ai(AITool::codex)), 4);

    // orderedLiveTabs() sorts its input by liveTabRank(), so media (0) comes before meeting (1),
    // then ai.claude.
    const QList<LiveTab> ordered =
        priority->orderedLiveTabs({LiveTab::ai(AITool::claude), LiveTab::meeting(), LiveTab::media()});
    EXPECT_EQ(ordered, (QList<LiveTab>{LiveTab::media(), LiveTab::meeting(), LiveTab::ai(AITool::claude)}));

    // Two tabs of equal rank (both absent from the order) keep their input order.
    priority->setLiveOrder({QStringLiteral("meeting")});
    EXPECT_EQ(priority->liveTabRank(LiveTab::pomodoro()), AppPriority::unranked);
    EXPECT_EQ(priority->orderedLiveTabs({LiveTab::pomodoro(), LiveTab::media(), LiveTab::meeting()}),
              (QList<LiveTab>{LiveTab::meeting(), LiveTab::pomodoro(), LiveTab::media()}));
}

// movedElements() treats destination as a position in the original list, placing the sources
// before the element there or at the end when it equals the size. Sources keep their list order
// whatever order they are given in, and out-of-range offsets are skipped.
TEST_F(AppPriorityTest, MovesFollowOrdinaryCollectionSemantics)
{
    const QList<int> list{0, 1, 2, 3, 4};
    const struct
    {
        const char *name;
        QList<int> sources;
        int destination;
        QList<int> expected;
    } cases[] = {
        {"to the front", {3}, 0, {3, 0, 1, 2, 4}},
        {"to the end", {0}, 5, {1, 2, 3, 4, 0}},
        {"before a later element", {0}, 3, {1, 2, 0, 3, 4}},
        {"onto itself", {2}, 2, {0, 1, 2, 3, 4}},
        {"several keep their order", {4, 1}, 0, {1, 4, 0, 2, 3}},
        {"offsets outside the list are ignored", {7, -1}, 1, {0, 1, 2, 3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(movedElements(list, c.sources, c.destination), c.expected);
    }
}

TEST_F(AppPriorityTest, TitlesLiveTabRows)
{
    // Known tab ids map to fixed display titles. Any other id, even one with the ai. prefix, gets
    // the id itself.
    const struct
    {
        const char *id;
        const char *title;
    } cases[] = {
        {"meeting", "Riunione"}, {"pomodoro", "Pomodoro"}, {"media", "Musica"}, {"ai.claude", "Claude"},
        {"ai.codex", "ChatGPT"}, {"ai.gemini", "gemini"},  {"other", "other"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppPriority::liveTabTitle(QString::fromUtf8(c.id)), QString::fromUtf8(c.title)) << c.id;
}

TEST_F(AppPriorityTest, IconsOfTheSettingsRows)
{
    FixtureAppCatalog catalog(fixturePath(QStringLiteral("apps.json")));
    ASSERT_TRUE(catalog.error().isEmpty()) << catalog.error().toStdString();
    // Installs the fixture catalog for appIcon() lookups. The guard below clears it and the sender
    // hook on exit, so no later test sees them.
    AppCatalog::setShared(&catalog);
    const auto restore = qScopeGuard([] {
        AppPriority::setSystemSenderSymbol({});
        AppCatalog::setShared(nullptr);
    });
    const auto priority = load();
    // Symbols are compared at the square icon size that appIcon() renders them at.
    const QSize size(AppPriority::iconSize, AppPriority::iconSize);

    // An installed application shows its own icon, whatever the case of the identifier.
    const QImage whatsApp = priority->appIcon(QStringLiteral("net.whatsapp.whatsapp"));
    EXPECT_FALSE(whatsApp.isNull());
    EXPECT_EQ(whatsApp, catalog.application(QStringLiteral("net.whatsapp.WhatsApp"))->icon);

    // Unknown, or installed without an icon: the dashed application symbol.
    const QImage dashed = SymbolCatalog::shared().image(QStringLiteral("app.dashed"), size);
    ASSERT_FALSE(dashed.isNull());
    EXPECT_EQ(priority->appIcon(QStringLiteral("com.unknown.app")), dashed);
    EXPECT_EQ(priority->appIcon(QStringLiteral("com.microsoft.teams2")), dashed);

    // The card factories' system senders, with no lookup set: the system's own notifications.
    EXPECT_EQ(priority->appIcon(QStringLiteral("_SYSTEM_CENTER_:com.example.unknown")),
              SymbolCatalog::shared().image(QStringLiteral("bell.fill"), size));

    // A system sender shows its symbol, even when an application of that name is installed.
    AppPriority::setSystemSenderSymbol([](const QString &id) -> std::optional<QString> {
        // The hook also claims an installed application's identifier, to show that the hook is
        // checked before the catalog.
        if (id.startsWith(QLatin1String("_SYSTEM_CENTER_")) || id == QLatin1String("net.whatsapp.whatsapp"))
            return QStringLiteral("bell.fill");
        return std::nullopt;
    });
    EXPECT_EQ(priority->appIcon(QStringLiteral("_SYSTEM_CENTER_:com.apple.battery")),
              SymbolCatalog::shared().image(QStringLiteral("bell.fill"), size));
    EXPECT_EQ(priority->appIcon(QStringLiteral("net.whatsapp.whatsapp")),
              SymbolCatalog::shared().image(QStringLiteral("bell.fill"), size));
}

} // namespace
