/*
 * Drives the controller's background chat loops on virtual time and checks what they do to cards:
 * the Telegram Web look-up that fills a placeholder, the dropping of messengers whose web session
 * is off or waiting, WhatsApp mention names, and the periodic checks that withdraw cards whose
 * chat was read elsewhere. The fixture gives four messenger bundles a shared catalog entry and
 * switches both web sessions on. Each test starts the controller through startWithReader, so a
 * ScriptedTextReader answers text and store questions. Time moves only through scheduler->advance,
 * and results are read from the model's cards and from the log lines, called the diary.
 */
#include "ControllerTestSupport.h"

#include "Controller/ChatReadChecks.h"
#include "Controller/NotificationTextReader.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Core/ChatIdentity.h"
#include "Meetings/InviteResponder.h"
#include "Platform/FakeAccessibilityTree.h"
#include "Platform/FakeCalendarStore.h"
#include "Platform/FixtureAppCatalog.h"

#include <QJsonDocument>

#include <array>

namespace {

// Bundle identifiers that key the catalog entries installed in SetUp and the cards built by
// webCard; the diary names a card by this identifier when it drops it.
const QString webWhatsApp = QStringLiteral("net.whatsapp.WhatsApp");
const QString webTelegram = QStringLiteral("ru.keepcoder.Telegram");
const QString webTeams = QStringLiteral("com.microsoft.teams2");
const QString webSlack = QStringLiteral("com.tinyspeck.slackmacgap");

NotchNotification webCard(const QString &bundle, const QString &title, const QString &body)
{
    // The app name is the last dot-separated part of the bundle, so "net.whatsapp.WhatsApp" gives
    // "WhatsApp" and "com.microsoft.teams2" gives "teams2"; the catalog's display names are
    // separate from this.
    NotchNotification card(bundle.section(QLatin1Char('.'), -1), title, body,
                           NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
    card.bundleIdentifier = bundle;
    // Held long enough to see what the checks do to it.
    card.holdSeconds = 1000;
    return card;
}

QString webKey(const QString &service, const QString &chat)
{
    // An absent chat key becomes an empty QString, so the key can go straight into the QSet
    // answers and diary comparisons the tests build.
    return chatKey(service, chat).value_or(QString());
}

class ControllerWebLoopsTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // One 16×16 icon is shared by all four catalog entries; the tests never look at it.
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::blue);
        for (const auto &[bundle, name] : {std::pair{webWhatsApp, QStringLiteral("WhatsApp")},
                                           std::pair{webTelegram, QStringLiteral("Telegram")},
                                           std::pair{webTeams, QStringLiteral("Microsoft Teams")},
                                           std::pair{webSlack, QStringLiteral("Slack")}})
            catalog.install(InstalledApp{bundle, name, icon, {}});
        // The shared catalog and lookup are set before any test makes its controller, and TearDown
        // clears both.
        AppCatalog::setShared(&catalog);
        lookup = std::make_unique<AppLookup>();
        AppLookup::setShared(lookup.get());
        // Both web sessions switched on (and off, as fakes): their applications' notifications count.
        defaults->set(QStringLiteral("whatsAppWebEnabled"), true);
        defaults->set(QStringLiteral("telegramWebEnabled"), true);
    }
    // Base teardown runs first; then every shared pointer is cleared, including the accessibility
    // tree that only the Teams test sets to a local object, so no pointer outlives what it points
    // to.
    void TearDown() override
    {
        ControllerTest::TearDown();
        AccessibilityTree::setShared(nullptr);
        AppLookup::setShared(nullptr);
        lookup.reset();
        AppCatalog::setShared(nullptr);
    }

    NotchController &startWithReader()
    {
        NotchController &c = make();
        // The reader goes in before start(), so the first loops already use it; the controller
        // owns it, and the fixture keeps only a raw pointer that lives as long as that controller.
        auto scripted = std::make_unique<ScriptedTextReader>();
        reader = scripted.get();
        c.setTextReader(std::move(scripted));
        c.start();
        return c;
    }

    // Posts a card and lets it drop; its id.
    QUuid show(const NotchNotification &card)
    {
        model().post(card);
        // One second of virtual time lets the posted card reach the front; if another card is
        // shown instead, the EXPECT fails but the id is still returned.
        scheduler->advance(1);
        EXPECT_TRUE(model().current() && model().current()->id() == card.id());
        return card.id();
    }
    // Whether the card is still on show, queued or behind the front card.
    bool present(const QUuid &id) const
    {
        const NotchModel &m = *controller->model();
        // A card counts by id in three places: on show, held behind the front card, or anywhere in
        // the queue.
        const auto is = [&id](const std::optional<NotchNotification> &card) { return card && card->id() == id; };
        return is(m.current()) || is(m.behind())
            || std::any_of(m.queue.cbegin(), m.queue.cend(), [&id](const NotchNotification &c) { return c.id() == id; });
    }
    // A withdrawn card on show is marked acted on (so it is never missed) and ends; elsewhere it
    // is dropped. Every card of these tests is held far longer than they run.
    bool withdrawn(const QUuid &id) const
    {
        // Either test is enough: a card on show is marked acted on through activatedID, while one
        // dropped elsewhere simply stops being present.
        return controller->model()->activatedID == std::optional<QUuid>(id) || !present(id);
    }

    QStringList diary() const
    {
        QStringList texts;
        for (const QString &line : logWatcher->events())
            texts << line.section(QLatin1Char(' '), 1);
        return texts;
    }
    qsizetype diaryCount(const QString &prefix) const
    {
        const QStringList texts = diary();
        // Counts diary lines by prefix, so a whole family of messages, such as every Teams window
        // line, is counted at once.
        return std::count_if(texts.cbegin(), texts.cend(), [&](const QString &t) { return t.startsWith(prefix); });
    }

    FixtureAppCatalog catalog;
    std::unique_ptr<AppLookup> lookup;
    // Non-owning; set by startWithReader and valid while the controller that owns the reader
    // lives.
    ScriptedTextReader *reader = nullptr;
};

} // namespace

