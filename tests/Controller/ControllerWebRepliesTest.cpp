/*
 * Checks how messenger notifications from a Linux desktop become cards and are answered. A private
 * session bus runs a notification daemon; clients notify it with a desktop-entry hint, a
 * FreedesktopNotificationSource added to each controller reads it, and the intake writes a diary
 * line and posts or drops the card depending on that messenger's web session switch and status.
 * Cards of a ready session carry a reply target, and replies and reactions go to the scripted
 * session. Two other fixtures check that the started controller installs every card service and
 * that a playing voice note holds its card.
 */
#include "ControllerTestSupport.h"

#include "Messaging/ReplyNote.h"
#include "Messaging/ReplyViewHost.h"
#include "Messaging/VoicePlayer.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Core/CardTraits.h"
#include "Notch/Views/CardRules.h"
#include "Platform/DesktopNotifications/NotificationBusSupport.h"
#include "Platform/FreedesktopNotificationSource.h"
#include "Records/MessageMedia.h"
#include "support/DesktopApps.h"

#include <QTest>

using namespace NotificationBus;

// The replies of the chat clients a Linux desktop has: Telegram Desktop and the WhatsApp Web
// wrappers notify on the session bus, and their cards are answered through the web sessions.

namespace {

// Desktop entry ids written in SetUp; the wrapper's entry goes under the flatpak exports, and the
// diary later names its cards net.whatsapp.WhatsApp.
const QString webTelegramEntry = QStringLiteral("org.telegram.desktop");
const QString webWhatsAppEntry = QStringLiteral("com.github.eneshecan.WhatsAppForLinux");

QString webRepliesDiaryText(const NotificationLogWatcher &watcher)
{
    // Empty when nothing has been logged; otherwise the last line without its first
    // space-separated field.
    return watcher.events().isEmpty() ? QString() : watcher.events().last().section(QLatin1Char(' '), 1);
}

// The controller as the application builds it, with the desktop's own roads: a private session
// bus with a notification daemon that clients notify, and the installed applications read from
// desktop entries (so a WhatsApp wrapper counts as WhatsApp as it does on a user's desktop). The
// web sessions are scripted.
class ControllerWebRepliesTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // A failed ASSERT here stops SetUp, so no test runs without the bus and its daemon.
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(startDaemon(bus));
        apps.writeEntry(webTelegramEntry, QStringLiteral("Name=Telegram Desktop\nExec=true\n"));
        apps.writeEntry(webWhatsAppEntry, QStringLiteral("Name=WhatsApp for Linux\nExec=true\n"), apps.flatpakExports());
        // The catalog is read from the folders holding the entries just written, so it knows both
        // clients by their desktop entry.
        catalog = std::make_unique<DesktopAppCatalog>(apps.folders());
        AppCatalog::setShared(catalog.get());
        AppLookup::setShared(&lookup);
        // The hook adds a desktop notification source that listens on the private bus's address
        // rather than the user's session bus.
        addSources = [this](NotchControllerSources &s) {
            s.desktopNotifications = std::make_unique<FreedesktopNotificationSource>(bus.address());
        };
    }
    void TearDown() override
    {
        ControllerTest::TearDown();
        // Reactions readiness is global state set while a WhatsApp session is ready, so it is
        // reset to keep later tests from inheriting it.
        ReplyViewHost::setReactionsReady(false);
        AppLookup::setShared(nullptr);
        AppCatalog::setShared(nullptr);
    }

    // The controller started with each session's switch and status as given.
    NotchController &started(bool whatsAppOn, WebMessenger::Status whatsAppStatus, bool telegramOn,
                             WebMessenger::Status telegramStatus)
    {
        // The switches go into the defaults before the controller is made; the statuses are set
        // after make() and announced with changeStatus() once the controller has started.
        defaults->set(QStringLiteral("whatsAppWebEnabled"), whatsAppOn);
        defaults->set(QStringLiteral("telegramWebEnabled"), telegramOn);
        NotchController &c = make();
        whatsApp->currentStatus = whatsAppStatus;
        telegram->currentStatus = telegramStatus;
        c.start();
        whatsApp->changeStatus();
        telegram->changeStatus();
        return c;
    }

    // A client notifies; answers once the intake has written `diaryLine`.
    bool notifyFrom(const QString &entry, const QString &appName, const QString &title, const QString &body,
                    const QString &diaryLine)
    {
        const qsizetype before = logWatcher->events().size();
        // The desktop-entry hint is what ties the notification to an installed application.
        notify(bus, appName, title, body, {{QStringLiteral("desktop-entry"), entry}});
        // Waits until a new line has appeared and the last line equals the expected one; an
        // earlier line with the same text does not count.
        const bool told = PrivateBus::waitFor([&] {
            return logWatcher->events().size() > before && webRepliesDiaryText(*logWatcher) == diaryLine;
        });
        // One second of virtual time lets a posted card reach the front; the result of the wait is
        // returned either way.
        scheduler->advance(1);
        return told;
    }

    PrivateBus bus;
    DesktopApps apps;
    std::unique_ptr<DesktopAppCatalog> catalog;
    AppLookup lookup;
};

} // namespace

