#include "ControllerTestSupport.h"

#include "Controller/NotificationTextReader.h"
#include "Notch/Core/CardFactories.h"
#include "Notifications/NotificationApps.h"
#include "Platform/FixtureAppCatalog.h"

#include <QJsonArray>

namespace {

const QString intakeWhatsApp = QStringLiteral("net.whatsapp.WhatsApp");
const QString intakeSlack = QStringLiteral("com.tinyspeck.slackmacgap");

NotchNotification rowCard(const QString &bundle, const QString &title, const QString &body)
{
    NotchNotification card(QStringLiteral("WhatsApp"), title, body,
                           NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
    card.bundleIdentifier = bundle;
    return card;
}

NotificationTextRead readOf(int count, const QString &title, const QStringList &texts)
{
    NotificationTextRead read;
    read.notification = rowCard(intakeWhatsApp, title, texts.first());
    read.count = count;
    read.texts = texts;
    return read;
}

// The diary lines without their time stamps.
QStringList diaryTexts(const NotificationLogWatcher &watcher)
{
    QStringList texts;
    for (const QString &line : watcher.events())
        texts << line.section(QLatin1Char(' '), 1);
    return texts;
}

class ControllerIntakeTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::green);
        catalog.install(InstalledApp{intakeWhatsApp, QStringLiteral("WhatsApp"), icon, {}});
        catalog.install(InstalledApp{intakeSlack, QStringLiteral("Slack"), icon, {}});
        AppCatalog::setShared(&catalog);
        lookup = std::make_unique<AppLookup>();
        AppLookup::setShared(lookup.get());
        // WhatsApp's web session switched on: with it off, its notifications are left out.
        defaults->set(QStringLiteral("whatsAppWebEnabled"), true);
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
        NotchController &c = make();
        auto scripted = std::make_unique<ScriptedTextReader>();
        reader = scripted.get();
        reader->readable = {intakeWhatsApp.toLower()};
        c.setTextReader(std::move(scripted));
        c.start();
        return c;
    }

    QStringList diary() const { return diaryTexts(*logWatcher); }

    FixtureAppCatalog catalog;
    std::unique_ptr<AppLookup> lookup;
    ScriptedTextReader *reader = nullptr;
};

} // namespace

TEST_F(ControllerIntakeTest, PresentSignalsAreIgnoredWhileNotificationsAreOffOrKeptOffTheLockScreen)
{
    defaults->set(QStringLiteral("realNotificationsEnabled"), false);
    NotchController &c = startWithReader();
    c.handlePresented(intakeSlack);
    c.handleDatabaseRow(rowCard(intakeSlack, QStringLiteral("Anna"), QStringLiteral("ciao")));
    EXPECT_EQ(diary(), QStringList{QStringLiteral("ignorata (Mac bloccato o notifiche spente)")});

    c.setRealNotificationsEnabled(true);
    c.screenDidLock();
    c.handlePresented(intakeSlack);
    EXPECT_EQ(diary().last(), QStringLiteral("ignorata (Mac bloccato o notifiche spente)"));
    EXPECT_FALSE(model().current());
}

TEST_F(ControllerIntakeTest, AReadOfThreeMessagesStacksThemAndSwallowsTheNextTwoPresentSignals)
{
    NotchController &c = startWithReader();
    reader->results[intakeWhatsApp.toLower()] = {
        readOf(3, QStringLiteral("Anna"), {QStringLiteral("tre"), QStringLiteral("due"), QStringLiteral("uno")})};

    c.handlePresented(intakeWhatsApp);
    scheduler->advance(0);
    ASSERT_TRUE(model().current());
    EXPECT_EQ(model().current()->stackCount, 3);
    EXPECT_EQ(diary().last(), QStringLiteral("WhatsApp · testo dal database dell'app (3)"));

    c.handlePresented(intakeWhatsApp);
    c.handlePresented(intakeWhatsApp);
    EXPECT_EQ(diary().mid(diary().size() - 2),
              (QStringList{intakeWhatsApp + QStringLiteral(" · già nel bollino"), intakeWhatsApp + QStringLiteral(" · già nel bollino")}));
    EXPECT_EQ(reader->reads.value(intakeWhatsApp.toLower()), 1);

    // A third one reads again and, finding nothing, shows a placeholder.
    c.handlePresented(intakeWhatsApp);
    EXPECT_EQ(reader->reads.value(intakeWhatsApp.toLower()), 2);
    EXPECT_TRUE(diary().last().startsWith(QStringLiteral("card in arrivo · ")));
}

TEST_F(ControllerIntakeTest, SkipMarksExpireAfterTenSeconds)
{
    NotchController &c = startWithReader();
    reader->results[intakeWhatsApp.toLower()] = {readOf(2, QStringLiteral("Anna"), {QStringLiteral("b"), QStringLiteral("a")})};
    c.handlePresented(intakeWhatsApp);
    scheduler->advance(10.5);
    c.handlePresented(intakeWhatsApp);
    EXPECT_EQ(reader->reads.value(intakeWhatsApp.toLower()), 2);
    EXPECT_FALSE(diary().contains(intakeWhatsApp + QStringLiteral(" · già nel bollino")));
}