TEST_F(ControllerWebLoopsTest, TelegramWebIsAskedSixTimesOver345SecondsThenThePlaceholderStays)
{
    NotchController &c = startWithReader();
    // The look-up only runs while the Telegram session is ready; the last test shows that other
    // statuses never ask.
    telegram->currentStatus = WebMessenger::Status::ready;

    c.handlePresented(webTelegram);
    EXPECT_EQ(telegram->incomingAsks, 1) << "the first attempt does not wait";
    // The first ask comes at once and four more fall within 3.449 s; the sixth is due at about
    // 3.45 s, so the 0.002 s step straddles it.
    scheduler->advance(3.449);
    EXPECT_EQ(telegram->incomingAsks, 5);
    // The placeholder's final line must not appear before the last ask, so an early give-up would
    // fail here.
    EXPECT_EQ(diaryCount(QStringLiteral("Telegram · Telegram Web non ha ancora")), 0);
    scheduler->advance(0.002);
    EXPECT_EQ(telegram->incomingAsks, 6);
    EXPECT_EQ(diary().last(), QStringLiteral("Telegram · Telegram Web non ha ancora il messaggio: resta il pallino"));
    ASSERT_TRUE(model().current());
    EXPECT_TRUE(model().current()->pendingKey) << "the placeholder is what shows";
    // After the sixth ask the loop has ended: ten more seconds bring no seventh.
    scheduler->advance(10);
    EXPECT_EQ(telegram->incomingAsks, 6);
}

