#include "Controller/ControllerTestSupport.h"
#include "Controller/NotificationTextReader.h"
#include "Missed/MissedNotifications.h"
#include "Missed/MissedStore.h"
#include "Missed/MissedWiring.h"
#include "Notch/Core/CardFactories.h"
#include "Platform/FixtureAppCatalog.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString seenWhatsApp = QStringLiteral("net.whatsapp.WhatsApp");

NotchNotification seenCard(const QString &title, const QString &body, Date date)
{
    NotchNotification card(QStringLiteral("WhatsApp"), title, body,
                           NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
    card.bundleIdentifier = seenWhatsApp;
    card.date = date;
    return card;
}

QStringList seenBodies(const QList<StackMessage> &messages)
{
    QStringList bodies;
    for (const StackMessage &message : messages)
        bodies << message.body;
    return bodies;
}

// The controller with the application's real missed list, reading WhatsApp's own store through a
// scripted reader: what the notch shows with its full text goes into the seen-message store.
class MissedIntakeTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::green);
        catalog.install(InstalledApp{seenWhatsApp, QStringLiteral("WhatsApp"), icon, {}});
        AppCatalog::setShared(&catalog);
        lookup = std::make_unique<AppLookup>();
        AppLookup::setShared(lookup.get());
        addSources = [this](NotchControllerSources &s) {
            auto real = std::make_unique<MissedNotifications>(defaults.get(), scheduler.get());
            seenList = real.get();
            s.missed = std::move(real);
        };
    }
    void TearDown() override
    {
        ControllerTest::TearDown();
        AppLookup::setShared(nullptr);
        lookup.reset();
        AppCatalog::setShared(nullptr);
    }

    NotchController &startWithReader()
    {
        // WhatsApp's web session switched on: with it off, its notifications are left out.
        defaults->set(QStringLiteral("whatsAppWebEnabled"), true);
        NotchController &c = make();
        auto scripted = std::make_unique<ScriptedTextReader>();
        reader = scripted.get();
        reader->readable = {seenWhatsApp.toLower()};
        c.setTextReader(std::move(scripted));
        c.start();
        return c;
    }

    // Three messages of Anna's chat read at once: the newest on the card, two before it.
    NotificationTextRead annaRead() const
    {
        const Date at = scheduler->now();
        NotificationTextRead read;
        read.notification = seenCard(QStringLiteral("Anna"), QStringLiteral("tre"), at);
        read.count = 3;
        read.texts = {QStringLiteral("tre"), QStringLiteral("due"), QStringLiteral("uno")};
        read.history = {StackMessage{QStringLiteral("Anna"), QStringLiteral("due"), at.addingSeconds(-60)},
                        StackMessage{QStringLiteral("Anna"), QStringLiteral("uno"), at.addingSeconds(-120)}};
        return read;
    }

    QList<StackMessage> annaSeen() const
    {
        const std::optional<QString> key = MissedNotifications::seenKey(seenWhatsApp, QStringLiteral("Anna"));
        return key ? seenList->seen().value(*key) : QList<StackMessage>();
    }

    FixtureAppCatalog catalog;
    std::unique_ptr<AppLookup> lookup;
    ScriptedTextReader *reader = nullptr;
    MissedNotifications *seenList = nullptr;
};

} // namespace

// The seen store used to stay empty in the application: nothing on the intake's road fed it, so
// an unfolded row found only what Notification Center still held.
TEST_F(MissedIntakeTest, ATextReadFromTheAppsStoreIsRememberedWithItsEarlierMessages)
{
    NotchController &c = startWithReader();
    reader->results[seenWhatsApp.toLower()] = {annaRead()};
    c.handlePresented(seenWhatsApp);
    scheduler->advance(0);
    ASSERT_TRUE(model().current());

    EXPECT_EQ(seenBodies(annaSeen()), (QStringList{QStringLiteral("tre"), QStringLiteral("due"), QStringLiteral("uno")}));
    EXPECT_FALSE(defaults->contains(MissedStore::seenKey)) << "written 2 s after the last change";
    scheduler->advance(2);
    const QJsonObject stored = QJsonDocument::fromJson(defaults->value(MissedStore::seenKey).toString().toUtf8()).object();
    EXPECT_EQ(stored.size(), 1);

    // The card ends unseen; its row unfolds with the two messages before it.
    seenList->record(*model().current());
    ASSERT_EQ(seenList->items().size(), 1);
    const MissedEntry recorded = seenList->items().first();
    EXPECT_TRUE(seenList->toggleExpanded(recorded.id));
    EXPECT_EQ(seenBodies(seenList->items().first().earlierMessages()),
              (QStringList{QStringLiteral("due"), QStringLiteral("uno")}));
}

TEST_F(MissedIntakeTest, ARowReReadFromTheAppsStoreIsRememberedToo)
{
    NotchController &c = startWithReader();
    reader->results[seenWhatsApp.toLower()] = {annaRead()};
    c.handleDatabaseRow(seenCard(QStringLiteral("Anna"), QStringLiteral("tre"), scheduler->now()));
    EXPECT_EQ(seenBodies(annaSeen()), (QStringList{QStringLiteral("tre"), QStringLiteral("due"), QStringLiteral("uno")}));
}

TEST_F(MissedIntakeTest, PlaceholdersAreNotRememberedButRowsWithoutTheAppsTextAre)
{
    NotchController &c = startWithReader();
    c.handlePresented(seenWhatsApp); // nothing in the store yet: a placeholder
    EXPECT_TRUE(seenList->seen().isEmpty());
    c.handleDatabaseRow(seenCard(QStringLiteral("Anna"), QStringLiteral("dal Centro Notifiche"), scheduler->now()));
    EXPECT_EQ(seenBodies(annaSeen()), QStringList{QStringLiteral("dal Centro Notifiche")});
    const MissedStore::SeenMap before = seenList->seen();

    // The helper itself: a placeholder or another kind stays out, a list without a store is fine.
    NotchNotification placeholder = seenCard(QStringLiteral("Anna"), QStringLiteral("x"), scheduler->now());
    placeholder.pendingKey = seenWhatsApp.toLower();
    rememberSeenRead(*seenList, placeholder, {});
    NotchNotification pill = seenCard(QStringLiteral("Anna"), QStringLiteral("x"), scheduler->now());
    pill.kind = NotchNotification::Kind::missedPill;
    rememberSeenRead(*seenList, pill, {});
    EXPECT_EQ(seenList->seen(), before);
    InMemoryMissedList plain;
    rememberSeenRead(plain, seenCard(QStringLiteral("Anna"), QStringLiteral("x"), scheduler->now()), {});
}