// Used to go wrong: of the model's card services only the Pomodoro state and the screen-sharing
// refresh were installed, so Telegram cards never offered a reply and a playing voice note held
// nothing.
TEST_F(ControllerTest, TheRunningWiringInstallsEveryCardService)
{
    NotchController &c = make();
    c.start();
    const CardServices &services = model().services;
    EXPECT_TRUE(services.voiceIsActive) << "VoicePlayer.isActive";
    EXPECT_TRUE(services.stopVoiceIfActive) << "VoicePlayer.stopIfActive";
    EXPECT_TRUE(services.refreshScreenSharing) << "the meeting monitor's sharing check";
    EXPECT_TRUE(services.attachTelegramReply) << "attachTelegramReply";
    EXPECT_TRUE(services.pomodoroState) << "the Pomodoro timer's state";

    // Each reaches its own service.
    const int checks = meetings->sharingChecks;
    services.refreshSharing();
    EXPECT_EQ(meetings->sharingChecks, checks + 1);
    // The service reads the Pomodoro timer at call time, so the state set here is what it returns.
    pomodoro->current.phase = PomodoroTimer::State::Phase::paused;
    pomodoro->current.left = 90;
    EXPECT_EQ(services.pomodoro().phase, PomodoroTimer::State::Phase::paused);
    EXPECT_EQ(services.pomodoro().left, 90);
    NotchNotification card(QStringLiteral("Telegram"), QStringLiteral("Luca"), QStringLiteral("ci sei?"),
                           NotchNotification::Icon::symbol(QStringLiteral("paperplane.fill"), Qt::blue));
    card.bundleIdentifier = webTelegramEntry;
    telegram->currentStatus = WebMessenger::Status::ready;
    // With the Telegram session ready, the service gives a Telegram Desktop card a reply target.
    EXPECT_TRUE(services.withTelegramReply(card).reply.has_value());
}