TEST_F(ControllerWebLoopsTest, TelegramWebTextFillsThePlaceholderAndTheLaterRowIsNotShownAgain)
{
    NotchController &c = startWithReader();
    telegram->currentStatus = WebMessenger::Status::ready;
    // Answers are used one per ask: the first two find nothing and the third gives sender and
    // text.
    telegram->incomingAnswers = {std::nullopt, std::nullopt,
                                 QPair<QString, QString>(QStringLiteral("Anna"), QStringLiteral("Ci vediamo alle 8"))};

    c.handlePresented(webTelegram);
    // The second ask lands by 0.64 s and the third between 0.64 and 0.66 s, which is when the text
    // is found.
    scheduler->advance(0.64);
    EXPECT_EQ(telegram->incomingAsks, 2);
    scheduler->advance(0.02);
    EXPECT_EQ(telegram->incomingAsks, 3);
    EXPECT_EQ(diary().last(), QStringLiteral("Telegram · testo da Telegram Web"));
    // One second lets the filled card take the placeholder's place at the front.
    scheduler->advance(1);
    ASSERT_TRUE(model().current());
    EXPECT_FALSE(model().current()->pendingKey);
    EXPECT_EQ(model().current()->title, QStringLiteral("Anna"));
    EXPECT_EQ(model().current()->body, QStringLiteral("Ci vediamo alle 8"));
    EXPECT_EQ(model().current()->appName, QStringLiteral("Telegram"));
    scheduler->advance(5);
    EXPECT_EQ(telegram->incomingAsks, 3) << "a found text ends the look-up";

    // The Notification Center row of the same message comes later: already shown.
    c.handleDatabaseRow(webCard(webTelegram, QStringLiteral("Anna"), QStringLiteral("Ci vediamo alle 8!")));
    EXPECT_EQ(diary().last(), QStringLiteral("database: Telegram già mostrata subito"));
}

TEST_F(ControllerWebLoopsTest, TelegramWebIsNotAskedUnlessItsSessionIsReady)
{
    NotchController &c = startWithReader();
    for (WebMessenger::Status status : {WebMessenger::Status::off, WebMessenger::Status::loading,
                                        WebMessenger::Status::failed}) {
        telegram->currentStatus = status;
        c.handlePresented(webTelegram);
        // The Telegram Desktop bundle is presented under each status as well, and it must not
        // start a Web look-up either.
        c.handlePresented(QStringLiteral("org.telegram.desktop"));
        scheduler->advance(5);
    }
    telegram->currentStatus = WebMessenger::Status::ready;
    // The session is now ready, but a Slack presentation is not a Telegram one, so the ask count
    // stays at zero.
    c.handlePresented(webSlack);
    scheduler->advance(5);
    EXPECT_EQ(telegram->incomingAsks, 0);
}

TEST_F(ControllerWebLoopsTest, AMessengerWhoseWebSessionIsOffOrWaitsIsLeftOutOfEveryRoad)
{
    struct Case
    {
        const char *name;
        bool switchedOn;
        WebMessenger::Status status;
        bool excluded;
        const char *why; // the diary's reason for an excluded one
    } cases[] = {
        {"switched off", false, WebMessenger::Status::off, true, "WhatsApp Web è spento"},
        {"waits for the link", true, WebMessenger::Status::needsLink, true, "WhatsApp Web attende il collegamento"},
        {"waits for the password", true, WebMessenger::Status::needsPassword, true, "WhatsApp Web attende la password"},
        {"on, still loading", true, WebMessenger::Status::loading, false, ""},
        {"on and ready", true, WebMessenger::Status::ready, false, ""},
    };
    NotchController &c = startWithReader();
    for (const Case &test : cases) {
        // Every case runs on the same controller, so the switch and status are set again each
        // time, and the diary size is taken first so only the lines this case adds are compared.
        defaults->set(QStringLiteral("whatsAppWebEnabled"), test.switchedOn);
        whatsApp->currentStatus = test.status;
        const qsizetype before = diary().size();
        // Cards on hand are the queue plus the one on show; an excluded messenger must leave this
        // count unchanged.
        const qsizetype queued = model().queue.size() + (model().current() ? 1 : 0);
        c.handlePresented(webWhatsApp);
        c.handleLogContent(webCard(webWhatsApp, QStringLiteral("Anna"), QStringLiteral("log")));
        c.handleDatabaseRow(webCard(webWhatsApp, QStringLiteral("Anna"), QStringLiteral("riga")));
        const QStringList added = diary().mid(before);
        if (test.excluded) {
            // Said on the present road and on the database road, each of which may come alone;
            // the log road follows a present signal and stays silent.
            const QString line = webWhatsApp + QStringLiteral(" · scartata: ") + QString::fromUtf8(test.why);
            // Exactly two identical lines, one from the present road and one from the database
            // road; any third line would fail the test.
            EXPECT_EQ(added, (QStringList{line, line})) << test.name;
            EXPECT_EQ(model().queue.size() + (model().current() ? 1 : 0), queued) << test.name;
        } else {
            // An included messenger writes at least two lines over the three roads, and none of
            // them says it was excluded in the settings.
            EXPECT_GE(added.size(), 2) << test.name;
            EXPECT_FALSE(added.contains(webWhatsApp + QStringLiteral(" · esclusa nelle Impostazioni"))) << test.name;
        }
    }
}