TEST_F(ControllerIntakeTest, ADatabaseRowOfATextShownWithinAMinuteIsDropped)
{
    struct Case
    {
        const char *name;
        double after;
        bool dropped;
    };
    for (const Case &row : {Case{"59 s later", 59, true}, Case{"61 s later", 61, false}}) {
        SCOPED_TRACE(row.name);
        controller.reset();
        NotchController &c = startWithReader();
        reader->results[intakeWhatsApp.toLower()] = {readOf(1, QStringLiteral("Anna"), {QStringLiteral("Ci vediamo, alle 8!")})};
        c.handlePresented(intakeWhatsApp);
        reader->readable.clear();
        scheduler->advance(row.after);
        c.handleDatabaseRow(rowCard(intakeWhatsApp, QStringLiteral("Anna"), QStringLiteral("ci vediamo alle 8")));
        EXPECT_EQ(diary().last(), row.dropped ? QStringLiteral("database: WhatsApp già mostrata subito")
                                              : QStringLiteral("testo senza card in arrivo: WhatsApp"));
    }
}

TEST_F(ControllerIntakeTest, APlaceholderIsFilledByTheApplicationStoreRetryOrByTheDatabaseRow)
{
    NotchController &c = startWithReader();
    c.handlePresented(intakeWhatsApp);
    EXPECT_TRUE(diary().last().startsWith(QStringLiteral("card in arrivo · ")));

    // The store has the text by the second retry (0.2 + 0.3 s), before the placeholder shows.
    scheduler->advance(0.3);
    reader->results[intakeWhatsApp.toLower()] = {readOf(1, QStringLiteral("Anna"), {QStringLiteral("ciao")})};
    scheduler->advance(0.25);
    EXPECT_EQ(reader->reads.value(intakeWhatsApp.toLower()), 3);
    scheduler->advance(0);
    ASSERT_TRUE(model().current());
    EXPECT_EQ(model().current()->title, QStringLiteral("Anna"));
    EXPECT_FALSE(model().current()->pendingKey.has_value());

    // An application without a store reader: its row fills the placeholder waiting in the queue.
    c.handlePresented(intakeSlack);
    scheduler->advance(1.5);
    c.handleDatabaseRow(rowCard(intakeSlack, QStringLiteral("#general"), QStringLiteral("deploy fatto")));
    EXPECT_EQ(diary().last(), QStringLiteral("testo abbinato: WhatsApp"));
}

TEST_F(ControllerIntakeTest, AnUnknownApplicationGetsNoPlaceholderAndAnExcludedOneNothing)
{
    NotchController &c = startWithReader();
    c.handlePresented(QStringLiteral("com.example.missing"));
    EXPECT_EQ(diary().last(), QStringLiteral("nessuna card in arrivo per com.example.missing (app non trovata)"));

    defaults->set(QStringLiteral("notificationExcludedApps"), QJsonArray{intakeSlack});
    c.handlePresented(intakeSlack);
    EXPECT_EQ(diary().last(), intakeSlack + QStringLiteral(" · esclusa nelle Impostazioni"));
    const qsizetype lines = diary().size();
    c.handleDatabaseRow(rowCard(intakeSlack, QStringLiteral("#general"), QStringLiteral("x")));
    EXPECT_EQ(diary().size(), lines) << "an excluded row leaves no line";
}

TEST_F(ControllerIntakeTest, ARemovalFromTheCentreWithdrawsCardsAndHeldCardsAndAlwaysWritesItsLine)
{
    NotchController &c = startWithReader();
    c.handleRemovedFromCenter({NotchNotification::SourceKey::normalized(intakeSlack, QStringLiteral("a"), QStringLiteral("b")),
                               NotchNotification::SourceKey::normalized(intakeSlack, QStringLiteral("c"), QStringLiteral("d"))});
    EXPECT_EQ(diary().last(), QStringLiteral("tolta dal Centro Notifiche: 2 notifica/e → via dal notch"));

    c.screenDidLock();
    c.handleDatabaseRow(rowCard(intakeSlack, QStringLiteral("#general"), QStringLiteral("deploy fatto")));
    c.handleDatabaseRow(rowCard(intakeSlack, QStringLiteral("#random"), QStringLiteral("pranzo?")));
    ASSERT_EQ(c.heldWhileLocked().size(), 2);
    c.handleRemovedFromCenter(
        {NotchNotification::SourceKey::normalized(intakeSlack, QStringLiteral("#general"), QStringLiteral(" deploy fatto\n"))});
    ASSERT_EQ(c.heldWhileLocked().size(), 1);
    EXPECT_EQ(c.heldWhileLocked().first().title, QStringLiteral("#random"));
}

TEST_F(ControllerIntakeTest, TheSourcesReachTheIntakeThroughTheCallbacksInstalledAtStart)
{
    startWithReader();
    ASSERT_TRUE(watcher->onRemoved);
    watcher->onRemoved({});
    EXPECT_EQ(diary().last(), QStringLiteral("tolta dal Centro Notifiche: 0 notifica/e → via dal notch"));
    logWatcher->onPresent(QStringLiteral("com.example.missing"));
    EXPECT_EQ(diary().last(), QStringLiteral("nessuna card in arrivo per com.example.missing (app non trovata)"));
}