TEST_F(ControllerWebRepliesTest, ChatClientCardsOfferAReplyWhileTheirSessionIsReadyAndAreDroppedWhileItIsOff)
{
    struct Case
    {
        const char *name;
        QString entry;
        QString appName;
        bool switchedOn;
        WebMessenger::Status status;
        QString diaryLine;                  // what the intake writes of the notification
        std::optional<ReplyTarget> target;  // of the card shown; unset with no card
        bool shown;
    };
    // The title "Luca  Rossi" has two spaces: a Telegram target collapses it to "Luca Rossi" in
    // both fields, while a WhatsApp target collapses the chat name but keeps the original spacing
    // in the second field.
    const QList<Case> cases{
        {"Telegram Desktop, session ready", webTelegramEntry, QStringLiteral("Telegram Desktop"), true,
         WebMessenger::Status::ready, QStringLiteral("testo senza card in arrivo: Telegram Desktop"),
         ReplyTarget{ReplyTarget::Telegram{QStringLiteral("Luca Rossi")}, QStringLiteral("Luca Rossi"), false}, true},
        {"Telegram Desktop, session still loading", webTelegramEntry, QStringLiteral("Telegram Desktop"), true,
         WebMessenger::Status::loading, QStringLiteral("testo senza card in arrivo: Telegram Desktop"), std::nullopt,
         true},
        {"Telegram Desktop, session off", webTelegramEntry, QStringLiteral("Telegram Desktop"), false,
         WebMessenger::Status::off, QStringLiteral("org.telegram.desktop · scartata: Telegram Web è spento"),
         std::nullopt, false},
        {"Telegram Desktop, session waits for its password", webTelegramEntry, QStringLiteral("Telegram Desktop"), true,
         WebMessenger::Status::needsPassword,
         QStringLiteral("org.telegram.desktop · scartata: Telegram Web attende la password"), std::nullopt, false},
        {"WhatsApp client, session ready", webWhatsAppEntry, QStringLiteral("WhatsApp for Linux"), true,
         WebMessenger::Status::ready, QStringLiteral("testo senza card in arrivo: WhatsApp for Linux"),
         ReplyTarget{ReplyTarget::WhatsAppChat{QStringLiteral("Luca Rossi")}, QStringLiteral("Luca  Rossi"), false},
         true},
        {"WhatsApp client, session off", webWhatsAppEntry, QStringLiteral("WhatsApp for Linux"), false,
         WebMessenger::Status::off, QStringLiteral("net.whatsapp.WhatsApp · scartata: WhatsApp Web è spento"),
         std::nullopt, false},
        {"WhatsApp client, session waits for the link", webWhatsAppEntry, QStringLiteral("WhatsApp for Linux"), true,
         WebMessenger::Status::needsLink,
         QStringLiteral("net.whatsapp.WhatsApp · scartata: WhatsApp Web attende il collegamento"), std::nullopt,
         false},
    };
    // Each case starts a controller with its own switch and status.
    for (const Case &test : cases) {
        const bool isTelegram = test.entry == webTelegramEntry;
        // The other messenger's session is on and ready throughout.
        if (isTelegram)
            started(true, WebMessenger::Status::ready, test.switchedOn, test.status);
        else
            started(test.switchedOn, test.status, true, WebMessenger::Status::ready);
        ASSERT_TRUE(notifyFrom(test.entry, test.appName, QStringLiteral("Luca  Rossi"), QStringLiteral("ci sei?"),
                               test.diaryLine))
            << test.name << ": " << webRepliesDiaryText(*logWatcher).toStdString();
        // A dropped notification leaves no card on show and nothing queued.
        if (!test.shown) {
            EXPECT_FALSE(model().current()) << test.name;
            EXPECT_TRUE(model().queue.isEmpty()) << test.name;
            continue;
        }
        ASSERT_TRUE(model().current()) << test.name;
        const NotchNotification &card = *model().current();
        EXPECT_EQ(card.reply, test.target) << test.name;
        // The reply field is offered only when the card has a target, so a loading session shows
        // the card without one.
        EXPECT_EQ(CardTraits::offersReply(card), test.target.has_value()) << test.name << ": the reply field";
        // The reaction chip is expected only on WhatsApp cards that carry a target.
        EXPECT_EQ(CardRules::repliesOnWhatsApp(card), !isTelegram && test.target) << test.name << ": the reaction chip";
    }
}

TEST_F(ControllerWebRepliesTest, DroppedCardsAreCountedInTheDiagnosticsReport)
{
    // WhatsApp is switched off and Telegram waits for its link, so every notification in this test
    // is dropped.
    NotchController &c = started(false, WebMessenger::Status::off, true, WebMessenger::Status::needsLink);
    const QString telegramDrop = QStringLiteral("org.telegram.desktop · scartata: Telegram Web attende il collegamento");
    const QString whatsAppDrop = QStringLiteral("net.whatsapp.WhatsApp · scartata: WhatsApp Web è spento");
    ASSERT_TRUE(notifyFrom(webTelegramEntry, QStringLiteral("Telegram Desktop"), QStringLiteral("Luca"),
                           QStringLiteral("uno"), telegramDrop));
    ASSERT_TRUE(notifyFrom(webWhatsAppEntry, QStringLiteral("WhatsApp for Linux"), QStringLiteral("Anna"),
                           QStringLiteral("due"), whatsAppDrop));
    ASSERT_TRUE(notifyFrom(webWhatsAppEntry, QStringLiteral("WhatsApp for Linux"), QStringLiteral("Anna"),
                           QStringLiteral("tre"), whatsAppDrop));
    // One Telegram drop and two WhatsApp drops give the counts in the report line.
    EXPECT_TRUE(c.diagnosticsText().contains(
        QStringLiteral("\n  notifiche scartate (sessione web spenta o in attesa): WhatsApp 2 · Telegram 1\n")))
        << qPrintable(c.diagnosticsText());
}