TEST_F(ControllerWebLoopsTest, WhatsAppMentionsBecomeNamesOnBothRoadsAndOtherTextsAreNotLookedUp)
{
    NotchController &c = startWithReader();
    // One mention maps to a name; the reader counts each time its mention store is opened.
    reader->mentionNames = {{QStringLiteral("@393331234567"), QStringLiteral("Marco")}};

    NotchNotification logged = webCard(webWhatsApp, QStringLiteral("Gruppo"), QStringLiteral("@393331234567 ci sei?"));
    // A one-second hold lets the logged card end before the database row comes, so the row is not
    // shown behind it.
    logged.holdSeconds = 1;
    c.handleLogContent(logged);
    scheduler->advance(1);
    ASSERT_TRUE(model().current());
    EXPECT_EQ(model().current()->body, QStringLiteral("@Marco ci sei?"));

    // Five seconds let the first card go before the database row is handled.
    scheduler->advance(5);
    const NotchNotification row = webCard(webWhatsApp, QStringLiteral("Lavoro"), QStringLiteral("grazie @393331234567"));
    c.handleDatabaseRow(row);
    QStringList bodies;
    for (const NotchNotification &card : model().queue)
        bodies << card.body;
    if (model().current())
        bodies << model().current()->body;
    EXPECT_TRUE(bodies.contains(QStringLiteral("grazie @Marco"))) << bodies.join(QLatin1Char('|')).toStdString();
    // One lookup per road: the log card and the database row each opened the store once.
    EXPECT_EQ(reader->mentionLookups, 2);

    // No "@", or not WhatsApp: the store is never opened.
    c.handleDatabaseRow(webCard(webWhatsApp, QStringLiteral("Lavoro"), QStringLiteral("senza menzioni")));
    c.handleDatabaseRow(webCard(webSlack, QStringLiteral("#generale"), QStringLiteral("@393331234567 ciao")));
    EXPECT_EQ(reader->mentionLookups, 2);
}

TEST_F(ControllerWebLoopsTest, AChatUnreadInOnePassAndNotInTheNextLeavesTheNotch)
{
    startWithReader();
    const QUuid anna = show(webCard(webWhatsApp, QStringLiteral("Anna"), QStringLiteral("ciao")));
    const QString a = webKey(QStringLiteral("whatsapp"), QStringLiteral("Anna"));
    const QString b = webKey(QStringLiteral("whatsapp"), QStringLiteral("Bruno"));
    // The first pass sees Anna and Bruno unread, the second only Bruno: Anna went from unread to
    // read, so her card goes, while Bruno, still unread and without a card, changes nothing.
    whatsApp->unreadAnswers = {QSet<QString>{a, b}, QSet<QString>{b}};

    scheduler->advance(0.9);
    EXPECT_EQ(whatsApp->unreadAsks, 0) << "nothing is asked before the first pause is over";
    scheduler->advance(0.2);
    EXPECT_EQ(whatsApp->unreadAsks, 1);
    // The same pass also asks the Telegram session, since both sessions are switched on.
    EXPECT_EQ(telegram->unreadAsks, 1);
    EXPECT_FALSE(withdrawn(anna)) << "the first pass only records the marks";

    // Two seconds later the second pass runs and compares its list with the marks from the first.
    scheduler->advance(2);
    EXPECT_EQ(whatsApp->unreadAsks, 2);
    EXPECT_TRUE(withdrawn(anna));
    EXPECT_EQ(diary().last(), QStringLiteral("Chat letta altrove (versione web) → via dal notch: ") + a);
    EXPECT_EQ(diaryCount(QStringLiteral("Chat letta altrove")), 1);
}

TEST_F(ControllerWebLoopsTest, APassWithoutAListKeepsTheLastListAndKeysOfBothSessionsAreSorted)
{
    startWithReader();
    const QUuid anna = show(webCard(webWhatsApp, QStringLiteral("Anna"), QStringLiteral("ciao")));
    const QString a = webKey(QStringLiteral("whatsapp"), QStringLiteral("Anna"));
    const QString zeta = webKey(QStringLiteral("telegram"), QStringLiteral("Zeta"));
    const QString carla = webKey(QStringLiteral("telegram"), QStringLiteral("Carla"));
    // WhatsApp's passes give Anna, then no list, then an empty list; Telegram's give Zeta and
    // Carla, then no list, then an empty one.
    whatsApp->unreadAnswers = {QSet<QString>{a}, std::nullopt, QSet<QString>{}};
    telegram->unreadAnswers = {QSet<QString>{zeta, carla}, std::nullopt, QSet<QString>{}};

    // By 4.1 s two passes have run; the second had no list, so the marks from the first still
    // stand.
    scheduler->advance(4.1);
    EXPECT_EQ(whatsApp->unreadAsks, 2);
    EXPECT_EQ(diaryCount(QStringLiteral("Chat letta altrove")), 0) << "a page without a list changes nothing";
    EXPECT_FALSE(withdrawn(anna));
    scheduler->advance(2);
    EXPECT_TRUE(withdrawn(anna));
    // The line names all three keys, including Telegram's Zeta and Carla who had no card, in the
    // order carla, zeta, a that the test expects from sorting.
    EXPECT_EQ(diary().last(),
              QStringLiteral("Chat letta altrove (versione web) → via dal notch: ") + carla + QStringLiteral(", ") + zeta
                  + QStringLiteral(", ") + a);
}

TEST_F(ControllerWebLoopsTest, WithoutChatCardsTheWebCheckAsksNothingAndForgetsItsMarks)
{
    NotchController &c = startWithReader();
    const QString a = webKey(QStringLiteral("whatsapp"), QStringLiteral("Anna"));
    // Anna is unread in the first answer and gone in the second, which would withdraw her card if
    // the first marks were kept.
    whatsApp->unreadAnswers = {QSet<QString>{a}, QSet<QString>{}};

    // Only a Teams card: no pass reads a page.
    show(webCard(webTeams, QStringLiteral("Marco Rossi"), QStringLiteral("ok")));
    scheduler->advance(6);
    EXPECT_EQ(whatsApp->unreadAsks, 0);

    // A WhatsApp chat card waits behind it: the first pass records, then the marks are forgotten
    // while notifications are off, so the next list is a first one again.
    const NotchNotification anna = webCard(webWhatsApp, QStringLiteral("Anna"), QStringLiteral("ciao"));
    // Anna's card queues behind the Teams card already on show, and the web check now has a chat
    // card to look after.
    model().post(anna);
    scheduler->advance(1.5);
    EXPECT_EQ(whatsApp->unreadAsks, 1);
    // Switching notifications off ends the check during these two seconds; no page is read.
    c.storeRealNotificationsEnabled(false);
    scheduler->advance(2);
    c.storeRealNotificationsEnabled(true);
    EXPECT_EQ(whatsApp->unreadAsks, 1);
    scheduler->advance(2);
    // The pass after switching back gets the empty list, but with the marks forgotten it is a
    // first list again, so nothing is withdrawn.
    EXPECT_EQ(whatsApp->unreadAsks, 2);
    EXPECT_TRUE(model().hasNonTeamsChatCards()) << "Anna's card was not taken away";
    EXPECT_EQ(diaryCount(QStringLiteral("Chat letta altrove")), 0);
}