TEST_F(ControllerWebRepliesTest, RepliesAndReactionsOfAWhatsAppClientCardGoThroughTheWebSession)
{
    NotchController &c = started(true, WebMessenger::Status::ready, true, WebMessenger::Status::ready);
    // With the WhatsApp session ready at start, the views already offer reactions.
    EXPECT_TRUE(ReplyViewHost::reactionsReady()) << "the views offer reactions while the session is ready";
    whatsApp->scheduler = scheduler.get();
    // The fake answers on virtual time after 0.5 s, so the 0.6 s steps below let each call finish.
    whatsApp->answerDelay = 0.5;
    // The group title carries a left-to-right mark (U+200E), which the send call below no longer
    // contains.
    ASSERT_TRUE(notifyFrom(webWhatsAppEntry, QStringLiteral("WhatsApp for Linux"), QStringLiteral("Gruppo\u200E Calcetto"),
                           QStringLiteral("Marco: stasera?"),
                           QStringLiteral("testo senza card in arrivo: WhatsApp for Linux")));
    ASSERT_TRUE(model().current() && model().current()->reply);

    c.beginReply();
    ASSERT_TRUE(model().isReplying());
    // Leading and trailing spaces and the newline are trimmed: " ci sono \n" is sent as "ci sono".
    c.sendReply(QStringLiteral(" ci sono \n"));
    scheduler->advance(0.6);
    EXPECT_EQ(whatsApp->calls, QStringList{"send|ci sono|Gruppo Calcetto|-"});
    EXPECT_EQ(model().replyState(), ReplyState::sent());
    EXPECT_TRUE(lastReplyNote().startsWith(QStringLiteral("WhatsApp Web: inviato in "))) << qPrintable(lastReplyNote());
    // The reply goes through the web session only; no request is made to the workspace.
    EXPECT_TRUE(workspace->requests().isEmpty()) << "no desktop client is driven";

    scheduler->advance(10);
    ASSERT_TRUE(notifyFrom(webWhatsAppEntry, QStringLiteral("WhatsApp for Linux"), QStringLiteral("Anna"),
                           QStringLiteral("foto"), QStringLiteral("testo senza card in arrivo: WhatsApp for Linux")));
    const auto shownAnna = [&] { return model().current() && model().current()->title == QStringLiteral("Anna"); };
    // Waits up to 20 s of virtual time for Anna's card, which may wait behind the group card.
    for (int i = 0; i < 20 && !shownAnna(); ++i)
        scheduler->advance(1);
    ASSERT_TRUE(shownAnna());
    // Opening the reply in reactions mode goes through the model directly rather than through the
    // controller.
    ASSERT_TRUE(model().beginReply(ReplyMode::reactions));
    c.sendReaction(QStringLiteral("👍"));
    scheduler->advance(0.6);
    EXPECT_EQ(whatsApp->calls.last(), QStringLiteral("react|👍|Anna|-"));
    EXPECT_EQ(model().replyState(), ReplyState::sent());
}