TEST_F(ControllerWebLoopsTest, AChatReadOnTheWebIsNeverShownAfterUnlock)
{
    NotchController &c = startWithReader();
    show(webCard(webWhatsApp, QStringLiteral("Anna"), QStringLiteral("prima")));
    // While the screen is locked, database rows are held instead of shown: Anna's WhatsApp row and
    // a Slack row.
    c.screenDidLock();
    c.handleDatabaseRow(webCard(webWhatsApp, QStringLiteral("Anna"), QStringLiteral("dopo")));
    c.handleDatabaseRow(webCard(webSlack, QStringLiteral("#generale"), QStringLiteral("build verde")));
    ASSERT_EQ(c.heldWhileLocked().size(), 2);
    const QString a = webKey(QStringLiteral("whatsapp"), QStringLiteral("Anna"));
    // The same unread-then-read pattern as before, aimed at Anna's key.
    whatsApp->unreadAnswers = {QSet<QString>{a}, QSet<QString>{}};

    // Two passes within 4.5 s: Anna's held card is dropped, and the Slack card, which no web
    // session reads, is kept for after unlock.
    scheduler->advance(4.5);
    ASSERT_EQ(c.heldWhileLocked().size(), 1);
    EXPECT_EQ(c.heldWhileLocked().first().title, QStringLiteral("#generale"));
}

TEST_F(ControllerWebLoopsTest, WhatsAppChatsReadInTheDesktopApplicationLeaveTheNotch)
{
    NotchController &c = startWithReader();
    // The first store answer is empty and the second names wa:12 and wa:40; only wa:12 belongs to
    // a card.
    reader->readElsewhere = {QSet<QString>{}, QSet<QString>{QStringLiteral("wa:12"), QStringLiteral("wa:40")}};

    // No chat card: the store is not read.
    scheduler->advance(4.5);
    EXPECT_EQ(reader->readElsewhereChecks, 0);

    NotchNotification card = webCard(webWhatsApp, QStringLiteral("Anna"), QStringLiteral("ciao"));
    // The chat key is set by hand so the store's answer can match this card.
    card.chatKey = QStringLiteral("wa:12");
    const QUuid anna = show(card);
    // Notifications off: not read either.
    c.storeRealNotificationsEnabled(false);
    scheduler->advance(2);
    EXPECT_EQ(reader->readElsewhereChecks, 0);
    c.storeRealNotificationsEnabled(true);

    // The first check after switching back gets the empty answer, so nothing goes.
    scheduler->advance(2);
    EXPECT_EQ(reader->readElsewhereChecks, 1);
    EXPECT_FALSE(withdrawn(anna));
    scheduler->advance(2);
    EXPECT_EQ(reader->readElsewhereChecks, 2);
    EXPECT_TRUE(withdrawn(anna));
    // The line ends in (2), as many as the keys in the second answer, though only one of them had
    // a card.
    EXPECT_EQ(diary().last(), QStringLiteral("WhatsApp: chat letta altrove → via dal notch (2)"));
}