TEST_F(ControllerWebRepliesTest, ATelegramDesktopReplyReachesTheSessionWithItsChatAndText)
{
    // Only the Telegram session is ready, so the reply must not touch the WhatsApp fake.
    NotchController &c = started(false, WebMessenger::Status::off, true, WebMessenger::Status::ready);
    telegram->scheduler = scheduler.get();
    telegram->answerDelay = 0.5;
    ASSERT_TRUE(notifyFrom(webTelegramEntry, QStringLiteral("Telegram Desktop"), QStringLiteral("Luca Rossi"),
                           QStringLiteral("ci sei?"), QStringLiteral("testo senza card in arrivo: Telegram Desktop")));
    c.beginReply();
    ASSERT_TRUE(model().isReplying()) << "the card offers its reply field";
    c.sendReply(QStringLiteral("sì, dimmi"));
    scheduler->advance(0.6);
    EXPECT_EQ(telegram->calls, QStringList{"send|sì, dimmi|Luca Rossi|-"});
    EXPECT_EQ(model().replyState(), ReplyState::sent());
    EXPECT_TRUE(whatsApp->calls.isEmpty());
}

namespace {

// A card whose voice note the test's own player plays on virtual time.
class ControllerVoiceHoldTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        auto sink = std::make_unique<FakeVoiceSink>(*scheduler);
        // The decoder ignores the path and gives 120 s of silence at 8000 Hz, 960000 frames in one
        // channel, with capacity equal to the frames.
        player = std::make_unique<VoicePlayer>(std::move(sink), [](const QString &) -> std::variant<PcmBuffer, VoiceDecoder::Error> {
            PcmBuffer buffer;
            buffer.channels = {QList<float>(qsizetype(120 * 8000), 0.f)};
            buffer.sampleRate = 8000;
            buffer.capacity = buffer.frames();
            return buffer;
        });
        VoicePlayer::setShared(player.get());
    }
    void TearDown() override
    {
        // The player's sink plays on the test's clock, which goes with the base fixture.
        controller.reset();
        VoicePlayer::setShared(nullptr);
        player.reset();
        ControllerTest::TearDown();
    }

    // A WhatsApp card with a voice note, on show.
    QUuid showVoiceCard()
    {
        media = MessageMedia::create(MessageMedia::Kind::voice, {{MessageMediaRef::Source::whatsApp, 7}});
        media->setVoice(VoiceSource{QUrl::fromLocalFile(QStringLiteral("/tmp/vocale.opus"))});
        NotchNotification card(QStringLiteral("WhatsApp"), QStringLiteral("Anna"), QStringLiteral("🎤 Messaggio vocale"),
                               NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::green));
        card.bundleIdentifier = QStringLiteral("net.whatsapp.WhatsApp");
        card.media = media;
        const QUuid id = card.id();
        model().post(card);
        // At most 40 steps of 0.05 s, two seconds, for the card to reach the shown phase; the id
        // is returned even if it never does.
        for (int tick = 0; tick < 40 && model().phase() != NotchModel::Phase::shown; ++tick)
            scheduler->advance(0.05);
        return id;
    }
    bool shows(const QUuid &id) { return model().current() && model().current()->id() == id; }
    void play()
    {
        player->toggle(media.get());
        // Preparing runs in real time, so this waits up to five seconds of wall clock before
        // checking that the note is active.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !player->isPreparing(); }, 5000));
        ASSERT_TRUE(player->isActive(media.get()));
    }

    std::unique_ptr<VoicePlayer> player;
    std::shared_ptr<MessageMedia> media;
};

} // namespace

TEST_F(ControllerVoiceHoldTest, APlayingVoiceNoteHoldsItsCardWhichStaysTwoSecondsAfterIt)
{
    NotchController &c = make();
    c.start();
    const QUuid id = showVoiceCard();
    ASSERT_TRUE(shows(id));
    play();
    // Sixty seconds is well inside the 120 s note, so it is still playing while the card stays.
    scheduler->advance(60);
    EXPECT_TRUE(shows(id)) << "held while its note plays, far past its hold";
    EXPECT_EQ(model().phase(), NotchModel::Phase::shown);

    player->stop();
    // 1.9 s is just short of the two seconds the card stays after its note stops.
    scheduler->advance(1.9);
    EXPECT_TRUE(shows(id)) << "two seconds more once the note stopped";
    // Then what was left of its hold, at least those two seconds, and no more.
    for (int tick = 0; tick < 100 && shows(id) && model().phase() == NotchModel::Phase::shown; ++tick)
        scheduler->advance(0.1);
    EXPECT_FALSE(shows(id) && model().phase() == NotchModel::Phase::shown);
}