TEST_F(ControllerWebLoopsTest, TeamsWindowMismatchIsWrittenOncePerTitleAndAMatchingChatLeaves)
{
    FakeAccessibilityTree tree;
    // Application 700 has a focused Teams window whose title names a chat other than the card's
    // sender.
    ASSERT_TRUE(tree.load(QJsonDocument::fromJson(R"({"trusted": true, "applications": {"700": {
        "AXRole": "AXApplication",
        "AXFocusedWindow": {"id": "window", "AXRole": "AXWindow", "AXTitle": "Chat | Progetto Beta | Microsoft Teams"}
    }}})").object()))
        << tree.error().toStdString();
    AccessibilityTree::setShared(&tree);
    startWithReader();
    workspace->addApplication(RunningApplication{700, webTeams, QStringLiteral("Microsoft Teams"), {}, false});
    workspace->setFrontmost(700);

    show(webCard(webTeams, QStringLiteral("Marco Rossi"), QStringLiteral("ci sei?")));
    // Three beats of 1.5 s check the same window title three times, and the mismatch is written
    // once.
    scheduler->advance(1.5 * 3);
    const QString mismatch = QStringLiteral("Teams · finestra «Chat | Progetto Beta | Microsoft Teams» non combacia con: Marco Rossi");
    EXPECT_EQ(diaryCount(QStringLiteral("Teams · finestra")), 1);
    EXPECT_TRUE(diary().contains(mismatch));

    // The window now shows another chat, which still does not match Marco Rossi.
    tree.applyEffect(QJsonObject{{"set", "AXTitle"}, {"value", "Chat | Giulia | Microsoft Teams"}, {"target", "window"}});
    scheduler->advance(1.5 * 2);
    EXPECT_EQ(diaryCount(QStringLiteral("Teams · finestra")), 2) << "another title, another line";

    // Used to go wrong: a check started again forgot the title it had reported and wrote it twice.
    controller->storeRealNotificationsEnabled(false);
    // Three seconds with notifications off end the check; after it restarts, the title it already
    // wrote is not written again.
    scheduler->advance(3);
    controller->storeRealNotificationsEnabled(true);
    scheduler->advance(1.5 * 2);
    EXPECT_EQ(diaryCount(QStringLiteral("Teams · finestra")), 2) << "the same title after a restart";

    // Teams loses the front: nothing is read.
    workspace->setFrontmost(std::nullopt);
    scheduler->advance(3);
    // With no frontmost application, the window is not read, and the Teams card stays.
    EXPECT_EQ(model().teamsCards(), QStringList{QStringLiteral("Marco Rossi")});

    workspace->setFrontmost(700);
    tree.applyEffect(QJsonObject{{"set", "AXTitle"}, {"value", "Chat | Marco Rossi | Microsoft Teams"}, {"target", "window"}});
    scheduler->advance(1.5);
    // The title now names the card's chat, so the card leaves both the notch and the missed list
    // within one beat.
    EXPECT_TRUE(model().teamsCards().isEmpty()) << "the card left the notch and the missed list";
    EXPECT_EQ(diary().last(),
              QStringLiteral("Teams · chat aperta in Teams → via dal notch: ") + webKey(QStringLiteral("teams"), QStringLiteral("Marco Rossi")));
    EXPECT_EQ(diaryCount(QStringLiteral("Teams · finestra")), 2);
}

TEST_F(ControllerWebLoopsTest, ACancelledCheckRunsThePassItsPauseWasCutFromThenEnds)
{
    NotchController &c = startWithReader();
    show(webCard(webWhatsApp, QStringLiteral("Anna"), QStringLiteral("ciao")));
    // A WhatsApp card on show starts the web session check at once.
    ASSERT_TRUE(c.readChecks()->webSessionTask().isRunning());
    scheduler->advance(0.5);
    c.readChecks()->webSessionTask().cancel();
    // A zero-length advance runs only what is already due: the pass whose pause was cut.
    scheduler->advance(0);
    EXPECT_EQ(whatsApp->unreadAsks, 1) << "the cut pause still lets its pass run";
    EXPECT_FALSE(c.readChecks()->webSessionTask().isRunning());
    // Cancelling the web session task leaves the WhatsApp store check running on its own.
    EXPECT_TRUE(c.readChecks()->whatsAppTask().isRunning());
}

TEST_F(ControllerWebLoopsTest, ChecksRunOnlyWhileTheirCardsAreAroundAndKeepTheirBeat)
{
    NotchController &c = startWithReader();
    // Order of the flags: WhatsApp store check, web session check, Teams check.
    const auto running = [&c] {
        return std::array{c.readChecks()->whatsAppTask().isRunning(), c.readChecks()->webSessionTask().isRunning(), c.readChecks()->teamsTask().isRunning()};
    };
    scheduler->advance(30.5);
    EXPECT_EQ(running(), (std::array{false, false, false})) << "no chat card: nothing wakes to read";

    // A card at 30.5: the first pass comes on the 2 s beat counted from the start, at 32.
    const NotchNotification anna = webCard(webWhatsApp, QStringLiteral("Anna"), QStringLiteral("ciao"));
    model().post(anna);
    scheduler->advance(0.1);
    // The WhatsApp card starts both WhatsApp-related checks, but the Teams check needs a Teams
    // card.
    EXPECT_EQ(running(), (std::array{true, true, false}));
    scheduler->advance(1.3);
    // At 31.9 s no pass has run; by 32.1 s the first one has, on the 32 s beat.
    EXPECT_EQ(whatsApp->unreadAsks, 0);
    scheduler->advance(0.2);
    EXPECT_EQ(whatsApp->unreadAsks, 1);

    // A Teams card joins; once the WhatsApp card has gone the web checks end at their next beat.
    model().post(webCard(webTeams, QStringLiteral("Marco Rossi"), QStringLiteral("ok")));
    EXPECT_TRUE(c.readChecks()->teamsTask().isRunning());
    // Withdrawing Anna's chat by key leaves only the Teams card as a chat card.
    model().withdrawChats({webKey(QStringLiteral("whatsapp"), QStringLiteral("Anna"))});
    scheduler->advance(2);
    EXPECT_EQ(running(), (std::array{false, false, true}));
    // The web checks ended at their beat without asking again.
    EXPECT_EQ(whatsApp->unreadAsks, 1);

    // Notifications switched off end the Teams check too; switched on, it comes back with its card.
    c.storeRealNotificationsEnabled(false);
    scheduler->advance(1.5);
    EXPECT_EQ(running(), (std::array{false, false, false}));
    c.storeRealNotificationsEnabled(true);
    // Switching back on restarts the Teams check at once, with no time passing.
    EXPECT_EQ(running(), (std::array{false, false, true}));
}

TEST_F(ControllerWebLoopsTest, ACalendarRowWithoutAMeetingLinkCarriesItsInvitation)
{
    FakeCalendarStore store;
    CalendarEvent event;
    event.identifier = QStringLiteral("e1");
    event.title = QStringLiteral("Revisione trimestrale");
    // The event starts one hour from the virtual now and lasts 30 minutes.
    event.start = scheduler->now().addingSeconds(3600);
    event.end = event.start.addingSeconds(1800);
    event.attendees = {CalendarEvent::Attendee{true, 1}};
    store.addEvent(event);
    // The calendar store is shared before the controller is made and started.
    CalendarStore::setShared(&store);
    NotchController &c = startWithReader();
    FakeAccessibilityTree tree;
    InviteResponder responder(tree, *workspace, *scheduler);
    InviteResponder::setShared(&responder);

    c.handleDatabaseRow(webCard(QStringLiteral("com.apple.iCal"), QStringLiteral("Invito: Revisione trimestrale"),
                                QStringLiteral("Da Anna")));
    // A Slack row with the same title as the event must not pick up the invitation.
    c.handleDatabaseRow(webCard(webSlack, QStringLiteral("Revisione trimestrale"), QStringLiteral("ci sei?")));
    scheduler->advance(1);
    ASSERT_TRUE(model().current());
    ASSERT_TRUE(model().current()->invite);
    EXPECT_EQ(model().current()->invite->title, QStringLiteral("Revisione trimestrale"));
    EXPECT_FALSE(model().current()->invite->isPreview);
    ASSERT_EQ(model().queue.size(), 1);
    // The Slack card waits in the queue behind the calendar card.
    EXPECT_FALSE(model().queue.first().invite) << "not a calendar application";

    // Both shared pointers are cleared before the local store and responder go out of scope.
    InviteResponder::setShared(nullptr);
    CalendarStore::setShared(nullptr);
}
